-- Recomputes the realisation of one plan number from the documents, so calling it again changes
-- nothing. An empty number has no plan: nothing to do. The posting trigger calls it whenever a
-- document that names a plan is posted or unposted (definitions/300_buku.sql), so the realisation
-- is right whichever way the document was posted.
CREATE OR REPLACE FUNCTION korvan_db3.hitung_realisasi(p_no_po text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_no_po text := btrim(p_no_po);
BEGIN
  IF NOT korvan_db3.isi(v_no_po) THEN
    RETURN;
  END IF;
  -- Two postings of the same plan at once would both rebuild its rows: they queue on its row.
  INSERT INTO korvan_db3.realisasi_kunci AS k (no_po) VALUES (v_no_po)
  ON CONFLICT (no_po) DO UPDATE SET no_po = k.no_po;
  DELETE FROM korvan_db3.realisasi_po WHERE no_po = v_no_po;
  INSERT INTO korvan_db3.realisasi_po (no_po, kd_transaksi, qty_kg, qty_pcs, jml_dokumen)
  SELECT v_no_po, d.kd_transaksi, sum(q.kg), sum(q.pcs), count(DISTINCT (d.sumber, d.ibukti))
    FROM korvan_db3.vdokumen d
    JOIN korvan_db3.peta_mutasi m ON m.kd_transaksi = d.kd_transaksi AND m.realisasi
   CROSS JOIN LATERAL (
     SELECT coalesce((l.baris ->> m.kolom_qty)::numeric, 0) AS kg,
            coalesce((l.baris ->> m.kolom_qty2)::numeric, 0) AS pcs
       FROM (SELECT to_jsonb(x) AS baris FROM korvan_db3.bukti_detail x
              WHERE d.sumber = 'BUKTI' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail4 x
              WHERE d.sumber = 'BUKTI4' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail_mkl x
              WHERE d.sumber = 'BUKTI_MKL' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail2 x
              WHERE d.sumber = 'BUKTI2' AND x.ibukti = d.ibukti) l
   ) q
   WHERE btrim(d.no_bukti) = v_no_po AND d.ispost = '1' AND NOT (q.kg = 0 AND q.pcs = 0)
   GROUP BY d.kd_transaksi;
  PERFORM set_config('tarsel.realisasi', pg_current_xact_id()::text || ':' || v_no_po, true);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.hitung_realisasi(text) FROM PUBLIC;

-- The windows' post action. The posting in the same transaction has already brought the plan up
-- to date; the call recomputes only when it has not.
CREATE OR REPLACE FUNCTION korvan_db3.proc_update_po(p_no_po text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF coalesce(current_setting('tarsel.realisasi', true), '') <> pg_current_xact_id()::text || ':' || btrim(p_no_po) THEN
    PERFORM korvan_db3.hitung_realisasi(p_no_po);
  END IF;
END
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_update_po(text) TO tarsel_operator;
