-- Drying work in process ("Info WIP Pengeringan"): the fillers of the two work tables
-- (992_wip_pengeringan.sql), the session views over them and the per-item lists.
--
-- The positions, in the terms of the drying lookups (stok_pengeringan, 870_serah_terima_celup.sql)
-- and the movement map (peta_mutasi, 300_ledger.sql):
--   0 "Dalam Proses": what the hand-overs "795" put in process at "22-10000", less what the drying
--     results "793" brought in at "22-00000", with the corrections "807" of "22-10000". Every
--     other movement of "22-10000" counts too (in: received for reprocessing; out: with the
--     corrections), so the balance is the place's own and nothing is lost.
--   1 "Hasil Proses": the stock of "22-00000": the drying results "793" in, the hand-overs "796"
--     out (to the colour-yarn warehouse, department 30, or elsewhere: back for reprocessing), the
--     corrections "807" in or out by their sign.
-- Dyeing items ("21.xxxxx" of a 795) and drying items are one line: the drying item (kd_jns_item
-- "22") with the same five characters after the department prefix, the first by code when
-- several share them; a code without a drying item stays as it is.
--
-- A period ending on a day includes that whole day (tgl < p_akhir + 1). Balances before a day come
-- from the ledger's period sums (kartu_stok_sampai), so the opening figures equal the ledger
-- whether or not a year was closed, and the closing balance a window computes (opening + in - out)
-- equals the ledger at the end of the period.

-- The drying line of an item code.
CREATE OR REPLACE FUNCTION korvan_db3.item_pengeringan(p_kd_item text) RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
RETURN coalesce((SELECT i.kd_item FROM korvan_db3.item i
                  WHERE i.kd_jns_item = '22' AND substr(i.kd_item, 4, 5) = substr(p_kd_item, 4, 5)
                  ORDER BY i.kd_item LIMIT 1),
                p_kd_item);
GRANT EXECUTE ON FUNCTION korvan_db3.item_pengeringan(text) TO tarsel_operator, tarsel_admin;

