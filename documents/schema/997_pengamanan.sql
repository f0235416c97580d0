-- The server's own roles, the transaction codes of each document table, and numbers bound to
-- their documents.
--
-- tarsel_rutin owns every SECURITY DEFINER routine (definitions/999_hak_rutin.sql): the routines
-- run with its rights, never a superuser's, and it holds only what they do: it reads the
-- program's tables, writes the ledger, its summaries, the counters and numbers, the work tables
-- and the headers (unposting, numbering), and reads the activity of every session (a work table's
-- rows belong to a running session; pg_read_all_stats shows it the start of other users'
-- sessions). tarsel_akun owns the one routine that creates accounts and sets their limits; it is
-- the only role with CREATEROLE. Neither can log in.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tarsel_rutin') THEN
    CREATE ROLE tarsel_rutin NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tarsel_akun') THEN
    CREATE ROLE tarsel_akun NOLOGIN NOSUPERUSER NOCREATEDB CREATEROLE NOREPLICATION NOBYPASSRLS;
  END IF;
END
$$;
GRANT pg_read_all_stats TO tarsel_rutin;

GRANT USAGE ON SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  TO tarsel_rutin, tarsel_akun;
GRANT SELECT ON ALL TABLES IN SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  TO tarsel_rutin;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA korvan_db3, korvan_db4 TO tarsel_rutin;
ALTER DEFAULT PRIVILEGES IN SCHEMA korvan_db1, korvan_db2, korvan_db3, korvan_db4, tavm02, tavm99, seltra
  GRANT SELECT ON TABLES TO tarsel_rutin;
ALTER DEFAULT PRIVILEGES IN SCHEMA korvan_db3, korvan_db4
  GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO tarsel_rutin;

GRANT INSERT, UPDATE, DELETE ON
  korvan_db3.gd_stok, korvan_db3.gd_stok4, korvan_db3.gd_stok2,
  korvan_db3.gd_stok_periode, korvan_db3.gd_stok_periode_warna, korvan_db3.gd_stok_saldo_warna,
  korvan_db3.stok_serah_periode, korvan_db3.bon_periode,
  korvan_db3.nomor_urut, korvan_db3.nomor_dokumen, korvan_db3.realisasi_po,
  korvan_db3.kerja_sesi, korvan_db3.lap_keluargw_kerja,
  korvan_db3.temp_mutasi_softcone0_kerja, korvan_db3.temp_mutasi_softcone1_kerja,
  korvan_db3.infomutasicelup_kerja,
  korvan_db3.temp_mutasi_pengeringan0_kerja, korvan_db3.temp_mutasi_pengeringan1_kerja
  TO tarsel_rutin;
-- Unposting sets a header back to '0'; numbering locks the header it numbers; the lock-date check
-- holds the lock row (FOR SHARE needs the right to update it).
GRANT UPDATE ON korvan_db3.bukti, korvan_db3.bukti4, korvan_db3.bukti_mkl, korvan_db3.bukti2,
  korvan_db3.tutup_buku
  TO tarsel_rutin;
-- The work tables are read through the session views, which the routines fill.
GRANT SELECT ON korvan_db3.temp_mutasi_softcone0_kerja, korvan_db3.temp_mutasi_softcone1_kerja,
  korvan_db3.infomutasicelup_kerja, korvan_db3.lap_keluargw_kerja,
  korvan_db3.temp_mutasi_pengeringan0_kerja, korvan_db3.temp_mutasi_pengeringan1_kerja,
  korvan_db3.kerja_sesi
  TO tarsel_rutin;

------------------------------------------------------------------------------------------------
-- The table pair each transaction code is entered in:
-- a number is given only to a document of a known code in its own table.
CREATE TABLE korvan_db3.transaksi_dokumen (
  kd_transaksi varchar(3) PRIMARY KEY CHECK (kd_transaksi ~ '^[0-9]{3}$'),
  sumber varchar(10) NOT NULL CHECK (sumber IN ('BUKTI', 'BUKTI4', 'BUKTI_MKL', 'BUKTI2'))
);
INSERT INTO korvan_db3.transaksi_dokumen (kd_transaksi, sumber)
SELECT c::text, 'BUKTI' FROM unnest(ARRAY[791, 792, 793, 794, 795, 796, 799, 804, 807]) c
UNION ALL
SELECT c::text, 'BUKTI4' FROM unnest(ARRAY[881, 882, 883, 884, 885, 886,
                                           681, 682, 683, 684, 685, 686, 687, 688, 689]) c
UNION ALL
SELECT c::text, 'BUKTI_MKL' FROM unnest(ARRAY[797, 798]) c
UNION ALL
SELECT c::text, 'BUKTI2' FROM unnest(ARRAY[810, 811, 812, 813, 814]) c;
GRANT SELECT ON korvan_db3.transaksi_dokumen TO tarsel_operator, tarsel_admin, tarsel_rutin;

------------------------------------------------------------------------------------------------
-- A number is taken for one document (sumber, ibukti) and stays that document's: taking a number
-- again for it gives the same one, so numbers cannot be burnt in bulk. Numbers taken earlier
-- without a document, and records of numbers a document no longer holds, go.
DELETE FROM korvan_db3.nomor_dokumen n WHERE n.ibukti IS NULL OR n.sumber IS NULL;
DELETE FROM korvan_db3.nomor_dokumen n
 WHERE NOT EXISTS (SELECT 1 FROM korvan_db3.bukti d WHERE n.sumber = 'BUKTI' AND d.ibukti = n.ibukti AND d.no_nota = n.no_nota)
   AND NOT EXISTS (SELECT 1 FROM korvan_db3.bukti4 d WHERE n.sumber = 'BUKTI4' AND d.ibukti = n.ibukti AND d.no_nota = n.no_nota)
   AND NOT EXISTS (SELECT 1 FROM korvan_db3.bukti_mkl d WHERE n.sumber = 'BUKTI_MKL' AND d.ibukti = n.ibukti AND d.no_nota = n.no_nota)
   AND NOT EXISTS (SELECT 1 FROM korvan_db3.bukti2 d WHERE n.sumber = 'BUKTI2' AND d.ibukti = n.ibukti AND d.no_nota = n.no_nota);
DROP INDEX korvan_db3.nomor_dokumen_xact;
ALTER TABLE korvan_db3.nomor_dokumen
  ALTER COLUMN sumber SET NOT NULL,
  ALTER COLUMN ibukti SET NOT NULL,
  ADD CONSTRAINT nomor_dokumen_satu UNIQUE (sumber, ibukti);

------------------------------------------------------------------------------------------------
-- Two postings of the same plan rebuild its realisation one after the other: they queue on the
-- plan's row here, which operators cannot lock (an advisory lock on the plan's key, which anyone
-- may take, let a session stop every posting of a plan).
CREATE TABLE korvan_db3.realisasi_kunci (
  no_po varchar(25) PRIMARY KEY
);
GRANT INSERT, UPDATE ON korvan_db3.realisasi_kunci TO tarsel_rutin;

-- Two postings that take stock of the same item of a department check it one after the other:
-- they queue on the item's row here (definitions/460_aturan_stok.sql).
CREATE TABLE korvan_db3.kunci_stok (
  kd_lokasi varchar(6) NOT NULL,
  kd_item varchar(50) NOT NULL,
  PRIMARY KEY (kd_lokasi, kd_item)
);
GRANT INSERT, UPDATE ON korvan_db3.kunci_stok TO tarsel_rutin;
