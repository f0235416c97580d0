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
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        ELSE date_trunc('month', g.tgl)::date END,
         g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
         sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
         sum(g.f * g.qty_in), sum(g.f * g.qty_out), sum(g.f * g.qty_in2), sum(g.f * g.qty_out2),
         sum(g.f)
    FROM (SELECT a.*, 1 AS f FROM unnest(p_tambah) a
          UNION ALL
          SELECT k.*, -1 FROM unnest(p_kurang) k) g
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
  -- A change that moves nothing (a number given to posted movements) leaves the sums alone.
  HAVING sum(g.f) <> 0 OR sum(g.f * g.qty_in) <> 0 OR sum(g.f * g.qty_out) <> 0
      OR sum(g.f * g.qty_in2) <> 0 OR sum(g.f * g.qty_out2) <> 0
   -- In the key's order, so that two postings lock shared rows in the same order.
   ORDER BY 1, 2, 4, 3, 5, 6, 7, 8, 9, 10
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
       AND ((p.tingkat = 'S' AND p.periode = '-infinity')
            OR (p.tingkat = 'T' AND p.periode = u.tahun) OR (p.tingkat = 'B' AND p.periode = u.bulan));
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_catat(korvan_db3.gd_stok[], korvan_db3.gd_stok[]) FROM PUBLIC;

-- One set of statement triggers keeps every summary of the ledger: the transition rows are
-- gathered once and handed to each keeper in a fixed order (the period sums, the hand-over's term
-- sums, the sums and balances per colour and batch), so every posting locks them in that order.
CREATE OR REPLACE FUNCTION korvan_db3.gd_stok_periode_ikut() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_tambah korvan_db3.gd_stok[] := '{}';
  v_kurang korvan_db3.gd_stok[] := '{}';
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_tambah := coalesce((SELECT array_agg(ROW(b.*)::korvan_db3.gd_stok) FROM baru b), '{}');
  ELSIF TG_OP = 'DELETE' THEN
    v_kurang := coalesce((SELECT array_agg(ROW(l.*)::korvan_db3.gd_stok) FROM lama l), '{}');
  ELSE
    -- Only the movements whose figures or keys changed: the number a posted document gets after
    -- its movements were written changes no sum, and the keepers need not look.
    SELECT coalesce(array_agg(ROW(b.*)::korvan_db3.gd_stok), '{}'),
           coalesce(array_agg(ROW(l.*)::korvan_db3.gd_stok), '{}')
      INTO v_tambah, v_kurang
      FROM baru b
      JOIN lama l ON l.id = b.id
     WHERE (to_jsonb(b) - '{no_nota,opr_insert,tgl_insert}'::text[])
           IS DISTINCT FROM (to_jsonb(l) - '{no_nota,opr_insert,tgl_insert}'::text[]);
    IF cardinality(v_tambah) = 0 THEN
      RETURN NULL;
    END IF;
  END IF;
  PERFORM korvan_db3.gd_stok_periode_catat(v_tambah, v_kurang);
  PERFORM korvan_db3.stok_serah_periode_catat(v_tambah, v_kurang);
  PERFORM korvan_db3.gd_stok_periode_warna_catat(v_tambah, v_kurang);
  RETURN NULL;
END
$$;
-- Databases that had one trigger set per summary.
DROP TRIGGER IF EXISTS z_stok_serah_periode_tambah ON korvan_db3.gd_stok;
DROP TRIGGER IF EXISTS z_stok_serah_periode_hapus ON korvan_db3.gd_stok;
DROP TRIGGER IF EXISTS z_stok_serah_periode_ubah ON korvan_db3.gd_stok;
DROP TRIGGER IF EXISTS z_gd_stok_periode_warna_tambah ON korvan_db3.gd_stok;
DROP TRIGGER IF EXISTS z_gd_stok_periode_warna_hapus ON korvan_db3.gd_stok;
DROP TRIGGER IF EXISTS z_gd_stok_periode_warna_ubah ON korvan_db3.gd_stok;
DROP FUNCTION IF EXISTS korvan_db3.stok_serah_periode_ikut();
DROP FUNCTION IF EXISTS korvan_db3.gd_stok_periode_warna_ikut();
CREATE OR REPLACE TRIGGER z_gd_stok_periode_tambah AFTER INSERT ON korvan_db3.gd_stok
  REFERENCING NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();
