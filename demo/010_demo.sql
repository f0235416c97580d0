-- Demo data for the local demo database: two accounts, organisation, items of the departments,
-- places and machines, colours, transaction types, menu rights, the banner, and stand-in goods
-- issues of the weaving-preparation system so that the soft-cone results find yarn to wind.
--
-- The two accounts and their passwords are for the local demo only; a real installation gets its
-- accounts from the administrators (korvan_db3.buat_user).

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'demo_admin') THEN
    CREATE ROLE demo_admin LOGIN PASSWORD 'demo_admin';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'demo_operator') THEN
    CREATE ROLE demo_operator LOGIN PASSWORD 'demo_operator';
  END IF;
END
$$;
GRANT tarsel_operator, tarsel_admin TO demo_admin;
GRANT tarsel_operator TO demo_operator;

------------------------------------------------------------------------------------------------
-- Organisation.

INSERT INTO korvan_db3.divisi (kd_div, kd_parent, nama_divisi, lvl) VALUES
  ('200', NULL, 'LOGISTIK', 1),
  ('220', '200', 'GUDANG BENANG WARNA', 2),
  ('300', NULL, 'PRODUKSI', 1),
  ('310', '300', 'DEPT. DYEING', 2),
  ('311', '310', 'SOFTCONE', 3),
  ('312', '310', 'PENCELUPAN', 3),
  ('313', '310', 'PENGERINGAN', 3);

INSERT INTO korvan_db3.menu_tipe (tipe, keterangan) VALUES
  ('ADMIN', 'Administrator: semua hak'),
  ('OPERATOR', 'Operator produksi: tanpa export dan design');

-- Users first: the menu entries added below give each user the rows of the user's type.
INSERT INTO korvan_db3.vuser (vuser, tipe, kd_div, isaktif, iupdate) VALUES
  ('demo_admin', 'ADMIN', '310', '1', '0'),
  ('demo_operator', 'OPERATOR', '311', '1', '0');

