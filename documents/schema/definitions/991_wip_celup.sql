-- Dyeing work in process ("Info WIP Celup"): the fillers of its work table, the view the window
-- reads and the per-day movements of its chart. Every period runs from the start day 00:00:00 to
-- the end of the end day (tgl < end + 1): a period ending on a day includes that whole day.

-- The column of the dyeing results' lists a movement of the department's places counts in:
--   MASUK    792 results                                      qty_in - qty_out
--   MASUK3   802                                              qty_in - qty_out
--   KELUAR1  795 handed over to drying                        qty_out - qty_in
--   KELUAR3  803                                              qty_out - qty_in
--   KELUAR5  804 "PROSES ULANG", "KELUAR PROSES", "LAINNYA"   qty_in - qty_out (signed)
--   KOREKSI  anything else: 804 "KOREKSI2" and every other correction kind, toll processing
--            (797/798) ... ("LAINNYA" on the screen)           qty_in - qty_out
-- so that opening + the columns is the ledger's balance of those places.
CREATE OR REPLACE FUNCTION korvan_db3.kolom_hasil_celup(p_kd_transaksi text, p_jns_koreksi text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
  WHEN p_kd_transaksi = '792' THEN 'MASUK'
  WHEN p_kd_transaksi = '802' THEN 'MASUK3'
  WHEN p_kd_transaksi = '795' THEN 'KELUAR1'
  WHEN p_kd_transaksi = '803' THEN 'KELUAR3'
  WHEN p_kd_transaksi = '804' AND p_jns_koreksi IN ('PROSES ULANG', 'KELUAR PROSES', 'LAINNYA') THEN 'KELUAR5'
  ELSE 'KOREKSI' END;

-- The results held by department p_jns: the movements at its LOKASI places other than the
-- in-process corrections ("KOREKSI1"), per item (p_per 'KONSTRUKSI'), per item and colour
-- ('WARNA', batch 'ALL') or per item, colour and batch ('BATCH'), per column of
-- kolom_hasil_celup: the balance before p_awal and the sums of the period p_awal .. p_akhir, and
-- jumlah, how many movements of the period a row holds. Per item the balances come from the
-- ledger's period sums, per colour and batch from the sums per colour and batch (gerak_warna)
-- where the department has them, else from the stock-card view. Per colour and batch only the
-- keys holding a balance before p_awal or moved in the period have rows; from the sums a key's
-- balance before p_awal is split over its columns as gerak_warna gives it (its sum is the
-- balance).
DROP FUNCTION IF EXISTS korvan_db3.gerak_hasil_celup(text, date, date, text, text[]);
CREATE OR REPLACE FUNCTION korvan_db3.gerak_hasil_celup(p_jns text, p_awal date, p_akhir date,
                                                       p_per text, p_items text[])
RETURNS TABLE (kd_item varchar, kd_warna varchar, no_batch varchar, kolom text,
               awal_kg numeric, awal_pcs numeric, kg numeric, pcs numeric, jumlah bigint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH sebelum AS (
    SELECT k.kd_item, korvan_db3.kolom_hasil_celup(k.kd_transaksi, k.jns_koreksi) AS kolom,
           sum(k.qty_in - k.qty_out) AS kg, sum(k.qty_in2 - k.qty_out2) AS pcs
      FROM korvan_db3.kartu_stok_sampai(p_jns, p_awal::timestamp, p_items) k
     WHERE p_per = 'KONSTRUKSI'
       AND k.jns_lokasi = 'LOKASI' AND k.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
     GROUP BY 1, 2
  ), sampai AS (
    SELECT k.kd_item, korvan_db3.kolom_hasil_celup(k.kd_transaksi, k.jns_koreksi) AS kolom,
           sum(k.qty_in - k.qty_out) AS kg, sum(k.qty_in2 - k.qty_out2) AS pcs
      FROM korvan_db3.kartu_stok_sampai(p_jns, (p_akhir + 1)::timestamp, p_items) k
     WHERE p_per = 'KONSTRUKSI'
       AND k.jns_lokasi = 'LOKASI' AND k.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
     GROUP BY 1, 2
  )
  SELECT coalesce(z.kd_item, a.kd_item), NULL::varchar, NULL::varchar, coalesce(z.kolom, a.kolom),
         coalesce(a.kg, 0), coalesce(a.pcs, 0),
         coalesce(z.kg, 0) - coalesce(a.kg, 0), coalesce(z.pcs, 0) - coalesce(a.pcs, 0), 1::bigint
    FROM sampai z
    FULL JOIN sebelum a ON a.kd_item = z.kd_item AND a.kolom = z.kolom
  UNION ALL
  SELECT w.kd_item, w.kd_warna,
         CASE WHEN p_per = 'BATCH' THEN w.no_batch ELSE 'ALL' END,
         korvan_db3.kolom_hasil_celup(w.kd_transaksi, w.jns_koreksi),
         sum(w.awal_kg), sum(w.awal_pcs), sum(w.kg), sum(w.pcs), sum(w.jumlah)::bigint
    FROM korvan_db3.gerak_warna(p_jns, p_per = 'BATCH', p_awal::timestamp,
                                  (p_akhir + 1)::timestamp, p_items) w
   WHERE p_per IN ('WARNA', 'BATCH') AND korvan_db3.periode_warna_lokasi(p_jns)
     AND w.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
   GROUP BY 1, 2, 3, 4
  HAVING sum(w.jumlah) <> 0 OR sum(w.awal_kg) <> 0 OR sum(w.awal_pcs) <> 0
  UNION ALL
  SELECT k.kd_item, k.kd_warna,
         CASE WHEN p_per = 'BATCH' THEN k.no_batch ELSE 'ALL' END,
         korvan_db3.kolom_hasil_celup(k.kd_transaksi, k.jns_koreksi),
         coalesce(sum(k.qty_in - k.qty_out) FILTER (WHERE k.tgl < p_awal), 0),
         coalesce(sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.tgl < p_awal), 0),
         coalesce(sum(k.qty_in - k.qty_out) FILTER (WHERE k.tgl >= p_awal), 0),
         coalesce(sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.tgl >= p_awal), 0),
         count(*) FILTER (WHERE k.tgl >= p_awal)
    FROM korvan_db3.vkartu_stok k
   WHERE p_per IN ('WARNA', 'BATCH') AND NOT korvan_db3.periode_warna_lokasi(p_jns)
     AND k.kd_lokasi = p_jns AND k.kd_item = ANY (p_items)
     AND k.tgl < p_akhir + 1
     AND k.jns_lokasi = 'LOKASI' AND k.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
   GROUP BY 1, 2, 3, 4
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.gerak_hasil_celup(text, date, date, text, text[]) TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vinfomutasicelup WITH (security_barrier) AS
SELECT kd_item, kd_jns_item, nama_item, kd_satuan, satuan, kd_sub_kel, kd_warna, warna, no_batch,
       awal1, awal2, masuk1, masuk2, repro1, repro2, masuk3, masuk4,
       keluar1, keluar2, keluar3, keluar4, keluar5, keluar6, koreksi1, koreksi2, jenis,
       -- Every correction of the row (the monthly report's "KOREKSI", so that its columns add
       -- up to the closing balance).
       koreksi1 + keluar5 + masuk3 - keluar3 AS semua_koreksi1,
       koreksi2 + keluar6 + masuk4 - keluar4 AS semua_koreksi2,
       -- The yarn as the daily report names it: item, colour and batch.
       concat_ws(' ', nama_item, warna, no_batch)::varchar(360) AS benang
