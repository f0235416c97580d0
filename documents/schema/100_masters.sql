-- Master data, configuration and the stand-ins of the other systems' objects.
--
-- Text widths are the ones the windows use. PostgreSQL keeps '' and NULL apart; the checks here
-- treat a blank text like a missing one (korvan_db3.isi).

-- True when a text holds something other than blanks.
CREATE FUNCTION korvan_db3.isi(p text) RETURNS boolean
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN coalesce(btrim(p), '') <> '';

------------------------------------------------------------------------------------------------
-- Configuration singletons: the client reads exactly one row of each.

-- Banner and release date of the program.
CREATE TABLE korvan_db3.myinfo (
  id smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  myinfo varchar(255),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user,
  tgl_aplikasi timestamp(0),
  tgl_banner timestamp(0),
  tgl_finish timestamp(0)
);
INSERT INTO korvan_db3.myinfo (id) VALUES (1);

-- Entry hours: between jam1 and jam2 (hhmm) the document browse is reserved for data entry.
-- "2400" for both never matches a clock time, so a new database refuses no browse.
CREATE TABLE korvan_db1.hak_jam (
  id smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  jam1 varchar(4) NOT NULL CHECK (jam1 ~ '^[0-9]{4}$'),
  jam2 varchar(4) NOT NULL CHECK (jam2 ~ '^[0-9]{4}$'),
  tgl_aplikasi timestamp(0)
);
INSERT INTO korvan_db1.hak_jam (id, jam1, jam2) VALUES (1, '2400', '2400');

-- The transaction lock date (transaksi) and the book-closing date (buku). Documents dated on or
-- before transaksi can no longer be created, changed, posted or unposted (see definitions/450_penjaga.sql).
CREATE TABLE korvan_db3.tutup_buku (
  id smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  transaksi timestamp(0),
  buku timestamp(0),
  opr_update varchar(30),
  tgl_update timestamp(0)
);
INSERT INTO korvan_db3.tutup_buku (id) VALUES (1);

------------------------------------------------------------------------------------------------
-- Organisation and users.

CREATE TABLE korvan_db3.divisi (
  kd_div varchar(5) PRIMARY KEY CHECK (korvan_db3.isi(kd_div)),
  kd_parent varchar(5),
  nama_divisi varchar(50),
  lvl numeric
);

CREATE TABLE korvan_db3.menu_tipe (
  tipe varchar(16) PRIMARY KEY CHECK (korvan_db3.isi(tipe)),
  keterangan varchar(255)
);

CREATE TABLE korvan_db3.menu_tipe_detail (
  imenu bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  tipe varchar(16) NOT NULL REFERENCES korvan_db3.menu_tipe ON UPDATE CASCADE ON DELETE CASCADE,
  nama_component varchar(50),
  nama_menu varchar(50),
  lvl numeric,
  hak_browse varchar(1),
  hak_input varchar(1),
  hak_export varchar(1),
  hak_design varchar(1)
);
CREATE INDEX menu_tipe_detail_tipe ON korvan_db3.menu_tipe_detail (tipe);

CREATE TABLE korvan_db3.vuser (
  vuser varchar(30) PRIMARY KEY CHECK (korvan_db3.isi(vuser)),
  tipe varchar(16) REFERENCES korvan_db3.menu_tipe ON UPDATE CASCADE,
  kd_div varchar(5) REFERENCES korvan_db3.divisi ON UPDATE CASCADE,
  isaktif varchar(1),
  iupdate varchar(1) NOT NULL DEFAULT '0'
);

-- A user's rights per menu entry: these are what the program reads at logon. Rows of an entry
-- go with the entry (a menu type rebuilt from the menu drops and recreates its entries).
CREATE TABLE korvan_db3.vuser_menu (
  ivuser_menu bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  vuser varchar(30) NOT NULL REFERENCES korvan_db3.vuser ON UPDATE CASCADE ON DELETE CASCADE,
  imenu bigint NOT NULL REFERENCES korvan_db3.menu_tipe_detail ON DELETE CASCADE,
  hak_browse varchar(1),
  hak_input varchar(1),
  hak_export varchar(1),
  hak_design varchar(1),
  UNIQUE (vuser, imenu)
);
CREATE INDEX vuser_menu_imenu ON korvan_db3.vuser_menu (imenu);