-- The main menu's entries in menu order, with the level the menu-type window gives them.
WITH entri (urut, nama_component, nama_menu, lvl) AS (VALUES
  (1, 'ipeMenu1', 'Tipe Menu', 1),
  (2, 'OtoritasUser1', 'Otoritas User', 1),
  (3, 'JenisjenisTransaksiBukti1', 'Jenis-jenis Transaksi/ Bukti', 1),
  (4, 'InfoGlobal1', 'Info Aplikasi dan Banner', 1),
  (5, 'Backup1', 'Backup', 1),
  (6, 'UnpostNota1', 'Unpost Nota', 1),
  (7, 'PermintaanUnpost1', 'Permintaan Unpost', 1),
  (8, 'EksekusiUnpost1', 'Eksekusi Unpost', 1),
  (9, 'ProsesAwalTahun1', 'Kunci Transaksi', 1),
  (10, 'GantiPassword1', 'Ganti Password', 1),
  (11, 'Login1', 'Login', 1),
  (12, 'Keluar1', 'Keluar', 1),
  (13, 'N00KonstruksiSarung1', '00. Konstruksi Sarung', 0),
  (14, 'BahanBakuBenang2', '10. WIP SoftCone', 1),
  (15, 'SparepartdanPelumas1', '21. WIP Pencelupan', 1),
  (16, 'N22WIPPengeringan1', '22. WIP Pengeringan', 1),
  (17, 'BengkeldanPeralatan1', '30. Benang Warna', 1),
  (18, 'Warna1', 'Warna', 1),
  (19, 'LokasiBarang1', '10. Lokasi/ Proses/ Mesin di SoftCone', 1),
  (20, 'LokasiBahan1', '21. Lokasi/ Proses/ Mesin di  Pencelupan', 1),
  (21, 'N22LokasiProsesMesinPengeringan1', '22. Lokasi/ Proses/ Mesin Pengeringan', 1),
  (22, 'LokasiBahanBakuKimia1', '30. Lokasi Gudang Benang Warna', 1),
  (23, 'Divisi1', 'Divisi', 1),
  (24, 'JenisBarang1', 'Jenis Barang', 1),
  (25, 'InfoSemuaItem1', 'Info Semua Item dan Pengelompokan', 1),
  (26, 'HasilMesin1', '791. Hasil Mesin', 0),
  (27, 'PindahLokasi32', '794. Serah Terima Hasil Softcones', 0),
  (28, 'Koreksi1', '799. Koreksi Dalam Proses', 0),
  (29, 'KoreksiHSC', '799. Koreksi Hasil Proses', 0),
  (30, 'InfoMutasiHasilProduksi1', 'Info WIP SoftCones', 0),
  (31, 'HasilPencelupan1', '792. Hasil Pencelupan', 0),
  (32, 'SerahTerimaHasilCelup1', '795. Serah Terima Hasil Celup', 0),
  (33, 'Koreksi2', '804. Koreksi', 0),
  (34, 'InfoWIP2', 'Info WIP Celup', 0),
  (35, 'HasilPengeringan1', '793. Hasil Pengeringan', 0),
  (36, 'PindahLokasi3', '796. Serah Terima Hasil Pengeringan', 0),
  (37, 'Koreksi3', '807. Koreksi', 0),
  (38, 'InfoMutasiHasilProduksi2', 'Info WIP Pengeringan', 0),
  (39, 'N797SJMaklon1', '797. Surat Jalan Maklon', 0),
  (40, 'N798TerimaHasilMaklon1', '798. Terima Hasil Maklon', 0),
  (41, 'JetDyeing1', 'Jet Dyeing', 0),
  (42, 'erimaKain1', '810. Terima Kain', 0),
  (43, 'HasilJetDyeing1', '811. Hasil Jet Dyeing', 0),
  (44, 'Pengeluaran2', '812. Pengeluaran', 0),
  (45, 'KoreksiMasuk1', '813. Koreksi Masuk', 0),
  (46, 'KoreksiKeluar1', '814. Koreksi Keluar', 0),
  (47, 'WIPJetDyeing1', 'Info WIP Jet Dyeing', 0),
  (48, 'HasilProduksiCelup1', '881. Hasil Produksi Celup', 0),
  (49, 'HasilKelos1', '882. Gudang Benang Grey', 0),
  (50, 'ReturDariProduksi1', '883. Retur Dari Produksi', 0),
  (51, 'Lainnya1', '884. Lainnya/ Koreksi', 0),
  (52, 'erimaHasilDoubling1', '885. Terima Hasil Doubling', 0),
  (53, 'PenerimaanJasaKelos', '886. Penerimaan Jasa Kelos', 0),
  (54, 'ReturDariMitra1', '884. Retur Dari Mitra', 0),
  (55, 'KePersiapan1', '681. Ke Persiapan', 0),
  (56, 'KeTenun1', '682. Ke Tenun', 0),
  (57, 'KeFinishing1', '683. Ke Jahit / Finishing', 0),
  (58, 'UntukDiKelos1', '684. Retur ke Pencelupan', 0),
  (59, 'PenggantiReturProduksi1', '685. Pengganti Retur Produksi', 0),
  (60, 'Lainnya2', '686. Lainnya/ Koreksi', 0),
  (61, 'N687JasaKelos1', '687. Jasa Kelos', 0),
  (62, 'N688KeMitra1', '688. Ke Mitra', 0),
  (63, 'SuratJalanDoubling1', '689. Surat Jalan Doubling', 0),
  (64, 'LapKeluarGWFrm', 'Laporan Pengeluaran Gudang Warna', 0),
  (65, 'InfoMutasiStok1', 'Info Mutasi Stok', 0),
  (66, 'InfoMutasiStok21', 'Info Mutasi Stok 2', 0),
  (67, 'OrderCelup1', 'Order Celup', 0),
  (68, 'LaporanProduksi1', 'Laporan Produksi Dept Dyeing', 0),
  (69, 'LaporanMutasiStokDeptDyeing1', 'Laporan Mutasi Stok Dept Dyeing', 0),
  (70, 'LaporanMutasiStokGudangWarna1', 'Laporan Mutasi Stok Gudang Warna', 0),
  (71, 'About1', 'About', 1),
  (72, 'Cascade1', 'Cascade', 1),
  (73, 'ile1', 'Tile Vertically', 1),
  (74, 'ileHorizontally1', 'Tile Horizontally', 1),
  (75, 'Close1', 'Close', 1)
), tipe (tipe, hak_export, hak_design) AS (VALUES
  ('ADMIN', '1', '1'),
  ('OPERATOR', '0', '0')
)
INSERT INTO korvan_db3.menu_tipe_detail
  (tipe, nama_component, nama_menu, lvl, hak_browse, hak_input, hak_export, hak_design)
