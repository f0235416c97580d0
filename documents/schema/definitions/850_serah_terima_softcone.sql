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
      FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_tgl::date + 1,
                                        ARRAY(SELECT i.kd_item FROM korvan_db3.vitemall i
                                               WHERE i.kd_jns_item = p_kd_lokasi)) k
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