------------------------------------------------------------------------------------------------
-- Items.

CREATE TABLE korvan_db3.satuan (
  kd_satuan varchar(2) PRIMARY KEY CHECK (korvan_db3.isi(kd_satuan)),
  satuan varchar(12)
);

-- Item kinds: one per department.
CREATE TABLE korvan_db3.jns_item (
  kd_jns_item varchar(6) PRIMARY KEY CHECK (korvan_db3.isi(kd_jns_item)),
  jns_brg varchar(50),
  rek1 varchar(22),
  rek2 varchar(22),
  rek3 varchar(22),
  rek4 varchar(22)
);

CREATE TABLE korvan_db3.kelompok (
  kd_kel varchar(6) PRIMARY KEY CHECK (korvan_db3.isi(kd_kel)),
  nama_kelompok varchar(50) NOT NULL CHECK (korvan_db3.isi(nama_kelompok)),
  kd_jns_item varchar(6)
);

CREATE TABLE korvan_db3.sub_kelompok (
  kd_sub_kel varchar(12) PRIMARY KEY CHECK (korvan_db3.isi(kd_sub_kel)),
  nama_sub_kelompok varchar(50) NOT NULL CHECK (korvan_db3.isi(nama_sub_kelompok)),
  kd_kel varchar(6) NOT NULL CHECK (korvan_db3.isi(kd_kel))
);
CREATE INDEX sub_kelompok_kd_kel ON korvan_db3.sub_kelompok (kd_kel);

CREATE TABLE korvan_db3.merk (
  kd_merk varchar(50) PRIMARY KEY CHECK (korvan_db3.isi(kd_merk)),
  nama_merk varchar(50),
  kd_jns_item varchar(6)
);

CREATE TABLE korvan_db3.item (
  kd_item varchar(50) PRIMARY KEY CHECK (korvan_db3.isi(kd_item)),
  kd_jns_item varchar(6) NOT NULL CHECK (korvan_db3.isi(kd_jns_item)),
  kd_sub_kel varchar(12) NOT NULL CHECK (korvan_db3.isi(kd_sub_kel)),
  kd_kel varchar(6) NOT NULL CHECK (korvan_db3.isi(kd_kel)),
  kd_warna varchar(6),
  kd_satuan varchar(2) NOT NULL CHECK (korvan_db3.isi(kd_satuan)),
  kd_parent varchar(50),
  nama_item varchar(50) NOT NULL CHECK (korvan_db3.isi(nama_item)),
  diskripsi varchar(255),
  isfixed varchar(1) NOT NULL DEFAULT '0' CHECK (korvan_db3.isi(isfixed)),
  lead_time numeric DEFAULT 1,
  min_stok numeric NOT NULL DEFAULT 0,
  kd_kemasan varchar(50),
  kd_ik varchar(50),
  kd_merk varchar(50),
  no_part varchar(50),
  isresep varchar(1) DEFAULT '0',
  isjasa varchar(1),
  rasio numeric DEFAULT 0,
  rasio2 numeric DEFAULT 0,
  rasio3 numeric DEFAULT 0,
  rasio_cones numeric DEFAULT 0,
  rasio_pallet numeric DEFAULT 0,
  helai numeric,
  no_benang numeric,
  kd_lama varchar(10)
);
CREATE INDEX item_jns_sub_kel ON korvan_db3.item (kd_jns_item, kd_sub_kel);

-- Components of a recipe item.
CREATE TABLE korvan_db3.item_detail (
  kd_item varchar(50) NOT NULL REFERENCES korvan_db3.item ON UPDATE CASCADE ON DELETE CASCADE,
  kd_item2 varchar(50) NOT NULL CHECK (korvan_db3.isi(kd_item2)),
  qty numeric,
  PRIMARY KEY (kd_item, kd_item2)
);

