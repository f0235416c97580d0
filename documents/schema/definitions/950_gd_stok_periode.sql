-- Adds the movements p_tambah and takes away p_kurang.
CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_catat(p_tambah korvan_db3.gd_stok[],
                                                p_kurang korvan_db3.gd_stok[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  INSERT INTO korvan_db3.gd_stok_periode AS p
  SELECT g.kd_lokasi, t.tingkat,
         CASE t.tingkat WHEN 'T' THEN date_trunc('year', g.tgl) ELSE date_trunc('month', g.tgl) END::date,
         g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
         sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
         sum(g.f * g.qty_in), sum(g.f * g.qty_out), sum(g.f * g.qty_in2), sum(g.f * g.qty_out2),
         sum(g.f)
    FROM (SELECT a.*, 1 AS f FROM unnest(p_tambah) a
          UNION ALL
          SELECT k.*, -1 FROM unnest(p_kurang) k) g
   CROSS JOIN (VALUES ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  -- A change that moves nothing (a number given to posted movements) leaves the sums alone.
  HAVING sum(g.f) <> 0 OR sum(g.f * g.qty_in) <> 0 OR sum(g.f * g.qty_out) <> 0
      OR sum(g.f * g.qty_in2) <> 0 OR sum(g.f * g.qty_out2) <> 0
   ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  ON CONFLICT ON CONSTRAINT gd_stok_periode_kunci DO UPDATE
     SET qty_in = p.qty_in + excluded.qty_in,
         qty_out = p.qty_out + excluded.qty_out,
         qty_in2 = p.qty_in2 + excluded.qty_in2,
         qty_out2 = p.qty_out2 + excluded.qty_out2,
         jumlah = p.jumlah + excluded.jumlah;

  -- Periods whose movements are all gone.
  IF cardinality(p_kurang) > 0 THEN
    DELETE FROM korvan_db3.gd_stok_periode p
     USING (SELECT DISTINCT k.kd_lokasi, k.kd_item, k.kd_sub_lokasi, k.kd_transaksi,
                   date_trunc('year', k.tgl)::date AS tahun, date_trunc('month', k.tgl)::date AS bulan
              FROM unnest(p_kurang) k) u
     WHERE p.jumlah = 0
       AND p.kd_lokasi = u.kd_lokasi AND p.kd_item = u.kd_item
       AND p.kd_sub_lokasi = u.kd_sub_lokasi AND p.kd_transaksi = u.kd_transaksi
       AND ((p.tingkat = 'T' AND p.periode = u.tahun) OR (p.tingkat = 'B' AND p.periode = u.bulan));
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_catat(korvan_db3.gd_stok[], korvan_db3.gd_stok[]) FROM PUBLIC;

CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_ikut() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    PERFORM korvan_db3.gd_stok_periode_catat((SELECT array_agg(ROW(b.*)::korvan_db3.gd_stok) FROM baru b), '{}');
  ELSIF TG_OP = 'DELETE' THEN
    PERFORM korvan_db3.gd_stok_periode_catat('{}', (SELECT array_agg(ROW(l.*)::korvan_db3.gd_stok) FROM lama l));
  ELSE
    PERFORM korvan_db3.gd_stok_periode_catat((SELECT array_agg(ROW(b.*)::korvan_db3.gd_stok) FROM baru b),
                                             (SELECT array_agg(ROW(l.*)::korvan_db3.gd_stok) FROM lama l));
  END IF;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_gd_stok_periode_tambah AFTER INSERT ON korvan_db3.gd_stok
  REFERENCING NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();
CREATE OR REPLACE TRIGGER z_gd_stok_periode_hapus AFTER DELETE ON korvan_db3.gd_stok
  REFERENCING OLD TABLE AS lama
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();
CREATE OR REPLACE TRIGGER z_gd_stok_periode_ubah AFTER UPDATE ON korvan_db3.gd_stok
  REFERENCING OLD TABLE AS lama NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();

-- Compares the sums with the ledger and builds them afresh: for anything that wrote the ledger with
-- the triggers switched off (session_replication_role = replica), which the triggers cannot see.
-- Returns the number of sum rows that differed from the ledger (missing, extra, other figures; a
-- NaN counts as different). With p_periksa only checks: 0 means the sums equal the ledger.
DROP FUNCTION IF EXISTS korvan_db3.gd_stok_periode_susun();
CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_susun(p_periksa boolean DEFAULT false)
RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_beda bigint;
BEGIN
  LOCK TABLE korvan_db3.gd_stok IN SHARE MODE;
  CREATE TEMPORARY TABLE gd_stok_periode_baru ON COMMIT DROP AS
  SELECT g.kd_lokasi, t.tingkat,
         CASE t.tingkat WHEN 'T' THEN date_trunc('year', g.tgl) ELSE date_trunc('month', g.tgl) END::date AS periode,
         g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
         sign(g.qty_in)::smallint AS tanda_in, sign(g.qty_in2)::smallint AS tanda_in2,
         sum(g.qty_in) AS qty_in, sum(g.qty_out) AS qty_out, sum(g.qty_in2) AS qty_in2,
         sum(g.qty_out2) AS qty_out2, count(*) AS jumlah
    FROM korvan_db3.gd_stok g
   CROSS JOIN (VALUES ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;

  SELECT count(*) INTO v_beda
    FROM korvan_db3.gd_stok_periode p
    FULL JOIN gd_stok_periode_baru b
      ON (p.kd_lokasi, p.tingkat, p.periode, p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.tanda_in, p.tanda_in2)
       = (b.kd_lokasi, b.tingkat, b.periode, b.kd_item, b.kd_sub_lokasi, b.kd_transaksi, b.tanda_in, b.tanda_in2)
     AND p.jns_lokasi IS NOT DISTINCT FROM b.jns_lokasi
     AND p.jns_koreksi IS NOT DISTINCT FROM b.jns_koreksi
   WHERE p.kd_lokasi IS NULL OR b.kd_lokasi IS NULL
      OR p.qty_in = 'NaN' OR p.qty_out = 'NaN' OR p.qty_in2 = 'NaN' OR p.qty_out2 = 'NaN'
      OR (p.qty_in, p.qty_out, p.qty_in2, p.qty_out2, p.jumlah)
         IS DISTINCT FROM (b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, b.jumlah);

  IF NOT p_periksa THEN
    DELETE FROM korvan_db3.gd_stok_periode;
    INSERT INTO korvan_db3.gd_stok_periode SELECT * FROM gd_stok_periode_baru;
  END IF;
  DROP TABLE gd_stok_periode_baru;
  RETURN v_beda;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_susun(boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.gd_stok_periode_susun(boolean) TO tarsel_admin;

-- A department's stock-card movements before p_sebelum, as rows a lookup can sum and filter
-- like the rows of korvan_db3.vkartu_stok_p1: the years before p_sebelum's year and the months
-- of its year before its month come summed, the rest of the movements one by one. tgl is the
-- start of the summed period or the movement's own time; every row lies before p_sebelum.
--
-- For "up to and including the day D" pass D + 1; for "up to and including the moment T" (the
-- dates are to the second) pass T + 1 second.
--
-- A plain SQL function, so that the planner takes it into the calling query and pushes the
-- caller's conditions (items, transactions) down into it.
CREATE OR REPLACE FUNCTION korvan_db3.kartu_stok_sampai(p_kd_lokasi text, p_sebelum timestamp)
RETURNS TABLE (kd_item varchar, kd_lokasi varchar, kd_sub_lokasi varchar, kd_transaksi varchar,
               jns_lokasi varchar, jns_koreksi varchar, tgl timestamp(0), qty_in numeric,
               qty_out numeric, qty_in2 numeric, qty_out2 numeric)
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT p.kd_item, p.kd_lokasi, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
         p.periode::timestamp(0), p.qty_in, p.qty_out, p.qty_in2, p.qty_out2
    FROM korvan_db3.gd_stok_periode p
   WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'T'
     AND p.periode < date_trunc('year', p_sebelum)
  UNION ALL
  SELECT p.kd_item, p.kd_lokasi, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
         p.periode::timestamp(0), p.qty_in, p.qty_out, p.qty_in2, p.qty_out2
    FROM korvan_db3.gd_stok_periode p
   WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'B'
     AND p.periode >= date_trunc('year', p_sebelum) AND p.periode < date_trunc('month', p_sebelum)
  UNION ALL
  -- The running month's movements, through the ledger's index on department, item and date: the
  -- items that moved this month are those with a sum for the month.
  SELECT g.kd_item, g.kd_lokasi, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
         g.tgl, g.qty_in, g.qty_out, g.qty_in2, g.qty_out2
    FROM korvan_db3.gd_stok g
   WHERE g.kd_lokasi = p_kd_lokasi
     AND g.kd_item = ANY (ARRAY(SELECT b.kd_item FROM korvan_db3.gd_stok_periode b
                                 WHERE b.kd_lokasi = p_kd_lokasi AND b.tingkat = 'B'
                                   AND b.periode = date_trunc('month', p_sebelum)))
     AND g.tgl >= date_trunc('month', p_sebelum) AND g.tgl < p_sebelum
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.kartu_stok_sampai(text, timestamp) TO tarsel_operator, tarsel_admin;
