-- The stock ledger summed per year and per month, so that a balance "up to a day" does not have
-- to read every movement since the first day.
--
-- The available-stock lookups sum a department's stock-card movements up to a day, filtered by
-- transaction, place kind, correction kind and the sign of the quantities. Read from gd_stok,
-- that is every movement of every year: after ten years over a million rows, and the wait grows
-- with every year. gd_stok_periode keeps the same movements summed per
--   department, level (T: a year, B: a month), period, item, place, transaction, place kind,
--   correction kind, sign of qty_in, sign of qty_in2.
-- Because the signs are part of the key, a summed row passes a filter such as "qty_in > 0"
-- exactly when each of its movements does, and sums of sums are the sums: a lookup that reads
-- korvan_db3.kartu_stok_sampai() instead of the stock-card view gets the same figures.
--
-- It is written only by the ledger's own triggers (definitions/950_gd_stok_periode.sql), in the posting's transaction, so it is
-- always equal to gd_stok (rows whose movements are all gone are removed). The upserts go in key
-- order, so two postings that touch the same items lock them in the same order.

CREATE TABLE korvan_db3.gd_stok_periode (
  kd_lokasi varchar(6) NOT NULL,
  tingkat char(1) NOT NULL CHECK (tingkat IN ('T', 'B')),
  periode date NOT NULL,
  kd_item varchar(50) NOT NULL,
  kd_sub_lokasi varchar(12) NOT NULL,
  kd_transaksi varchar(3) NOT NULL,
  jns_lokasi varchar(10),
  jns_koreksi varchar(30),
  tanda_in smallint NOT NULL,
  tanda_in2 smallint NOT NULL,
  qty_in numeric NOT NULL,
  qty_out numeric NOT NULL,
  qty_in2 numeric NOT NULL,
  qty_out2 numeric NOT NULL,
  jumlah bigint NOT NULL,
  CONSTRAINT gd_stok_periode_kunci UNIQUE NULLS NOT DISTINCT
    (kd_lokasi, tingkat, periode, kd_item, kd_sub_lokasi, kd_transaksi, jns_lokasi, jns_koreksi,
     tanda_in, tanda_in2)
);

-- A lookup restricted to some items (a yarn kind, a filter) reads their rows by item.
CREATE INDEX gd_stok_periode_item ON korvan_db3.gd_stok_periode (kd_item, kd_lokasi, tingkat, periode);

-- The sums of the movements already in the ledger.
INSERT INTO korvan_db3.gd_stok_periode
SELECT g.kd_lokasi, t.tingkat,
       CASE t.tingkat WHEN 'T' THEN date_trunc('year', g.tgl) ELSE date_trunc('month', g.tgl) END::date,
       g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
       sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
       sum(g.qty_in), sum(g.qty_out), sum(g.qty_in2), sum(g.qty_out2), count(*)
  FROM korvan_db3.gd_stok g
 CROSS JOIN (VALUES ('T'), ('B')) t(tingkat)
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;
