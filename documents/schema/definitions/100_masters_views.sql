-- Divisions with their names indented by level, for the division lookups.
CREATE OR REPLACE VIEW korvan_db3.vdivisi AS
SELECT a.kd_div,
       (repeat(' ', 2 * greatest(coalesce(a.lvl, 1)::int - 1, 0)) || coalesce(a.nama_divisi, ''))::varchar(80)
         AS lnama_divisi,
       a.nama_divisi,
       a.lvl,
       a.kd_parent
FROM korvan_db3.divisi a;
GRANT SELECT ON korvan_db3.vdivisi TO tarsel_operator, tarsel_admin;

-- Items with their unit names.
CREATE OR REPLACE VIEW korvan_db3.vitemall AS
SELECT a.kd_item, a.nama_item, s.satuan, a.min_stok, a.kd_satuan, a.rasio, a.rasio2,
       a.kd_jns_item, a.kd_sub_kel, a.lead_time, a.isfixed
FROM korvan_db3.item a
LEFT JOIN korvan_db3.satuan s ON s.kd_satuan = a.kd_satuan;
GRANT SELECT ON korvan_db3.vitemall TO tarsel_operator, tarsel_admin;

-- The item master's list, with the names of group, sub-group and brand.
CREATE OR REPLACE VIEW korvan_db3.vitemall2 AS
SELECT a.kd_item, a.nama_item, s.satuan, a.lead_time, a.min_stok, k.nama_kelompok,
       sk.nama_sub_kelompok, m.nama_merk, a.no_part, a.rasio, a.rasio2, a.kd_jns_item,
       a.kd_kel, a.kd_sub_kel, a.kd_merk, a.kd_satuan
FROM korvan_db3.item a
LEFT JOIN korvan_db3.satuan s ON s.kd_satuan = a.kd_satuan
LEFT JOIN korvan_db3.kelompok k ON k.kd_kel = a.kd_kel
LEFT JOIN korvan_db3.sub_kelompok sk ON sk.kd_sub_kel = a.kd_sub_kel
LEFT JOIN korvan_db3.merk m ON m.kd_merk = a.kd_merk;
GRANT SELECT ON korvan_db3.vitemall2 TO tarsel_operator, tarsel_admin;

-- The warehouse item lookup: items with yarn sub-group and unit name.
CREATE OR REPLACE VIEW korvan_db3.vitem_30_kel AS
SELECT a.kd_sub_kel, a.kd_item, a.nama_item, a.rasio, s.satuan, a.kd_satuan, a.kd_jns_item,
       a.rasio2, a.isjasa
FROM korvan_db3.item a
LEFT JOIN korvan_db3.satuan s ON s.kd_satuan = a.kd_satuan;
GRANT SELECT ON korvan_db3.vitem_30_kel TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vkonversi_item_benang30 AS
SELECT k.kd_item30 AS kd_item, k.kd_item30, i30.kd_sub_kel AS kd_sub_kel30,
       i30.nama_item AS nama_item30, i30.rasio AS rasio30, k.kd_item_benang, ib.kd_sub_kel,
       ib.nama_item, ib.rasio
FROM korvan_db3.konversi_kel_benang k
LEFT JOIN korvan_db3.item i30 ON i30.kd_item = k.kd_item30
LEFT JOIN korvan_db3.item ib ON ib.kd_item = k.kd_item_benang;
GRANT SELECT ON korvan_db3.vkonversi_item_benang30 TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vkonversi_item_benang30_kel AS
SELECT DISTINCT k.kd_item_benang, ib.kd_sub_kel, ib.nama_item, ib.rasio
FROM korvan_db3.konversi_kel_benang k
LEFT JOIN korvan_db3.item ib ON ib.kd_item = k.kd_item_benang
WHERE korvan_db3.isi(k.kd_item_benang);
GRANT SELECT ON korvan_db3.vkonversi_item_benang30_kel TO tarsel_operator, tarsel_admin;