SELECT t.tipe, e.nama_component, e.nama_menu, e.lvl, '1', '1', t.hak_export, t.hak_design
FROM tipe t CROSS JOIN entri e
ORDER BY t.tipe, e.urut;

------------------------------------------------------------------------------------------------
-- Items.

INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES
  ('KG', 'KILOGRAM'), ('PC', 'PCS'), ('CN', 'CONES'), ('MT', 'METER');

INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg, rek1, rek2) VALUES
  ('00', 'KONSTRUKSI SARUNG', NULL, NULL),
  ('10', 'WIP SOFTCONE', '1.1.5.01', '5.1.1.01'),
  ('21', 'WIP PENCELUPAN', '1.1.5.02', '5.1.1.02'),
  ('22', 'WIP PENGERINGAN', '1.1.5.03', '5.1.1.03'),
  ('30', 'BENANG WARNA', '1.1.5.04', '5.1.1.04');

INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES
  ('10', 'BENANG SOFTCONE', '10'),
  ('21', 'BENANG CELUP', '21'),
  ('22', 'BENANG KERING', '22'),
  ('30', 'BENANG WARNA', '30');

-- The yarn kinds the machines run; items of every department carry them as sub-group.
INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES
  ('B20', 'CD 20/1', '10'),
  ('B30', 'CD 30/1', '10');

INSERT INTO korvan_db3.merk (kd_merk, nama_merk, kd_jns_item) VALUES
  ('MTL', 'MERTALANA', '10');

INSERT INTO korvan_db3.item
  (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item, diskripsi, isfixed, lead_time,
   min_stok, kd_merk, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, rasio_pallet)
VALUES
  ('10.01076', '10', 'B20', '10', 'KG', 'SOFTCONE CD 20/1', 'BENANG SOFTCONE CD 20/1 MERTALANA SOFTCONE CD 20/1 KILOGRAM', '1', 1, 0, 'MTL', '0', '1', 0.05, 1.25, 0, 1.25, 0),
  ('10.01077', '10', 'B30', '10', 'KG', 'SOFTCONE CD 30/1', 'BENANG SOFTCONE CD 30/1 MERTALANA SOFTCONE CD 30/1 KILOGRAM', '1', 1, 0, 'MTL', '0', '1', 0.05, 1.10, 0, 1.10, 0),
  ('21.01076', '21', 'B20', '21', 'KG', 'CELUP CD 20/1', 'BENANG CELUP CD 20/1', '1', 1, 0, NULL, '0', '1', 1.25, 0, 0, 0, 0),
  ('21.01077', '21', 'B30', '21', 'KG', 'CELUP CD 30/1', 'BENANG CELUP CD 30/1', '1', 1, 0, NULL, '0', '1', 1.10, 0, 0, 0, 0),
  ('22.01076', '22', 'B20', '22', 'KG', 'KERING CD 20/1', 'BENANG KERING CD 20/1', '1', 1, 0, NULL, '0', '1', 1.25, 0, 0, 0, 0),
  ('22.01077', '22', 'B30', '22', 'KG', 'KERING CD 30/1', 'BENANG KERING CD 30/1', '1', 1, 0, NULL, '0', '1', 1.10, 0, 0, 0, 0),
  ('30.01076', '30', 'B20', '30', 'KG', 'BENANG WARNA CD 20/1', 'BENANG WARNA CD 20/1', '1', 1, 0, NULL, '0', '0', 1.25, 0, 0, 0, 0),
  ('30.01077', '30', 'B30', '30', 'KG', 'BENANG WARNA CD 30/1', 'BENANG WARNA CD 30/1', '1', 1, 0, NULL, '0', '0', 1.10, 0, 0, 0, 0),
  ('30.09001', '30', 'B20', '30', 'KG', 'KELOMPOK BENANG CD 20/1', 'KELOMPOK BENANG CD 20/1', '1', 1, 0, NULL, '0', '1', 1.25, 0, 0, 0, 0),
  ('30.09002', '30', 'B30', '30', 'KG', 'KELOMPOK BENANG CD 30/1', 'KELOMPOK BENANG CD 30/1', '1', 1, 0, NULL, '0', '1', 1.10, 0, 0, 0, 0);

