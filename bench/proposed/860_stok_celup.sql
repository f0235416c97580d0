-- Proposed to documents/schema/860_hasil_celup.sql (applied by bench/compare.sh to a copy of
-- the benchmark database only). Two changes to the row source of gerak:
--
--   -      FROM korvan_db3.vkartu_stok_p1 k
--   +      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, p_tgl::date + 1) k
--          WHERE ... AND k.kd_transaksi IN ('794', '804', '792')
--   +        AND k.kd_item IN (SELECT b.kd_item FROM barang b UNION ALL SELECT b.kd_softcone FROM barang b)
--
-- The first reads the ledger summed per year and month (950_gd_stok_periode.sql) instead of every
-- movement since the first day; the second sums only the items the lookup offers (the yarn kind
-- and the filter) instead of every item of the department, which gerak then throws away.
-- Same figures.

CREATE OR REPLACE FUNCTION korvan_db3.stok_celup(p_jns_item text, p_jns_brg text, p_kd_benang text,
                                      p_tgl timestamp, p_ibukti bigint, p_filter text)
RETURNS TABLE (kd_item varchar, nama_item varchar, satuan varchar, rasio numeric,
               kd_satuan varchar, kd_sub_lokasi varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH barang AS (
    SELECT i.kd_item, i.nama_item, i.satuan, i.rasio, i.kd_satuan,
           '10.' || substr(i.kd_item, 4) AS kd_softcone
      FROM korvan_db3.vitemall i
     WHERE i.kd_jns_item = p_jns_item
       AND i.kd_sub_kel = p_kd_benang
       AND (strpos(upper(i.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(i.nama_item), upper(coalesce(p_filter, ''))) > 0)
  ), gerak AS (
    SELECT k.kd_item,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '794' AND k.jns_lokasi = 'PROSES') AS masuk_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '794' AND k.jns_lokasi = 'PROSES') AS masuk_pcs,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in > 0) AS naik_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in2 > 0) AS naik_pcs,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '792' AND k.jns_lokasi = 'LOKASI') AS hasil_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '792' AND k.jns_lokasi = 'LOKASI') AS hasil_pcs,
           sum(k.qty_out - k.qty_in) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in < 0) AS turun_kg,
           sum(k.qty_out2 - k.qty_in2) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in2 < 0) AS turun_pcs
      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, p_tgl::date + 1) k
     WHERE k.kd_lokasi = p_jns_brg
       AND k.tgl < p_tgl::date + 1
       AND k.kd_transaksi IN ('794', '804', '792')
       AND k.kd_item IN (SELECT b.kd_item FROM barang b UNION ALL SELECT b.kd_softcone FROM barang b)
     GROUP BY k.kd_item
  ), posisi AS (
    SELECT b.kd_item, b.nama_item, b.satuan, b.rasio, b.kd_satuan,
           round(coalesce(s.masuk_kg, 0), 2) + round(coalesce(c.naik_kg, 0), 2)
             - round(coalesce(c.hasil_kg, 0), 2) - round(coalesce(c.turun_kg, 0), 2) AS qty,
           round(coalesce(s.masuk_pcs, 0), 2) + round(coalesce(c.naik_pcs, 0), 2)
             - round(coalesce(c.hasil_pcs, 0), 2) - round(coalesce(c.turun_pcs, 0), 2) AS qty2
      FROM barang b
      LEFT JOIN gerak s ON s.kd_item = b.kd_softcone
      LEFT JOIN gerak c ON c.kd_item = b.kd_item
  ), dokumen AS (
    SELECT d.kd_item, coalesce(sum(d.qty1), 0) AS qty1, coalesce(sum(d.qty2), 0) AS qty2
      FROM korvan_db3.bukti_detail d
     WHERE d.ibukti = p_ibukti
     GROUP BY d.kd_item
  )
  SELECT p.kd_item, p.nama_item, p.satuan, p.rasio, p.kd_satuan,
         (p_jns_brg || '-10000')::varchar,
         p.qty - coalesce(o.qty1, 0), p.qty2 - coalesce(o.qty2, 0)
    FROM posisi p
    LEFT JOIN dokumen o ON o.kd_item = p.kd_item
   WHERE p.qty2 > 0
   ORDER BY p.nama_item, p.kd_item
$$;
