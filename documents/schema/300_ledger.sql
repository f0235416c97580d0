-- The stock ledger. Its guard, the posting trigger and the stock-card views are in
-- definitions/300_buku.sql and definitions/310_kartu_stok.sql.
--
-- gd_stok holds every stock movement of departments 10, 21, 22, 30 and 40; gd_stok4 holds again
-- those at a place of the colour-yarn warehouse (department 30), the ledger its issue lookups
-- read; gd_stok2 is the jet-dyeing stock by construction and order. Nothing but the posting
-- trigger writes them: when a header's ispost goes from '0' to '1' the movements of its lines are
-- written, when it goes back to '1' -> '0' (unpost) they are removed. The stock therefore always
-- equals what the posted documents say.
--
-- Which line columns become which movement is decided by one table, peta_mutasi, per
-- transaction code; korvan_db3.mutasi_dokumen() applies it to one document. Every movement keeps
-- the document pair (sumber), header and line keys, transaction code, number and the map row that
-- made it, so it can be traced back to its line.

------------------------------------------------------------------------------------------------
-- The movement map.
--
-- For every line of a posted document of kd_transaksi, each map row makes one movement:
--   buku           GD_STOK (gd_stok, and gd_stok4 when the place is in department 30) or
--                  GD_STOK2 (jet dyeing)
--   arah           IN: qty -> qty_in, qty2 -> qty_in2; OUT: into qty_out, qty_out2;
--                  KOREKSI: by the correction kind: a kind ending in "_OUT" goes out, any other
--                  kind (ending in "_IN", or an unsuffixed kind carrying its own sign) goes in
--   kolom_item     line column holding the item (kd_item; kd_konstruksi for jet dyeing)
--   kolom_lokasi   line column holding the place of the movement
--   kolom_lokasi2  line column kept as the movement's second place (the other end)
--   kolom_qty, kolom_qty2   line columns with the kilograms and the count
--   pakai_warna, pakai_batch  carry the line's colour and batch onto the movement
--   kolom_koreksi  header column whose value becomes jns_koreksi
--   kd_lokasi_tetap  the department of movements without a place (jet dyeing)
--   tahap          jet dyeing: the stage (orders 810, results 811) kept in kd_item1
--   realisasi      the movement counts as realisation of the plan named by the header
--                  (proc_update_po)
-- A line whose two quantities are both zero makes no movement.
CREATE TABLE korvan_db3.peta_mutasi (
  kd_transaksi varchar(3) NOT NULL,
  urut smallint NOT NULL,
  buku varchar(8) NOT NULL CHECK (buku IN ('GD_STOK', 'GD_STOK2')),
  arah varchar(7) NOT NULL CHECK (arah IN ('IN', 'OUT', 'KOREKSI')),
  kolom_item varchar(20) NOT NULL DEFAULT 'kd_item' CHECK (kolom_item IN ('kd_item', 'kd_konstruksi')),
  kolom_lokasi varchar(20) CHECK (kolom_lokasi IN ('kd_sub_lokasi', 'kd_sub_lokasi2')),
  kolom_lokasi2 varchar(20) CHECK (kolom_lokasi2 IN ('kd_sub_lokasi', 'kd_sub_lokasi2')),
  kolom_qty varchar(5) NOT NULL CHECK (kolom_qty ~ '^qty([1-9]|10)$'),
  kolom_qty2 varchar(5) NOT NULL CHECK (kolom_qty2 ~ '^qty([1-9]|10)$'),
  pakai_warna boolean NOT NULL DEFAULT false,
  pakai_batch boolean NOT NULL DEFAULT false,
  kolom_koreksi varchar(20) CHECK (kolom_koreksi IN ('no_resep')),
  kd_lokasi_tetap varchar(6),
  tahap varchar(3),
  realisasi boolean NOT NULL DEFAULT false,
  keterangan varchar(255),
  PRIMARY KEY (kd_transaksi, urut),
  CHECK (buku = 'GD_STOK2' OR kolom_lokasi IS NOT NULL),
  CHECK (kolom_lokasi IS NOT NULL OR kd_lokasi_tetap IS NOT NULL)
);

