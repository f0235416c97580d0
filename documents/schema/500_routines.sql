-- Server routines the client calls: unposting, the plan realisation, and the rights rows and
-- accounts that the administration windows need. Routines are functions called with SELECT.

------------------------------------------------------------------------------------------------
-- Plan realisation: per plan or order number (a header's no_bukti) and transaction, the
-- kilograms and pieces of the posted documents that name it, as their realisation movements of
-- the movement map (peta_mutasi.realisasi) say. The plan system itself is outside.
CREATE TABLE korvan_db3.realisasi_po (
  no_po varchar(25) NOT NULL,
  kd_transaksi varchar(3) NOT NULL,
  qty_kg numeric NOT NULL,
  qty_pcs numeric NOT NULL,
  jml_dokumen integer NOT NULL,
  tgl_update timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  PRIMARY KEY (no_po, kd_transaksi)
);