FROM korvan_db3.infomutasicelup_kerja
WHERE sesi = korvan_db3.sesi_kerja()
ORDER BY urut;
GRANT SELECT ON korvan_db3.vinfomutasicelup TO tarsel_operator, tarsel_admin;

-- In process ("Dalam Proses"): per item of department p_kd_jns_item, what it took over from
-- department p_kd_jns_item2 (794) and has not yet turned into results, in the terms of
-- suku_proses_celup:
--   awal1/2     waiting before the start day
--   masuk1/2    masuk of the period (from the soft-cone department)
--   keluar1/2   hasil of the period (results, positive)
--   koreksi1/2  naik of the period (in-process corrections up)
--   keluar5/6   - turun of the period (in-process corrections down, negative)
-- so awal + masuk + koreksi - keluar1 + keluar5 is what the results' lookup offers at the end of
-- the end day. Figures divided by p_rasio (1; 0 or none counts as 1).
CREATE OR REPLACE FUNCTION korvan_db3.proc_celup2(p_awal date, p_akhir date, p_kd_jns_item text,
                                                 p_kd_jns_item2 text, p_rasio numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
SET jit = off
AS $$
DECLARE
  v_rasio numeric := coalesce(nullif(p_rasio, 0), 1);
BEGIN
  IF p_awal IS NULL OR p_akhir IS NULL THEN
    RAISE EXCEPTION 'Tgl. Awal dan Tgl. Akhir harus diisi !';
  END IF;
  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.infomutasicelup_kerja');
  INSERT INTO korvan_db3.infomutasicelup_kerja
    (urut, jenis, kd_item, kd_jns_item, nama_item, kd_satuan, satuan, kd_sub_kel,
     awal1, awal2, masuk1, masuk2, keluar1, keluar2, keluar5, keluar6, koreksi1, koreksi2)
  WITH barang AS (
    SELECT i.* FROM korvan_db3.vitemall i WHERE i.kd_jns_item = p_kd_jns_item
  ), items AS (
    SELECT ARRAY(SELECT b.kd_item FROM barang b) AS kode
  ), a AS (
    SELECT s.* FROM items, korvan_db3.suku_proses_celup(p_kd_jns_item, p_kd_jns_item2, p_awal::timestamp, items.kode) s
  ), z AS (
    SELECT s.* FROM items, korvan_db3.suku_proses_celup(p_kd_jns_item, p_kd_jns_item2, (p_akhir + 1)::timestamp, items.kode) s
  )
  SELECT row_number() OVER (ORDER BY i.kd_jns_item, i.nama_item, i.kd_item), 'PROSES',
         i.kd_item, i.kd_jns_item, i.nama_item, i.kd_satuan, i.satuan, i.kd_sub_kel,
         (a.masuk_kg + a.naik_kg - a.hasil_kg - a.turun_kg) / v_rasio,
         (a.masuk_pcs + a.naik_pcs - a.hasil_pcs - a.turun_pcs) / v_rasio,
         (z.masuk_kg - a.masuk_kg) / v_rasio, (z.masuk_pcs - a.masuk_pcs) / v_rasio,
         (z.hasil_kg - a.hasil_kg) / v_rasio, (z.hasil_pcs - a.hasil_pcs) / v_rasio,
         -(z.turun_kg - a.turun_kg) / v_rasio, -(z.turun_pcs - a.turun_pcs) / v_rasio,
         (z.naik_kg - a.naik_kg) / v_rasio, (z.naik_pcs - a.naik_pcs) / v_rasio
    FROM barang i
    JOIN a ON a.kd_item = i.kd_item
    JOIN z ON z.kd_item = i.kd_item;
END
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_celup2(date, date, text, text, numeric) TO tarsel_operator;

-- The results lists ("Hasil Proses"), one filler per split; see gerak_hasil_celup for the rows and
-- kolom_hasil_celup for the columns. The per-item list has a row for every item of the
-- department; the colour and batch lists a row for every colour (and batch) of its items that
-- holds a balance at the start of the period or moved in the period at its places (one used up
-- before the start day has none; one whose figures net to 0 within the period has one).
-- repro1/2 stay 0.
CREATE OR REPLACE FUNCTION korvan_db3.isi_hasil_celup(p_awal date, p_akhir date, p_kd_jns_item text,
                                                     p_rasio numeric, p_per text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
SET jit = off
-- A year per batch sums about 100,000 rows into 50,000 and sorts them: in memory, not on disk.
SET work_mem = '64MB'
AS $$
DECLARE
  v_rasio numeric := coalesce(nullif(p_rasio, 0), 1);
  -- The session's key once, not the column's default for each of the rows.
  v_sesi text := korvan_db3.sesi_kerja();
BEGIN
  IF p_awal IS NULL OR p_akhir IS NULL THEN
    RAISE EXCEPTION 'Tgl. Awal dan Tgl. Akhir harus diisi !';
  END IF;
  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.infomutasicelup_kerja');
  INSERT INTO korvan_db3.infomutasicelup_kerja
    (sesi, urut, jenis, kd_item, kd_jns_item, nama_item, kd_satuan, satuan, kd_sub_kel, kd_warna, warna,
     no_batch, awal1, awal2, masuk1, masuk2, masuk3, masuk4, keluar1, keluar2, keluar3, keluar4,
     keluar5, keluar6, koreksi1, koreksi2)
  WITH barang AS (
    SELECT i.* FROM korvan_db3.vitemall i WHERE i.kd_jns_item = p_kd_jns_item
  ), gerak AS (
    SELECT g.kd_item, g.kd_warna, g.no_batch,
           korvan_db3.jumlahkan(g.awal_kg) AS awal_kg, korvan_db3.jumlahkan(g.awal_pcs) AS awal_pcs,
           korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'MASUK') AS masuk_kg,
           korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'MASUK') AS masuk_pcs,
           korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'MASUK3') AS masuk3_kg,
           korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'MASUK3') AS masuk3_pcs,
           -korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'KELUAR1') AS keluar1_kg,
           -korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'KELUAR1') AS keluar1_pcs,
           -korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'KELUAR3') AS keluar3_kg,
           -korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'KELUAR3') AS keluar3_pcs,
           korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'KELUAR5') AS keluar5_kg,
           korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'KELUAR5') AS keluar5_pcs,
           korvan_db3.jumlahkan(g.kg) FILTER (WHERE g.kolom = 'KOREKSI') AS koreksi_kg,
           korvan_db3.jumlahkan(g.pcs) FILTER (WHERE g.kolom = 'KOREKSI') AS koreksi_pcs
      FROM (
        SELECT h.kd_item, h.kd_warna, h.no_batch, h.kolom, h.awal_kg, h.awal_pcs, h.kg, h.pcs,
               h.jumlah
          FROM korvan_db3.gerak_hasil_celup(p_kd_jns_item, p_awal, p_akhir, p_per,
                                            ARRAY(SELECT b.kd_item FROM barang b)) h
         WHERE NOT (p_per IN ('WARNA', 'BATCH') AND korvan_db3.periode_warna_lokasi(p_kd_jns_item))
        UNION ALL
        -- gerak_hasil_celup's rows per colour and batch straight from the sums, summed once
        -- here instead of per column there as well.
        SELECT w.kd_item, w.kd_warna, CASE WHEN p_per = 'BATCH' THEN w.no_batch ELSE 'ALL' END,
               korvan_db3.kolom_hasil_celup(w.kd_transaksi, w.jns_koreksi),
               w.awal_kg, w.awal_pcs, w.kg, w.pcs, w.jumlah
          FROM korvan_db3.gerak_warna(p_kd_jns_item, p_per = 'BATCH', p_awal::timestamp,
                                      (p_akhir + 1)::timestamp,
                                      ARRAY(SELECT b.kd_item FROM barang b)) w
         WHERE p_per IN ('WARNA', 'BATCH') AND korvan_db3.periode_warna_lokasi(p_kd_jns_item)
           AND w.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
      ) g
     GROUP BY g.kd_item, g.kd_warna, g.no_batch
    -- Per colour and batch what held a balance at the start or moved in the period.
    HAVING p_per = 'KONSTRUKSI' OR sum(g.jumlah) <> 0 OR korvan_db3.jumlahkan(g.awal_kg) <> 0
        OR korvan_db3.jumlahkan(g.awal_pcs) <> 0
  ), urutan AS (
    -- The list's order (department, name, code) as a number per item: fifty thousand batches
    -- sort on it and their colour's number instead of comparing names.
    SELECT i.kd_item, row_number() OVER (ORDER BY i.kd_jns_item, i.nama_item, i.kd_item) AS n
      FROM barang i
  ), baris AS (
    -- Per item every item of the department.
    SELECT u.n AS urut_item, i.kd_item, i.kd_jns_item, i.nama_item, i.kd_satuan, i.satuan,
           i.kd_sub_kel,
           g.kd_warna, g.no_batch, g.awal_kg, g.awal_pcs, g.masuk_kg, g.masuk_pcs, g.masuk3_kg,
           g.masuk3_pcs, g.keluar1_kg, g.keluar1_pcs, g.keluar3_kg, g.keluar3_pcs, g.keluar5_kg,
           g.keluar5_pcs, g.koreksi_kg, g.koreksi_pcs
      FROM barang i
      JOIN urutan u ON u.kd_item = i.kd_item
      LEFT JOIN gerak g ON g.kd_item = i.kd_item
     WHERE p_per = 'KONSTRUKSI' OR g.kd_item IS NOT NULL
  )
  SELECT v_sesi,
         -- Ordered by department, name, code, colour name, colour code and batch: the colours
         -- with a name by their number, then those without one (or not listed) by their code.
         row_number() OVER (ORDER BY b.urut_item, w.n, b.kd_warna, b.no_batch),
         p_per, b.kd_item, b.kd_jns_item, b.nama_item, b.kd_satuan, b.satuan, b.kd_sub_kel,
         b.kd_warna, w.warna, b.no_batch,
         coalesce(b.awal_kg, 0), coalesce(b.awal_pcs, 0),
         coalesce(b.masuk_kg, 0), coalesce(b.masuk_pcs, 0),
         coalesce(b.masuk3_kg, 0), coalesce(b.masuk3_pcs, 0),
         coalesce(b.keluar1_kg, 0), coalesce(b.keluar1_pcs, 0),
         coalesce(b.keluar3_kg, 0), coalesce(b.keluar3_pcs, 0),
         coalesce(b.keluar5_kg, 0), coalesce(b.keluar5_pcs, 0),
         coalesce(b.koreksi_kg, 0), coalesce(b.koreksi_pcs, 0)
    FROM baris b
    LEFT JOIN (SELECT c.kd_warna, c.warna,
                      CASE WHEN c.warna IS NOT NULL
                           THEN row_number() OVER (ORDER BY c.warna, c.kd_warna) END AS n
                 FROM korvan_db3.vi_warna_baru_2017 c) w ON w.kd_warna = b.kd_warna;
  -- Figures divided by the ratio afterwards, only when there is one: a list of every batch has
  -- tens of thousands of rows.
  IF v_rasio <> 1 THEN
    UPDATE korvan_db3.infomutasicelup_kerja
       SET awal1 = awal1 / v_rasio, awal2 = awal2 / v_rasio, masuk1 = masuk1 / v_rasio,
           masuk2 = masuk2 / v_rasio, masuk3 = masuk3 / v_rasio, masuk4 = masuk4 / v_rasio,
           keluar1 = keluar1 / v_rasio, keluar2 = keluar2 / v_rasio, keluar3 = keluar3 / v_rasio,
           keluar4 = keluar4 / v_rasio, keluar5 = keluar5 / v_rasio, keluar6 = keluar6 / v_rasio,
           koreksi1 = koreksi1 / v_rasio, koreksi2 = koreksi2 / v_rasio
     WHERE sesi = v_sesi;
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.isi_hasil_celup(date, date, text, numeric, text) FROM PUBLIC;

