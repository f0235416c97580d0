-- Proposed to documents/schema/800_hasil_softcones.sql (applied by bench/compare.sh to a copy of
-- the benchmark database only): the available yarn reads the ledger summed per year and month
-- (950_gd_stok_periode.sql) instead of every movement since the first day. The one change is the
-- row source of kartu:
--
--   -      FROM korvan_db3.vkartu_stok_p1 k
--   +      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, date_trunc('day', p_tgl) + interval '1 second') k
--
-- (the movements up to and including 00:00 of the day, as before: the dates are to the second).
-- The conditions stay. And stok is computed once:
--
--   -  ), stok AS (
--   +  ), stok AS MATERIALIZED (
--
-- Without it the planner copies the received-yarn sub-queries into each of the three places that
-- use the kilograms (kg, pcs and the filter on both), and the issues of the preparation system
-- (some 1,400 rows per item after ten years) are summed three times over. Same figures.

CREATE OR REPLACE FUNCTION korvan_db3.fstok_softcone(p_jns_brg text, p_kd_benang text, p_tgl timestamp,
                                          p_ibukti bigint, p_filter text)
RETURNS TABLE (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar,
               rasio numeric, rasio2 numeric, qty numeric, qty2 numeric,
               kd_sub_lokasi varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH batas AS (
    SELECT date_trunc('day', p_tgl) AS tgl
  ), barang AS (
    SELECT a.kd_item, a.nama_item, a.satuan, a.kd_satuan, a.rasio, a.rasio2,
           ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6, b.kd_item7,
                 b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11, b.kd_item12, b.kd_item13,
                 b.kd_item14] AS asal
      FROM korvan_db3.vitemall a
      JOIN korvan_db3.vkonversi_item_pgd b ON b.kd_item1 = a.kd_item
     WHERE a.kd_jns_item = p_jns_brg
       AND a.kd_sub_kel = p_kd_benang
       AND (strpos(upper(a.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(a.nama_item), upper(coalesce(p_filter, ''))) > 0)
  ), kartu AS (
    SELECT k.kd_item,
           round(coalesce(sum(k.qty_out - k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'RETUR GD WARNA'), 0), 4)
         + round(coalesce(sum(k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 0), 4)
         + round(coalesce(sum(k.qty_out - k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in < 0), 0), 4)
         + round(coalesce(sum(k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1_IN'), 0), 4)
         - round(coalesce(sum(k.qty_in - k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '791' AND k.jns_lokasi = 'LOKASI'), 0), 4)
         - round(coalesce(sum(k.qty_in - k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in > 0), 0), 4)
         - round(coalesce(sum(k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1_OUT'), 0), 4)
           AS qty
      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, date_trunc('day', p_tgl) + interval '1 second') k
     WHERE k.kd_lokasi = p_jns_brg
       AND k.kd_item IN (SELECT kd_item FROM barang)
       AND k.tgl <= (SELECT tgl FROM batas)
     GROUP BY k.kd_item
  ), stok AS MATERIALIZED (
    SELECT g.*,
           round(
               round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb r
                                WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                                  AND r.kd_item = ANY (g.asal)
                                  AND r.tanggal <= (SELECT tgl FROM batas)), 0), 4)
             + round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb_mtlana r
                                WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                                  AND r.kd_item = ANY (g.asal)
                                  AND r.tanggal <= (SELECT tgl FROM batas)), 0), 4)
             + coalesce(k.qty, 0), 4) AS kg
      FROM barang g
      LEFT JOIN kartu k ON k.kd_item = g.kd_item
  ), tersedia AS (
    SELECT s.*,
           CASE WHEN coalesce(s.rasio2, 0) = 0 THEN 0 ELSE round(s.kg / s.rasio2, 4) END AS pcs
      FROM stok s
  ), dokumen AS (
    SELECT d.kd_item, coalesce(sum(d.qty1), 0) AS kg, coalesce(sum(d.qty2), 0) AS pcs
      FROM korvan_db3.bukti_detail d
     WHERE d.ibukti = p_ibukti
     GROUP BY d.kd_item
  )
  SELECT t.nama_item, t.kd_item, t.satuan, t.kd_satuan, t.rasio, t.rasio2,
         t.kg - coalesce(d.kg, 0), t.pcs - coalesce(d.pcs, 0), '10-00000'::varchar
    FROM tersedia t
    LEFT JOIN dokumen d ON d.kd_item = t.kd_item
   WHERE NOT (t.kg = 0 AND t.pcs = 0)
   ORDER BY t.nama_item, t.kd_item
$$;
