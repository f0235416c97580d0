-- Dyeing work in process: the work table of "Info WIP Celup", rows of one session (see
-- 550_worktables.sql). One table serves every list of the window; `jenis` says which list a row
-- belongs to:
--   PROSES      in process: what dyeing took over from the soft-cone department, per item
--   KONSTRUKSI  results held at the department's places, per item
--   WARNA       the same per item and colour (no_batch 'ALL')
--   BATCH       the same per item, colour and batch
-- Quantities in kilograms (…1, odd) and pieces (…2, even), see definitions/991_wip_celup.sql.
CREATE TABLE korvan_db3.infomutasicelup_kerja (
  sesi text NOT NULL DEFAULT korvan_db3.sesi_kerja(),
  urut integer NOT NULL,
  jenis varchar(10) NOT NULL CHECK (jenis IN ('PROSES', 'KONSTRUKSI', 'WARNA', 'BATCH')),
  kd_item varchar(50) NOT NULL,
  kd_jns_item varchar(6),
  nama_item varchar(255),
  kd_satuan varchar(10),
  satuan varchar(30),
  kd_sub_kel varchar(12),
  kd_warna varchar(6),
  warna varchar(50),
  no_batch varchar(50),
  awal1 numeric NOT NULL DEFAULT 0, awal2 numeric NOT NULL DEFAULT 0,
  masuk1 numeric NOT NULL DEFAULT 0, masuk2 numeric NOT NULL DEFAULT 0,
  repro1 numeric NOT NULL DEFAULT 0, repro2 numeric NOT NULL DEFAULT 0,
  masuk3 numeric NOT NULL DEFAULT 0, masuk4 numeric NOT NULL DEFAULT 0,
  keluar1 numeric NOT NULL DEFAULT 0, keluar2 numeric NOT NULL DEFAULT 0,
  keluar3 numeric NOT NULL DEFAULT 0, keluar4 numeric NOT NULL DEFAULT 0,
  keluar5 numeric NOT NULL DEFAULT 0, keluar6 numeric NOT NULL DEFAULT 0,
  koreksi1 numeric NOT NULL DEFAULT 0, koreksi2 numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (sesi, urut)
);
REVOKE ALL ON korvan_db3.infomutasicelup_kerja FROM PUBLIC, tarsel_operator, tarsel_admin;
