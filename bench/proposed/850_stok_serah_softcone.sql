-- Proposed to documents/schema/850_serah_terima_softcone.sql (applied by bench/compare.sh to a
-- copy of the benchmark database only): the hand-over's soft-cone stock reads the ledger summed
-- per year and month (korvan_db3.kartu_stok_sampai, 950_gd_stok_periode.sql) instead of every
-- movement since the first day. The one change is the row source of per_suku:
--
--   -      FROM korvan_db3.vkartu_stok_p1 k
--   +      FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_tgl::date + 1) k
--
-- The conditions on kd_lokasi and tgl stay (every row of the function meets them). Same figures:
-- the sums keep the sign of qty_in in their key, so the POSITIF/NEGATIF filters select the same
-- movements.

CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_softcone(p_kd_lokasi text, p_tgl timestamp)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_sub_lokasi varchar, qty numeric,
               qty2 numeric, rasio2 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH per_suku AS (
    SELECT k.kd_item,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                                  WHEN 'MASUK' THEN k.qty_in
                                  ELSE -k.qty_out END), 4) AS kg,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in2 - k.qty_out2
                                  WHEN 'MASUK' THEN k.qty_in2
                                  ELSE -k.qty_out2 END), 4) AS pcs
      FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_tgl::date + 1) k
      JOIN korvan_db3.suku_stok_softcone s
        ON s.kd_transaksi = k.kd_transaksi
       AND (s.jns_koreksi IS NULL OR k.jns_koreksi = ANY (s.jns_koreksi))
       AND (s.saring IS NULL OR (s.saring = 'POSITIF' AND k.qty_in > 0)
                             OR (s.saring = 'NEGATIF' AND k.qty_in < 0))
     WHERE k.kd_lokasi = p_kd_lokasi
       AND k.tgl < p_tgl::date + 1
     GROUP BY k.kd_item, s.urut
  ), saldo AS (
    SELECT p.kd_item, sum(p.kg) AS kg, sum(p.pcs) AS pcs FROM per_suku p GROUP BY p.kd_item
  )
  SELECT i.kd_item, i.nama_item, (p_kd_lokasi || '-00000')::varchar,
         coalesce(s.kg, 0), coalesce(s.pcs, 0), i.rasio2
    FROM korvan_db3.vitemall i
    LEFT JOIN saldo s ON s.kd_item = i.kd_item
   WHERE i.kd_jns_item = p_kd_lokasi
$$;
