-- Browse: one row per line (a header without lines shows once, so that it can still be opened).
--   kd_sub_lokasi  the machine of the line
--   jml, eff       what the machine has installed (spindles or loads, standard efficiency)
--   qty3, qty4     what the line used (the machine's count and capacity when it was picked)
--   eff_mesin      the load as percent of the capacity, qty1 * 100 / qty4
CREATE OR REPLACE VIEW korvan_db3.vhasilcelupfrm AS
SELECT h.no_nota,
       h.tgl,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(3) AS shiftgrup,
       d.no_mesin AS kd_sub_lokasi,
       m.jml,
       m.eff,
       d.qty3,
       d.qty4,
       CASE WHEN d.qty4 > 0 THEN d.qty1 * 100 / d.qty4 END AS eff_mesin,
       d.kd_item,
       d.keterangan,
       d.rasio,
       d.kd_warna,
       coalesce(wb.warna, w.warna) AS warna,
       d.no_batch,
       d.qty1,
       d.qty2,
       d.kd_item2 AS no_lot,
       h.jenis,
       h.shift,
       h.grup,
       h.ibukti,
       h.kd_transaksi,
       h.no_bukti,
       h.ispost,
       d.ibukti_detail
FROM korvan_db3.bukti h
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
LEFT JOIN korvan_db3.sub_lokasi m ON m.kd_sub_lokasi = d.no_mesin
LEFT JOIN korvan_db3.warna_baru wb ON wb.kd_warna = d.kd_warna
LEFT JOIN korvan_db3.warna w ON w.kd_warna = d.kd_warna;
GRANT SELECT ON korvan_db3.vhasilcelupfrm TO tarsel_operator, tarsel_admin;

-- The dyeing department's in-process terms before p_sebelum, per dyeing item of p_items: what the
-- results' item lookup (stok_celup) counts as waiting to be dyed.
--   masuk  794 in process (jns_lokasi PROSES) under the source department's code
--          (p_jns_asal || '.' || the item code from its 4th character on)  qty_in - qty_out
--   naik   804 "KOREKSI1" with qty_in > 0 (pieces: qty_in2 > 0)            qty_in - qty_out
--   hasil  792 at a LOKASI place (results reported)                        qty_in - qty_out
--   turun  804 "KOREKSI1" with qty_in < 0 (pieces: qty_in2 < 0)            qty_out - qty_in
-- Waiting = masuk + naik - hasil - turun. Every item of p_items gets a row; no movement is 0.
CREATE OR REPLACE FUNCTION korvan_db3.suku_proses_celup(p_jns_brg text, p_jns_asal text,
                                                       p_sebelum timestamp, p_items text[])
RETURNS TABLE (kd_item varchar, masuk_kg numeric, masuk_pcs numeric, naik_kg numeric,
               naik_pcs numeric, hasil_kg numeric, hasil_pcs numeric, turun_kg numeric,
               turun_pcs numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH barang AS (
    SELECT DISTINCT b.kd_item::varchar AS kd_item,
           (p_jns_asal || '.' || substr(b.kd_item, 4))::varchar AS kd_asal
      FROM unnest(p_items) AS b(kd_item)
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
      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, p_sebelum,
                                        ARRAY(SELECT b.kd_item FROM barang b
                                              UNION SELECT b.kd_asal FROM barang b)) k
     WHERE k.kd_transaksi IN ('794', '804', '792')
     GROUP BY k.kd_item
  )
  SELECT b.kd_item,
         coalesce(s.masuk_kg, 0), coalesce(s.masuk_pcs, 0),
         coalesce(c.naik_kg, 0), coalesce(c.naik_pcs, 0),
         coalesce(c.hasil_kg, 0), coalesce(c.hasil_pcs, 0),
         coalesce(c.turun_kg, 0), coalesce(c.turun_pcs, 0)
    FROM barang b
    LEFT JOIN gerak s ON s.kd_item = b.kd_asal
    LEFT JOIN gerak c ON c.kd_item = b.kd_item
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.suku_proses_celup(text, text, timestamp, text[]) TO tarsel_operator, tarsel_admin;

-- The dyeable stock at the end of a day, per item of the dyeing department (p_jns_item) of one
-- yarn kind, at the stock-card department p_jns_brg, as the results' item lookup shows it.
-- Terms over the movements up to and including the day, each rounded to 2 decimals:
--
--   794 in process (jns_lokasi PROSES) under the soft-cone code "10." + the item code from
--       its 4th character on                                            qty_in - qty_out    +
--   804 "KOREKSI1" with qty_in > 0 (pieces: qty_in2 > 0)                qty_in - qty_out    +
--   792 at a LOKASI place (results already reported)                    qty_in - qty_out    -
--   804 "KOREKSI1" with qty_in < 0 (pieces: qty_in2 < 0)                qty_out - qty_in    -
--
-- Only items with a positive pieces position are offered; from those the quantities already on
-- the open document p_ibukti are taken off. Without a yarn kind nothing is offered. The filter
-- text is found within the code or the name, in any case (empty: every item). p_items, when
-- given, keeps to those items (the posting's check reads only its lines' items), each in its own
-- yarn kind when no kind is given.
DROP FUNCTION IF EXISTS korvan_db3.stok_celup(text, text, text, timestamp, bigint, text);
CREATE OR REPLACE FUNCTION korvan_db3.stok_celup(p_jns_item text, p_jns_brg text, p_kd_benang text,
                                      p_tgl timestamp, p_ibukti bigint, p_filter text,
                                      p_items text[] DEFAULT NULL)
RETURNS TABLE (kd_item varchar, nama_item varchar, satuan varchar, rasio numeric,
               kd_satuan varchar, kd_sub_lokasi varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH barang AS (
    SELECT i.kd_item, i.nama_item, i.satuan, i.rasio, i.kd_satuan,
           '10.' || substr(i.kd_item, 4) AS kd_softcone
      FROM korvan_db3.vitemall i
     WHERE i.kd_jns_item = p_jns_item
       AND (i.kd_sub_kel = p_kd_benang
            OR (p_kd_benang IS NULL AND p_items IS NOT NULL AND i.kd_sub_kel IS NOT NULL))
       AND (strpos(upper(i.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(i.nama_item), upper(coalesce(p_filter, ''))) > 0)
       AND (p_items IS NULL OR i.kd_item = ANY (p_items))
  ), posisi AS (
    SELECT b.kd_item, b.nama_item, b.satuan, b.rasio, b.kd_satuan,
           round(s.masuk_kg, 2) + round(s.naik_kg, 2) - round(s.hasil_kg, 2) - round(s.turun_kg, 2) AS qty,
           round(s.masuk_pcs, 2) + round(s.naik_pcs, 2) - round(s.hasil_pcs, 2) - round(s.turun_pcs, 2) AS qty2
      FROM barang b
      JOIN korvan_db3.suku_proses_celup(p_jns_brg, '10', p_tgl::date + 1,
                                        ARRAY(SELECT x.kd_item FROM barang x)) s
        ON s.kd_item = b.kd_item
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