CREATE OR REPLACE FUNCTION korvan_db3.proc_celup(p_awal date, p_akhir date, p_kd_jns_item text,
                                                p_rasio numeric)
RETURNS void
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT korvan_db3.isi_hasil_celup(p_awal, p_akhir, p_kd_jns_item, p_rasio, 'KONSTRUKSI') $$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_celup(date, date, text, numeric) TO tarsel_operator;

CREATE OR REPLACE FUNCTION korvan_db3.proc_celup_warna(p_awal date, p_akhir date, p_kd_jns_item text,
                                                      p_rasio numeric)
RETURNS void
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT korvan_db3.isi_hasil_celup(p_awal, p_akhir, p_kd_jns_item, p_rasio, 'WARNA') $$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_celup_warna(date, date, text, numeric) TO tarsel_operator;

CREATE OR REPLACE FUNCTION korvan_db3.proc_celup_batch(p_awal date, p_akhir date, p_kd_jns_item text,
                                                      p_rasio numeric)
RETURNS void
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT korvan_db3.isi_hasil_celup(p_awal, p_akhir, p_kd_jns_item, p_rasio, 'BATCH') $$;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_celup_batch(date, date, text, numeric) TO tarsel_operator;

-- The chart of a row: its movements per day of the period p_dari .. p_sampai (whole days), in
-- kilograms, every movement of the row's figures counted: day's in minus day's out is the change
-- of its balance.
-- In process: in = masuk + naik, out = hasil + turun (suku_proses_celup).
CREATE OR REPLACE FUNCTION korvan_db3.harian_proses_celup(p_jns_brg text, p_jns_asal text,
                                                         p_kd_item text, p_dari timestamp,
                                                         p_sampai timestamp)
