-- A version on every master row the windows write, as on the documents: every change counts it
-- up, and a change or delete must name the version it read (definitions/460_jaga_master.sql).
ALTER TABLE korvan_db3.item ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.item_detail ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.kelompok ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.sub_kelompok ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.merk ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.satuan ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.sub_lokasi ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.divisi ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.transaksi ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.warna_baru ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.konversi_kel_benang ADD COLUMN versi bigint NOT NULL DEFAULT 1;
