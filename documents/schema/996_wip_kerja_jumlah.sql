-- The soft-cone and drying work tables hold the period's sums per item (line) and list column; a
-- row's documents are read from the ledger when the row is chosen (riwayat_softcone,
-- riwayat_pengeringan). The columns of a single movement are never written any more and go. The
-- session views over them go too (CASCADE) and come back without them with the definitions.
ALTER TABLE korvan_db3.temp_mutasi_softcone0_kerja DROP COLUMN no_nota CASCADE, DROP COLUMN tgl CASCADE;
ALTER TABLE korvan_db3.temp_mutasi_softcone1_kerja DROP COLUMN no_nota CASCADE, DROP COLUMN tgl CASCADE;
ALTER TABLE korvan_db3.temp_mutasi_pengeringan0_kerja
  DROP COLUMN no_nota CASCADE, DROP COLUMN ibukti CASCADE, DROP COLUMN tgl CASCADE,
  DROP COLUMN kd_transaksi CASCADE, DROP COLUMN kd_warna CASCADE, DROP COLUMN no_batch CASCADE;
ALTER TABLE korvan_db3.temp_mutasi_pengeringan1_kerja
  DROP COLUMN no_nota CASCADE, DROP COLUMN ibukti CASCADE, DROP COLUMN tgl CASCADE,
  DROP COLUMN kd_transaksi CASCADE, DROP COLUMN kd_warna CASCADE, DROP COLUMN no_batch CASCADE;
