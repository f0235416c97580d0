-- The dyeing results' movements summed per colour and batch (korvan_db3.gd_stok_periode_warna,
-- 964_stok_periode_warna.sql) and their balances now (korvan_db3.gd_stok_saldo_warna,
-- 965_saldo_warna.sql): written by statement triggers on the ledger in the posting's
-- transaction, checked and rebuilt by korvan_db3.gd_stok_periode_warna_susun(), read by
-- korvan_db3.gerak_warna().

-- The departments whose "LOKASI" movements are summed per colour and batch. After a change,
-- korvan_db3.gd_stok_periode_warna_susun() builds the sums again.
CREATE OR REPLACE FUNCTION korvan_db3.periode_warna_lokasi(p_kd_lokasi text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN p_kd_lokasi IN ('21');

-- Adds the movements p_tambah and takes away p_kurang.
CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_warna_catat(p_tambah korvan_db3.gd_stok[],
                                                                 p_kurang korvan_db3.gd_stok[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  INSERT INTO korvan_db3.gd_stok_periode_warna AS p
  SELECT g.kd_lokasi, t.tingkat, b.per_batch, g.kd_item,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        ELSE date_trunc('month', g.tgl)::date END,
         g.kd_warna, CASE WHEN b.per_batch THEN g.no_batch END, g.kd_transaksi, g.jns_koreksi,
         sum(g.f * g.qty_in), sum(g.f * g.qty_out), sum(g.f * g.qty_in2), sum(g.f * g.qty_out2),
         sum(g.f)
    FROM (SELECT a.*, 1 AS f FROM unnest(p_tambah) a
          UNION ALL
          SELECT k.*, -1 FROM unnest(p_kurang) k) g
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   CROSS JOIN (VALUES (false), (true)) b(per_batch)
   WHERE g.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(g.kd_lokasi)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9
  -- A change that moves nothing (a number given to posted movements) leaves the sums alone.
  HAVING sum(g.f) <> 0 OR sum(g.f * g.qty_in) <> 0 OR sum(g.f * g.qty_out) <> 0
      OR sum(g.f * g.qty_in2) <> 0 OR sum(g.f * g.qty_out2) <> 0
   -- In the key's order, so that two postings lock shared rows in the same order.
   ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9
  ON CONFLICT ON CONSTRAINT gd_stok_periode_warna_kunci DO UPDATE
     SET qty_in = p.qty_in + excluded.qty_in,
         qty_out = p.qty_out + excluded.qty_out,
         qty_in2 = p.qty_in2 + excluded.qty_in2,
         qty_out2 = p.qty_out2 + excluded.qty_out2,
         jumlah = p.jumlah + excluded.jumlah;

  -- The balances now (gd_stok_saldo_warna), in their key's order as well.
  INSERT INTO korvan_db3.gd_stok_saldo_warna AS s
  SELECT g.kd_lokasi, b.per_batch, g.kd_item, g.kd_warna, CASE WHEN b.per_batch THEN g.no_batch END,
         g.jns_koreksi, sum(g.f * (g.qty_in - g.qty_out)), sum(g.f * (g.qty_in2 - g.qty_out2)),
         sum(g.f)
    FROM (SELECT a.*, 1 AS f FROM unnest(p_tambah) a
          UNION ALL
          SELECT k.*, -1 FROM unnest(p_kurang) k) g
   CROSS JOIN (VALUES (false), (true)) b(per_batch)
   WHERE g.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(g.kd_lokasi)
   GROUP BY 1, 2, 3, 4, 5, 6
  HAVING sum(g.f) <> 0 OR sum(g.f * (g.qty_in - g.qty_out)) <> 0
      OR sum(g.f * (g.qty_in2 - g.qty_out2)) <> 0
   ORDER BY 1, 2, 3, 4, 5, 6
  ON CONFLICT ON CONSTRAINT gd_stok_saldo_warna_kunci DO UPDATE
     SET kg = s.kg + excluded.kg, pcs = s.pcs + excluded.pcs, jumlah = s.jumlah + excluded.jumlah;

  -- Periods whose movements are all gone.
  IF cardinality(p_kurang) > 0 THEN
    DELETE FROM korvan_db3.gd_stok_periode_warna p
     USING (SELECT DISTINCT k.kd_lokasi, k.kd_item, k.kd_warna, k.no_batch, k.kd_transaksi,
                   date_trunc('year', k.tgl)::date AS tahun, date_trunc('month', k.tgl)::date AS bulan
              FROM unnest(p_kurang) k
             WHERE k.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(k.kd_lokasi)) u
     WHERE p.jumlah = 0
       AND p.kd_lokasi = u.kd_lokasi AND p.kd_item = u.kd_item
       AND p.kd_warna IS NOT DISTINCT FROM u.kd_warna
       AND (p.no_batch IS NOT DISTINCT FROM u.no_batch OR NOT p.per_batch)
       AND p.kd_transaksi = u.kd_transaksi
       AND ((p.tingkat = 'S' AND p.periode = '-infinity')
            OR (p.tingkat = 'T' AND p.periode = u.tahun) OR (p.tingkat = 'B' AND p.periode = u.bulan));
    DELETE FROM korvan_db3.gd_stok_saldo_warna s
     USING (SELECT DISTINCT k.kd_lokasi, k.kd_item, k.kd_warna, k.no_batch, k.jns_koreksi
              FROM unnest(p_kurang) k
             WHERE k.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(k.kd_lokasi)) u
     WHERE s.jumlah = 0
       AND s.kd_lokasi = u.kd_lokasi AND s.kd_item = u.kd_item
       AND s.kd_warna IS NOT DISTINCT FROM u.kd_warna
       AND (s.no_batch IS NOT DISTINCT FROM u.no_batch OR NOT s.per_batch)
       AND s.jns_koreksi IS NOT DISTINCT FROM u.jns_koreksi;
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_warna_catat(korvan_db3.gd_stok[], korvan_db3.gd_stok[]) FROM PUBLIC;

-- Kept by the ledger's statement triggers (korvan_db3.gd_stok_periode_ikut, which calls
-- korvan_db3.gd_stok_periode_warna_catat after the period sums).

-- The sums per colour and batch, and the balances now (the all-time sums summed over the
-- transactions), as the ledger gives them: what gd_stok_periode_warna_susun compares with and
-- builds from.
CREATE OR REPLACE VIEW korvan_db3.gd_stok_periode_warna_dari_buku AS
  SELECT g.kd_lokasi, t.tingkat, b.per_batch, g.kd_item,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        ELSE date_trunc('month', g.tgl)::date END AS periode,
         g.kd_warna, CASE WHEN b.per_batch THEN g.no_batch END AS no_batch, g.kd_transaksi,
         g.jns_koreksi,
         sum(g.qty_in) AS qty_in, sum(g.qty_out) AS qty_out, sum(g.qty_in2) AS qty_in2,
         sum(g.qty_out2) AS qty_out2, count(*) AS jumlah
    FROM korvan_db3.gd_stok g
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   CROSS JOIN (VALUES (false), (true)) b(per_batch)
   WHERE g.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(g.kd_lokasi)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9;

CREATE OR REPLACE VIEW korvan_db3.gd_stok_saldo_warna_dari_buku AS
  SELECT b.kd_lokasi, b.per_batch, b.kd_item, b.kd_warna, b.no_batch, b.jns_koreksi,
         sum(b.qty_in - b.qty_out) AS kg, sum(b.qty_in2 - b.qty_out2) AS pcs, sum(b.jumlah) AS jumlah
    FROM korvan_db3.gd_stok_periode_warna_dari_buku b
   WHERE b.tingkat = 'S'
   GROUP BY 1, 2, 3, 4, 5, 6;

-- Compares the sums and the balances with the ledger and builds them afresh: for writes the
-- triggers did not see (session_replication_role = replica) and after periode_warna_lokasi
-- changed. Returns the number of sum and balance rows that differed (missing, extra, other figures; a NaN counts as different); with
-- p_periksa only checks: 0 means the sums equal the ledger.
CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_warna_susun(p_periksa boolean DEFAULT false)
RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_beda bigint;
BEGIN
  LOCK TABLE korvan_db3.gd_stok IN SHARE MODE;
  SELECT count(*) INTO v_beda
    FROM korvan_db3.gd_stok_periode_warna p
    FULL JOIN korvan_db3.gd_stok_periode_warna_dari_buku b
      ON (p.kd_lokasi, p.tingkat, p.per_batch, p.kd_item, p.periode, p.kd_transaksi)
       = (b.kd_lokasi, b.tingkat, b.per_batch, b.kd_item, b.periode, b.kd_transaksi)
     AND p.kd_warna IS NOT DISTINCT FROM b.kd_warna
     AND p.no_batch IS NOT DISTINCT FROM b.no_batch
     AND p.jns_koreksi IS NOT DISTINCT FROM b.jns_koreksi
   WHERE p.kd_lokasi IS NULL OR b.kd_lokasi IS NULL
      OR p.qty_in = 'NaN' OR p.qty_out = 'NaN' OR p.qty_in2 = 'NaN' OR p.qty_out2 = 'NaN'
      OR (p.qty_in, p.qty_out, p.qty_in2, p.qty_out2, p.jumlah)
         IS DISTINCT FROM (b.qty_in, b.qty_out, b.qty_in2, b.qty_out2, b.jumlah);

  SELECT v_beda + count(*) INTO v_beda
    FROM korvan_db3.gd_stok_saldo_warna s
    FULL JOIN korvan_db3.gd_stok_saldo_warna_dari_buku b
      ON (s.kd_lokasi, s.per_batch, s.kd_item) = (b.kd_lokasi, b.per_batch, b.kd_item)
     AND s.kd_warna IS NOT DISTINCT FROM b.kd_warna
     AND s.no_batch IS NOT DISTINCT FROM b.no_batch
     AND s.jns_koreksi IS NOT DISTINCT FROM b.jns_koreksi
   WHERE s.kd_lokasi IS NULL OR b.kd_lokasi IS NULL OR s.kg = 'NaN' OR s.pcs = 'NaN'
      OR (s.kg, s.pcs, s.jumlah) IS DISTINCT FROM (b.kg, b.pcs, b.jumlah);

  IF NOT p_periksa THEN
    DELETE FROM korvan_db3.gd_stok_periode_warna;
    INSERT INTO korvan_db3.gd_stok_periode_warna
    SELECT * FROM korvan_db3.gd_stok_periode_warna_dari_buku ORDER BY kd_lokasi, per_batch, tingkat, periode, kd_item;
    DELETE FROM korvan_db3.gd_stok_saldo_warna;
    INSERT INTO korvan_db3.gd_stok_saldo_warna
    SELECT * FROM korvan_db3.gd_stok_saldo_warna_dari_buku ORDER BY kd_lokasi, per_batch, kd_item;
  END IF;
  RETURN v_beda;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_warna_susun(boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.gd_stok_periode_warna_susun(boolean) TO tarsel_admin;

-- The "LOKASI" movements of department p_kd_lokasi (one periode_warna_lokasi names) of the items
-- p_items per item, colour, batch (p_per_batch; else no_batch empty), transaction and correction
-- kind, as rows to be summed per key, for the keys that hold a balance before p_dari or moved
-- from p_dari to before p_sampai (none else: a batch used up before p_dari has no rows):
-- awal_kg/pcs add up per item, colour, batch and correction kind to the balance before p_dari
-- (their split over the transactions means nothing: the balance held now comes as a row of its
-- own without transaction), kg/pcs per transaction to what moved from p_dari to before p_sampai,
-- jumlah to how many movements that were. For whole days pass the start day and the day after
-- the end day; p_sampai before p_dari counts as p_dari. The caller sums them in the grouping it
-- needs, so that a list is summed once.
--
-- The balance before a cut-off is the balance now (gd_stok_saldo_warna) less what came at or
-- after it: the later years and months summed (gd_stok_periode_warna) and the rest of its month
-- movement by movement. The keys holding something now come from the partial index of the
-- balances, those that moved since the cut-off with what came after it; a period of the last
-- months reads a few rows per key that moved since, however many years and batches the ledger
-- holds.
DROP FUNCTION IF EXISTS korvan_db3.gerak_warna(text, timestamp, timestamp, text[]);
DROP FUNCTION IF EXISTS korvan_db3.gerak_warna(text, boolean, timestamp, timestamp, text[]);
CREATE OR REPLACE FUNCTION korvan_db3.gerak_warna(p_kd_lokasi text, p_per_batch boolean,
                                                  p_dari timestamp, p_sampai timestamp,
                                                  p_items text[])
RETURNS TABLE (kd_item varchar, kd_warna varchar, no_batch varchar, kd_transaksi varchar,
               jns_koreksi varchar, awal_kg numeric, awal_pcs numeric, kg numeric, pcs numeric,
               jumlah bigint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
-- Planned for every call without the arguments' values, on estimates far above what a period
-- reads: compiling the plan would cost more than running it.
SET jit = off
AS $$
  WITH batas AS (
    -- The two cut-offs: awal ends at the first (n 1), the period at the second (n 2).
    SELECT c.n, c.t, korvan_db3.awal_bulan_berikut(c.t) AS bulan,
           korvan_db3.awal_tahun_berikut(c.t) AS tahun
      FROM (VALUES (1, least(p_dari, p_sampai)), (2, p_sampai)) c(n, t)
  ), sesudah AS (
    -- What came at or after each cut-off: each level read per cut-off from the index, with the
    -- cut-off's days known (one pass over every year's and month's sums otherwise).
    SELECT b.n, p.kd_item, p.kd_warna, p.no_batch, p.kd_transaksi, p.jns_koreksi,
           p.qty_in - p.qty_out AS kg, p.qty_in2 - p.qty_out2 AS pcs, p.jumlah
      FROM batas b
     CROSS JOIN LATERAL (
       SELECT t.* FROM korvan_db3.gd_stok_periode_warna t
        WHERE t.kd_lokasi = p_kd_lokasi AND t.per_batch = p_per_batch AND t.tingkat = 'T'
          AND t.periode >= b.tahun
       UNION ALL
       SELECT m.* FROM korvan_db3.gd_stok_periode_warna m
        WHERE m.kd_lokasi = p_kd_lokasi AND m.per_batch = p_per_batch AND m.tingkat = 'B'
          AND m.periode >= b.bulan AND m.periode < b.tahun) p
    UNION ALL
    -- The rest of each cut-off's month from the ledger, each cut-off's days written out.
    SELECT g.n, g.kd_item, g.kd_warna, CASE WHEN p_per_batch THEN g.no_batch END, g.kd_transaksi,
           g.jns_koreksi, g.qty_in - g.qty_out, g.qty_in2 - g.qty_out2, 1
      FROM (SELECT 1 AS n, l.* FROM korvan_db3.gd_stok l
             WHERE l.kd_lokasi = p_kd_lokasi AND l.tgl >= least(p_dari, p_sampai)
               AND l.tgl < korvan_db3.awal_bulan_berikut(least(p_dari, p_sampai))
            UNION ALL
            SELECT 2, l.* FROM korvan_db3.gd_stok l
             WHERE l.kd_lokasi = p_kd_lokasi AND l.tgl >= p_sampai
               AND l.tgl < korvan_db3.awal_bulan_berikut(p_sampai)) g
     WHERE g.jns_lokasi = 'LOKASI'
  ), r AS (
    -- Held now, by the keys holding something (the others hold 0).
    SELECT s.kd_item, s.kd_warna, s.no_batch, NULL::varchar AS kd_transaksi, s.jns_koreksi,
           s.kg AS awal_kg, s.pcs AS awal_pcs, 0::numeric AS kg, 0::numeric AS pcs, 0::bigint AS jumlah
      FROM korvan_db3.gd_stok_saldo_warna s
     WHERE s.kd_lokasi = p_kd_lokasi AND s.per_batch = p_per_batch AND (s.kg <> 0 OR s.pcs <> 0)
    UNION ALL
    -- After the first cut-off: out of awal, into the period; after the second: out of the period.
    SELECT s.kd_item, s.kd_warna, s.no_batch, s.kd_transaksi, s.jns_koreksi,
           CASE s.n WHEN 1 THEN -s.kg ELSE 0 END, CASE s.n WHEN 1 THEN -s.pcs ELSE 0 END,
           CASE s.n WHEN 1 THEN s.kg ELSE -s.kg END, CASE s.n WHEN 1 THEN s.pcs ELSE -s.pcs END,
           CASE s.n WHEN 1 THEN s.jumlah ELSE -s.jumlah END
      FROM sesudah s
  )
  SELECT r.kd_item, r.kd_warna, r.no_batch, r.kd_transaksi, r.jns_koreksi,
         r.awal_kg, r.awal_pcs, r.kg, r.pcs, r.jumlah
    FROM r
   WHERE r.kd_item IN (SELECT unnest(p_items))
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.gerak_warna(text, boolean, timestamp, timestamp, text[]) TO tarsel_operator, tarsel_admin;

-- The first time (and whenever the sums are missing while the ledger has movements they count),
-- the sums are built from the ledger.
DO $$
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM korvan_db3.gd_stok_periode_warna)
      OR NOT EXISTS (SELECT 1 FROM korvan_db3.gd_stok_saldo_warna))
     AND EXISTS (SELECT 1 FROM korvan_db3.gd_stok g
                  WHERE g.jns_lokasi = 'LOKASI' AND korvan_db3.periode_warna_lokasi(g.kd_lokasi)) THEN
    PERFORM korvan_db3.gd_stok_periode_warna_susun();
  END IF;
END
$$;
