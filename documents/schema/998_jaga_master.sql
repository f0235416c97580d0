-- What the server needs to guard the master data as the master windows do
-- (definitions/460_jaga_master.sql).
--
-- menu_master: which menu entries open a window that writes a master table. An operator may
-- change a row of the table only with the input right (vuser_menu.hak_input = '1') of one of
-- them; kd_dept names the department whose rows the entry's window writes (items, groups and
-- their sub-groups, recipe lines: the item kind; places: the location code), NULL for an entry
-- whose window writes the whole table. The component names are the menu catalogue's
-- (app/MenuCatalog.cpp) letter for letter, the key of the rights data; a master table without
-- rows here is written by no window, so no operator may change it.
CREATE TABLE korvan_db3.menu_master (
  tabel varchar(63) NOT NULL,
  kd_dept varchar(6),
  nama_component varchar(50) NOT NULL,
  nama_menu varchar(50) NOT NULL,
  UNIQUE (tabel, nama_component)
);

INSERT INTO korvan_db3.menu_master (tabel, kd_dept, nama_component, nama_menu)
SELECT t.tabel, e.kd_dept, e.nama_component, e.nama_menu
  FROM (VALUES ('item'), ('item_detail'), ('kelompok'), ('sub_kelompok')) t(tabel)
 CROSS JOIN (VALUES
   ('00', 'N00KonstruksiSarung1', '00. Konstruksi Sarung'),
   ('10', 'BahanBakuBenang2', '10. WIP SoftCone'),
   ('21', 'SparepartdanPelumas1', '21. WIP Pencelupan'),
   ('22', 'N22WIPPengeringan1', '22. WIP Pengeringan'),
   ('30', 'BengkeldanPeralatan1', '30. Benang Warna')) e(kd_dept, nama_component, nama_menu);

-- Brands and units: every item window keeps the whole list.
INSERT INTO korvan_db3.menu_master (tabel, kd_dept, nama_component, nama_menu)
SELECT t.tabel, NULL, e.nama_component, e.nama_menu
  FROM (VALUES ('merk'), ('satuan')) t(tabel)
 CROSS JOIN (VALUES
   ('N00KonstruksiSarung1', '00. Konstruksi Sarung'),
   ('BahanBakuBenang2', '10. WIP SoftCone'),
   ('SparepartdanPelumas1', '21. WIP Pencelupan'),
   ('N22WIPPengeringan1', '22. WIP Pengeringan'),
   ('BengkeldanPeralatan1', '30. Benang Warna')) e(nama_component, nama_menu);

INSERT INTO korvan_db3.menu_master (tabel, kd_dept, nama_component, nama_menu) VALUES
  ('sub_lokasi', '10', 'LokasiBarang1', '10. Lokasi/ Proses/ Mesin di SoftCone'),
  ('sub_lokasi', '21', 'LokasiBahan1', '21. Lokasi/ Proses/ Mesin di  Pencelupan'),
  ('sub_lokasi', '22', 'N22LokasiProsesMesinPengeringan1', '22. Lokasi/ Proses/ Mesin Pengeringan'),
  ('sub_lokasi', '30', 'LokasiBahanBakuKimia1', '30. Lokasi Gudang Benang Warna'),
  ('divisi', NULL, 'Divisi1', 'Divisi'),
  ('transaksi', NULL, 'JenisjenisTransaksiBukti1', 'Jenis-jenis Transaksi/ Bukti'),
  ('warna_baru', NULL, 'Warna1', 'Warna'),
  ('konversi_kel_benang', NULL, 'InfoSemuaItem1', 'Info Semua Item dan Pengelompokan');

-- master_rujukan: where the code of a master row is used. A row whose code is used here can be
-- neither deleted nor given another code (the documents and the stock ledger name masters by
-- code, without foreign keys). Every ledger row comes from a posted document line and goes with
-- its unposting, so the document lines stand for the ledger where the ledger has no index on
-- the column; the ledger is listed where it has one, and for what documents do not hold.
CREATE TABLE korvan_db3.master_rujukan (
  tabel varchar(63) NOT NULL,
  kolom varchar(63) NOT NULL,
  tabel_rujuk varchar(63) NOT NULL, -- schema-qualified
  kolom_rujuk varchar(63) NOT NULL,
  PRIMARY KEY (tabel, kolom, tabel_rujuk, kolom_rujuk)
);