INSERT INTO korvan_db3.peta_mutasi
  (kd_transaksi, urut, buku, arah, kolom_item, kolom_lokasi, kolom_lokasi2, kolom_qty, kolom_qty2,
   pakai_warna, pakai_batch, kolom_koreksi, kd_lokasi_tetap, tahap, realisasi, keterangan)
VALUES
  -- Soft-cone winding (10).
  ('791', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', false, false, NULL, NULL, NULL, true,
   'hasil mesin masuk ke posisi baris (10-00000): kg bersih, pcs'),
  ('794', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', false, false, NULL, NULL, NULL, false,
   'serah terima keluar dari 10-00000: kg dan pcs yang diserahkan'),
  ('794', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', false, false, NULL, NULL, NULL, false,
   'masuk ke proses celup (21-10000) dengan kode item softcone'),
  ('799', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', false, false, 'no_resep', NULL, NULL, false,
   'koreksi softcone di posisi baris; jenis koreksi = NO_RESEP header'),
  -- Dyeing (21) and drying (22).
  ('792', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', true, true, NULL, NULL, NULL, true,
   'hasil celup masuk ke 21-00000 per warna dan batch'),
  ('795', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'serah terima hasil celup keluar dari posisi LOKASI 21'),
  ('795', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke proses pengeringan (22-10000); asal disimpan sebagai lokasi kedua'),
  ('793', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', true, true, NULL, NULL, NULL, true,
   'hasil pengeringan masuk ke 22-00000 per warna dan batch'),
  ('796', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'serah terima hasil pengeringan keluar; gudang warna mencatat penerimaannya sendiri (881)'),
  ('804', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', true, true, 'no_resep', NULL, NULL, false,
   'koreksi celup: qty bertanda masuk di posisi yang dikoreksi'),
  ('807', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', true, true, 'no_resep', NULL, NULL, false,
   'koreksi pengeringan: qty bertanda masuk di posisi yang dikoreksi'),
  -- Toll processing (40).
  ('797', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'surat jalan maklon keluar dari 21-20000/22-20000'),
  ('797', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke posisi maklon 40-10000'),
  ('798', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'terima hasil maklon keluar dari 40-10000'),
  ('798', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke posisi tujuan celup/pengeringan'),
  -- Colour-yarn warehouse (30): receipts.
  ('881', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan hasil celup: kg, pcs'),
  ('882', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan gudang benang grey: kg, pcs'),
  ('883', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'retur dari produksi: kg, pcs; jenis = NO_RESEP'),
  ('884', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan lainnya/ koreksi/ retur dari mitra: kg, pcs; jenis = NO_RESEP'),
  ('885', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'terima hasil doubling: kg, pcs'),
  ('886', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan jasa kelos: kg, pcs'),
  -- Colour-yarn warehouse (30): issues, out of the picked place (kd_sub_lokasi2).
  ('681', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke persiapan: kg, pcs diambil'),
  ('682', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke tenun'),
  ('683', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke jahit/ finishing'),
  ('684', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'retur ke pencelupan'),
  ('685', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengganti retur produksi'),
  ('686', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran lainnya/ koreksi; jenis = NO_RESEP'),
  ('687', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'jasa kelos dan order celup'),
  ('688', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty9', 'qty10', true, true, 'no_resep', NULL, NULL, true,
   'ke mitra: kg dan pcs diambil dari stok'),
  ('689', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'surat jalan doubling'),
  -- Jet dyeing (22): first quantity the rolls, second the quantity in the construction's unit.
  ('810', 1, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty1', 'qty2', false, false, NULL, '22', '810', false,
   'order jet dyeing: order terbuka'),
  ('811', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty3', 'qty4', false, false, NULL, '22', '810', false,
   'hasil jet dyeing mengurangi order terbuka'),
  ('811', 2, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty3', 'qty4', true, false, NULL, '22', '811', false,
   'hasil jet dyeing per warna'),
  ('812', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty5', 'qty6', true, false, NULL, '22', '811', false,
   'pengeluaran hasil jet dyeing'),
  ('813', 1, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty7', 'qty8', false, false, NULL, '22', '810', false,
   'koreksi masuk ke order'),
  ('814', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty9', 'qty10', false, false, NULL, '22', '810', false,
   'koreksi keluar dari order terbuka');

------------------------------------------------------------------------------------------------
-- Ledger tables.

CREATE TABLE korvan_db3.gd_stok (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kd_item varchar(50) NOT NULL,
  kd_sub_lokasi varchar(12) NOT NULL,
  kd_lokasi varchar(6) NOT NULL,
  jns_lokasi varchar(10),
  tgl timestamp(0) NOT NULL,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0,
  kd_warna varchar(6),
  no_batch varchar(50),
  jns_koreksi varchar(30),
  kd_sub_lokasi2 varchar(12),
  kd_transaksi varchar(3) NOT NULL,
  no_nota varchar(22),
  sumber varchar(10) NOT NULL,
  ibukti bigint NOT NULL,
  ibukti_detail bigint NOT NULL,
  urut smallint NOT NULL,
  opr_insert varchar(30),
  tgl_insert timestamp(0),
  UNIQUE (sumber, ibukti_detail, urut)
);
CREATE INDEX gd_stok_item_lokasi_tgl ON korvan_db3.gd_stok (kd_item, kd_sub_lokasi, tgl);
CREATE INDEX gd_stok_lokasi_item_tgl ON korvan_db3.gd_stok (kd_lokasi, kd_item, tgl);
CREATE INDEX gd_stok_transaksi_tgl ON korvan_db3.gd_stok (kd_transaksi, tgl);
CREATE INDEX gd_stok_dokumen ON korvan_db3.gd_stok (sumber, ibukti);

CREATE TABLE korvan_db3.gd_stok4 (LIKE korvan_db3.gd_stok INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING IDENTITY);
ALTER TABLE korvan_db3.gd_stok4 ADD PRIMARY KEY (id), ADD UNIQUE (sumber, ibukti_detail, urut);
CREATE INDEX gd_stok4_item_warna_lokasi_tgl ON korvan_db3.gd_stok4 (kd_item, kd_warna, kd_sub_lokasi, tgl);
CREATE INDEX gd_stok4_transaksi_tgl ON korvan_db3.gd_stok4 (kd_transaksi, tgl);
CREATE INDEX gd_stok4_dokumen ON korvan_db3.gd_stok4 (sumber, ibukti);

CREATE TABLE korvan_db3.gd_stok2 (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kd_item varchar(50) NOT NULL,
  kd_sub_lokasi varchar(12),
  kd_lokasi varchar(6) NOT NULL,
  jns_lokasi varchar(10),
  tgl timestamp(0) NOT NULL,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0,
  kd_warna varchar(6),
  no_batch varchar(50),
  jns_koreksi varchar(30),
  kd_sub_lokasi2 varchar(12),
  satuan varchar(10),
  no_order varchar(50),
  kd_konstruksi varchar(6),
  kd_item1 varchar(50),
  kd_item2 varchar(50),
  kd_transaksi varchar(3) NOT NULL,
  no_nota varchar(22),
  sumber varchar(10) NOT NULL,
  ibukti bigint NOT NULL,
  ibukti_detail bigint NOT NULL,
  urut smallint NOT NULL,
  opr_insert varchar(30),
  tgl_insert timestamp(0),
  UNIQUE (sumber, ibukti_detail, urut)
);
CREATE INDEX gd_stok2_konstruksi_order ON korvan_db3.gd_stok2 (kd_konstruksi, no_order, tgl);
CREATE INDEX gd_stok2_dokumen ON korvan_db3.gd_stok2 (sumber, ibukti);
