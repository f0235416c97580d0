-- Soft-cone work in process ("Info WIP SoftCones"): the preparation system's issue vouchers as the
-- window's history shows them, the two fillers and the views over their work tables. The terms
-- and the work tables are in 990_wip_softcone.sql.

-- The goods issued by the weaving-preparation system, here ('NBB') and in its remote copy
-- ('MTLANA'), each with a voucher number of its own: the source and the issue's key.
CREATE OR REPLACE VIEW tavm02.vbon_barang AS
SELECT ('BON-NBB-' || n.id)::varchar(30) AS no_nota, n.tanggal, n.kd_item, n.id_bag, n.id_sub_bag,
       n.qty, 'PERSIAPAN'::varchar(30) AS opr_insert,
       ('Bon ' || n.kd_item || ' bagian ' || coalesce(n.id_bag, '') || '/' || coalesce(n.id_sub_bag, ''))::varchar(255) AS keterangan
  FROM tavm02.vvbon_barang_nbb n
UNION ALL
SELECT ('BON-MTLANA-' || m.id)::varchar(30), m.tanggal, m.kd_item, m.id_bag, m.id_sub_bag,
       m.qty, 'PERSIAPAN'::varchar(30),
       ('Bon ' || m.kd_item || ' bagian ' || coalesce(m.id_bag, '') || '/' || coalesce(m.id_sub_bag, ''))::varchar(255)
  FROM tavm02.vvbon_barang_nbb_mtlana m;
GRANT SELECT ON tavm02.vbon_barang TO tarsel_operator, tarsel_admin;

------------------------------------------------------------------------------------------------
-- The movements of the period p_awal .. p_akhir (the whole end day) of the items p_items, per
-- document and list column, in the units of the list: p_jenis 0 "Dalam Proses" (the ledger's terms
-- of suku_dalam_proses_softcone and the preparation system's issues to the section H/A under one
-- of the item's raw-yarn codes; second unit bales of 181.44 kg), 1 "Hasil Proses" (the terms of
-- suku_stok_softcone; second unit pieces). A document whose figures in a column net to nothing is
-- left out. The fillers sum these per item and column; a row's history and chart list them.
CREATE OR REPLACE FUNCTION korvan_db3.gerak_softcone(p_jenis integer, p_awal date, p_akhir date,
                                                    p_items text[])
RETURNS TABLE (kd_item varchar, no_nota varchar, tgl timestamp, jenis varchar,
               qty_in numeric, qty_in2 numeric, qty_out numeric, qty_out2 numeric)