INSERT INTO korvan_db3.master_rujukan (tabel, kolom, tabel_rujuk, kolom_rujuk) VALUES
  ('item', 'kd_item', 'korvan_db3.bukti_detail', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.bukti_detail4', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.bukti_detail_mkl', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.gd_stok', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.gd_stok4', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.gd_stok2', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.item_detail', 'kd_item2'),
  ('item', 'kd_item', 'korvan_db3.konversi_kel_benang', 'kd_item30'),
  ('item', 'kd_item', 'korvan_db3.konversi_kel_benang', 'kd_item_benang'),
  ('item', 'kd_item', 'korvan_db3.konversi_item_pgd', 'kd_item1'),
  ('item', 'kd_item', 'korvan_db3.item_saldo_dyeing', 'kd_item'),
  ('item', 'kd_item', 'korvan_db3.item_saldo_gw', 'kd_item'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail', 'kd_sub_lokasi'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail', 'kd_sub_lokasi2'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail', 'no_mesin'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail4', 'kd_sub_lokasi'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail4', 'kd_sub_lokasi2'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail_mkl', 'kd_sub_lokasi'),
  ('sub_lokasi', 'kd_sub_lokasi', 'korvan_db3.bukti_detail_mkl', 'kd_sub_lokasi2'),
  ('warna_baru', 'kd_warna', 'korvan_db3.bukti_detail', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.bukti_detail4', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.bukti_detail_mkl', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.bukti_detail2', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.item', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.item_saldo_dyeing', 'kd_warna'),
  ('warna_baru', 'kd_warna', 'korvan_db3.item_saldo_gw', 'kd_warna'),
  ('satuan', 'kd_satuan', 'korvan_db3.item', 'kd_satuan'),
  ('satuan', 'kd_satuan', 'korvan_db3.bukti_detail', 'kd_satuan'),
  ('satuan', 'kd_satuan', 'korvan_db3.bukti_detail4', 'kd_satuan'),
  ('satuan', 'kd_satuan', 'korvan_db3.bukti_detail_mkl', 'kd_satuan'),
  ('kelompok', 'kd_kel', 'korvan_db3.item', 'kd_kel'),
  ('kelompok', 'kd_kel', 'korvan_db3.sub_kelompok', 'kd_kel'),
  ('sub_kelompok', 'kd_sub_kel', 'korvan_db3.item', 'kd_sub_kel'),
  ('sub_kelompok', 'kd_sub_kel', 'korvan_db3.sub_lokasi', 'kd_benang'),
  ('merk', 'kd_merk', 'korvan_db3.item', 'kd_merk'),
  ('divisi', 'kd_div', 'korvan_db3.divisi', 'kd_parent'),
  ('divisi', 'kd_div', 'korvan_db3.vuser', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti4', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti_mkl', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti2', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti_detail', 'kd_div'),
  ('divisi', 'kd_div', 'korvan_db3.bukti_detail4', 'kd_div'),
  ('transaksi', 'kd_transaksi', 'korvan_db3.bukti', 'kd_transaksi'),
  ('transaksi', 'kd_transaksi', 'korvan_db3.bukti4', 'kd_transaksi'),
  ('transaksi', 'kd_transaksi', 'korvan_db3.bukti_mkl', 'kd_transaksi'),
  ('transaksi', 'kd_transaksi', 'korvan_db3.bukti2', 'kd_transaksi'),
  ('transaksi', 'kd_transaksi', 'korvan_db3.peta_mutasi', 'kd_transaksi');

-- Every listed column exists: the guard builds its look-ups from these names.
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM korvan_db3.master_rujukan LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_attribute a
                    WHERE a.attrelid = to_regclass(r.tabel_rujuk) AND a.attname = r.kolom_rujuk
                      AND NOT a.attisdropped)
       OR NOT EXISTS (SELECT 1 FROM pg_attribute a
                       WHERE a.attrelid = to_regclass('korvan_db3.' || r.tabel)
                         AND a.attname = r.kolom AND NOT a.attisdropped) THEN
      RAISE EXCEPTION 'master_rujukan: %.% -> %.% does not exist', r.tabel, r.kolom,
        r.tabel_rujuk, r.kolom_rujuk;
    END IF;
  END LOOP;
END
$$;
