CREATE OR REPLACE VIEW korvan_db3.lap_keluargw WITH (security_barrier) AS
SELECT kd_item, nama_item, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8
FROM korvan_db3.lap_keluargw_kerja
WHERE sesi = korvan_db3.sesi_kerja();
GRANT SELECT ON korvan_db3.lap_keluargw TO tarsel_operator, tarsel_admin;

-- Period from the start day 00:00:00 to the end day 23:59:59.
CREATE OR REPLACE FUNCTION korvan_db3.proc_lap_keluargw(p_awal date, p_akhir date) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.lap_keluargw_kerja');
  INSERT INTO korvan_db3.lap_keluargw_kerja (kd_item, nama_item, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8)
  SELECT g.kd_item, max(i.nama_item),
         coalesce(sum(g.qty_out - g.qty_in) FILTER (WHERE g.kd_transaksi = '681'), 0),
         coalesce(sum(g.qty_out2 - g.qty_in2) FILTER (WHERE g.kd_transaksi = '681'), 0),
         coalesce(sum(g.qty_out - g.qty_in) FILTER (WHERE g.kd_transaksi = '682'), 0),
         coalesce(sum(g.qty_out2 - g.qty_in2) FILTER (WHERE g.kd_transaksi = '682'), 0),
         coalesce(sum(g.qty_out - g.qty_in) FILTER (WHERE g.kd_transaksi = '688'), 0),
         coalesce(sum(g.qty_out2 - g.qty_in2) FILTER (WHERE g.kd_transaksi = '688'), 0),
         coalesce(sum(g.qty_out - g.qty_in) FILTER (WHERE g.kd_transaksi = '683'), 0),
         coalesce(sum(g.qty_out2 - g.qty_in2) FILTER (WHERE g.kd_transaksi = '683'), 0)
    FROM korvan_db3.gd_stok4 g
    LEFT JOIN korvan_db3.item i ON i.kd_item = g.kd_item
   WHERE g.kd_transaksi IN ('681', '682', '683', '688')
     AND g.tgl >= p_awal AND g.tgl < p_akhir + 1
   GROUP BY g.kd_item;
END
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_lap_keluargw(date, date) TO tarsel_operator;