LANGUAGE sql STABLE
AS $$
  WITH asal AS (
    -- Raw-yarn code -> soft-cone item (a code under several items counts for each, as the
    -- lookups do).
    SELECT DISTINCT b.kd_item1 AS kd_item, c.kd_asal
      FROM korvan_db3.vkonversi_item_pgd b
     CROSS JOIN LATERAL unnest(ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6,
                                     b.kd_item7, b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11,
                                     b.kd_item12, b.kd_item13, b.kd_item14]) AS c(kd_asal)
     WHERE p_jenis = 0 AND b.kd_item1 = ANY (p_items) AND c.kd_asal IS NOT NULL
  ), m AS (
    SELECT g.kd_item, g.no_nota, g.tgl, u.kolom_wip AS jenis,
           sum(CASE u.nilai WHEN 'BERSIH' THEN g.qty_in - g.qty_out
                            WHEN 'BALIK' THEN g.qty_out - g.qty_in
                            WHEN 'MASUK' THEN g.qty_in
                            ELSE -g.qty_out END) AS kg,
           sum(CASE u.nilai WHEN 'BERSIH' THEN g.qty_in2 - g.qty_out2
                            WHEN 'BALIK' THEN g.qty_out2 - g.qty_in2
                            WHEN 'MASUK' THEN g.qty_in2
                            ELSE -g.qty_out2 END) AS pcs
      FROM korvan_db3.gd_stok g
      JOIN korvan_db3.suku_dalam_proses_softcone u
        ON u.kd_transaksi = g.kd_transaksi
       AND (u.jns_lokasi IS NULL OR u.jns_lokasi = g.jns_lokasi)
       AND (u.jns_koreksi IS NULL OR g.jns_koreksi = ANY (u.jns_koreksi))
       AND (u.saring IS NULL OR (u.saring = 'POSITIF' AND g.qty_in > 0)
                             OR (u.saring = 'NEGATIF' AND g.qty_in < 0))
     WHERE p_jenis = 0 AND g.kd_lokasi = '10' AND g.kd_item = ANY (p_items)
       AND g.tgl >= p_awal AND g.tgl < p_akhir + 1
     GROUP BY g.kd_item, g.no_nota, g.tgl, u.kolom_wip
    UNION ALL
    SELECT a.kd_item, b.no_nota, b.tanggal, 'IN_BON', sum(coalesce(b.qty, 0)), 0
      FROM tavm02.vbon_barang b
      JOIN asal a ON a.kd_asal = b.kd_item
     WHERE p_jenis = 0 AND b.id_bag = 'H' AND b.id_sub_bag = 'A'
       AND b.kd_item IN (SELECT x.kd_asal FROM asal x)
       AND b.tanggal >= p_awal AND b.tanggal < p_akhir + 1
     GROUP BY a.kd_item, b.no_nota, b.tanggal
    UNION ALL
    SELECT g.kd_item, g.no_nota, g.tgl, u.kolom_wip,
           sum(CASE u.nilai WHEN 'BERSIH' THEN g.qty_in - g.qty_out
                            WHEN 'MASUK' THEN g.qty_in
                            ELSE -g.qty_out END),
           sum(CASE u.nilai WHEN 'BERSIH' THEN g.qty_in2 - g.qty_out2
                            WHEN 'MASUK' THEN g.qty_in2
                            ELSE -g.qty_out2 END)
      FROM korvan_db3.gd_stok g
      JOIN korvan_db3.suku_stok_softcone u
        ON u.kd_transaksi = g.kd_transaksi
       AND (u.jns_koreksi IS NULL OR g.jns_koreksi = ANY (u.jns_koreksi))
       AND (u.saring IS NULL OR (u.saring = 'POSITIF' AND g.qty_in > 0)
                             OR (u.saring = 'NEGATIF' AND g.qty_in < 0))
     WHERE p_jenis = 1 AND g.kd_lokasi = '10' AND g.kd_item = ANY (p_items)
       AND g.tgl >= p_awal AND g.tgl < p_akhir + 1
     GROUP BY g.kd_item, g.no_nota, g.tgl, u.kolom_wip
  ), n AS (
    -- "Dalam Proses" counts bales as the kilograms over 181.44.
    SELECT m.kd_item, m.no_nota, m.tgl, m.jenis, m.kg,
           CASE WHEN p_jenis = 0 THEN m.kg / 181.44 ELSE m.pcs END AS pcs
      FROM m
     WHERE m.kg <> 0 OR (p_jenis = 1 AND m.pcs <> 0)
  )
  SELECT n.kd_item::varchar, n.no_nota::varchar, n.tgl::timestamp, n.jenis::varchar,
         CASE WHEN n.jenis LIKE 'IN\_%' THEN n.kg ELSE 0 END,
         CASE WHEN n.jenis LIKE 'IN\_%' THEN n.pcs ELSE 0 END,
         CASE WHEN n.jenis LIKE 'OUT\_%' THEN -n.kg ELSE 0 END,
         CASE WHEN n.jenis LIKE 'OUT\_%' THEN -n.pcs ELSE 0 END
    FROM n
$$;
REVOKE ALL ON FUNCTION korvan_db3.gerak_softcone(integer, date, date, text[]) FROM PUBLIC;

-- A row's documents and chart: the movements of one soft-cone item in the period.
CREATE OR REPLACE FUNCTION korvan_db3.riwayat_softcone(p_jenis integer, p_kd_item text,
                                                      p_awal date, p_akhir date)
RETURNS TABLE (kd_item varchar, no_nota varchar, tgl timestamp, jenis varchar,
               qty_in numeric, qty_in2 numeric, qty_out numeric, qty_out2 numeric)
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT * FROM korvan_db3.gerak_softcone(p_jenis, p_awal, p_akhir, ARRAY[p_kd_item]) $$;
REVOKE ALL ON FUNCTION korvan_db3.riwayat_softcone(integer, text, date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.riwayat_softcone(integer, text, date, date) TO tarsel_operator, tarsel_admin;

-- Raw-yarn code -> soft-cone item, for the items p_items (a code under several items counts for
-- each, as the lookups do).
CREATE OR REPLACE FUNCTION korvan_db3.asal_softcone(p_items text[])
RETURNS TABLE (kd_item varchar, kd_asal varchar)
LANGUAGE sql STABLE
AS $$
SELECT DISTINCT b.kd_item1, c.kd_asal
  FROM korvan_db3.vkonversi_item_pgd b
 CROSS JOIN LATERAL unnest(ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6,
                                 b.kd_item7, b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11,
                                 b.kd_item12, b.kd_item13, b.kd_item14]) AS c(kd_asal)
 WHERE b.kd_item1 = ANY (p_items) AND c.kd_asal IS NOT NULL