RETURNS TABLE (hari date, masuk numeric, keluar numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT g.tgl::date,
         coalesce(sum(g.qty_in - g.qty_out) FILTER (WHERE g.kd_transaksi = '794'
                    OR (g.kd_transaksi = '804' AND g.qty_in > 0)), 0),
         coalesce(sum(g.qty_in - g.qty_out) FILTER (WHERE g.kd_transaksi = '792'), 0)
           + coalesce(sum(g.qty_out - g.qty_in) FILTER (WHERE g.kd_transaksi = '804' AND g.qty_in < 0), 0)
    FROM korvan_db3.gd_stok g
   WHERE g.kd_lokasi = p_jns_brg
     AND g.tgl >= p_dari::date AND g.tgl < p_sampai::date + 1
     AND ((g.kd_item = p_jns_asal || '.' || substr(p_kd_item, 4)
           AND g.kd_transaksi = '794' AND g.jns_lokasi = 'PROSES')
       OR (g.kd_item = p_kd_item
           AND ((g.kd_transaksi = '804' AND g.jns_koreksi = 'KOREKSI1')
             OR (g.kd_transaksi = '792' AND g.jns_lokasi = 'LOKASI'))))
   GROUP BY 1
   ORDER BY 1
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.harian_proses_celup(text, text, text, timestamp, timestamp) TO tarsel_operator, tarsel_admin;

-- Results held: in = what a movement brings (qty_in - qty_out above 0), out = what it takes;
-- per colour (p_per 'WARNA') of p_kd_warna, per batch ('BATCH') also of p_no_batch.
CREATE OR REPLACE FUNCTION korvan_db3.harian_hasil_celup(p_jns text, p_kd_item text, p_per text,
                                                        p_kd_warna text, p_no_batch text,
                                                        p_dari timestamp, p_sampai timestamp)
RETURNS TABLE (hari date, masuk numeric, keluar numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT g.tgl::date,
         sum(greatest(g.qty_in - g.qty_out, 0)),
         sum(greatest(g.qty_out - g.qty_in, 0))
    FROM korvan_db3.gd_stok g
   WHERE g.kd_lokasi = p_jns AND g.kd_item = p_kd_item
     AND g.tgl >= p_dari::date AND g.tgl < p_sampai::date + 1
     AND g.jns_lokasi = 'LOKASI' AND g.jns_koreksi IS DISTINCT FROM 'KOREKSI1'
     AND (p_per NOT IN ('WARNA', 'BATCH') OR g.kd_warna IS NOT DISTINCT FROM p_kd_warna)
     AND (p_per <> 'BATCH' OR g.no_batch IS NOT DISTINCT FROM p_no_batch)
   GROUP BY 1
   ORDER BY 1
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.harian_hasil_celup(text, text, text, text, text, timestamp, timestamp) TO tarsel_operator, tarsel_admin;