CREATE OR REPLACE TRIGGER z_gd_stok_periode_hapus AFTER DELETE ON korvan_db3.gd_stok
  REFERENCING OLD TABLE AS lama
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();
CREATE OR REPLACE TRIGGER z_gd_stok_periode_ubah AFTER UPDATE ON korvan_db3.gd_stok
  REFERENCING OLD TABLE AS lama NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.gd_stok_periode_ikut();

-- The period sums as the ledger gives them now: what gd_stok_periode_susun compares with and
-- builds from.
CREATE OR REPLACE VIEW korvan_db3.gd_stok_periode_dari_buku AS
  SELECT g.kd_lokasi, t.tingkat,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', g.tgl)::date
                        ELSE date_trunc('month', g.tgl)::date END AS periode,
         g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
         sign(g.qty_in)::smallint AS tanda_in, sign(g.qty_in2)::smallint AS tanda_in2,
         sum(g.qty_in) AS qty_in, sum(g.qty_out) AS qty_out, sum(g.qty_in2) AS qty_in2,
         sum(g.qty_out2) AS qty_out2, count(*) AS jumlah
    FROM korvan_db3.gd_stok g
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10;

-- Compares the sums with the ledger and builds them afresh: for anything that wrote the ledger with
-- the triggers switched off (session_replication_role = replica), which the triggers cannot see.
-- The sums per colour and batch (gd_stok_periode_warna_susun) are checked and built with them.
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
  SELECT count(*) INTO v_beda
    FROM korvan_db3.gd_stok_periode p
    FULL JOIN korvan_db3.gd_stok_periode_dari_buku b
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
    INSERT INTO korvan_db3.gd_stok_periode
    SELECT * FROM korvan_db3.gd_stok_periode_dari_buku ORDER BY kd_lokasi, tingkat, kd_item, periode;
  END IF;
  -- The sums per colour and batch of the same movements.
  RETURN v_beda + korvan_db3.gd_stok_periode_warna_susun(p_periksa);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.gd_stok_periode_susun(boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.gd_stok_periode_susun(boolean) TO tarsel_admin;

-- The first start of a month (of a year) at or after p: p itself when it is one. A balance before
-- p is the all-time sum less the whole periods from there on and the single movements between p
-- and there.
CREATE OR REPLACE FUNCTION korvan_db3.awal_bulan_berikut(p timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN date_trunc('month', p + interval '1 month' - interval '1 microsecond');

CREATE OR REPLACE FUNCTION korvan_db3.awal_tahun_berikut(p timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN date_trunc('year', p + interval '1 year' - interval '1 microsecond');

-- A department's stock-card movements before p_sebelum, as rows a lookup can sum and filter
-- like the rows of korvan_db3.vkartu_stok_p1, for the items p_items: one row per item, place,
-- transaction, place kind, correction kind and sign of qty_in and qty_in2 that moved before
-- p_sebelum, with the sums of those movements (tgl -infinity). Because the signs are part of the
-- row, a row passes a filter such as "qty_in > 0" exactly when each of its movements does.
--
-- The sums are the all-time sums less what came at or after p_sebelum: the whole years and
-- months from there on summed, the rest of its month movement by movement. For the
-- days the operators work on that is a few rows per item however many years the ledger holds;
-- a cut-off far back reads one row per later year.
--
-- For "up to and including the day D" pass D + 1; for "up to and including the moment T" (the
-- dates are to the second) pass T + 1 second.
CREATE OR REPLACE FUNCTION korvan_db3.kartu_stok_sampai(p_kd_lokasi text, p_sebelum timestamp,
                                                        p_items text[])
RETURNS TABLE (kd_item varchar, kd_lokasi varchar, kd_sub_lokasi varchar, kd_transaksi varchar,
               jns_lokasi varchar, jns_koreksi varchar, tgl timestamp(0), qty_in numeric,
               qty_out numeric, qty_in2 numeric, qty_out2 numeric)
LANGUAGE plpgsql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF cardinality(p_items) <= 100 THEN
    -- Item by item, through the sums' key and the ledger's item index.
    RETURN QUERY
      SELECT r.kd_item, p_kd_lokasi::varchar, r.kd_sub_lokasi, r.kd_transaksi, r.jns_lokasi,
             r.jns_koreksi, '-infinity'::timestamp(0),
             sum(r.qty_in), sum(r.qty_out), sum(r.qty_in2), sum(r.qty_out2)
        FROM (
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, p.qty_in, p.qty_out, p.qty_in2, p.qty_out2, p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'S' AND p.kd_item = ANY (p_items)
          UNION ALL
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, -p.qty_in, -p.qty_out, -p.qty_in2, -p.qty_out2, -p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'T' AND p.kd_item = ANY (p_items)
             AND p.periode >= korvan_db3.awal_tahun_berikut(p_sebelum)
          UNION ALL
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, -p.qty_in, -p.qty_out, -p.qty_in2, -p.qty_out2, -p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'B' AND p.kd_item = ANY (p_items)
             AND p.periode >= korvan_db3.awal_bulan_berikut(p_sebelum)
             AND p.periode < korvan_db3.awal_tahun_berikut(p_sebelum)
          UNION ALL
          SELECT g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
                 sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
                 -g.qty_in, -g.qty_out, -g.qty_in2, -g.qty_out2, -1
            FROM korvan_db3.gd_stok g
           WHERE g.kd_lokasi = p_kd_lokasi AND g.kd_item = ANY (p_items)
             AND g.tgl >= p_sebelum AND g.tgl < korvan_db3.awal_bulan_berikut(p_sebelum)
        ) r
       GROUP BY r.kd_item, r.kd_sub_lokasi, r.kd_transaksi, r.jns_lokasi, r.jns_koreksi, r.tanda_in,
                r.tanda_in2
      HAVING sum(r.jumlah) <> 0;
  ELSE
    -- Many items: the department's rows of the periods concerned as ranges, the items kept after.
    RETURN QUERY
      SELECT r.kd_item, p_kd_lokasi::varchar, r.kd_sub_lokasi, r.kd_transaksi, r.jns_lokasi,
             r.jns_koreksi, '-infinity'::timestamp(0),
             sum(r.qty_in), sum(r.qty_out), sum(r.qty_in2), sum(r.qty_out2)
        FROM (
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, p.qty_in, p.qty_out, p.qty_in2, p.qty_out2, p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'S' AND p.kd_item || '' IN (SELECT unnest(p_items))
          UNION ALL
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, -p.qty_in, -p.qty_out, -p.qty_in2, -p.qty_out2, -p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'T' AND p.kd_item || '' IN (SELECT unnest(p_items))
             AND p.periode >= korvan_db3.awal_tahun_berikut(p_sebelum)
          UNION ALL
          SELECT p.kd_item, p.kd_sub_lokasi, p.kd_transaksi, p.jns_lokasi, p.jns_koreksi,
                 p.tanda_in, p.tanda_in2, -p.qty_in, -p.qty_out, -p.qty_in2, -p.qty_out2, -p.jumlah
            FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'B' AND p.kd_item || '' IN (SELECT unnest(p_items))
             AND p.periode >= korvan_db3.awal_bulan_berikut(p_sebelum)
             AND p.periode < korvan_db3.awal_tahun_berikut(p_sebelum)
          UNION ALL
          SELECT g.kd_item, g.kd_sub_lokasi, g.kd_transaksi, g.jns_lokasi, g.jns_koreksi,
                 sign(g.qty_in)::smallint, sign(g.qty_in2)::smallint,
                 -g.qty_in, -g.qty_out, -g.qty_in2, -g.qty_out2, -1
            FROM korvan_db3.gd_stok g
           WHERE g.kd_lokasi = p_kd_lokasi AND g.kd_item || '' IN (SELECT unnest(p_items))
             AND g.tgl >= p_sebelum AND g.tgl < korvan_db3.awal_bulan_berikut(p_sebelum)
        ) r
       GROUP BY r.kd_item, r.kd_sub_lokasi, r.kd_transaksi, r.jns_lokasi, r.jns_koreksi, r.tanda_in,
                r.tanda_in2
      HAVING sum(r.jumlah) <> 0;
  END IF;
END
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.kartu_stok_sampai(text, timestamp, text[]) TO tarsel_operator, tarsel_admin;

-- The same for every item of the department.
CREATE OR REPLACE FUNCTION korvan_db3.kartu_stok_sampai(p_kd_lokasi text, p_sebelum timestamp)
RETURNS TABLE (kd_item varchar, kd_lokasi varchar, kd_sub_lokasi varchar, kd_transaksi varchar,
               jns_lokasi varchar, jns_koreksi varchar, tgl timestamp(0), qty_in numeric,
               qty_out numeric, qty_in2 numeric, qty_out2 numeric)
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT * FROM korvan_db3.kartu_stok_sampai(
    p_kd_lokasi, p_sebelum,
    ARRAY(SELECT DISTINCT p.kd_item FROM korvan_db3.gd_stok_periode p
           WHERE p.kd_lokasi = p_kd_lokasi AND p.tingkat = 'S'))
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.kartu_stok_sampai(text, timestamp) TO tarsel_operator, tarsel_admin;

-- The balance of one item at a department before p_sebelum (kilograms, pieces): what the stock
-- card shows above its first movement.
CREATE OR REPLACE FUNCTION korvan_db3.saldo_stok(p_kd_item text, p_kd_lokasi text, p_sebelum timestamp)
RETURNS TABLE (qty numeric, qty2 numeric)
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT coalesce(sum(k.qty_in - k.qty_out), 0), coalesce(sum(k.qty_in2 - k.qty_out2), 0)
    FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_sebelum, ARRAY[p_kd_item]) k
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.saldo_stok(text, text, timestamp) TO tarsel_operator, tarsel_admin;

------------------------------------------------------------------------------------------------
-- The preparation system's yarn issues summed by period (korvan_db3.bon_periode).
--
-- The issues are written by the preparation system, not by this program. Triggers on its two
-- tables keep the sums in the writing transaction, whatever writes: they fire for every insert,
-- update, delete and truncate, also when the rows come in through replication
-- (ENABLE ALWAYS). Anything that still writes around them (triggers switched off, a bulk
-- restore) is mended by korvan_db3.bon_periode_susun(), which also checks.

-- Adds the issues p_tambah and takes away p_kurang, of the table p_sumber ('NBB', 'MTLANA').
CREATE OR REPLACE FUNCTION korvan_db3.bon_periode_catat(p_sumber text,
                                                        p_tambah tavm02.vvbon_barang_nbb[],
                                                        p_kurang tavm02.vvbon_barang_nbb[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  INSERT INTO korvan_db3.bon_periode AS p
  SELECT p_sumber, b.id_bag, b.id_sub_bag, t.tingkat, b.kd_item,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', b.tanggal)::date
                        ELSE date_trunc('month', b.tanggal)::date END,
         coalesce(sum(b.f * b.qty), 0), sum(b.f)
    FROM (SELECT a.*, 1 AS f FROM unnest(p_tambah) a
          UNION ALL
          SELECT k.*, -1 FROM unnest(p_kurang) k) b
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6
  HAVING sum(b.f) <> 0 OR coalesce(sum(b.f * b.qty), 0) <> 0
   ORDER BY 1, 2, 3, 4, 5, 6
  ON CONFLICT ON CONSTRAINT bon_periode_kunci DO UPDATE
     SET qty = p.qty + excluded.qty,
         jumlah = p.jumlah + excluded.jumlah;

  IF cardinality(p_kurang) > 0 THEN
    DELETE FROM korvan_db3.bon_periode p
     USING (SELECT DISTINCT k.id_bag, k.id_sub_bag, k.kd_item,
                   date_trunc('year', k.tanggal)::date AS tahun,
                   date_trunc('month', k.tanggal)::date AS bulan
              FROM unnest(p_kurang) k) u
     WHERE p.jumlah = 0 AND p.sumber = p_sumber
       AND p.id_bag IS NOT DISTINCT FROM u.id_bag AND p.id_sub_bag IS NOT DISTINCT FROM u.id_sub_bag
       AND p.kd_item = u.kd_item
       AND ((p.tingkat = 'S' AND p.periode = '-infinity')
            OR (p.tingkat = 'T' AND p.periode = u.tahun) OR (p.tingkat = 'B' AND p.periode = u.bulan));
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.bon_periode_catat(text, tavm02.vvbon_barang_nbb[], tavm02.vvbon_barang_nbb[]) FROM PUBLIC;

CREATE OR REPLACE FUNCTION korvan_db3.bon_periode_ikut() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_sumber text := CASE TG_TABLE_NAME WHEN 'vvbon_barang_nbb' THEN 'NBB' ELSE 'MTLANA' END;
BEGIN
  IF TG_OP = 'TRUNCATE' THEN
    DELETE FROM korvan_db3.bon_periode WHERE sumber = v_sumber;
  ELSIF TG_OP = 'INSERT' THEN
    PERFORM korvan_db3.bon_periode_catat(v_sumber,
      (SELECT array_agg(ROW(b.*)::tavm02.vvbon_barang_nbb) FROM baru b), '{}');
  ELSIF TG_OP = 'DELETE' THEN
    PERFORM korvan_db3.bon_periode_catat(v_sumber, '{}',
      (SELECT array_agg(ROW(l.*)::tavm02.vvbon_barang_nbb) FROM lama l));
  ELSE
    PERFORM korvan_db3.bon_periode_catat(v_sumber,
      (SELECT array_agg(ROW(b.*)::tavm02.vvbon_barang_nbb) FROM baru b),
      (SELECT array_agg(ROW(l.*)::tavm02.vvbon_barang_nbb) FROM lama l));
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER z_bon_periode_tambah AFTER INSERT ON tavm02.vvbon_barang_nbb
  REFERENCING NEW TABLE AS baru FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_hapus AFTER DELETE ON tavm02.vvbon_barang_nbb
  REFERENCING OLD TABLE AS lama FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_ubah AFTER UPDATE ON tavm02.vvbon_barang_nbb
  REFERENCING OLD TABLE AS lama NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_kosong AFTER TRUNCATE ON tavm02.vvbon_barang_nbb
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_tambah AFTER INSERT ON tavm02.vvbon_barang_nbb_mtlana
  REFERENCING NEW TABLE AS baru FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_hapus AFTER DELETE ON tavm02.vvbon_barang_nbb_mtlana
  REFERENCING OLD TABLE AS lama FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_ubah AFTER UPDATE ON tavm02.vvbon_barang_nbb_mtlana
  REFERENCING OLD TABLE AS lama NEW TABLE AS baru
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
CREATE OR REPLACE TRIGGER z_bon_periode_kosong AFTER TRUNCATE ON tavm02.vvbon_barang_nbb_mtlana
  FOR EACH STATEMENT EXECUTE FUNCTION korvan_db3.bon_periode_ikut();
ALTER TABLE tavm02.vvbon_barang_nbb ENABLE ALWAYS TRIGGER z_bon_periode_tambah;
ALTER TABLE tavm02.vvbon_barang_nbb ENABLE ALWAYS TRIGGER z_bon_periode_hapus;
ALTER TABLE tavm02.vvbon_barang_nbb ENABLE ALWAYS TRIGGER z_bon_periode_ubah;
ALTER TABLE tavm02.vvbon_barang_nbb ENABLE ALWAYS TRIGGER z_bon_periode_kosong;
ALTER TABLE tavm02.vvbon_barang_nbb_mtlana ENABLE ALWAYS TRIGGER z_bon_periode_tambah;
ALTER TABLE tavm02.vvbon_barang_nbb_mtlana ENABLE ALWAYS TRIGGER z_bon_periode_hapus;
ALTER TABLE tavm02.vvbon_barang_nbb_mtlana ENABLE ALWAYS TRIGGER z_bon_periode_ubah;
ALTER TABLE tavm02.vvbon_barang_nbb_mtlana ENABLE ALWAYS TRIGGER z_bon_periode_kosong;

-- The issue sums as the two tables give them now: what bon_periode_susun compares with and
-- builds from.
CREATE OR REPLACE VIEW korvan_db3.bon_periode_dari_bon AS
  SELECT b.sumber, b.id_bag, b.id_sub_bag, t.tingkat, b.kd_item,
         CASE t.tingkat WHEN 'S' THEN date '-infinity'
                        WHEN 'T' THEN date_trunc('year', b.tanggal)::date
                        ELSE date_trunc('month', b.tanggal)::date END AS periode,
         coalesce(sum(b.qty), 0) AS qty, count(*) AS jumlah
    FROM (SELECT 'NBB' AS sumber, n.* FROM tavm02.vvbon_barang_nbb n
          UNION ALL
          SELECT 'MTLANA', m.* FROM tavm02.vvbon_barang_nbb_mtlana m) b
   CROSS JOIN (VALUES ('S'), ('T'), ('B')) t(tingkat)
   GROUP BY 1, 2, 3, 4, 5, 6;

-- Compares the issue sums with the two tables and builds them afresh; with p_periksa only
-- checks. Returns the number of sum rows that differed (0: equal).
CREATE OR REPLACE FUNCTION korvan_db3.bon_periode_susun(p_periksa boolean DEFAULT false)
RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_beda bigint;
BEGIN
  -- The issue tables belong to another system: their writers are held at the sums instead, where
  -- their triggers write (a writer under way is waited for; a later one adds its rows after the
  -- rebuild).
  LOCK TABLE korvan_db3.bon_periode IN EXCLUSIVE MODE;
  SELECT count(*) INTO v_beda
    FROM korvan_db3.bon_periode p
    FULL JOIN korvan_db3.bon_periode_dari_bon b
      ON (p.sumber, p.tingkat, p.kd_item, p.periode) = (b.sumber, b.tingkat, b.kd_item, b.periode)
     AND p.id_bag IS NOT DISTINCT FROM b.id_bag AND p.id_sub_bag IS NOT DISTINCT FROM b.id_sub_bag
   WHERE p.sumber IS NULL OR b.sumber IS NULL OR p.qty = 'NaN'
      OR (p.qty, p.jumlah) IS DISTINCT FROM (b.qty, b.jumlah);

  IF NOT p_periksa THEN
    DELETE FROM korvan_db3.bon_periode;
    INSERT INTO korvan_db3.bon_periode
    SELECT * FROM korvan_db3.bon_periode_dari_bon ORDER BY 1, 2, 3, 4, 5, 6;
  END IF;
  RETURN v_beda;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.bon_periode_susun(boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.bon_periode_susun(boolean) TO tarsel_admin;

-- The issues to a section (p_id_bag, p_id_sub_bag) of the items p_items before p_sebelum, per
-- item, from one of the two tables (p_sumber 'NBB', 'MTLANA'): the all-time sums less what was
-- issued at or after p_sebelum (later years and months summed, the rest of its month issue by
-- issue). Items without issues before p_sebelum are left out.
CREATE OR REPLACE FUNCTION korvan_db3.bon_sampai(p_sumber text, p_id_bag text, p_id_sub_bag text,
                                                 p_items text[], p_sebelum timestamp)
RETURNS TABLE (kd_item varchar, qty numeric)
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT r.kd_item, sum(r.qty)
    FROM (
      SELECT p.kd_item, p.qty, p.jumlah
        FROM korvan_db3.bon_periode p
       WHERE p.sumber = p_sumber AND p.id_bag = p_id_bag AND p.id_sub_bag = p_id_sub_bag
         AND p.tingkat = 'S' AND p.kd_item = ANY (p_items)
      UNION ALL
      SELECT p.kd_item, -p.qty, -p.jumlah
        FROM korvan_db3.bon_periode p
       WHERE p.sumber = p_sumber AND p.id_bag = p_id_bag AND p.id_sub_bag = p_id_sub_bag
         AND p.tingkat = 'T' AND p.kd_item = ANY (p_items)
         AND p.periode >= korvan_db3.awal_tahun_berikut(p_sebelum)
      UNION ALL
      SELECT p.kd_item, -p.qty, -p.jumlah
        FROM korvan_db3.bon_periode p
       WHERE p.sumber = p_sumber AND p.id_bag = p_id_bag AND p.id_sub_bag = p_id_sub_bag
         AND p.tingkat = 'B' AND p.kd_item = ANY (p_items)
         AND p.periode >= korvan_db3.awal_bulan_berikut(p_sebelum)
         AND p.periode < korvan_db3.awal_tahun_berikut(p_sebelum)
      UNION ALL
      SELECT n.kd_item, -coalesce(n.qty, 0), -1
        FROM tavm02.vvbon_barang_nbb n
       WHERE p_sumber = 'NBB' AND n.id_bag = p_id_bag AND n.id_sub_bag = p_id_sub_bag
         AND n.kd_item = ANY (p_items)
         AND n.tanggal >= p_sebelum AND n.tanggal < korvan_db3.awal_bulan_berikut(p_sebelum)
      UNION ALL
      SELECT m.kd_item, -coalesce(m.qty, 0), -1
        FROM tavm02.vvbon_barang_nbb_mtlana m
       WHERE p_sumber = 'MTLANA' AND m.id_bag = p_id_bag AND m.id_sub_bag = p_id_sub_bag
         AND m.kd_item = ANY (p_items)
         AND m.tanggal >= p_sebelum AND m.tanggal < korvan_db3.awal_bulan_berikut(p_sebelum)
    ) r
   GROUP BY r.kd_item
  HAVING sum(r.jumlah) <> 0
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.bon_sampai(text, text, text, text[], timestamp) TO tarsel_operator, tarsel_admin;
