-- The soft-cone hand-over "794": its browse view and the soft-cone stock its item lookup offers.
--
-- A posted 794 line takes QTY2 kg / QTY7 pcs out of the soft-cone position (kd_sub_lokasi,
-- "10-00000") and puts them in process at kd_sub_lokasi2 ("21-10000") under the same soft-cone
-- item code (peta_mutasi, 300_ledger.sql); the dyeing results "792" read that inflow.

------------------------------------------------------------------------------------------------
-- The soft-cone stock of a department at the end of a day, per item, as the hand-over's item
-- lookup shows it: every item of the department, also without movements (0) or below zero.
--
-- Each term below is summed over the stock-card movements of the department up to and including
-- the day, rounded to 4 decimals; the stock is the sum of the terms. A movement is counted by at
-- most one term. Terms that take stock away are written as qty_in - qty_out (an outflow is in
-- qty_out), which is the same as subtracting qty_out - qty_in.
--
--   791                                    soft-cone results                       +
--   799 "RETUR GD WARNA2"  qty_in > 0      returns from the colour-yarn warehouse  +
--   799 "PROSES ULANG"                     taken back for re-processing            +
--   799 "KOREKSI2"         qty_in > 0      corrections up                          +
--   794                                    hand-overs to dyeing                    -
--   799 "KELUAR PROSES"                    taken out of process                    -
--   799 "KOREKSI2", "KEMITRAAN", "RETUR GD WARNA2"  qty_in < 0   signed corrections down  -
--   799 every kind of the soft-cone position ending "_IN": qty_in                  +
--   799 every kind of the soft-cone position ending "_OUT": qty_out                -
--
-- The kinds of the soft-cone position (the "Koreksi Hasil Proses" window) are KOREKSI2,
-- PROSES_ULANG, RETUR_GD_WARNA2, KELUAR_PROSES and KEMITRAAN, each with "_IN" and "_OUT"; every
-- one of them counts, so no posted correction is left out and no yarn can be handed over twice.
-- An unsuffixed "RETUR GD WARNA2" row counts by its sign once: added when qty_in > 0, taken
-- away when qty_in < 0.
CREATE TABLE korvan_db3.suku_stok_softcone (
  urut smallint PRIMARY KEY,
  kd_transaksi varchar(3) NOT NULL,
  jns_koreksi varchar(30)[],  -- NULL: any kind
  saring varchar(7) CHECK (saring IN ('POSITIF', 'NEGATIF')), -- on qty_in; NULL: every row
  nilai varchar(6) NOT NULL CHECK (nilai IN ('BERSIH', 'MASUK', 'KELUAR')),
  keterangan varchar(80)
);

INSERT INTO korvan_db3.suku_stok_softcone (urut, kd_transaksi, jns_koreksi, saring, nilai, keterangan) VALUES
  (1, '791', NULL, NULL, 'BERSIH', 'hasil mesin softcone'),
  (2, '799', '{RETUR GD WARNA2}', 'POSITIF', 'BERSIH', 'retur gudang warna'),
  (3, '799', '{PROSES ULANG}', NULL, 'BERSIH', 'proses ulang'),
  (4, '799', '{KOREKSI2}', 'POSITIF', 'BERSIH', 'koreksi naik'),
  (5, '794', NULL, NULL, 'BERSIH', 'serah terima ke pencelupan'),
  (6, '799', '{KELUAR PROSES}', NULL, 'BERSIH', 'keluar proses'),
  (7, '799', '{KOREKSI2,KEMITRAAN,RETUR GD WARNA2}', 'NEGATIF', 'BERSIH', 'koreksi turun'),
  (8, '799', '{KOREKSI2_IN,PROSES_ULANG_IN,RETUR_GD_WARNA2_IN,KELUAR_PROSES_IN,KEMITRAAN_IN}', NULL,
   'MASUK', 'koreksi hasil proses masuk'),
  (9, '799', '{KOREKSI2_OUT,PROSES_ULANG_OUT,RETUR_GD_WARNA2_OUT,KELUAR_PROSES_OUT,KEMITRAAN_OUT}', NULL,
   'KELUAR', 'koreksi hasil proses keluar');

