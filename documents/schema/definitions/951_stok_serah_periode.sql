-- The hand-over's soft-cone terms summed per item and period (korvan_db3.stok_serah_periode,
-- 963_stok_serah_periode.sql): written by statement triggers on the ledger in the posting's
-- transaction, rebuilt and checked by korvan_db3.stok_serah_periode_susun().

-- The term value of one movement: for a movement that a term of korvan_db3.suku_stok_softcone
-- counts, its value (kg, pcs) and whether it carries more than four decimals (kasar 1); no row
-- for a movement no term counts. The conditions are those of the lookup
-- (definitions/850_serah_terima_softcone.sql). Plain SQL, so that the planner inlines it.
CREATE OR REPLACE FUNCTION korvan_db3.suku_serah_nilai(p_kd_transaksi varchar, p_jns_koreksi varchar,
                                                       p_qty_in numeric, p_qty_out numeric,
                                                       p_qty_in2 numeric, p_qty_out2 numeric)
RETURNS TABLE (kg numeric, pcs numeric, kasar integer)
LANGUAGE sql STABLE
AS $$
  SELECT v.kg, v.pcs,
         CASE WHEN coalesce(pg_catalog.scale(v.kg) <= 4 AND pg_catalog.scale(v.pcs) <= 4, false)
              THEN 0 ELSE 1 END
    FROM korvan_db3.suku_stok_softcone s
   CROSS JOIN LATERAL (
     SELECT CASE s.nilai WHEN 'BERSIH' THEN p_qty_in - p_qty_out
                         WHEN 'MASUK' THEN p_qty_in ELSE -p_qty_out END AS kg,
            CASE s.nilai WHEN 'BERSIH' THEN p_qty_in2 - p_qty_out2
                         WHEN 'MASUK' THEN p_qty_in2 ELSE -p_qty_out2 END AS pcs
   ) v
   WHERE s.kd_transaksi = p_kd_transaksi
     AND (s.jns_koreksi IS NULL OR p_jns_koreksi = ANY (s.jns_koreksi))
     AND (s.saring IS NULL OR (s.saring = 'POSITIF' AND p_qty_in > 0)
                           OR (s.saring = 'NEGATIF' AND p_qty_in < 0))
$$;

