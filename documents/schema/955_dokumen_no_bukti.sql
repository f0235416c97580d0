-- The plan realisation (korvan_db3.proc_update_po, run by every posting of a result) finds the
-- documents of a plan by btrim(no_bukti) through korvan_db3.vdokumen. Without an index on that
-- expression each posting read every header of the four document tables, a wait that grew with
-- every year of documents.
CREATE INDEX bukti_no_bukti_btrim ON korvan_db3.bukti (btrim(no_bukti));
CREATE INDEX bukti4_no_bukti_btrim ON korvan_db3.bukti4 (btrim(no_bukti));
CREATE INDEX bukti_mkl_no_bukti_btrim ON korvan_db3.bukti_mkl (btrim(no_bukti));
CREATE INDEX bukti2_no_bukti_btrim ON korvan_db3.bukti2 (btrim(no_bukti));
