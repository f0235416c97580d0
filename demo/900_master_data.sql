-- A fuller set of master data for trying the master windows: items of every department with
-- their groups, sub-groups and brands, more places and machines, divisions, the procedure texts
-- of the documents, colours and the yarn grouping.

INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES
  ('LB', 'LEMBAR'), ('KD', 'KODI');

INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES
  ('00', 'SARUNG', '00'),
  ('10B', 'BENANG SOFTCONE TC', '10'),
  ('21B', 'BENANG CELUP TC', '21'),
  ('22B', 'BENANG KERING TC', '22'),
  ('30B', 'BENANG WARNA TC', '30');

INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES
  ('B40', 'CD 40/1', '10'),
  ('TC30', 'TC 30/1', '10B'),
  ('TC45', 'TC 45/1', '10B'),
  ('TC30C', 'TC 30/1', '21B'),
  ('TC30K', 'TC 30/1', '22B'),
  ('TC30W', 'TC 30/1', '30B'),
  ('S230', 'SARUNG 230', '00'),
  ('S250', 'SARUNG 250', '00'),
  ('B20C', 'CD 20/1', '21'),
  ('B20K', 'CD 20/1', '22'),
  ('B20W', 'CD 20/1', '30');

INSERT INTO korvan_db3.merk (kd_merk, nama_merk, kd_jns_item) VALUES
  ('SNS', 'SINAR SURYA', '10'),
  ('PRW', 'PRIMA WARNA', '30'),
  ('TNN', 'TENUN NUSANTARA', '00');

INSERT INTO korvan_db3.item
  (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item, diskripsi, isfixed, lead_time,
   min_stok, kd_merk, no_part, isresep, isjasa, rasio, rasio2, rasio3, rasio_cones, rasio_pallet)
VALUES
  ('00.00001', '00', 'S230', '00', 'KD', 'SARUNG MOTIF KOTAK 230', 'SARUNG SARUNG 230 TENUN NUSANTARA SARUNG MOTIF KOTAK 230 KODI', '1', 7, 20, 'TNN', 'SR-230-K', '1', '1', 0, 0, 0, 0, 0),
  ('00.00002', '00', 'S250', '00', 'KD', 'SARUNG MOTIF SALUR 250', 'SARUNG SARUNG 250 TENUN NUSANTARA SARUNG MOTIF SALUR 250 KODI', '1', 7, 10, 'TNN', 'SR-250-S', '0', '1', 0, 0, 0, 0, 0),
  ('10.01078', '10', 'B40', '10', 'KG', 'SOFTCONE CD 40/1', 'BENANG SOFTCONE CD 40/1 MERTALANA SOFTCONE CD 40/1 KILOGRAM', '1', 2, 100, 'MTL', NULL, '0', '1', 0.05, 1.00, 0, 1.00, 500),
  ('10.02001', '10', 'TC30', '10B', 'KG', 'SOFTCONE TC 30/1', 'BENANG SOFTCONE TC TC 30/1 SINAR SURYA SOFTCONE TC 30/1 KILOGRAM', '1', 2, 150, 'SNS', NULL, '0', '1', 0.05, 1.20, 0, 1.20, 600),
  ('10.02002', '10', 'TC45', '10B', 'KG', 'SOFTCONE TC 45/1', 'BENANG SOFTCONE TC TC 45/1 SINAR SURYA SOFTCONE TC 45/1 KILOGRAM', '0', 2, 80, 'SNS', NULL, '0', '1', 0.05, 1.05, 0, 1.05, 500),
  ('21.02001', '21', 'TC30C', '21B', 'KG', 'CELUP TC 30/1', 'BENANG CELUP TC TC 30/1 CELUP TC 30/1 KILOGRAM', '1', 1, 0, NULL, NULL, '0', '1', 1.20, 1.20, 0, 0, 0),
  ('22.02001', '22', 'TC30K', '22B', 'KG', 'KERING TC 30/1', 'BENANG KERING TC TC 30/1 KERING TC 30/1 KILOGRAM', '1', 1, 0, NULL, NULL, '0', '1', 1.20, 1.20, 0, 0, 0),
  ('30.02001', '30', 'TC30W', '30B', 'KG', 'BENANG WARNA TC 30/1', 'BENANG WARNA TC TC 30/1 PRIMA WARNA BENANG WARNA TC 30/1 KILOGRAM', '1', 3, 250, 'PRW', NULL, '0', '0', 1.20, 1.20, 0, 0, 0),
  ('30.09003', '30', 'TC30W', '30B', 'KG', 'KELOMPOK BENANG TC 30/1', 'KELOMPOK BENANG TC 30/1', '1', 1, 0, NULL, NULL, '0', '1', 1.20, 1.20, 0, 0, 0);

