-- Browse: one row per line (a header without lines shows once, so that it can still be opened),
-- with the division and the item's unit, and the texts the list printout shows.
CREATE OR REPLACE VIEW korvan_db3.vpindahlokasifrm AS
SELECT h.no_nota,
       h.tgl AS tanggal,
       h.shift,
       h.grup,
       h.kd_div,
       dv.nama_divisi,
       d.kd_item AS kode_brg,
       coalesce(nullif(btrim(d.keterangan), ''), i.nama_item)::varchar(255) AS nama_brg,
       i.satuan,
       d.qty1,
       d.qty6,
       d.kd_sub_lokasi AS lokasi,
       d.qty2,
       d.qty7,
       d.kd_sub_lokasi2 AS lokasi2,
       h.ibukti,
       d.kd_item2 AS no_lot,
       d.rasio,
       h.kd_transaksi,
       d.ibukti_detail,
       h.ispost,
       (coalesce(h.kd_div, '') || ' ' || coalesce(dv.nama_divisi, ''))::varchar(60) AS divisi,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(3) AS shift_grup
FROM korvan_db3.bukti h
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
LEFT JOIN korvan_db3.divisi dv ON dv.kd_div = h.kd_div
LEFT JOIN korvan_db3.vitemall i ON i.kd_item = d.kd_item;
GRANT SELECT ON korvan_db3.vpindahlokasifrm TO tarsel_operator, tarsel_admin;

-- The soft-cone stock of department p_kd_lokasi at the end of the day p_tgl, per item, as the
-- hand-over's item lookup shows it: the terms of korvan_db3.suku_stok_softcone (850_serah_terima_
-- softcone.sql), each summed over the movements up to the day and rounded to 4 decimals.
--
-- The terms' sum per item is read from korvan_db3.stok_serah_periode: the all-time row less the
-- later years, the later months of the day's year and the later days of its month (at most one
-- row per item and period, whatever the years). Where none of an item's counted movements has
-- more than 4 decimals, rounding each term changes nothing and that sum is the figure; an item
-- with a finer movement is summed term by term from the ledger's sums (kartu_stok_sampai).
CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_softcone(p_kd_lokasi text, p_tgl timestamp)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_sub_lokasi varchar, qty numeric,
               qty2 numeric, rasio2 numeric)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH ringkas AS MATERIALIZED (
    SELECT r.kd_item, sum(r.kg) AS kg, sum(r.pcs) AS pcs, sum(r.jumlah) AS jumlah,
           sum(r.kasar) AS kasar
      FROM (
        SELECT p.kd_item, p.kg, p.pcs, p.jumlah, p.kasar
          FROM korvan_db3.stok_serah_periode p
         WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'S'
        UNION ALL
        SELECT p.kd_item, -p.kg, -p.pcs, -p.jumlah, -p.kasar
          FROM korvan_db3.stok_serah_periode p
         WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'T'
           AND p.periode >= korvan_db3.awal_tahun_berikut(p_tgl::date + 1)::date
        UNION ALL
        SELECT p.kd_item, -p.kg, -p.pcs, -p.jumlah, -p.kasar
          FROM korvan_db3.stok_serah_periode p
         WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'B'
           AND p.periode >= korvan_db3.awal_bulan_berikut(p_tgl::date + 1)::date
           AND p.periode < korvan_db3.awal_tahun_berikut(p_tgl::date + 1)::date
        UNION ALL
        SELECT p.kd_item, -p.kg, -p.pcs, -p.jumlah, -p.kasar
          FROM korvan_db3.stok_serah_periode p
         WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'H'
           AND p.periode >= p_tgl::date + 1
           AND p.periode < korvan_db3.awal_bulan_berikut(p_tgl::date + 1)::date
      ) r
     GROUP BY r.kd_item
    HAVING sum(r.jumlah) <> 0
  ), halus AS (
    SELECT g.kd_item, round(g.kg, 4) AS kg, round(g.pcs, 4) AS pcs
      FROM ringkas g WHERE g.kasar = 0
  ), per_suku AS (
    -- Items with a movement of more than 4 decimals: term by term.
    SELECT k.kd_item,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                                  WHEN 'MASUK' THEN k.qty_in
                                  ELSE -k.qty_out END), 4) AS kg,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in2 - k.qty_out2
                                  WHEN 'MASUK' THEN k.qty_in2
                                  ELSE -k.qty_out2 END), 4) AS pcs
      FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_tgl::date + 1,
                                        ARRAY(SELECT g.kd_item FROM ringkas g WHERE g.kasar <> 0)) k
      JOIN korvan_db3.suku_stok_softcone s
        ON s.kd_transaksi = k.kd_transaksi
       AND (s.jns_koreksi IS NULL OR k.jns_koreksi = ANY (s.jns_koreksi))
       AND (s.saring IS NULL OR (s.saring = 'POSITIF' AND k.qty_in > 0)
                             OR (s.saring = 'NEGATIF' AND k.qty_in < 0))
     WHERE k.kd_lokasi = p_kd_lokasi
       AND k.tgl < p_tgl::date + 1
       -- Not called at all while every item is summed above.
       AND EXISTS (SELECT 1 FROM ringkas g WHERE g.kasar <> 0)
     GROUP BY k.kd_item, s.urut
  ), saldo AS (
    SELECT h.kd_item, h.kg, h.pcs FROM halus h
    UNION ALL
    SELECT p.kd_item, sum(p.kg), sum(p.pcs) FROM per_suku p GROUP BY p.kd_item
  )
  SELECT i.kd_item, i.nama_item, (p_kd_lokasi || '-00000')::varchar,
         coalesce(s.kg, 0), coalesce(s.pcs, 0), i.rasio2
    FROM korvan_db3.vitemall i
    LEFT JOIN saldo s ON s.kd_item = i.kd_item
   WHERE i.kd_jns_item = p_kd_lokasi
$$;
