-- The hand-overs of dyed yarn "795" (dyeing to drying) and "796" (drying to the colour-yarn
-- warehouse), and the drying results "793" between them: their browse views and the positions
-- their lookups offer.
--
-- Posted lines move in gd_stok with colour and batch (peta_mutasi, 300_ledger.sql): 795 out of
-- the dyeing place and in at the destination ("22-10000") keeping the source as second place;
-- 793 in at "22-00000" without a second place; 796 out of the drying place with its destination
-- recorded (the warehouse books what it takes in with its own receipt).

-- Browse of the hand-overs: one row per line (a header without lines shows once).
CREATE OR REPLACE VIEW korvan_db3.vpindahlokasi217 AS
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
       d.kd_sub_lokasi AS lokasi,
       d.qty2,
       d.kd_sub_lokasi2 AS lokasi2,
       d.kd_warna,
       w.warna,
       d.no_batch,
       h.ibukti,
       d.qty6,
       d.qty7,
       d.kd_item2 AS no_lot,
       h.ispost,
       d.rasio,
       h.jenis,
       h.kd_transaksi,
       d.ibukti_detail
FROM korvan_db3.bukti h
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
LEFT JOIN korvan_db3.divisi dv ON dv.kd_div = h.kd_div
LEFT JOIN korvan_db3.vitemall i ON i.kd_item = d.kd_item
LEFT JOIN korvan_db3.vi_warna_baru_2017 w ON w.kd_warna = d.kd_warna;
GRANT SELECT ON korvan_db3.vpindahlokasi217 TO tarsel_operator, tarsel_admin;

-- The same for browses starting before 2017 (colour names of the old table as well).
CREATE OR REPLACE VIEW korvan_db3.vpindahlokasi2frm AS
SELECT v.no_nota, v.tanggal, v.shift, v.grup, v.kd_div, v.nama_divisi, v.kode_brg, v.nama_brg,
       v.satuan, v.qty1, v.lokasi, v.qty2, v.lokasi2, v.kd_warna,
       coalesce(v.warna, w.warna) AS warna, v.no_batch, v.ibukti, v.qty6, v.qty7, v.no_lot,
       v.ispost, v.rasio, v.jenis, v.kd_transaksi, v.ibukti_detail
FROM korvan_db3.vpindahlokasi217 v
LEFT JOIN korvan_db3.warna w ON w.kd_warna = v.kd_warna;
GRANT SELECT ON korvan_db3.vpindahlokasi2frm TO tarsel_operator, tarsel_admin;

-- The positions a hand-over can take, at the end of the day p_tgl: per item of department
-- p_jns_brg, finished-goods place (LOKASI) of department p_kd_lokasi, colour and batch. Dyeing
-- ("21", transaction 795) counts the ledger from 2018 on and offers positive pieces; drying
-- counts all of it and offers every non-zero position. From each position the lines of the open
-- document p_ibukti on the same item, place, colour and batch are taken off. The item 21.14581 is
-- never offered. p_items, when given, keeps to those items (the posting's check reads only the
-- positions its lines take from).
DROP FUNCTION IF EXISTS korvan_db3.stok_serah_celup(text, text, timestamp, bigint);
CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_celup(p_kd_lokasi text, p_jns_brg text,
                                                       p_tgl timestamp, p_ibukti bigint,
                                                       p_items text[] DEFAULT NULL)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_satuan varchar, satuan varchar,
               rasio numeric, kd_sub_lokasi varchar, kd_warna varchar, warna varchar,
               no_batch varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH posisi AS (
    SELECT b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch,
           sum(b.qty_in - b.qty_out) AS qty, sum(b.qty_in2 - b.qty_out2) AS qty2
      FROM korvan_db3.gd_stok b
      JOIN korvan_db3.sub_lokasi c ON c.kd_sub_lokasi = b.kd_sub_lokasi
     WHERE b.kd_lokasi = p_kd_lokasi
       AND c.jns_lokasi = 'LOKASI'
       AND c.kd_lokasi = p_kd_lokasi
       AND b.tgl < p_tgl::date + 1
       AND (p_kd_lokasi <> '21' OR b.tgl >= timestamp '2018-01-01')
       AND b.kd_item <> '21.14581'
       AND (p_items IS NULL OR b.kd_item = ANY (p_items))
     GROUP BY b.kd_item, b.kd_sub_lokasi, b.kd_warna, b.no_batch
    HAVING CASE WHEN p_kd_lokasi = '21' THEN sum(b.qty_in2 - b.qty_out2) > 0
                ELSE sum(b.qty_in2 - b.qty_out2) <> 0 END
  ), dokumen AS (
    SELECT d.kd_item, d.kd_sub_lokasi, d.kd_warna, d.no_batch,
           sum(coalesce(d.qty2, 0)) AS qty, sum(coalesce(d.qty7, 0)) AS qty2
      FROM korvan_db3.bukti_detail d
     WHERE d.ibukti = p_ibukti
     GROUP BY d.kd_item, d.kd_sub_lokasi, d.kd_warna, d.no_batch
  )
  SELECT a.kd_item, a.nama_item, a.kd_satuan, s.satuan, a.rasio, p.kd_sub_lokasi, p.kd_warna,
         e.warna, p.no_batch, p.qty - coalesce(o.qty, 0), p.qty2 - coalesce(o.qty2, 0)
    FROM posisi p
    JOIN korvan_db3.item a ON a.kd_item = p.kd_item AND a.kd_jns_item = p_jns_brg
    LEFT JOIN korvan_db3.satuan s ON s.kd_satuan = a.kd_satuan
    LEFT JOIN korvan_db3.vi_warna_baru_2017 e ON e.kd_warna = p.kd_warna
    LEFT JOIN dokumen o ON o.kd_item = p.kd_item AND o.kd_sub_lokasi = p.kd_sub_lokasi
                       AND o.kd_warna IS NOT DISTINCT FROM p.kd_warna
                       AND o.no_batch IS NOT DISTINCT FROM p.no_batch
   ORDER BY a.nama_item, e.warna, p.kd_warna, p.no_batch, p.kd_sub_lokasi
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.stok_serah_celup(text, text, timestamp, bigint, text[]) TO tarsel_operator, tarsel_admin;