-- Colour-yarn items counted under their yarn-group items.
INSERT INTO korvan_db3.konversi_kel_benang (kd_item30, kd_item_benang) VALUES
  ('30.01076', '30.09001'),
  ('30.01077', '30.09002');

------------------------------------------------------------------------------------------------
-- Places, processes and machines.

INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, spesifikasi, kps, satuan, eff, jml) VALUES
  ('10', '10-00000', 'LOKASI', NULL, 'GUDANG SOFTCONE', NULL, NULL, NULL, NULL),
  ('10', '10-10000', 'PROSES', NULL, 'PROSES SOFTCONE', NULL, NULL, NULL, NULL),
  ('10', 'SC-01', 'MESIN', 'B20', '800 RPM', 2.5, 'KG/SPINDLE', 85, 60),
  ('10', 'SC-02', 'MESIN', 'B30', '750 RPM', 2.2, 'KG/SPINDLE', 85, 60),
  ('21', '21-00000', 'LOKASI', NULL, 'HASIL CELUP', NULL, NULL, NULL, NULL),
  ('21', '21-10000', 'PROSES', NULL, 'PROSES CELUP', NULL, NULL, NULL, NULL),
  ('21', '21-20000', 'LOKASI', NULL, 'KIRIM MAKLON CELUP', NULL, NULL, NULL, NULL),
  ('21', 'CL-01', 'MESIN', 'B20', 'MESIN CELUP 200 KG', 360, 'KG', 90, 12),
  ('21', 'CL-02', 'MESIN', 'B30', 'MESIN CELUP 100 KG', 180, 'KG', 90, 6),
  ('22', '22-00000', 'LOKASI', NULL, 'HASIL PENGERINGAN', NULL, NULL, NULL, NULL),
  ('22', '22-10000', 'PROSES', NULL, 'PROSES PENGERINGAN', NULL, NULL, NULL, NULL),
  ('22', '22-20000', 'LOKASI', NULL, 'KIRIM MAKLON PENGERINGAN', NULL, NULL, NULL, NULL),
  ('22', 'KR-01', 'MESIN', 'B20', 'RF DRYER', 500, 'KG', 80, 1),
  ('22', 'KR-02', 'MESIN', 'B30', 'HYDRO EXTRACTOR', 250, 'KG', 80, 1),
  ('30', '30-00000', 'LOKASI', NULL, 'GUDANG BENANG WARNA', NULL, NULL, NULL, NULL),
  ('30', '30-10000', 'PROSES', NULL, 'KELUAR GUDANG BENANG WARNA', NULL, NULL, NULL, NULL),
  ('40', '40-10000', 'PROSES', NULL, 'MAKLON', NULL, NULL, NULL, NULL);

------------------------------------------------------------------------------------------------
-- Colours, partners, constructions, accounts.

INSERT INTO korvan_db3.warna (kd_warna, warna, isfixed, jns_warna) VALUES
  ('A01', 'MERAH', '1', 'TUA'),
  ('B02', 'BIRU', '1', 'TUA'),
  ('C03', 'HIJAU', '1', 'MUDA'),
  ('Z01', 'PUTIH', '1', 'MUDA'),
  ('X99', 'CONTOH BELUM FIX', '0', NULL);

INSERT INTO korvan_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed) VALUES
  ('A01', 'MERAH', 'TUA', '1', '1'),
  ('B02', 'BIRU', 'TUA', '1', '1'),
  ('C03', 'HIJAU', 'MUDA', '0', '1'),
  ('Z01', 'PUTIH', 'MUDA', '0', '1'),
  ('X99', 'CONTOH BELUM FIX', NULL, '0', '0');

INSERT INTO korvan_db3.pabrik_mitra (kd_mitra, nama_mitra, alamat, inisial) VALUES
  ('M001', 'CV MITRA TENUN SEJAHTERA', 'Jl. Industri No. 5', 'MTS'),
  ('M002', 'PT SARUNG NUSANTARA', 'Jl. Raya Pantura Km 12', 'SN');

INSERT INTO korvan_db2.konstruksi (kd_konstruksi, nama_konstruksi) VALUES
  ('230', 'SARUNG 230'),
  ('K01', 'KAIN JET 01');

