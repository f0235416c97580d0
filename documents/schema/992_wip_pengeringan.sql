-- Drying work in process: the work tables of "Info WIP Pengeringan" (convention at the top of
-- 550_worktables.sql). One row per movement of the period and per opening figure of an item:
--   awal_thn, awal_thn2  the balance before the first day of the start date's year (kg, pcs)
--   awal_tgl, awal_tgl2  the movements from that day up to the day before the start date
--   qty_in .. qty_out2   a movement of the period, with its document (no_nota, ibukti, tgl)
--   jenis                the column of the list the movement goes to (see the views)
-- 0: "Dalam Proses" (dyed yarn handed to drying and not yet dried), 1: "Hasil Proses" (dried
-- yarn the department holds).
CREATE TABLE korvan_db3.temp_mutasi_pengeringan0_kerja (
  sesi text NOT NULL DEFAULT korvan_db3.sesi_kerja(),
  kd_item varchar(50) NOT NULL,
  no_nota varchar(22),
  ibukti bigint,
  tgl timestamp(0),
  jenis varchar(10),
  kd_transaksi varchar(3),
  kd_warna varchar(6),
  no_batch varchar(50),
  awal_thn numeric NOT NULL DEFAULT 0,
  awal_thn2 numeric NOT NULL DEFAULT 0,
  awal_tgl numeric NOT NULL DEFAULT 0,
  awal_tgl2 numeric NOT NULL DEFAULT 0,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0
);
CREATE INDEX temp_mutasi_pengeringan0_kerja_sesi
  ON korvan_db3.temp_mutasi_pengeringan0_kerja (sesi, kd_item);

CREATE TABLE korvan_db3.temp_mutasi_pengeringan1_kerja
  (LIKE korvan_db3.temp_mutasi_pengeringan0_kerja INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
CREATE INDEX temp_mutasi_pengeringan1_kerja_sesi
  ON korvan_db3.temp_mutasi_pengeringan1_kerja (sesi, kd_item);

-- Only the fillers write them and only the session views read them.
REVOKE ALL ON korvan_db3.temp_mutasi_pengeringan0_kerja, korvan_db3.temp_mutasi_pengeringan1_kerja
  FROM PUBLIC, tarsel_operator, tarsel_admin;
