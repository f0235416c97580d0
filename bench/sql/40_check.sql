-- After posting: every staged document is posted and numbered, and the ledger holds exactly the
-- movements the map gives for the lines (checked in full, summed per transaction, and line by line
-- on a sample of documents against korvan_db3.mutasi_dokumen). Fails loudly otherwise.

DO $$
DECLARE
  v_open bigint;
  v_beda bigint;
BEGIN
  SELECT count(*) INTO v_open FROM korvan_db3.bukti WHERE ispost <> '1' OR no_nota IS NULL;
  IF v_open > 0 THEN
    RAISE EXCEPTION 'generator: % documents are not posted and numbered', v_open;
  END IF;

  -- Per transaction and direction, the ledger against the line columns of the map.
  WITH baris AS (
    SELECT h.kd_transaksi,
           sum(CASE WHEN h.kd_transaksi IN ('791', '792', '793') THEN d.qty1
                    WHEN h.kd_transaksi IN ('794', '795', '796') THEN d.qty2
                    WHEN h.kd_transaksi IN ('799', '804', '807') THEN d.qty4 END) AS kg
      FROM korvan_db3.bukti h JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
     GROUP BY h.kd_transaksi
  ), buku AS (
    SELECT kd_transaksi, sum(qty_in) AS masuk, sum(qty_out) AS keluar
      FROM korvan_db3.gd_stok GROUP BY kd_transaksi
  )
  SELECT count(*) INTO v_beda
    FROM baris b LEFT JOIN buku g ON g.kd_transaksi = b.kd_transaksi
   WHERE CASE b.kd_transaksi
           WHEN '794' THEN g.masuk IS DISTINCT FROM b.kg OR g.keluar IS DISTINCT FROM b.kg
           WHEN '795' THEN g.masuk IS DISTINCT FROM b.kg OR g.keluar IS DISTINCT FROM b.kg
           WHEN '796' THEN g.keluar IS DISTINCT FROM b.kg OR g.masuk <> 0
           -- The dyeing and drying corrections have no "_OUT" kinds: a signed quantity in.
           WHEN '804' THEN g.masuk IS DISTINCT FROM b.kg OR g.keluar <> 0
           WHEN '807' THEN g.masuk IS DISTINCT FROM b.kg OR g.keluar <> 0
           WHEN '799' THEN g.masuk - g.keluar IS DISTINCT FROM
                           (SELECT sum(CASE WHEN h.no_resep LIKE '%\_OUT' THEN -d.qty4 ELSE d.qty4 END)
                              FROM korvan_db3.bukti h JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
                             WHERE h.kd_transaksi = '799')
           ELSE g.masuk IS DISTINCT FROM b.kg OR g.keluar <> 0
         END;
  IF v_beda > 0 THEN
    RAISE EXCEPTION 'generator: the ledger totals differ from the document lines for % transactions', v_beda;
  END IF;

  -- A sample of documents, movement by movement.
  WITH contoh AS (
    SELECT ibukti FROM korvan_db3.bukti WHERE ibukti % 97 = 0
  ), harus AS (
    SELECT m.sumber, m.ibukti_detail, m.urut, m.kd_item, m.kd_sub_lokasi, m.kd_lokasi, m.jns_lokasi,
           m.tgl, m.qty_in, m.qty_out, m.qty_in2, m.qty_out2, m.kd_warna, m.no_batch, m.jns_koreksi,
           m.kd_sub_lokasi2, m.kd_transaksi, m.no_nota
      FROM contoh c CROSS JOIN LATERAL korvan_db3.mutasi_dokumen('BUKTI', c.ibukti) m
  ), ada AS (
    SELECT g.sumber, g.ibukti_detail, g.urut, g.kd_item, g.kd_sub_lokasi, g.kd_lokasi, g.jns_lokasi,
           g.tgl, g.qty_in, g.qty_out, g.qty_in2, g.qty_out2, g.kd_warna, g.no_batch, g.jns_koreksi,
           g.kd_sub_lokasi2, g.kd_transaksi, g.no_nota
      FROM korvan_db3.gd_stok g JOIN contoh c ON g.sumber = 'BUKTI' AND g.ibukti = c.ibukti
  )
  SELECT count(*) INTO v_beda FROM ((SELECT * FROM harus EXCEPT ALL SELECT * FROM ada)
                                    UNION ALL (SELECT * FROM ada EXCEPT ALL SELECT * FROM harus)) x;
  IF v_beda > 0 THEN
    RAISE EXCEPTION 'generator: % sampled movements differ from what posting their documents gives', v_beda;
  END IF;
END
$$;

-- What was made.
SELECT 'documents' AS what, count(*)::text AS how_many FROM korvan_db3.bukti
UNION ALL SELECT 'document lines', count(*)::text FROM korvan_db3.bukti_detail
UNION ALL SELECT 'lines ' || h.kd_transaksi, count(*)::text
  FROM korvan_db3.bukti h JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti GROUP BY h.kd_transaksi
UNION ALL SELECT 'ledger movements (gd_stok)', count(*)::text FROM korvan_db3.gd_stok
UNION ALL SELECT 'yarn issues (here + remote)',
  ((SELECT count(*) FROM tavm02.vvbon_barang_nbb) + (SELECT count(*) FROM tavm02.vvbon_barang_nbb_mtlana))::text
UNION ALL SELECT 'items', count(*)::text FROM korvan_db3.item
UNION ALL SELECT 'machines', count(*)::text FROM korvan_db3.sub_lokasi WHERE jns_lokasi = 'MESIN'
UNION ALL SELECT 'colours', count(*)::text FROM korvan_db3.warna_baru
UNION ALL SELECT 'plans realised', count(DISTINCT no_po)::text FROM korvan_db3.realisasi_po
UNION ALL SELECT 'database size', pg_size_pretty(pg_database_size(current_database()));