INSERT INTO seltra.rek_gl (kd_rek_gl, nama_rekening, lvl, isdetail) VALUES
  ('1', 'AKTIVA', 1, '0'),
  ('1.1', 'AKTIVA LANCAR', 2, '0'),
  ('1.1.5', 'PERSEDIAAN', 3, '0'),
  ('1.1.5.01', 'PERSEDIAAN WIP SOFTCONE', 4, '1'),
  ('1.1.5.02', 'PERSEDIAAN WIP CELUP', 4, '1'),
  ('1.1.5.03', 'PERSEDIAAN WIP PENGERINGAN', 4, '1'),
  ('1.1.5.04', 'PERSEDIAAN BENANG WARNA', 4, '1'),
  ('5', 'BIAYA', 1, '0'),
  ('5.1.1.01', 'BIAYA PRODUKSI SOFTCONE', 4, '1'),
  ('5.1.1.02', 'BIAYA PRODUKSI CELUP', 4, '1'),
  ('5.1.1.03', 'BIAYA PRODUKSI PENGERINGAN', 4, '1'),
  ('5.1.1.04', 'BIAYA BENANG WARNA', 4, '1');

------------------------------------------------------------------------------------------------
-- Transaction types: names, signature boxes, distribution line, document control code.

INSERT INTO korvan_db3.transaksi
  (kd_transaksi, prefix, nama_transaksi, pheader, pline, distribusi,
   ttd1, ttd2, ttd3, ttd4, div1, div2, div3, div4, jab1, jab2, jab3, jab4, sinopsis, doc_iso)
SELECT t.kd, t.prefix, t.nama, '1', '1', t.distribusi,
       'Sari', 'Bambang', 'Hendra', 'Lestari',
       'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Diterima Oleh,',
       t.jab1, 'Kepala Regu', 'Sub Dept Head', 'Penerima',
       t.sop, 'F/' || t.prefix || '/' || t.kd || '-00'
