-- Corrections of the soft-cone department (799) and of dyeing and drying (804, 807): the
-- positions their lookups offer and their browse views. The movements themselves come from the
-- ledger's map (peta_mutasi): 799 in or out at the line's place by the kind's "_IN"/"_OUT", 804
-- and 807 signed in at the corrected position.

-- Raw yarn in process at the soft-cone department p_kd_lokasi at the start of day p_tgl, per
-- soft-cone item that has a conversion row, in kilograms and in bales of 181.44 kg: what the
-- weaving-preparation system issued to the section (H/A) under one of the item's raw-yarn codes
-- (here and in its remote copy, issues of the day itself included), plus warehouse returns and
-- upward in-process corrections (799), minus posted results (791) and downward corrections. Ledger
-- rows of the day itself that carry a time after midnight are not counted. Each term is rounded
-- to 4 decimals.
CREATE OR REPLACE FUNCTION korvan_db3.stok_koreksi_dalam_proses(p_kd_lokasi text, p_tgl timestamp)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_sub_lokasi varchar, qty numeric,
               qty2 numeric, rasio2 numeric)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH barang AS (
    SELECT a.kd_item, a.nama_item,
           ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6, b.kd_item7,
                 b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11, b.kd_item12, b.kd_item13,
                 b.kd_item14] AS asal
      FROM korvan_db3.vitemall a
      JOIN korvan_db3.vkonversi_item_pgd b ON b.kd_item1 = a.kd_item
     WHERE a.kd_jns_item = p_kd_lokasi
  ), kartu AS (
    SELECT d.kd_item, d.qty
      FROM korvan_db3.dalam_proses_softcone(p_kd_lokasi, p_tgl, ARRAY(SELECT kd_item FROM barang)) d
  ), stok AS (
    SELECT g.kd_item, g.nama_item,
           round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb r
                            WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                              AND r.kd_item = ANY (g.asal)
                              AND r.tanggal <= date_trunc('day', p_tgl)), 0), 4)
         + round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb_mtlana r
                            WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                              AND r.kd_item = ANY (g.asal)
                              AND r.tanggal <= date_trunc('day', p_tgl)), 0), 4)
         + coalesce(k.qty, 0) AS kg
      FROM barang g
      LEFT JOIN kartu k ON k.kd_item = g.kd_item
  )
  SELECT s.kd_item, s.nama_item, (p_kd_lokasi || '-00000')::varchar, s.kg,
         round(s.kg / 181.44, 4), 181.44::numeric
    FROM stok s
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.stok_koreksi_dalam_proses(text, timestamp) TO tarsel_operator, tarsel_admin;

-- Browse of the soft-cone corrections: one row per line (a header without lines shows once),
-- the correction kind (no_resep), the position before (qty1) and after (qty2) and their
-- difference (selisih = qty2 - qty1, signed as the correction), and the list printout's texts.
CREATE OR REPLACE VIEW korvan_db3.vpermintaankoreksifrm AS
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
       d.qty2 - d.qty1 AS selisih,
       h.ibukti,
       d.kd_item2 AS no_lot,
       h.no_resep,
       h.kd_transaksi,
       d.ibukti_detail,
       d.qty4,
       d.qty5,
       d.qty6,
       d.qty7,
       h.ispost,
       (coalesce(h.kd_div, '') || ' ' || coalesce(dv.nama_divisi, ''))::varchar(60) AS divisi,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(3) AS shift_grup
FROM korvan_db3.bukti h
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
LEFT JOIN korvan_db3.divisi dv ON dv.kd_div = h.kd_div
LEFT JOIN korvan_db3.vitemall i ON i.kd_item = d.kd_item;
GRANT SELECT ON korvan_db3.vpermintaankoreksifrm TO tarsel_operator, tarsel_admin;

-- The same for dyeing and drying, with the colour of the line.
CREATE OR REPLACE VIEW korvan_db3.vpermintaankoreksicelupfrm AS
SELECT v.*, d.kd_warna, coalesce(wb.warna, w.warna) AS warna, d.no_batch
FROM korvan_db3.vpermintaankoreksifrm v
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti_detail = v.ibukti_detail
LEFT JOIN korvan_db3.warna_baru wb ON wb.kd_warna = d.kd_warna
LEFT JOIN korvan_db3.warna w ON w.kd_warna = d.kd_warna;
GRANT SELECT ON korvan_db3.vpermintaankoreksicelupfrm TO tarsel_operator, tarsel_admin;

-- The browse of periods from 2017 on.
CREATE OR REPLACE VIEW korvan_db3.vpermintaankoreksicelup2017 AS
SELECT * FROM korvan_db3.vpermintaankoreksicelupfrm WHERE tanggal >= timestamp '2017-01-01';
GRANT SELECT ON korvan_db3.vpermintaankoreksicelup2017 TO tarsel_operator, tarsel_admin;

-- The positions the dyeing and drying corrections pick from: one row per posted movement at a
-- place of the department, with the item (its department kd_jns_item), the place, colour and
-- batch, the signed kilograms (qty) and pieces (qty2). The lookup sums them per position up to
-- the end of the document's day.
CREATE OR REPLACE VIEW korvan_db3.vlook_koreksi_hsl_celup_kering AS
SELECT g.kd_item, i.nama_item, i.kd_satuan, i.rasio, i.satuan, i.kd_jns_item,
       g.kd_lokasi, g.kd_sub_lokasi, g.kd_warna, coalesce(wb.warna, w.warna) AS warna,
       g.no_batch, g.tgl,
       g.qty_in - g.qty_out AS qty,
       g.qty_in2 - g.qty_out2 AS qty2
FROM korvan_db3.gd_stok g
JOIN korvan_db3.vitemall i ON i.kd_item = g.kd_item
LEFT JOIN korvan_db3.warna_baru wb ON wb.kd_warna = g.kd_warna
LEFT JOIN korvan_db3.warna w ON w.kd_warna = g.kd_warna
WHERE g.kd_lokasi IN ('21', '22');
GRANT SELECT ON korvan_db3.vlook_koreksi_hsl_celup_kering TO tarsel_operator, tarsel_admin;
