-- Document numbers owned by the server, and a version on every document row.
--
-- nomor_dokumen holds every document number ever handed out or stored, once: the numbering
-- routine enters a number with the transaction that took it (xact), the header guard lets a
-- document store a number only when its own transaction took that number and it is not yet used
-- (definitions/400_penomoran.sql, 450_penjaga.sql), and notes the document. A number therefore
-- belongs to one document of all four table pairs, and the counter steps over numbers already
-- taken. A deleted document frees its number.
CREATE TABLE korvan_db3.nomor_dokumen (
  no_nota varchar(22) PRIMARY KEY,
  sumber varchar(10),
  ibukti bigint,
  xact xid8,
  tgl_ambil timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE INDEX nomor_dokumen_xact ON korvan_db3.nomor_dokumen (xact) WHERE ibukti IS NULL;

-- The numbers already stored. (Should two pairs hold the same number, the first keeps it.)
INSERT INTO korvan_db3.nomor_dokumen (no_nota, sumber, ibukti)
SELECT no_nota, 'BUKTI', ibukti FROM korvan_db3.bukti WHERE no_nota IS NOT NULL
UNION ALL
SELECT no_nota, 'BUKTI4', ibukti FROM korvan_db3.bukti4 WHERE no_nota IS NOT NULL
UNION ALL
SELECT no_nota, 'BUKTI_MKL', ibukti FROM korvan_db3.bukti_mkl WHERE no_nota IS NOT NULL
UNION ALL
SELECT no_nota, 'BUKTI2', ibukti FROM korvan_db3.bukti2 WHERE no_nota IS NOT NULL
ON CONFLICT (no_nota) DO NOTHING;

-- The row version: the guards count it up with every change of a header or line, so a save can
-- tell that the row changed since it was read (the client's data sets compare it).
ALTER TABLE korvan_db3.bukti ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti_detail ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti4 ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti_detail4 ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti_mkl ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti_detail_mkl ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti2 ADD COLUMN versi bigint NOT NULL DEFAULT 1;
ALTER TABLE korvan_db3.bukti_detail2 ADD COLUMN versi bigint NOT NULL DEFAULT 1;