-- One row per chain of corresponding items of departments 10, 21, 22 and 30: the same yarn
-- carries the same code after its department prefix.
CREATE OR REPLACE VIEW korvan_db3.vitem_produksi AS
WITH kode AS (
  SELECT DISTINCT substr(kd_item, 4) AS inti FROM korvan_db3.item
  WHERE kd_jns_item IN ('10', '21', '22', '30')
)
SELECT i10.kd_item AS kode_10, i10.kd_sub_kel AS kd_sub_kel_10, i10.nama_item AS nama_item_10,
       i21.kd_item AS kode_21, i21.kd_sub_kel AS kd_sub_kel_21, i21.nama_item AS nama_item_21,
       i22.kd_item AS kode_22, i22.kd_sub_kel AS kd_sub_kel_22, i22.nama_item AS nama_item_22,
       i30.kd_item AS kode_30, i30.kd_sub_kel AS kd_sub_kel_30, i30.nama_item AS nama_item_30
FROM kode k
LEFT JOIN korvan_db3.item i10 ON i10.kd_item = '10.' || k.inti
LEFT JOIN korvan_db3.item i21 ON i21.kd_item = '21.' || k.inti
LEFT JOIN korvan_db3.item i22 ON i22.kd_item = '22.' || k.inti
LEFT JOIN korvan_db3.item i30 ON i30.kd_item = '30.' || k.inti;
GRANT SELECT ON korvan_db3.vitem_produksi TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vlokasiall AS
SELECT kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, spesifikasi, kps, satuan, eff, jml
FROM korvan_db3.sub_lokasi;
GRANT SELECT ON korvan_db3.vlokasiall TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vtransaksi AS
SELECT kd_transaksi, prefix, nama_transaksi, pheader, pline, distribusi,
       ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4, jab1, jab2, jab3, jab4, sinopsis, doc_iso
FROM korvan_db3.transaksi;
GRANT SELECT ON korvan_db3.vtransaksi TO tarsel_operator, tarsel_admin;

-- The same list where the first schema is expected to hold it.
CREATE OR REPLACE VIEW korvan_db1.vtransaksi AS SELECT * FROM korvan_db3.vtransaksi;
GRANT SELECT ON korvan_db1.vtransaksi TO tarsel_operator, tarsel_admin;

-- The procedure text shown on the documents' SOP tab.
CREATE OR REPLACE VIEW korvan_db3.vsop AS
SELECT kd_transaksi, sinopsis FROM korvan_db3.transaksi;
GRANT SELECT ON korvan_db3.vsop TO tarsel_operator, tarsel_admin;

-- The colour list read by the hand-over, toll-processing and issue lookups.
CREATE OR REPLACE VIEW korvan_db3.vi_warna_baru_2017 AS
SELECT kd_warna, warna, jns_warna, cw, isfixed FROM korvan_db3.warna_baru;
GRANT SELECT ON korvan_db3.vi_warna_baru_2017 TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vkonversi_item_pgd AS SELECT * FROM korvan_db3.konversi_item_pgd;
GRANT SELECT ON korvan_db3.vkonversi_item_pgd TO tarsel_operator, tarsel_admin;

-- A production item and up to three corresponding purchasing items, with the names known here.
CREATE OR REPLACE VIEW korvan_db3.vkonversi_item_nama AS
SELECT k.kd_item1, i1.kd_sub_kel, i1.nama_item AS nama_item1,
       k.kd_item2, i2.kd_sub_kel AS benang2, i2.nama_item AS nama_item2,
       k.kd_item3, i3.kd_sub_kel AS benang3, i3.nama_item AS nama_item3,
       k.kd_item4, i4.kd_sub_kel AS benang4, i4.nama_item AS nama_item4
FROM korvan_db3.konversi_item_pgd k
LEFT JOIN korvan_db3.item i1 ON i1.kd_item = k.kd_item1
LEFT JOIN korvan_db3.item i2 ON i2.kd_item = k.kd_item2
LEFT JOIN korvan_db3.item i3 ON i3.kd_item = k.kd_item3
LEFT JOIN korvan_db3.item i4 ON i4.kd_item = k.kd_item4;
GRANT SELECT ON korvan_db3.vkonversi_item_nama TO tarsel_operator, tarsel_admin;
