-- The period sums read by item and kept without bloat, with a level for all time; the
-- preparation system's yarn issues summed by period the same way.
--
-- gd_stok_periode gets a third level, S (all movements of a key, periode -infinity), so that a
-- balance before a recent moment is the all-time sum less the little that came after it, read
-- with the same few rows however many years the ledger holds. Its key now leads with the
-- department, the level and the item, so that a lookup's items and a stock card's item reach the
-- index. The rows of the running month, year and the all-time rows change with every posting:
-- the pages keep half their room free (fillfactor 50), so that such an update stays on its page
-- (a HOT update, no new index entry) and the page's old versions are pruned in place.
--
-- bon_periode keeps the issues of tavm02.vvbon_barang_nbb (sumber 'NBB') and its remote copy
-- tavm02.vvbon_barang_nbb_mtlana (sumber 'MTLANA') summed per department, section, item and
-- period at the same three levels, written by triggers on those tables
-- (definitions/950_gd_stok_periode.sql).

ALTER TABLE korvan_db3.gd_stok_periode DROP CONSTRAINT gd_stok_periode_tingkat_check;
ALTER TABLE korvan_db3.gd_stok_periode DROP CONSTRAINT gd_stok_periode_kunci;
DROP INDEX korvan_db3.gd_stok_periode_item;
ALTER TABLE korvan_db3.gd_stok_periode SET (fillfactor = 50);
-- Fresh storage, filled to the fillfactor: the sums built again from the ledger, all levels.
TRUNCATE korvan_db3.gd_stok_periode;
ALTER TABLE korvan_db3.gd_stok_periode
  ADD CONSTRAINT gd_stok_periode_tingkat_check CHECK (tingkat IN ('S', 'T', 'B')),
  ADD CONSTRAINT gd_stok_periode_kunci UNIQUE NULLS NOT DISTINCT
    (kd_lokasi, tingkat, kd_item, periode, kd_sub_lokasi, kd_transaksi, jns_lokasi, jns_koreksi,
     tanda_in, tanda_in2) WITH (fillfactor = 70);
INSERT INTO korvan_db3.gd_stok_periode
SELECT g.kd_lokasi, t.tingkat,
       CASE t.tingkat WHEN 'S' THEN date '-infinity'
                      WHEN 'T' THEN date_trunc('year', g.tgl)::date
                      ELSE date_trunc('month', g.tgl)::date END,
       g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
       sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
       sum(g.qty_in), sum(g.qty_out), sum(g.qty_in2), sum(g.qty_out2), count(*)
  FROM korvan_db3.gd_stok g
 CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
 ORDER BY 1, 2, 4, 3;

CREATE TABLE korvan_db3.bon_periode (
  sumber varchar(6) NOT NULL CHECK (sumber IN ('NBB', 'MTLANA')),
  id_bag varchar(5),
  id_sub_bag varchar(5),
  tingkat char(1) NOT NULL CHECK (tingkat IN ('S', 'T', 'B')),
  kd_item varchar(50) NOT NULL,
  periode date NOT NULL,
  qty numeric NOT NULL,
  jumlah bigint NOT NULL,
  CONSTRAINT bon_periode_kunci UNIQUE NULLS NOT DISTINCT
    (sumber, id_bag, id_sub_bag, tingkat, kd_item, periode) WITH (fillfactor = 70)
) WITH (fillfactor = 50);
GRANT SELECT ON korvan_db3.bon_periode TO tarsel_operator, tarsel_admin;

INSERT INTO korvan_db3.bon_periode
SELECT b.sumber, b.id_bag, b.id_sub_bag, t.tingkat, b.kd_item,
       CASE t.tingkat WHEN 'S' THEN date '-infinity'
                      WHEN 'T' THEN date_trunc('year', b.tanggal)::date
                      ELSE date_trunc('month', b.tanggal)::date END,
       coalesce(sum(b.qty), 0), count(*)
  FROM (SELECT 'NBB' AS sumber, n.* FROM tavm02.vvbon_barang_nbb n
        UNION ALL
        SELECT 'MTLANA', m.* FROM tavm02.vvbon_barang_nbb_mtlana m) b
 CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
 GROUP BY 1, 2, 3, 4, 5, 6
 ORDER BY 1, 2, 3, 4, 5, 6;
