-- What the group roles may do.
--
-- tarsel_operator (every program user): read everything; enter and change documents and master
-- data; file unpost requests; edit the banner; take keys and numbers; run the routines.
-- tarsel_admin (administrators, who are operators as well): in addition the rights tables, the
-- entry hours, the lock date, the unpost approvals and direct unposts, the year-opening balances,
-- and new accounts.
-- Nobody but the server writes the stock ledger, the counters, the realisation or the work
-- tables; the routines that do run with their owner's rights.

GRANT USAGE ON SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  TO tarsel_operator, tarsel_admin;

GRANT SELECT ON ALL TABLES IN SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  TO tarsel_operator, tarsel_admin;
-- Work tables are read through their per-session views only.
REVOKE SELECT ON korvan_db3.lap_keluargw_kerja FROM tarsel_operator, tarsel_admin;

GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA korvan_db3, korvan_db4 TO tarsel_operator, tarsel_admin;

-- Documents.
GRANT INSERT, UPDATE, DELETE ON
  korvan_db3.bukti, korvan_db3.bukti_detail,
  korvan_db3.bukti4, korvan_db3.bukti_detail4,
  korvan_db3.bukti_mkl, korvan_db3.bukti_detail_mkl,
  korvan_db3.bukti2, korvan_db3.bukti_detail2
  TO tarsel_operator;

-- Master data.
GRANT INSERT, UPDATE, DELETE ON
  korvan_db3.item, korvan_db3.item_detail, korvan_db3.kelompok, korvan_db3.sub_kelompok,
  korvan_db3.merk, korvan_db3.satuan, korvan_db3.jns_item, korvan_db3.sub_lokasi,
  korvan_db3.transaksi, korvan_db3.divisi, korvan_db3.warna, korvan_db3.warna_baru,
  korvan_db3.konversi_kel_benang, korvan_db3.pabrik_mitra, korvan_db2.konstruksi
  TO tarsel_operator;

-- The banner record has no rights check in the program.
GRANT UPDATE ON korvan_db3.myinfo TO tarsel_operator;

-- Unpost requests are filed by anyone, approved by administrators only.
GRANT INSERT ON korvan_db3.permintaan_unpost TO tarsel_operator;

GRANT INSERT, UPDATE, DELETE ON
  korvan_db3.menu_tipe, korvan_db3.menu_tipe_detail, korvan_db3.vuser, korvan_db3.vuser_menu,
  korvan_db1.hak_jam, korvan_db3.tutup_buku,
  korvan_db3.permintaan_unpost, korvan_db3.daftar_unpost,
  korvan_db3.item_saldo_dyeing, korvan_db3.item_saldo_gw, korvan_db3.proses_awal_tahun
  TO tarsel_admin;

-- Tables, views and sequences that later files add are readable (and sequences usable) by both
-- roles without each file repeating it; write rights are always granted explicitly.
ALTER DEFAULT PRIVILEGES IN SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  GRANT SELECT ON TABLES TO tarsel_operator, tarsel_admin;
ALTER DEFAULT PRIVILEGES IN SCHEMA korvan_db3, korvan_db4
  GRANT USAGE, SELECT ON SEQUENCES TO tarsel_operator, tarsel_admin;