$$;

------------------------------------------------------------------------------------------------
-- "Dalam Proses": raw yarn in process at department 10 for the period p_awal .. p_akhir (the
-- whole end day), in kilograms and bales of 181.44 kg, per soft-cone item that has a conversion
-- row: the issues of the preparation system to the section H/A under one of the item's raw-yarn
-- codes (both tables; IN_BON) and the ledger's terms of suku_dalam_proses_softcone. The balance at
-- the end of the period is what the results' and in-process corrections' lookups count up to it.
-- Every bale figure is the kilograms over 181.44, as the in-process correction counts bales.
--
-- The opening comes from the ledger and the issues themselves (their period sums): the balance
-- before 1 January of the start's year (awal_thn) and the movements from then to the start
-- (awal_tgl). So the closing balance always equals the ledger, whether or not a year-opening run
-- has stored its figures, and also after an old document was unposted.
CREATE OR REPLACE FUNCTION korvan_db3.proc_temp_mutasi_softcone0(p_awal date, p_akhir date) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
SET jit = off
AS $$
DECLARE
  v_tahun timestamp := date_trunc('year', p_awal::timestamp);
  -- Asked once: the column's default would ask the server's activity list for every row.
  v_sesi text := korvan_db3.sesi_kerja();
  v_items text[];
  v_asal text[];
