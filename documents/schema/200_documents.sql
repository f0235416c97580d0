-- The four document table pairs: a header and its lines.
--
--   bukti / bukti_detail            departments 10, 21, 22: 791-796, 799, 804, 807
--   bukti4 / bukti_detail4          colour-yarn warehouse: 881-886, 681-689
--   bukti_mkl / bukti_detail_mkl    toll processing: 797, 798
--   bukti2 / bukti_detail2          jet dyeing: 810-814
--
-- A header is entered with ispost '0', posted with '1' and from then on frozen (definitions/450_penjaga.sql);
-- lines belong to their header and go when an unposted header is deleted. no_nota is given at
-- posting (numbering, 400_numbering.sql) and is unique among the documents of a pair; an empty
-- number is stored as NULL (definitions/450_penjaga.sql), so the unique index lets unnumbered documents be.

CREATE TABLE korvan_db3.bukti (
  ibukti bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  no_nota varchar(20),
  kd_transaksi varchar(3) NOT NULL CHECK (korvan_db3.isi(kd_transaksi)),
  tgl timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  keterangan varchar(255),
  ispost varchar(1) NOT NULL DEFAULT '0' CHECK (ispost IN ('0', '1')),
  no_bukti varchar(25),
  ttd1 varchar(30), ttd2 varchar(30), ttd3 varchar(30), ttd4 varchar(30),
  shift varchar(1),
  grup varchar(1),
  kd_div varchar(5),
  status varchar(10),
  qty_resep numeric,
  no_resep varchar(22),
  jenis varchar(20),
  jns_bng varchar(22),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

CREATE TABLE korvan_db3.bukti_detail (
  ibukti_detail bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  ibukti bigint NOT NULL REFERENCES korvan_db3.bukti ON DELETE CASCADE,
  kd_item varchar(20) NOT NULL,
  kd_item2 varchar(22),
  keterangan varchar(255),
  kd_sub_lokasi varchar(12),
  kd_sub_lokasi2 varchar(12),
  no_mesin varchar(12),
  kd_warna varchar(6),
  no_batch varchar(50),
  kd_satuan varchar(2),
  rasio numeric,
  qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric,
  qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric,
  jam1 timestamp(0),
  no_bukti varchar(22),
  kd_div varchar(6),
  opr_insert varchar(30) DEFAULT current_user,
  tgl_insert timestamp(0) DEFAULT localtimestamp(0)
);

CREATE TABLE korvan_db3.bukti4 (
  ibukti bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  no_nota varchar(20),
  kd_transaksi varchar(3) NOT NULL CHECK (korvan_db3.isi(kd_transaksi)),
  tgl timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  keterangan varchar(255),
  ispost varchar(1) NOT NULL DEFAULT '0' CHECK (ispost IN ('0', '1')),
  no_bukti varchar(25),
  ttd1 varchar(30), ttd2 varchar(30), ttd3 varchar(30), ttd4 varchar(30),
  shift varchar(1),
  grup varchar(1),
  kd_div varchar(5),
  status varchar(10),
  qty_resep numeric,
  no_resep varchar(22),
  jenis varchar(20),
  jns_bng varchar(22),
  qty_berat numeric,
  qty_spring numeric,
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

-- Line keys come from no_register, or from ibukti_detail4 in the dyeing-order window; the two
-- sequences hand out disjoint ranges (020_schemas.sql).
CREATE TABLE korvan_db3.bukti_detail4 (
  ibukti_detail bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  ibukti bigint NOT NULL REFERENCES korvan_db3.bukti4 ON DELETE CASCADE,
  kd_item varchar(50) NOT NULL,
  kd_item2 varchar(22),
  keterangan varchar(255),
  kd_sub_lokasi varchar(12),
  kd_sub_lokasi2 varchar(12),
  kd_warna varchar(6),
  no_batch varchar(50),
  kd_satuan varchar(2),
  rasio numeric,
  qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric,
  qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric,
  jam1 timestamp(0),
  no_bukti varchar(22),
  kd_div varchar(6),
  status varchar(10),
  opr_insert varchar(30) DEFAULT current_user,
  tgl_insert timestamp(0) DEFAULT localtimestamp(0)
);

CREATE TABLE korvan_db3.bukti_mkl (
  ibukti bigint PRIMARY KEY DEFAULT nextval('korvan_db3.ibukti_mkl'),
  no_nota varchar(20),
  kd_transaksi varchar(3) NOT NULL CHECK (korvan_db3.isi(kd_transaksi)),
  tgl timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  keterangan varchar(255),
  ispost varchar(1) NOT NULL DEFAULT '0' CHECK (ispost IN ('0', '1')),
  no_bukti varchar(25),
  ttd1 varchar(30), ttd2 varchar(30), ttd3 varchar(30), ttd4 varchar(30),
  shift varchar(1),
  grup varchar(1),
  kd_div varchar(5),
  status varchar(10),
  qty_resep numeric,
  no_resep varchar(22),
  jenis varchar(20),
  jns_bng varchar(22),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

CREATE TABLE korvan_db3.bukti_detail_mkl (
  ibukti_detail bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register'),
  ibukti bigint NOT NULL REFERENCES korvan_db3.bukti_mkl ON DELETE CASCADE,
  kd_item varchar(50) NOT NULL,
  kd_item2 varchar(22),
  keterangan varchar(255),
  kd_sub_lokasi varchar(12),
  kd_sub_lokasi2 varchar(12),
  kd_warna varchar(6),
  no_batch varchar(50),
  kd_satuan varchar(2),
  rasio numeric,
  qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric,
  qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric,
  opr_insert varchar(30) DEFAULT current_user,
  tgl_insert timestamp(0) DEFAULT localtimestamp(0)
);

-- Jet dyeing: the kind of a correction (status) is longer than a direction code.
CREATE TABLE korvan_db3.bukti2 (
  ibukti bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register4'),
  no_nota varchar(20),
  kd_transaksi varchar(3) NOT NULL CHECK (korvan_db3.isi(kd_transaksi)),
  tgl timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  keterangan varchar(255),
  ispost varchar(1) NOT NULL DEFAULT '0' CHECK (ispost IN ('0', '1')),
  no_bukti varchar(25),
  ttd1 varchar(30), ttd2 varchar(30), ttd3 varchar(30), ttd4 varchar(30),
  shift varchar(1),
  grup varchar(1),
  kd_div varchar(5),
  status varchar(30),
  qty_resep numeric,
  no_resep varchar(22),
  jenis varchar(20),
  jns_bng varchar(22),
  tgl_insert timestamp(0) DEFAULT localtimestamp(0),
  opr_insert varchar(30) DEFAULT current_user
);

CREATE TABLE korvan_db3.bukti_detail2 (
  ibukti_detail bigint PRIMARY KEY DEFAULT nextval('korvan_db3.no_register4'),
  ibukti bigint NOT NULL REFERENCES korvan_db3.bukti2 ON DELETE CASCADE,
  kd_konstruksi varchar(6) NOT NULL,
  nama_konstruksi varchar(50),
  sub_kelompok varchar(50),
  satuan varchar(10),
  no_order varchar(50),
  kd_warna varchar(6),
  rasio numeric,
  keterangan varchar(255),
  qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric,
  qty6 numeric, qty7 numeric, qty8 numeric, qty9 numeric, qty10 numeric,
  opr_insert varchar(30) DEFAULT current_user,
  tgl_insert timestamp(0) DEFAULT localtimestamp(0)
);

-- Browse by transaction and date range; look-ups by number and by plan or reference number;
-- lines by header and by item.
CREATE INDEX bukti_transaksi_tgl ON korvan_db3.bukti (kd_transaksi, tgl);
CREATE INDEX bukti_tgl ON korvan_db3.bukti (tgl);
CREATE UNIQUE INDEX bukti_no_nota ON korvan_db3.bukti (no_nota);
CREATE INDEX bukti_no_bukti ON korvan_db3.bukti (no_bukti);
CREATE INDEX bukti_detail_ibukti ON korvan_db3.bukti_detail (ibukti);
CREATE INDEX bukti_detail_item ON korvan_db3.bukti_detail (kd_item);

CREATE INDEX bukti4_transaksi_tgl ON korvan_db3.bukti4 (kd_transaksi, tgl);
CREATE INDEX bukti4_tgl ON korvan_db3.bukti4 (tgl);
CREATE UNIQUE INDEX bukti4_no_nota ON korvan_db3.bukti4 (no_nota);
CREATE INDEX bukti4_no_bukti ON korvan_db3.bukti4 (no_bukti);
CREATE INDEX bukti_detail4_ibukti ON korvan_db3.bukti_detail4 (ibukti);
CREATE INDEX bukti_detail4_item ON korvan_db3.bukti_detail4 (kd_item);
CREATE INDEX bukti_detail4_resep ON korvan_db3.bukti_detail4 (no_bukti);

CREATE INDEX bukti_mkl_transaksi_tgl ON korvan_db3.bukti_mkl (kd_transaksi, tgl);
CREATE INDEX bukti_mkl_tgl ON korvan_db3.bukti_mkl (tgl);
CREATE UNIQUE INDEX bukti_mkl_no_nota ON korvan_db3.bukti_mkl (no_nota);
CREATE INDEX bukti_mkl_no_bukti ON korvan_db3.bukti_mkl (no_bukti);
CREATE INDEX bukti_detail_mkl_ibukti ON korvan_db3.bukti_detail_mkl (ibukti);

CREATE INDEX bukti2_transaksi_tgl ON korvan_db3.bukti2 (kd_transaksi, tgl);
CREATE INDEX bukti2_tgl ON korvan_db3.bukti2 (tgl);
CREATE UNIQUE INDEX bukti2_no_nota ON korvan_db3.bukti2 (no_nota);
CREATE INDEX bukti2_no_bukti ON korvan_db3.bukti2 (no_bukti);
CREATE INDEX bukti_detail2_ibukti ON korvan_db3.bukti_detail2 (ibukti);
CREATE INDEX bukti_detail2_konstruksi ON korvan_db3.bukti_detail2 (kd_konstruksi, no_order);