-- A colour-yarn item (department 30) and the yarn-group item it is counted under.
CREATE TABLE korvan_db3.konversi_kel_benang (
  kd_item30 varchar(50) PRIMARY KEY CHECK (korvan_db3.isi(kd_item30)),
  kd_item_benang varchar(50)
);

------------------------------------------------------------------------------------------------
-- Places, processes and machines.

CREATE TABLE korvan_db3.sub_lokasi (
  kd_sub_lokasi varchar(12) PRIMARY KEY CHECK (korvan_db3.isi(kd_sub_lokasi)),
  kd_lokasi varchar(6),
  jns_lokasi varchar(10) NOT NULL CHECK (jns_lokasi IN ('LOKASI', 'PROSES', 'MESIN')),
  kd_benang varchar(12),
  spesifikasi varchar(50),
  kps numeric,
  satuan varchar(30),
  eff numeric,
  jml numeric
);
CREATE INDEX sub_lokasi_lokasi_jenis ON korvan_db3.sub_lokasi (kd_lokasi, jns_lokasi);

------------------------------------------------------------------------------------------------
-- Transaction (document) types.

CREATE TABLE korvan_db3.transaksi (
  kd_transaksi varchar(3) PRIMARY KEY CHECK (korvan_db3.isi(kd_transaksi)),
  prefix varchar(5),
  nama_transaksi varchar(50),
  pheader varchar(1),
  pline varchar(1),
  distribusi varchar(80),
  ttd1 varchar(30), ttd2 varchar(30), ttd3 varchar(30), ttd4 varchar(30),
  div1 varchar(30), div2 varchar(30), div3 varchar(30), div4 varchar(30),
  jab1 varchar(30), jab2 varchar(30), jab3 varchar(30), jab4 varchar(30),
  sinopsis text,
  doc_iso varchar(15)
);

------------------------------------------------------------------------------------------------
-- Colours and partners.

CREATE TABLE korvan_db3.warna (
  kd_warna varchar(6) PRIMARY KEY CHECK (korvan_db3.isi(kd_warna)),
  warna varchar(50),
  isfixed varchar(1),
  jns_warna varchar(10)
);