-- Adds the movements p_tambah and takes away p_kurang.
CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_periode_catat(p_tambah korvan_db3.gd_stok[],
                                                               p_kurang korvan_db3.gd_stok[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  INSERT INTO korvan_db3.stok_serah_periode AS p
  SELECT g.kd_lokasi, t.tingkat,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        WHEN 'B' THEN date_trunc('month', g.tgl)::date
                        ELSE g.tgl::date END,
         g.kd_item, sum(g.f * g.kg), sum(g.f * g.pcs), sum(g.f), sum(g.f * g.kasar)
    FROM (SELECT a.kd_lokasi, a.tgl, a.kd_item, v.kg, v.pcs, v.kasar, 1 AS f
            FROM unnest(p_tambah) a
           CROSS JOIN LATERAL korvan_db3.suku_serah_nilai(a.kd_transaksi, a.jns_koreksi, a.qty_in,
                                                          a.qty_out, a.qty_in2, a.qty_out2) v
          UNION ALL
          SELECT k.kd_lokasi, k.tgl, k.kd_item, v.kg, v.pcs, v.kasar, -1
            FROM unnest(p_kurang) k
           CROSS JOIN LATERAL korvan_db3.suku_serah_nilai(k.kd_transaksi, k.jns_koreksi, k.qty_in,
                                                          k.qty_out, k.qty_in2, k.qty_out2) v) g
   CROSS JOIN (VALUES ('S'), ('T'), ('B'), ('H')) t(tingkat)
   GROUP BY 1, 2, 3, 4
  HAVING sum(g.f) <> 0 OR sum(g.f * g.kg) <> 0 OR sum(g.f * g.pcs) <> 0 OR sum(g.f * g.kasar) <> 0
   -- In the key's order, so that two postings lock shared rows in the same order.
   ORDER BY 1, 2, 3, 4
  ON CONFLICT ON CONSTRAINT stok_serah_periode_kunci DO UPDATE
     SET kg = p.kg + excluded.kg,
         pcs = p.pcs + excluded.pcs,
         jumlah = p.jumlah + excluded.jumlah,
         kasar = p.kasar + excluded.kasar;

  -- Periods whose counted movements are all gone.
  IF cardinality(p_kurang) > 0 THEN
    DELETE FROM korvan_db3.stok_serah_periode p
     USING (SELECT DISTINCT k.kd_lokasi, k.kd_item, k.tgl::date AS hari
              FROM unnest(p_kurang) k) u
     WHERE p.jumlah = 0
       AND p.kd_lokasi = u.kd_lokasi AND p.kd_item = u.kd_item
       AND ((p.tingkat = 'S' AND p.periode = '-infinity')
            OR (p.tingkat = 'T' AND p.periode = date_trunc('year', u.hari)::date)
            OR (p.tingkat = 'B' AND p.periode = date_trunc('month', u.hari)::date)
            OR (p.tingkat = 'H' AND p.periode = u.hari));
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.stok_serah_periode_catat(korvan_db3.gd_stok[], korvan_db3.gd_stok[]) FROM PUBLIC;

-- Kept by the ledger's statement triggers (korvan_db3.gd_stok_periode_ikut, which calls
-- korvan_db3.stok_serah_periode_catat after the period sums).

-- The hand-over terms' sums as the ledger gives them now: what stok_serah_periode_susun compares
-- with and builds from.
CREATE OR REPLACE VIEW korvan_db3.stok_serah_periode_dari_buku AS
  SELECT g.kd_lokasi, t.tingkat,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        WHEN 'B' THEN date_trunc('month', g.tgl)::date
                        ELSE g.tgl::date END AS periode,
         g.kd_item, sum(v.kg) AS kg, sum(v.pcs) AS pcs, count(*) AS jumlah, sum(v.kasar) AS kasar
    FROM korvan_db3.gd_stok g
   CROSS JOIN LATERAL korvan_db3.suku_serah_nilai(g.kd_transaksi, g.jns_koreksi, g.qty_in, g.qty_out,
                                                  g.qty_in2, g.qty_out2) v
   CROSS JOIN (VALUES ('S'), ('T'), ('B'), ('H')) t(tingkat)
   GROUP BY 1, 2, 3, 4;

-- Compares the sums with the ledger and builds them afresh (for writes the triggers did not see,
-- and after the terms changed). Returns the number of rows that differed; with p_periksa only
-- checks: 0 means the sums equal the ledger.
CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_periode_susun(p_periksa boolean DEFAULT false)
RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_beda bigint;
BEGIN
  LOCK TABLE korvan_db3.gd_stok IN SHARE MODE;
  SELECT count(*) INTO v_beda
    FROM korvan_db3.stok_serah_periode p
    FULL JOIN korvan_db3.stok_serah_periode_dari_buku b
      ON (p.kd_lokasi, p.tingkat, p.periode, p.kd_item) = (b.kd_lokasi, b.tingkat, b.periode, b.kd_item)
   WHERE p.kd_lokasi IS NULL OR b.kd_lokasi IS NULL OR p.kg = 'NaN' OR p.pcs = 'NaN'
      OR (p.kg, p.pcs, p.jumlah, p.kasar) IS DISTINCT FROM (b.kg, b.pcs, b.jumlah, b.kasar);

  IF NOT p_periksa THEN
    DELETE FROM korvan_db3.stok_serah_periode;
    INSERT INTO korvan_db3.stok_serah_periode
    SELECT * FROM korvan_db3.stok_serah_periode_dari_buku ORDER BY kd_lokasi, tingkat, periode, kd_item;
  END IF;
  RETURN v_beda;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.stok_serah_periode_susun(boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.stok_serah_periode_susun(boolean) TO tarsel_admin;

-- A change of the terms changes what every row holds: built again.
CREATE OR REPLACE FUNCTION korvan_db3.suku_stok_softcone_ubah() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  PERFORM korvan_db3.stok_serah_periode_susun();
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_stok_serah_periode_susun
  AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON korvan_db3.suku_stok_softcone
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.suku_stok_softcone_ubah();

-- The first time (and whenever the sums are missing while the ledger has counted movements),
-- the sums are built from the ledger.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM korvan_db3.stok_serah_periode)
     AND EXISTS (SELECT 1 FROM korvan_db3.gd_stok g
                  WHERE g.kd_transaksi IN (SELECT s.kd_transaksi FROM korvan_db3.suku_stok_softcone s)) THEN
    PERFORM korvan_db3.stok_serah_periode_susun();
  END IF;
END
$$;