FROM (VALUES
  ('791', 'SC', 'HASIL MESIN SOFTCONE', '1. Arsip  2. PPC  3. Softcone', 'Admin Softcone', NULL),
  ('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES', '1. Arsip  2. Pencelupan  3. PPC', 'Admin Softcone',
   '1. Pilih barang dari posisi 10-00000. 2. Isi Pcs yang diserahkan. 3. Periksa rasio. 4. Posting.'),
  ('799', 'SC', 'KOREKSI SOFTCONE', '1. Arsip  2. PPC', 'Admin Softcone',
   '1. Pilih jenis koreksi. 2. Pilih barang. 3. Isi qty koreksi (positif). 4. Posting.'),
  ('792', 'CL', 'HASIL PENCELUPAN', '1. Arsip  2. PPC  3. Pencelupan', 'Admin Pencelupan', NULL),
  ('795', 'CL', 'SERAH TERIMA HASIL CELUP', '1. Arsip  2. Pengeringan  3. PPC', 'Admin Pencelupan',
   '1. Pilih posisi warna dan batch. 2. Isi Pcs yang diserahkan. 3. Posting.'),
  ('804', 'CL', 'KOREKSI PENCELUPAN', '1. Arsip  2. PPC', 'Admin Pencelupan',
   '1. Pilih jenis koreksi. 2. Pilih posisi. 3. Isi qty bertanda (minus mengurangi). 4. Posting.'),
  ('793', 'KR', 'HASIL PENGERINGAN', '1. Arsip  2. PPC  3. Pengeringan', 'Admin Pengeringan', NULL),
  ('796', 'KR', 'SERAH TERIMA HASIL PENGERINGAN', '1. Arsip  2. Gudang Warna  3. PPC', 'Admin Pengeringan',
   '1. Pilih posisi warna dan batch. 2. Isi Pcs yang diserahkan. 3. Posting.'),
  ('807', 'KR', 'KOREKSI PENGERINGAN', '1. Arsip  2. PPC', 'Admin Pengeringan',
   '1. Pilih jenis koreksi. 2. Pilih posisi. 3. Isi qty bertanda (minus mengurangi). 4. Posting.'),
  ('797', 'MK', 'SURAT JALAN MAKLON', '1. Arsip  2. Maklon  3. Security', 'Admin Dyeing',
   '1. Pilih jenis proses. 2. Pilih barang dan warna. 3. Isi Pcs. 4. Posting.'),
  ('798', 'MK', 'TERIMA HASIL MAKLON', '1. Arsip  2. PPC', 'Admin Dyeing',
   '1. Pilih jenis proses. 2. Pilih barang dan warna. 3. Isi Pcs dan lokasi tujuan. 4. Posting.'),
  ('881', 'GW', 'PENERIMAAN HASIL PRODUKSI CELUP', '1. Arsip  2. Pengeringan  3. Akuntansi', 'Admin Gudang', NULL),
  ('882', 'GW', 'PENERIMAAN DARI GUDANG BENANG GREY', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('883', 'GW', 'RETUR DARI PRODUKSI', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('884', 'GW', 'PENERIMAAN LAINNYA/ KOREKSI', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('885', 'GW', 'TERIMA HASIL DOUBLING', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('886', 'GW', 'PENERIMAAN JASA KELOS', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('681', 'GW', 'PENGELUARAN KE PERSIAPAN', '1. Arsip  2. Persiapan  3. Akuntansi', 'Admin Gudang', NULL),
  ('682', 'GW', 'PENGELUARAN KE TENUN', '1. Arsip  2. Tenun  3. Akuntansi', 'Admin Gudang', NULL),
  ('683', 'GW', 'PENGELUARAN KE JAHIT / FINISHING', '1. Arsip  2. Finishing  3. Akuntansi', 'Admin Gudang', NULL),
  ('684', 'GW', 'RETUR KE PENCELUPAN', '1. Arsip  2. Pencelupan  3. Akuntansi', 'Admin Gudang', NULL),
  ('685', 'GW', 'PENGGANTI RETUR PRODUKSI', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('686', 'GW', 'PENGELUARAN LAINNYA/ KOREKSI', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('687', 'GW', 'PENGELUARAN JASA KELOS', '1. Arsip  2. Akuntansi', 'Admin Gudang', NULL),
  ('688', 'GW', 'PENGELUARAN KE MITRA', '1. Arsip  2. Mitra  3. Security', 'Admin Gudang', NULL),
  ('689', 'GW', 'SURAT JALAN DOUBLING', '1. Arsip  2. Doubling  3. Security', 'Admin Gudang', NULL),
  ('810', 'JD', 'TERIMA KAIN JET DYEING', '1. Arsip', 'Admin Jet Dyeing', NULL),
  ('811', 'JD', 'HASIL JET DYEING', '1. Arsip', 'Admin Jet Dyeing', NULL),
  ('812', 'JD', 'PENGELUARAN JET DYEING', '1. Arsip', 'Admin Jet Dyeing', NULL),
  ('813', 'JD', 'KOREKSI MASUK JET DYEING', '1. Arsip', 'Admin Jet Dyeing', NULL),
  ('814', 'JD', 'KOREKSI KELUAR JET DYEING', '1. Arsip', 'Admin Jet Dyeing', NULL)
) AS t (kd, prefix, nama, distribusi, jab1, sop);

------------------------------------------------------------------------------------------------
-- Configuration: entry hours that never close the browse, the banner.

UPDATE korvan_db1.hak_jam SET jam1 = '2400', jam2 = '2400', tgl_aplikasi = timestamp '2020-01-01 00:00:00';

UPDATE korvan_db3.myinfo
   SET myinfo = 'Selamat datang di Aplikasi PRODUKSI 1 - database contoh untuk mencoba program.',
       tgl_banner = localtimestamp(0) + interval '365 days',
       tgl_finish = localtimestamp(0) + interval '365 days',
       tgl_aplikasi = timestamp '2020-01-01 00:00:00';

------------------------------------------------------------------------------------------------
-- Raw yarn issued by the weaving-preparation system to the soft-cone section (H/A), here and in
-- its remote copy, and which raw-yarn codes feed which soft-cone item.

INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2, kd_item3) VALUES
  ('10.01076', 'PG.00120', 'PG.00121'),
  ('10.01077', 'PG.00130', NULL);

INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES
  ('PG.00120', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '20 days', 1814.4),
  ('PG.00130', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '15 days', 907.2),
  ('PG.00120', 'H', 'B', date_trunc('day', localtimestamp(0)) - interval '10 days', 500);

INSERT INTO tavm02.vvbon_barang_nbb_mtlana (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES
  ('PG.00121', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '12 days', 362.88);
