-- Soft-cone work in process ("Info WIP SoftCones"): the terms of the two positions with the list
-- column each one feeds, and the session work tables the fillers write
-- (definitions/990_wip_softcone.sql).
--
-- Two positions of department 10:
--   0 "Dalam Proses"  raw yarn received and not yet wound: the position of the results' (791) and
--                     in-process corrections' (799) lookups
--   1 "Hasil Proses"  wound soft cones on hand: the position of the hand-over's (794) lookup
--                     (korvan_db3.stok_serah_softcone over suku_stok_softcone)
--
-- Each term names the list column it feeds (kolom_wip). A term's signed value adds to the
-- position; an IN_ column shows the value, an OUT_ column shows it negated (what went out).

------------------------------------------------------------------------------------------------
-- "Hasil Proses": the hand-over stock's terms, each kind of the "_IN"/"_OUT" rows in the column
-- it belongs to. The rows 8 and 9 held several kinds that go to different columns; they are split
-- into one row per column (the same kinds, so the stock is the same).
ALTER TABLE korvan_db3.suku_stok_softcone ADD COLUMN kolom_wip varchar(12);

UPDATE korvan_db3.suku_stok_softcone
   SET kolom_wip = CASE urut WHEN 1 THEN 'IN_HASIL'
                             WHEN 2 THEN 'IN_RETUR'
                             WHEN 3 THEN 'IN_REPRO'
                             WHEN 4 THEN 'IN_KOREKSI'
                             WHEN 5 THEN 'OUT_ST'
                             WHEN 6 THEN 'OUT_PROSES'
                             WHEN 7 THEN 'OUT_KOREKSI' END
 WHERE urut <= 7;

DELETE FROM korvan_db3.suku_stok_softcone WHERE urut IN (8, 9);

INSERT INTO korvan_db3.suku_stok_softcone (urut, kd_transaksi, jns_koreksi, saring, nilai, keterangan, kolom_wip) VALUES
  (8, '799', '{RETUR_GD_WARNA2_IN}', NULL, 'MASUK', 'koreksi retur gudang warna masuk', 'IN_RETUR'),
  (9, '799', '{PROSES_ULANG_IN,KELUAR_PROSES_IN}', NULL, 'MASUK', 'koreksi proses ulang masuk', 'IN_REPRO'),
  (10, '799', '{KOREKSI2_IN,KEMITRAAN_IN}', NULL, 'MASUK', 'koreksi hasil proses masuk', 'IN_KOREKSI'),
  (11, '799', '{PROSES_ULANG_OUT,KELUAR_PROSES_OUT}', NULL, 'KELUAR', 'koreksi proses ulang keluar', 'OUT_PROSES'),
  (12, '799', '{KOREKSI2_OUT,RETUR_GD_WARNA2_OUT,KEMITRAAN_OUT}', NULL, 'KELUAR',
   'koreksi hasil proses keluar', 'OUT_KOREKSI');

ALTER TABLE korvan_db3.suku_stok_softcone
  ALTER COLUMN kolom_wip SET NOT NULL,
  ADD CHECK (kolom_wip IN ('IN_HASIL', 'IN_RETUR', 'IN_REPRO', 'IN_KOREKSI', 'OUT_ST', 'OUT_PROSES',
                           'OUT_KOREKSI'));

------------------------------------------------------------------------------------------------
-- "Dalam Proses": the ledger's terms of the raw yarn in process, the same that
-- korvan_db3.dalam_proses_softcone sums (the preparation system's issues come on top, column
-- IN_BON). nilai: BERSIH qty_in - qty_out, BALIK qty_out - qty_in, MASUK qty_in, KELUAR -qty_out.
-- The unsuffixed kinds were booked on the results' place and mirror into the yarn in process
-- (BALIK), split by the sign of qty_in where saring says so.
CREATE TABLE korvan_db3.suku_dalam_proses_softcone (
  urut smallint PRIMARY KEY,
  kd_transaksi varchar(3) NOT NULL,
  jns_lokasi varchar(10),      -- NULL: any place kind
  jns_koreksi varchar(30)[],   -- NULL: any kind
  saring varchar(7) CHECK (saring IN ('POSITIF', 'NEGATIF')), -- on qty_in; NULL: every row
  nilai varchar(6) NOT NULL CHECK (nilai IN ('BERSIH', 'BALIK', 'MASUK', 'KELUAR')),
  kolom_wip varchar(12) NOT NULL
    CHECK (kolom_wip IN ('IN_RETUR', 'IN_KOREKSI', 'OUT_HASIL', 'OUT_RETUR', 'OUT_KOREKSI')),
  keterangan varchar(80)
);

