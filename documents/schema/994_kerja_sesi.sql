-- The sessions that hold rows in a work table, one row each: emptying a work table finds the
-- ended sessions' rows here instead of stepping through the table's index, which after a large
-- fill holds as many removed entries as it held rows until the table is vacuumed (a year's fill
-- of the work-in-process lists made every later fill wait a second for it). Logged, so that rows
-- of a logged work table are never left without their entry.
CREATE TABLE korvan_db3.kerja_sesi (
  tabel text NOT NULL,
  sesi text NOT NULL,
  PRIMARY KEY (tabel, sesi)
);
REVOKE ALL ON korvan_db3.kerja_sesi FROM PUBLIC, tarsel_operator, tarsel_admin;

-- The sessions holding rows now.
INSERT INTO korvan_db3.kerja_sesi (tabel, sesi)
SELECT 'korvan_db3.lap_keluargw_kerja', sesi FROM korvan_db3.lap_keluargw_kerja
UNION SELECT 'korvan_db3.temp_mutasi_softcone0_kerja', sesi FROM korvan_db3.temp_mutasi_softcone0_kerja
UNION SELECT 'korvan_db3.temp_mutasi_softcone1_kerja', sesi FROM korvan_db3.temp_mutasi_softcone1_kerja
UNION SELECT 'korvan_db3.infomutasicelup_kerja', sesi FROM korvan_db3.infomutasicelup_kerja
UNION SELECT 'korvan_db3.temp_mutasi_pengeringan0_kerja', sesi FROM korvan_db3.temp_mutasi_pengeringan0_kerja
UNION SELECT 'korvan_db3.temp_mutasi_pengeringan1_kerja', sesi FROM korvan_db3.temp_mutasi_pengeringan1_kerja;