-- A ledger row's share of a drying position (kg; the same applies to pieces): what the position
-- gains (negative: loses). p_jenis 0 "Dalam Proses", 1 "Hasil Proses".
CREATE OR REPLACE FUNCTION korvan_db3.andil_pengeringan(p_jenis integer, p_kd_sub_lokasi text,
                                                        p_kd_transaksi text, p_masuk numeric,
                                                        p_keluar numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
  WHEN p_jenis = 0 AND p_kd_sub_lokasi = '22-10000' THEN p_masuk - p_keluar
  WHEN p_jenis = 0 AND p_kd_sub_lokasi = '22-00000' AND p_kd_transaksi = '793' THEN p_keluar - p_masuk
  WHEN p_jenis = 1 AND p_kd_sub_lokasi = '22-00000' THEN p_masuk - p_keluar
  ELSE 0 END;
GRANT EXECUTE ON FUNCTION korvan_db3.andil_pengeringan(integer, text, text, numeric, numeric) TO tarsel_operator, tarsel_admin;

-- The drying position p_jenis per line before p_sebelum (kg, pcs): the ledger's period sums per
-- item code, then the codes joined into their drying line.
CREATE OR REPLACE FUNCTION korvan_db3.saldo_pengeringan(p_jenis integer, p_sebelum timestamp)
RETURNS TABLE (kd_item varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT korvan_db3.item_pengeringan(s.kd_item), sum(s.qty), sum(s.qty2)
    FROM (SELECT k.kd_item,
                 sum(korvan_db3.andil_pengeringan(p_jenis, k.kd_sub_lokasi, k.kd_transaksi, k.qty_in, k.qty_out)) AS qty,
                 sum(korvan_db3.andil_pengeringan(p_jenis, k.kd_sub_lokasi, k.kd_transaksi, k.qty_in2, k.qty_out2)) AS qty2
            FROM korvan_db3.kartu_stok_sampai('22', p_sebelum) k
           WHERE k.kd_sub_lokasi IN ('22-10000', '22-00000')
           GROUP BY k.kd_item) s
   GROUP BY 1
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.saldo_pengeringan(integer, timestamp) TO tarsel_operator, tarsel_admin;

-- The column of the list a movement of a drying position goes to: 'HP', 'ST', 'REPRO' or 'KOREKSI'
-- (see the views). p_lokasi_tujuan is the location of the movement's other place.
CREATE OR REPLACE FUNCTION korvan_db3.kolom_pengeringan(p_jenis integer, p_kd_transaksi text,
                                                        p_kd_sub_lokasi2 text, p_masuk numeric,
                                                        p_masuk2 numeric, p_lokasi_tujuan text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
  WHEN p_kd_transaksi = '807' THEN 'KOREKSI'
  -- Dalam Proses
  WHEN p_jenis = 0 AND p_kd_transaksi = '793' THEN 'HP'
  WHEN p_jenis = 0 AND p_kd_transaksi = '795' AND p_kd_sub_lokasi2 = '21-00000' THEN 'ST'
  WHEN p_jenis = 0 AND (p_masuk <> 0 OR p_masuk2 <> 0) THEN 'REPRO'
  WHEN p_jenis = 0 THEN 'KOREKSI'
  -- Hasil Proses
  WHEN p_masuk <> 0 OR p_masuk2 <> 0 THEN 'HP'
  WHEN coalesce(nullif(btrim(p_lokasi_tujuan), ''), split_part(p_kd_sub_lokasi2, '-', 1)) = '30' THEN 'ST'
  ELSE 'REPRO'
END;
GRANT EXECUTE ON FUNCTION korvan_db3.kolom_pengeringan(integer, text, text, numeric, numeric, text) TO tarsel_operator, tarsel_admin;

-- Fills the calling session's rows of temp_mutasi_pengeringan<p_jenis>_kerja for the period: the
-- opening rows of each line, and the period's movements summed per line and column (the lists and
-- the year's opening run read sums; the documents of one line are read by riwayat_pengeringan).
CREATE OR REPLACE FUNCTION korvan_db3.isi_mutasi_pengeringan(p_jenis integer, p_awal date, p_akhir date)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
-- The statements are short; compiling them costs more than it saves.
SET jit = off
AS $$
DECLARE
  v_tabel regclass := CASE p_jenis WHEN 0 THEN 'korvan_db3.temp_mutasi_pengeringan0_kerja'::regclass
                                   ELSE 'korvan_db3.temp_mutasi_pengeringan1_kerja'::regclass END;
  v_tahun timestamp := date_trunc('year', p_awal::timestamp);
  -- Asked once: the column's default would ask the server's activity list for every row.
  v_sesi text := korvan_db3.sesi_kerja();
BEGIN
  IF p_jenis NOT IN (0, 1) THEN
    RAISE EXCEPTION 'jenis WIP pengeringan tidak dikenal: %', p_jenis;
  END IF;
  PERFORM korvan_db3.kosongkan_kerja(v_tabel);

  -- Opening rows: the balance before the start date's year, and the year's movements before the
  -- start date.
  EXECUTE format($q$
    WITH thn AS (SELECT * FROM korvan_db3.saldo_pengeringan($1, $2)),
         awal AS (SELECT * FROM korvan_db3.saldo_pengeringan($1, $3) WHERE $3 > $2
                  UNION ALL
                  SELECT * FROM thn WHERE $3 <= $2)
    INSERT INTO %s (sesi, kd_item, awal_thn, awal_thn2, awal_tgl, awal_tgl2)
    SELECT $4, coalesce(a.kd_item, t.kd_item),
           coalesce(t.qty, 0), coalesce(t.qty2, 0),
           coalesce(a.qty, 0) - coalesce(t.qty, 0), coalesce(a.qty2, 0) - coalesce(t.qty2, 0)
      FROM awal a
      FULL JOIN thn t ON t.kd_item = a.kd_item
     WHERE coalesce(a.qty, 0) <> 0 OR coalesce(a.qty2, 0) <> 0
        OR coalesce(t.qty, 0) <> 0 OR coalesce(t.qty2, 0) <> 0$q$, v_tabel)
    USING p_jenis, v_tahun, p_awal::timestamp, v_sesi;

  -- The movements of the period, summed per line and column. Each item code is mapped to its line
  -- by one join with the drying items (the first by code of those sharing the five characters, as
  -- item_pengeringan does), not by a lookup per code.
  EXECUTE format($q$
    WITH baris AS (
      SELECT substr(i.kd_item, 4, 5) AS inti, min(i.kd_item) AS kd_item
        FROM korvan_db3.item i
       WHERE i.kd_jns_item = '22'
       GROUP BY 1
    )
    INSERT INTO %s (sesi, kd_item, jenis, qty_in, qty_in2, qty_out, qty_out2)
    SELECT $4, coalesce(b.kd_item, g.kd_item),
           korvan_db3.kolom_pengeringan($1, g.kd_transaksi, g.kd_sub_lokasi2, g.qty_in, g.qty_in2, t.kd_lokasi),
           sum(greatest(m.kg, 0)), sum(greatest(m.pcs, 0)), sum(greatest(-m.kg, 0)), sum(greatest(-m.pcs, 0))
      FROM korvan_db3.gd_stok g
      LEFT JOIN baris b ON b.inti = substr(g.kd_item, 4, 5)
      LEFT JOIN korvan_db3.sub_lokasi t ON t.kd_sub_lokasi = g.kd_sub_lokasi2
     CROSS JOIN LATERAL (
       SELECT korvan_db3.andil_pengeringan($1, g.kd_sub_lokasi, g.kd_transaksi, g.qty_in, g.qty_out) AS kg,
              korvan_db3.andil_pengeringan($1, g.kd_sub_lokasi, g.kd_transaksi, g.qty_in2, g.qty_out2) AS pcs) m
     WHERE g.kd_lokasi = '22'
       AND g.kd_sub_lokasi IN ('22-10000', '22-00000')
       AND g.tgl >= $2 AND g.tgl < $3 + 1
       AND (m.kg <> 0 OR m.pcs <> 0)
     GROUP BY 2, 3$q$, v_tabel)
    USING p_jenis, p_awal, p_akhir, v_sesi;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.isi_mutasi_pengeringan(integer, date, date) FROM PUBLIC;

-- The movements of one line of drying position p_jenis in the period, each with its document and
-- its column of the list: the history and the chart of a row. The item codes of the line are those
-- item_pengeringan maps to it; the ledger is read through its item index.
CREATE OR REPLACE FUNCTION korvan_db3.riwayat_pengeringan(p_jenis integer, p_kd_item text,
                                                          p_awal date, p_akhir date)
RETURNS TABLE (kd_item varchar, no_nota varchar, ibukti bigint, tgl timestamp, jenis text,
               kd_transaksi varchar, kd_warna varchar, no_batch varchar,
               qty_in numeric, qty_in2 numeric, qty_out numeric, qty_out2 numeric)
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT p_kd_item::varchar, g.no_nota, g.ibukti, g.tgl,
         korvan_db3.kolom_pengeringan(p_jenis, g.kd_transaksi, g.kd_sub_lokasi2, g.qty_in, g.qty_in2, t.kd_lokasi),
         g.kd_transaksi, g.kd_warna, g.no_batch,
         greatest(m.kg, 0), greatest(m.pcs, 0), greatest(-m.kg, 0), greatest(-m.pcs, 0)
    FROM korvan_db3.gd_stok g
    LEFT JOIN korvan_db3.sub_lokasi t ON t.kd_sub_lokasi = g.kd_sub_lokasi2
   CROSS JOIN LATERAL (
     SELECT korvan_db3.andil_pengeringan(p_jenis, g.kd_sub_lokasi, g.kd_transaksi, g.qty_in, g.qty_out) AS kg,
            korvan_db3.andil_pengeringan(p_jenis, g.kd_sub_lokasi, g.kd_transaksi, g.qty_in2, g.qty_out2) AS pcs) m
   WHERE g.kd_item = ANY (ARRAY(SELECT i.kd_item FROM korvan_db3.item i
                                 WHERE substr(i.kd_item, 4, 5) = substr(p_kd_item, 4, 5)
                                   AND korvan_db3.item_pengeringan(i.kd_item) = p_kd_item
                                UNION
                                SELECT p_kd_item WHERE korvan_db3.item_pengeringan(p_kd_item) = p_kd_item))
     AND g.kd_lokasi = '22'
     AND g.kd_sub_lokasi IN ('22-10000', '22-00000')
     AND g.tgl >= p_awal AND g.tgl < p_akhir + 1
     AND (m.kg <> 0 OR m.pcs <> 0)
$$;
REVOKE ALL ON FUNCTION korvan_db3.riwayat_pengeringan(integer, text, date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.riwayat_pengeringan(integer, text, date, date) TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE FUNCTION korvan_db3.proc_temp_mutasi_pengering0(vsysdate date, vsysdate2 date)
RETURNS void
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT korvan_db3.isi_mutasi_pengeringan(0, vsysdate, vsysdate2) $$;
REVOKE ALL ON FUNCTION korvan_db3.proc_temp_mutasi_pengering0(date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_temp_mutasi_pengering0(date, date) TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE FUNCTION korvan_db3.proc_temp_mutasi_pengering1(vsysdate date, vsysdate2 date)
RETURNS void
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT korvan_db3.isi_mutasi_pengeringan(1, vsysdate, vsysdate2) $$;
REVOKE ALL ON FUNCTION korvan_db3.proc_temp_mutasi_pengering1(date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_temp_mutasi_pengering1(date, date) TO tarsel_operator, tarsel_admin;

-- The session's rows.
CREATE OR REPLACE VIEW korvan_db3.temp_mutasi_pengeringan0 WITH (security_barrier) AS
SELECT kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2, qty_in, qty_in2, qty_out, qty_out2
  FROM korvan_db3.temp_mutasi_pengeringan0_kerja
 WHERE sesi = korvan_db3.sesi_kerja();
GRANT SELECT ON korvan_db3.temp_mutasi_pengeringan0 TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.temp_mutasi_pengeringan1 WITH (security_barrier) AS
SELECT kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2, qty_in, qty_in2, qty_out, qty_out2
  FROM korvan_db3.temp_mutasi_pengeringan1_kerja
 WHERE sesi = korvan_db3.sesi_kerja();
GRANT SELECT ON korvan_db3.temp_mutasi_pengeringan1 TO tarsel_operator, tarsel_admin;

-- "Dalam Proses" per line. The corrections' column is what they take out (negative: put in).
CREATE OR REPLACE VIEW korvan_db3.vmutasikering0 AS
SELECT t.kd_item::varchar(15) AS kd_item,
       max(i.nama_item)::varchar(255) AS nama_item,
       sum(t.awal_thn + t.awal_tgl) AS awal_kg,
       sum(t.awal_thn2 + t.awal_tgl2) AS awal_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'ST'), 0) AS in_st_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'ST'), 0) AS in_st_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'REPRO'), 0) AS in_repro_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'REPRO'), 0) AS in_repro_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'HP'), 0) AS out_hp_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'HP'), 0) AS out_hp_pcs,
       coalesce(sum(t.qty_out - t.qty_in) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS out_koreksi_kg,
       coalesce(sum(t.qty_out2 - t.qty_in2) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS out_koreksi_pcs
  FROM korvan_db3.temp_mutasi_pengeringan0 t
  LEFT JOIN korvan_db3.item i ON i.kd_item = t.kd_item
 GROUP BY t.kd_item;
GRANT SELECT ON korvan_db3.vmutasikering0 TO tarsel_operator, tarsel_admin;

-- "Hasil Proses" per line.
CREATE OR REPLACE VIEW korvan_db3.vmutasikering1 AS
SELECT t.kd_item::varchar(15) AS kd_item,
       max(i.nama_item)::varchar(50) AS nama_item,
       sum(t.awal_thn + t.awal_tgl) AS awal_kg,
       sum(t.awal_thn2 + t.awal_tgl2) AS awal_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'HP'), 0) AS in_hp_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'HP'), 0) AS in_hp_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS in_koreksi_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS in_koreksi_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'ST'), 0) AS out_st_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'ST'), 0) AS out_st_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'REPRO'), 0) AS out_repro_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'REPRO'), 0) AS out_repro_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS out_koreksi_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'KOREKSI'), 0) AS out_koreksi_pcs
  FROM korvan_db3.temp_mutasi_pengeringan1 t
  LEFT JOIN korvan_db3.item i ON i.kd_item = t.kd_item
 GROUP BY t.kd_item;
GRANT SELECT ON korvan_db3.vmutasikering1 TO tarsel_operator, tarsel_admin;