CREATE TABLE korvan_db3.warna_baru (
  kd_warna varchar(6) PRIMARY KEY CHECK (korvan_db3.isi(kd_warna)),
  warna varchar(50),
  jns_warna varchar(10),
  cw varchar(1),
  isfixed varchar(1) NOT NULL DEFAULT '0' CHECK (korvan_db3.isi(isfixed)),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

CREATE TABLE korvan_db3.pabrik_mitra (
  kd_mitra varchar(10) PRIMARY KEY CHECK (korvan_db3.isi(kd_mitra)),
  nama_mitra varchar(50),
  alamat varchar(50),
  inisial varchar(4)
);

CREATE TABLE korvan_db2.konstruksi (
  kd_konstruksi varchar(6) PRIMARY KEY CHECK (korvan_db3.isi(kd_konstruksi)),
  nama_konstruksi varchar(50)
);

------------------------------------------------------------------------------------------------
-- Year-opening balances and their log.

-- Opening balances of the dyeing department's work in process, per year and grouping
-- (SOFTCONE0, SOFTCONE1, PENGERING0, PENGERING1).
CREATE TABLE korvan_db3.item_saldo_dyeing (
  kd_item varchar(50) NOT NULL,
  kd_warna varchar(6) NOT NULL DEFAULT 'ALL',
  tahun numeric(4) NOT NULL,
  b00 numeric,
  b01 numeric,
  pengelompokan varchar(20) NOT NULL,
  PRIMARY KEY (tahun, pengelompokan, kd_item, kd_warna)
);

-- Opening balances of the colour-yarn warehouse.
CREATE TABLE korvan_db3.item_saldo_gw (
  kd_item varchar(50) NOT NULL,
  kd_warna varchar(6) NOT NULL,
  tahun numeric(4) NOT NULL,
  b00 numeric,
  PRIMARY KEY (tahun, kd_item, kd_warna)
);

CREATE TABLE korvan_db3.proses_awal_tahun (
  id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  tahun numeric(4),
  softcone0 varchar(1),
  softcone1 varchar(1),
  celup0 varchar(1),
  celup1 varchar(1),
  pengering0 varchar(1),
  pengering1 varchar(1),
  gw0 varchar(1),
  user_proses varchar(128),
  tgl_proses timestamp(0),
  no_reg numeric,
  status varchar(10)
);

------------------------------------------------------------------------------------------------
-- Unpost requests and the log of direct unposts.

CREATE TABLE korvan_db3.permintaan_unpost (
  no_tiket bigint PRIMARY KEY DEFAULT nextval('korvan_db4.no_tkt_unpost'),
  jenis varchar(20),
  no_nota varchar(30),
  kd_transaksi varchar(3),
  alasan varchar(255) NOT NULL CHECK (korvan_db3.isi(alasan)),
  status varchar(6) NOT NULL DEFAULT 'BARU' CHECK (status IN ('BARU', 'OK', 'SUKSES')),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user,
  tgl_update timestamp(0),
  opr_update varchar(30),
  pesan_admin varchar(255)
);
CREATE INDEX permintaan_unpost_tgl ON korvan_db3.permintaan_unpost (tgl_insert);

CREATE TABLE korvan_db3.daftar_unpost (
  id bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  no_nota varchar(30) NOT NULL,
  kd_transaksi varchar(3),
  status varchar(6),
  keterangan varchar(255),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

------------------------------------------------------------------------------------------------
-- Stand-ins for the objects of other systems, with the columns this program reads. On a real
-- server these are the other systems' own tables or views (the remote copy of the goods issues
-- a foreign table); the names and columns are what matters.

-- General-ledger accounts.
CREATE TABLE seltra.rek_gl (
  kd_rek_gl varchar(15) PRIMARY KEY CHECK (korvan_db3.isi(kd_rek_gl)),
  nama_rekening varchar(50),
  lvl numeric,
  isdetail varchar(1)
);

-- Goods issued by the weaving-preparation system, here and in its remote database.
CREATE TABLE tavm02.vvbon_barang_nbb (
  id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  kd_item varchar(50) NOT NULL,
  id_bag varchar(5),
  id_sub_bag varchar(5),
  tanggal timestamp(0) NOT NULL,
  qty numeric
);
CREATE INDEX vvbon_barang_nbb_bag ON tavm02.vvbon_barang_nbb (id_bag, id_sub_bag, kd_item, tanggal);

CREATE TABLE tavm02.vvbon_barang_nbb_mtlana (LIKE tavm02.vvbon_barang_nbb INCLUDING ALL);

-- A soft-cone item (kd_item1) against up to thirteen raw-yarn codes of the preparation system.
CREATE TABLE korvan_db3.konversi_item_pgd (
  kd_item1 varchar(50) PRIMARY KEY CHECK (korvan_db3.isi(kd_item1)),
  kd_item2 varchar(50), kd_item3 varchar(50), kd_item4 varchar(50), kd_item5 varchar(50),
  kd_item6 varchar(50), kd_item7 varchar(50), kd_item8 varchar(50), kd_item9 varchar(50),
  kd_item10 varchar(50), kd_item11 varchar(50), kd_item12 varchar(50), kd_item13 varchar(50),
  kd_item14 varchar(50)
);

-- Winding notes of the winding application that shares the database.
CREATE TABLE korvan_db4.kelos (
  no_reg bigint PRIMARY KEY,
  no_nota varchar(22),
  kd_transaksi varchar(3),
  tgl timestamp(0),
  ispost varchar(1),
  keterangan varchar(255)
);
CREATE INDEX kelos_no_nota ON korvan_db4.kelos (no_nota);

CREATE TABLE korvan_db4.kelos_detail (
  id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  no_reg bigint NOT NULL REFERENCES korvan_db4.kelos ON DELETE CASCADE,
  kd_konstruksi varchar(50),
  kd_warna varchar(6),
  kg numeric
);
CREATE INDEX kelos_detail_no_reg ON korvan_db4.kelos_detail (no_reg);