INSERT INTO korvan_db3.suku_dalam_proses_softcone
  (urut, kd_transaksi, jns_lokasi, jns_koreksi, saring, nilai, kolom_wip, keterangan) VALUES
  (1, '799', NULL, '{RETUR GD WARNA}', NULL, 'BALIK', 'IN_RETUR', 'retur gudang warna'),
  (2, '799', NULL, '{RETUR_GD_WARNA_IN}', NULL, 'MASUK', 'IN_RETUR', 'koreksi retur gudang warna masuk'),
  (3, '799', NULL, '{KOREKSI1}', 'NEGATIF', 'BALIK', 'IN_KOREKSI', 'koreksi naik'),
  (4, '799', NULL, '{KOREKSI1_IN}', NULL, 'MASUK', 'IN_KOREKSI', 'koreksi dalam proses masuk'),
  (5, '791', 'LOKASI', NULL, NULL, 'BALIK', 'OUT_HASIL', 'hasil mesin softcone'),
  (6, '799', NULL, '{RETUR_GD_WARNA_OUT}', NULL, 'KELUAR', 'OUT_RETUR', 'diambil gudang warna'),
  (7, '799', NULL, '{KOREKSI1}', 'POSITIF', 'BALIK', 'OUT_KOREKSI', 'koreksi turun'),
  (8, '799', NULL, '{KOREKSI1_OUT}', NULL, 'KELUAR', 'OUT_KOREKSI', 'koreksi dalam proses keluar');

------------------------------------------------------------------------------------------------
-- The work tables, one per position, in the layout the year-opening run and the window's history
-- read:
--   kd_item                item
--   no_nota                the movement's document (the preparation system's voucher for issues);
--                          empty on the opening row
--   tgl                    the movement's time; empty on the opening row
--   jenis                  the list column the movement feeds (see above; IN_BON for issues);
--                          AWAL on the opening row
--   awal_thn, awal_thn2    the balance before 1 January of the start date's year (opening row)
--   awal_tgl, awal_tgl2    the movements from 1 January up to the day before the start
--                          (opening row)
--   qty_in, qty_in2        received in the period
--   qty_out, qty_out2      given out in the period
-- Every item of the position has one opening row, also when all its figures are 0, so the list
-- shows it when "Yang ada transaksinya saja" is off; awal_thn + awal_tgl + qty_in - qty_out summed
-- per item is its balance at the end of the period.
CREATE TABLE korvan_db3.temp_mutasi_softcone0_kerja (
  sesi text NOT NULL DEFAULT korvan_db3.sesi_kerja(),
  kd_item varchar(50) NOT NULL,
  no_nota varchar(30),
  tgl timestamp(0),
  jenis varchar(12) NOT NULL,
  awal_thn numeric NOT NULL DEFAULT 0,
  awal_thn2 numeric NOT NULL DEFAULT 0,
  awal_tgl numeric NOT NULL DEFAULT 0,
  awal_tgl2 numeric NOT NULL DEFAULT 0,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0
);
CREATE INDEX temp_mutasi_softcone0_kerja_sesi ON korvan_db3.temp_mutasi_softcone0_kerja (sesi, kd_item);

CREATE TABLE korvan_db3.temp_mutasi_softcone1_kerja (LIKE korvan_db3.temp_mutasi_softcone0_kerja INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
CREATE INDEX temp_mutasi_softcone1_kerja_sesi ON korvan_db3.temp_mutasi_softcone1_kerja (sesi, kd_item);

-- Operators read the session's rows through the views only.
REVOKE ALL ON korvan_db3.temp_mutasi_softcone0_kerja, korvan_db3.temp_mutasi_softcone1_kerja
  FROM PUBLIC, tarsel_operator, tarsel_admin;