-- Browse of the drying results: the columns of the dyeing results' browse.
CREATE OR REPLACE VIEW korvan_db3.vhasilpengeringfrm AS
SELECT * FROM korvan_db3.vhasilcelupfrm;
GRANT SELECT ON korvan_db3.vhasilpengeringfrm TO tarsel_operator, tarsel_admin;

-- What drying can report for the drying item p_kd_item, per colour and batch: what the dyeing
-- hand-overs (795) put in process at "22-10000" from "21-00000", less what drying results (793)
-- already brought in at "22-00000", less the lines of the open document p_ibukti. The dyeing
-- item is the one with the same five characters after the department prefix. Only non-zero
-- kilograms are offered (negative ones too). Colour and batch are kept as columns of their own,
-- whatever their length.
CREATE OR REPLACE FUNCTION korvan_db3.stok_pengeringan(p_kd_item text, p_ibukti bigint)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_warna varchar, warna varchar,
               no_batch varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH gerak AS (
    SELECT substr(g.kd_item, 4, 5) AS inti, g.kd_warna, g.no_batch,
           g.qty_in AS kg, g.qty_in2 AS pcs
      FROM korvan_db3.gd_stok g
     WHERE g.kd_transaksi = '795' AND g.kd_sub_lokasi = '22-10000' AND g.kd_sub_lokasi2 = '21-00000'
       AND substr(g.kd_item, 4, 5) = substr(p_kd_item, 4, 5)
    UNION ALL
    SELECT substr(g.kd_item, 4, 5), g.kd_warna, g.no_batch, -g.qty_in, -g.qty_in2
      FROM korvan_db3.gd_stok g
     WHERE g.kd_transaksi = '793' AND g.kd_sub_lokasi = '22-00000' AND g.kd_sub_lokasi2 IS NULL
       AND substr(g.kd_item, 4, 5) = substr(p_kd_item, 4, 5)
    UNION ALL
    SELECT substr(b.kd_item, 4, 5), b.kd_warna, b.no_batch, -coalesce(b.qty1, 0), -coalesce(b.qty2, 0)
      FROM korvan_db3.bukti a
      JOIN korvan_db3.bukti_detail b ON b.ibukti = a.ibukti
     WHERE a.kd_transaksi = '793' AND b.ibukti = p_ibukti
  ), posisi AS (
    SELECT g.inti, g.kd_warna, g.no_batch, sum(g.kg) AS qty, sum(g.pcs) AS qty2
      FROM gerak g
     GROUP BY g.inti, g.kd_warna, g.no_batch
  )
  SELECT i.kd_item, i.nama_item, p.kd_warna, w.warna, p.no_batch, p.qty, p.qty2
    FROM posisi p
    JOIN korvan_db3.item i ON i.kd_jns_item = '22' AND substr(i.kd_item, 4, 5) = p.inti
    LEFT JOIN korvan_db3.warna_baru w ON w.kd_warna = p.kd_warna
   WHERE i.kd_item = p_kd_item
     AND p.qty <> 0
   ORDER BY w.warna, p.kd_warna, p.no_batch
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.stok_pengeringan(text, bigint) TO tarsel_operator, tarsel_admin;