-- The construction's yarns.
INSERT INTO korvan_db3.item_detail (kd_item, kd_item2, qty) VALUES
  ('00.00001', '00.00002', 0.25);

INSERT INTO korvan_db3.konversi_kel_benang (kd_item30, kd_item_benang) VALUES
  ('30.02001', '30.09003');

INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, spesifikasi, kps, satuan, eff, jml) VALUES
  ('10', 'SC-07', 'MESIN', 'B40', '900 RPM', 2.0, 'KG/SPINDLE', 82, 48),
  ('10', 'SC-08', 'MESIN', 'B20', '800 RPM', 2.5, 'KG/SPINDLE', 85, 60),
  ('10', '10-30000', 'LOKASI', NULL, 'TRANSIT SOFTCONE', NULL, NULL, NULL, NULL),
  ('21', 'CL-03', 'MESIN', 'B40', 'MESIN CELUP 50 KG', 90, 'KG', 88, 4),
  ('22', 'KR-03', 'MESIN', 'B40', 'TUMBLER DRYER', 120, 'KG', 75, 2),
  ('30', '30-20000', 'LOKASI', NULL, 'RAK CADANGAN GUDANG WARNA', NULL, NULL, NULL, NULL);

INSERT INTO korvan_db3.divisi (kd_div, kd_parent, nama_divisi, lvl) VALUES
  ('100', NULL, 'DIREKSI', 1),
  ('210', '200', 'GUDANG BENANG GREY', 2),
  ('320', '300', 'DEPT. TENUN', 2),
  ('330', '300', 'DEPT. FINISHING', 2),
  ('400', NULL, 'QUALITY CONTROL', 1);

-- Procedure texts as the transaction window writes them (rich text).
UPDATE korvan_db3.transaksi SET sinopsis =
  '<p><b>SOP Hasil Mesin Softcone</b></p><ol><li>Pilih tanggal, shift dan grup.</li>'
  '<li>Pilih mesin dan barang; isi <i>Pcs</i> dan <i>Kg</i> hasil.</li>'
  '<li>Periksa efisiensi di baris; <u>posting</u> setelah diperiksa Kepala Regu.</li></ol>'
WHERE kd_transaksi = '791';
UPDATE korvan_db3.transaksi SET sinopsis =
  '<p><b>SOP Hasil Pencelupan</b></p><ol><li>Pilih resep dan warna.</li>'
  '<li>Isi berat basah per batch.</li><li><u>Posting</u> setelah diperiksa QC.</li></ol>'
WHERE kd_transaksi = '792';
UPDATE korvan_db3.transaksi SET sinopsis =
  '<p><b>SOP Penerimaan Hasil Celup</b></p><ol><li>Cocokkan surat serah terima.</li>'
  '<li>Timbang ulang; selisih dicatat di keterangan.</li><li><u>Posting</u>.</li></ol>'
WHERE kd_transaksi = '881';

INSERT INTO korvan_db3.warna_baru (kd_warna, warna, jns_warna, cw, isfixed) VALUES
  ('D04', 'KUNING', 'MUDA', '0', '1'),
  ('E05', 'HITAM', 'TUA', '1', '1'),
  ('F06', 'MERAH MARUN', 'TUA', '1', '1'),
  ('G07', 'ABU-ABU', 'MUDA', '0', '1'),
  ('H08', 'NAVY', 'TUA', '1', '1'),
  ('Y98', 'PERCOBAAN 50% BIRU', NULL, '0', '0');