BEGIN
  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.temp_mutasi_softcone0_kerja');
  SELECT array_agg(a.kd_item) INTO v_items
    FROM korvan_db3.vitemall a
    JOIN korvan_db3.vkonversi_item_pgd b ON b.kd_item1 = a.kd_item
   WHERE a.kd_jns_item = '10';
  IF v_items IS NULL THEN
    RETURN;
  END IF;
  SELECT coalesce(array_agg(DISTINCT a.kd_asal), '{}') INTO v_asal
    FROM korvan_db3.asal_softcone(v_items) a;

  INSERT INTO korvan_db3.temp_mutasi_softcone0_kerja
    (sesi, kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2)
  WITH saat (bagian, sebelum) AS (
    VALUES ('THN', v_tahun), ('SBL', p_awal::timestamp)
  ), saldo AS (
    SELECT s.bagian, k.kd_item,
           CASE u.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                        WHEN 'BALIK' THEN k.qty_out - k.qty_in
                        WHEN 'MASUK' THEN k.qty_in
                        ELSE -k.qty_out END AS kg
      FROM saat s
     CROSS JOIN LATERAL korvan_db3.kartu_stok_sampai('10', s.sebelum, v_items) k
      JOIN korvan_db3.suku_dalam_proses_softcone u
        ON u.kd_transaksi = k.kd_transaksi
       AND (u.jns_lokasi IS NULL OR u.jns_lokasi = k.jns_lokasi)
       AND (u.jns_koreksi IS NULL OR k.jns_koreksi = ANY (u.jns_koreksi))
       AND (u.saring IS NULL OR (u.saring = 'POSITIF' AND k.qty_in > 0)
                             OR (u.saring = 'NEGATIF' AND k.qty_in < 0))
     WHERE k.kd_lokasi = '10'
    UNION ALL
    SELECT s.bagian, a.kd_item, b.qty
      FROM saat s
     CROSS JOIN LATERAL (
       SELECT * FROM korvan_db3.bon_sampai('NBB', 'H', 'A', v_asal, s.sebelum)
       UNION ALL
       SELECT * FROM korvan_db3.bon_sampai('MTLANA', 'H', 'A', v_asal, s.sebelum)) b
      JOIN korvan_db3.asal_softcone(v_items) a ON a.kd_asal = b.kd_item
  ), per_item AS (
    SELECT i.kd_item,
           coalesce(sum(s.kg) FILTER (WHERE s.bagian = 'THN'), 0) AS thn,
           coalesce(sum(s.kg) FILTER (WHERE s.bagian = 'SBL'), 0) AS sbl
      FROM unnest(v_items) AS i(kd_item)
      LEFT JOIN saldo s ON s.kd_item = i.kd_item
     GROUP BY i.kd_item
  )
  SELECT v_sesi, p.kd_item, 'AWAL', p.thn, p.thn / 181.44, p.sbl - p.thn, (p.sbl - p.thn) / 181.44
    FROM per_item p;

  -- The period's movements, summed per item and column (the documents of one item are read by
  -- riwayat_softcone).
  INSERT INTO korvan_db3.temp_mutasi_softcone0_kerja
    (sesi, kd_item, jenis, qty_in, qty_in2, qty_out, qty_out2)
  SELECT v_sesi, m.kd_item, m.jenis, sum(m.qty_in), sum(m.qty_in2), sum(m.qty_out), sum(m.qty_out2)
    FROM korvan_db3.gerak_softcone(0, p_awal, p_akhir, v_items) m
   GROUP BY m.kd_item, m.jenis;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.proc_temp_mutasi_softcone0(date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_temp_mutasi_softcone0(date, date) TO tarsel_operator, tarsel_admin;

------------------------------------------------------------------------------------------------
-- "Hasil Proses": wound soft cones on hand at department 10 for the period p_awal .. p_akhir (the
-- whole end day), in kilograms and pieces, per item of the department: the hand-over stock's
-- terms (suku_stok_softcone), each in its list column. The balance at the end of the period is
-- korvan_db3.stok_serah_softcone('10', p_akhir). The opening is formed from the ledger as for
-- "Dalam Proses".
CREATE OR REPLACE FUNCTION korvan_db3.proc_temp_mutasi_softcone1(p_awal date, p_akhir date) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
SET jit = off
AS $$
DECLARE
  v_tahun timestamp := date_trunc('year', p_awal::timestamp);
  -- Asked once: the column's default would ask the server's activity list for every row.
  v_sesi text := korvan_db3.sesi_kerja();
  v_items text[];
BEGIN
  PERFORM korvan_db3.kosongkan_kerja('korvan_db3.temp_mutasi_softcone1_kerja');
  SELECT array_agg(a.kd_item) INTO v_items FROM korvan_db3.vitemall a WHERE a.kd_jns_item = '10';
  IF v_items IS NULL THEN
    RETURN;
  END IF;

  INSERT INTO korvan_db3.temp_mutasi_softcone1_kerja
    (sesi, kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2)
  WITH saat (bagian, sebelum) AS (
    VALUES ('THN', v_tahun), ('SBL', p_awal::timestamp)
  ), saldo AS (
    SELECT s.bagian, k.kd_item,
           CASE u.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                        WHEN 'MASUK' THEN k.qty_in
                        ELSE -k.qty_out END AS kg,
           CASE u.nilai WHEN 'BERSIH' THEN k.qty_in2 - k.qty_out2
                        WHEN 'MASUK' THEN k.qty_in2
                        ELSE -k.qty_out2 END AS pcs
      FROM saat s
     CROSS JOIN LATERAL korvan_db3.kartu_stok_sampai('10', s.sebelum, v_items) k
      JOIN korvan_db3.suku_stok_softcone u
        ON u.kd_transaksi = k.kd_transaksi
       AND (u.jns_koreksi IS NULL OR k.jns_koreksi = ANY (u.jns_koreksi))
       AND (u.saring IS NULL OR (u.saring = 'POSITIF' AND k.qty_in > 0)
                             OR (u.saring = 'NEGATIF' AND k.qty_in < 0))
     WHERE k.kd_lokasi = '10'
  ), per_item AS (
    SELECT i.kd_item,
           coalesce(sum(s.kg) FILTER (WHERE s.bagian = 'THN'), 0) AS thn,
           coalesce(sum(s.pcs) FILTER (WHERE s.bagian = 'THN'), 0) AS thn2,
           coalesce(sum(s.kg) FILTER (WHERE s.bagian = 'SBL'), 0) AS sbl,
           coalesce(sum(s.pcs) FILTER (WHERE s.bagian = 'SBL'), 0) AS sbl2
      FROM unnest(v_items) AS i(kd_item)
      LEFT JOIN saldo s ON s.kd_item = i.kd_item
     GROUP BY i.kd_item
  )
  SELECT v_sesi, p.kd_item, 'AWAL', p.thn, p.thn2, p.sbl - p.thn, p.sbl2 - p.thn2
    FROM per_item p;

  INSERT INTO korvan_db3.temp_mutasi_softcone1_kerja
    (sesi, kd_item, jenis, qty_in, qty_in2, qty_out, qty_out2)
  SELECT v_sesi, m.kd_item, m.jenis, sum(m.qty_in), sum(m.qty_in2), sum(m.qty_out), sum(m.qty_out2)
    FROM korvan_db3.gerak_softcone(1, p_awal, p_akhir, v_items) m
   GROUP BY m.kd_item, m.jenis;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.proc_temp_mutasi_softcone1(date, date) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_temp_mutasi_softcone1(date, date) TO tarsel_operator, tarsel_admin;

------------------------------------------------------------------------------------------------
-- The session's rows of the work tables (what the year-opening run reads).
CREATE OR REPLACE VIEW korvan_db3.temp_mutasi_softcone0 WITH (security_barrier) AS
SELECT kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2,
       qty_in, qty_in2, qty_out, qty_out2
  FROM korvan_db3.temp_mutasi_softcone0_kerja
 WHERE sesi = korvan_db3.sesi_kerja();
GRANT SELECT ON korvan_db3.temp_mutasi_softcone0 TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.temp_mutasi_softcone1 WITH (security_barrier) AS
SELECT kd_item, jenis, awal_thn, awal_thn2, awal_tgl, awal_tgl2,
       qty_in, qty_in2, qty_out, qty_out2
  FROM korvan_db3.temp_mutasi_softcone1_kerja
 WHERE sesi = korvan_db3.sesi_kerja();
GRANT SELECT ON korvan_db3.temp_mutasi_softcone1 TO tarsel_operator, tarsel_admin;

-- One row per item of "Dalam Proses" (second unit bales).
CREATE OR REPLACE VIEW korvan_db3.vmutasisoft0 AS
SELECT t.kd_item, max(i.nama_item)::varchar(50) AS nama_item,
       sum(t.awal_thn + t.awal_tgl) AS awal,
       sum(t.awal_thn2 + t.awal_tgl2) AS awal2,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_BON'), 0) AS in_bon_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_BON'), 0) AS in_bon_ball,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_RETUR'), 0) AS in_retur_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_RETUR'), 0) AS in_retur_ball,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_KOREKSI'), 0) AS in_koreksi_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_KOREKSI'), 0) AS in_koreksi_ball,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_HASIL'), 0) AS out_hasil_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_HASIL'), 0) AS out_hasil_ball,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_RETUR'), 0) AS out_retur_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_RETUR'), 0) AS out_retur_ball,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_KOREKSI'), 0) AS out_koreksi_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_KOREKSI'), 0) AS out_koreksi_ball
  FROM korvan_db3.temp_mutasi_softcone0 t
  LEFT JOIN korvan_db3.item i ON i.kd_item = t.kd_item
 GROUP BY t.kd_item;
