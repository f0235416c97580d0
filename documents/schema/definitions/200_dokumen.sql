-- Every header of the four pairs, with the pair it lives in (sumber): what numbering, unposting
-- and the plan realisation look documents up by.
CREATE OR REPLACE VIEW korvan_db3.vdokumen AS
SELECT 'BUKTI'::varchar(10) AS sumber, ibukti, no_nota, kd_transaksi, tgl, ispost, no_bukti
FROM korvan_db3.bukti
UNION ALL
SELECT 'BUKTI4', ibukti, no_nota, kd_transaksi, tgl, ispost, no_bukti FROM korvan_db3.bukti4
UNION ALL
SELECT 'BUKTI_MKL', ibukti, no_nota, kd_transaksi, tgl, ispost, no_bukti FROM korvan_db3.bukti_mkl
UNION ALL
SELECT 'BUKTI2', ibukti, no_nota, kd_transaksi, tgl, ispost, no_bukti FROM korvan_db3.bukti2;
GRANT SELECT ON korvan_db3.vdokumen TO tarsel_operator, tarsel_admin;

-- The line table of each header table.
CREATE OR REPLACE FUNCTION korvan_db3.tabel_baris(p_header text) RETURNS text
  LANGUAGE sql IMMUTABLE
  RETURN CASE lower(p_header)
           WHEN 'bukti' THEN 'bukti_detail'
           WHEN 'bukti4' THEN 'bukti_detail4'
           WHEN 'bukti_mkl' THEN 'bukti_detail_mkl'
           WHEN 'bukti2' THEN 'bukti_detail2'
         END;
