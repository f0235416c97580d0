-- When the ledger has its per-period sums (korvan_db3.gd_stok_periode), they equal the ledger
-- summed afresh, level by level. Fails loudly otherwise.
DO $$
DECLARE
  v_beda bigint;
BEGIN
  IF to_regclass('korvan_db3.gd_stok_periode') IS NULL THEN
    RETURN;
  END IF;
  WITH harus AS (
    SELECT g.kd_lokasi, t.tingkat,
           CASE t.tingkat WHEN 'T' THEN date_trunc('year', g.tgl) ELSE date_trunc('month', g.tgl) END::date AS periode,
           g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
           sign(g.qty_in)::smallint AS tanda_in, sign(g.qty_in2)::smallint AS tanda_in2,
           sum(g.qty_in) AS qty_in, sum(g.qty_out) AS qty_out, sum(g.qty_in2) AS qty_in2,
           sum(g.qty_out2) AS qty_out2, count(*) AS jumlah
      FROM korvan_db3.gd_stok g CROSS JOIN (VALUES ('T'), ('B')) t(tingkat)
     GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  ), ada AS (
    SELECT kd_lokasi, tingkat::text, periode, kd_item, kd_sub_lokasi, kd_transaksi, jns_lokasi,
           jns_koreksi, tanda_in, tanda_in2, qty_in, qty_out, qty_in2, qty_out2, jumlah
      FROM korvan_db3.gd_stok_periode
  )
  SELECT count(*) INTO v_beda FROM ((SELECT * FROM harus EXCEPT ALL SELECT * FROM ada)
                                    UNION ALL (SELECT * FROM ada EXCEPT ALL SELECT * FROM harus)) x;
  IF v_beda > 0 THEN
    RAISE EXCEPTION 'the per-period sums differ from the ledger in % rows', v_beda;
  END IF;
END
$$;