GRANT SELECT ON korvan_db3.vmutasisoft0 TO tarsel_operator, tarsel_admin;

-- One row per item of "Hasil Proses" (second unit pieces).
CREATE OR REPLACE VIEW korvan_db3.vmutasisoft1 AS
SELECT t.kd_item, max(i.nama_item)::varchar(50) AS nama_item,
       sum(t.awal_thn + t.awal_tgl) AS awal,
       sum(t.awal_thn2 + t.awal_tgl2) AS awal2,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_HASIL'), 0) AS in_hasil_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_HASIL'), 0) AS in_hasil_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_RETUR'), 0) AS in_retur_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_RETUR'), 0) AS in_retur_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_REPRO'), 0) AS in_repro_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_REPRO'), 0) AS in_repro_pcs,
       coalesce(sum(t.qty_in) FILTER (WHERE t.jenis = 'IN_KOREKSI'), 0) AS in_koreksi_kg,
       coalesce(sum(t.qty_in2) FILTER (WHERE t.jenis = 'IN_KOREKSI'), 0) AS in_koreksi_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_ST'), 0) AS out_st_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_ST'), 0) AS out_st_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_PROSES'), 0) AS out_proses_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_PROSES'), 0) AS out_proses_pcs,
       coalesce(sum(t.qty_out) FILTER (WHERE t.jenis = 'OUT_KOREKSI'), 0) AS out_koreksi_kg,
       coalesce(sum(t.qty_out2) FILTER (WHERE t.jenis = 'OUT_KOREKSI'), 0) AS out_koreksi_pcs
  FROM korvan_db3.temp_mutasi_softcone1 t
  LEFT JOIN korvan_db3.item i ON i.kd_item = t.kd_item
 GROUP BY t.kd_item;
GRANT SELECT ON korvan_db3.vmutasisoft1 TO tarsel_operator, tarsel_admin;
