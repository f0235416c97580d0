-- Ten years of the dyeing department's ledger (location "21") with colours and batches, on its
-- own, for timing "Info WIP Celup"'s results lists (per item, colour and batch) without the
-- whole mill's generator:
--
--   300 dyeing items (21.Cnnn) and their soft-cone counterparts (10.Cnnn), 240 colours;
--   2016-01-01 .. 2025-12-31: per item about 25 batches a year, each a result (792) at
--   "21-00000", handed over to drying (795) in one or two parts within weeks, a fifth of them
--   with a correction (804 "KOREKSI2", "PROSES ULANG"); soft cones taken over into process (794
--   at "21-10000"). About 195,000 rows at location 21.
--
-- Written with the ledger's triggers switched off and the period sums built afterwards, as a
-- bulk load does. Run on an empty database built by scripts/migrate.sh:
--   psql -X -v ON_ERROR_STOP=1 -d DB -f bench/sql/celup_warna.sql
-- and time the window's fillers with bench/sql/celup_warna_waktu.sql.

SET client_min_messages = warning;
SET session_replication_role = replica;

INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM') ON CONFLICT DO NOTHING;
INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg) VALUES ('10', 'SOFTCONE'), ('21', 'PENCELUPAN')
ON CONFLICT DO NOTHING;
INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES
  ('10', 'SOFTCONE', '10'), ('21', 'PENCELUPAN', '21') ON CONFLICT DO NOTHING;
INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel) VALUES
  ('CW01', 'CD 30/1', '10') ON CONFLICT DO NOTHING;
INSERT INTO korvan_db3.sub_lokasi (kd_sub_lokasi, kd_lokasi, jns_lokasi, spesifikasi) VALUES
  ('21-00000', '21', 'LOKASI', 'HASIL CELUP'), ('21-10000', '21', 'PROSES', 'PROSES CELUP'),
  ('22-10000', '22', 'PROSES', 'PROSES PENGERINGAN') ON CONFLICT DO NOTHING;

INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item, isfixed)
SELECT d || '.C' || lpad(i::text, 3, '0'), d, 'CW01', d, 'KG',
       CASE d WHEN '10' THEN 'SOFTCONE ' ELSE 'CELUP ' END || 'CD 30/1 #' || i, '1'
  FROM generate_series(1, 300) i CROSS JOIN (VALUES ('10'), ('21')) x(d);
INSERT INTO korvan_db3.warna_baru (kd_warna, warna, jns_warna, isfixed)
SELECT 'W' || lpad(w::text, 3, '0'), 'WARNA ' || w, 'TUA', '1' FROM generate_series(1, 240) w;

-- The batches: item, colour, number, the day of the result, weight and cones.
CREATE TEMPORARY TABLE batch AS
SELECT b, 1 + b % 300 AS item, 'W' || lpad((1 + (b * 7919) % 240)::text, 3, '0') AS warna,
       'B' || lpad(b::text, 6, '0') AS no_batch,
       timestamp '2016-01-01 07:00' + (b::double precision / 75000 * 3650) * interval '1 day' AS tgl,
       round((40 + (b * 37) % 160)::numeric, 2) AS kg, 8 + (b * 13) % 40 AS pcs
  FROM generate_series(1, 75000) b;

CREATE TEMPORARY SEQUENCE nomor;
INSERT INTO korvan_db3.gd_stok (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out,
                                qty_in2, qty_out2, kd_warna, no_batch, jns_koreksi, kd_transaksi,
                                no_nota, sumber, ibukti, ibukti_detail, urut)
SELECT m.kd_item, m.kd_sub_lokasi, '21', m.jns_lokasi, m.tgl, m.qty_in, m.qty_out, m.qty_in2,
       m.qty_out2, m.kd_warna, m.no_batch, m.jns_koreksi, m.kd_transaksi, 'BENCH', 'BENCH',
       nextval('nomor'), currval('nomor'), 1
  FROM (
    -- the result
    SELECT '21.C' || lpad(item::text, 3, '0') AS kd_item, '21-00000' AS kd_sub_lokasi,
           'LOKASI' AS jns_lokasi, tgl, kg AS qty_in, 0 AS qty_out, pcs AS qty_in2, 0 AS qty_out2,
           warna AS kd_warna, no_batch, NULL AS jns_koreksi, '792' AS kd_transaksi
      FROM batch
    UNION ALL
    -- handed over to drying: all at once, or two parts (the second a week later)
    SELECT '21.C' || lpad(item::text, 3, '0'), '21-00000', 'LOKASI',
           tgl + ((3 + b % 20) || ' days')::interval + p * interval '7 days',
           0, CASE WHEN b % 3 = 0 THEN round(kg / 2, 2) ELSE kg END, 0,
           CASE WHEN b % 3 = 0 THEN pcs / 2 ELSE pcs END,
           warna, no_batch, NULL, '795'
      FROM batch CROSS JOIN generate_series(0, 1) p
     WHERE p = 0 OR b % 3 = 0
    UNION ALL
    -- corrections
    SELECT '21.C' || lpad(item::text, 3, '0'), '21-00000', 'LOKASI', tgl + interval '2 days',
           CASE WHEN b % 2 = 0 THEN 1.25 ELSE -2 END, 0, CASE WHEN b % 2 = 0 THEN 1 ELSE -1 END, 0,
           warna, no_batch, CASE WHEN b % 2 = 0 THEN 'KOREKSI2' ELSE 'PROSES ULANG' END, '804'
      FROM batch WHERE b % 5 = 0
    UNION ALL
    -- soft cones taken into process
    SELECT '10.C' || lpad(item::text, 3, '0'), '21-10000', 'PROSES', tgl - interval '1 day',
           kg + 1, 0, pcs, 0, NULL, NULL, NULL, '794'
      FROM batch WHERE b % 3 = 1
  ) m
 ORDER BY m.tgl;

SET session_replication_role = origin;
SELECT korvan_db3.gd_stok_periode_susun();
ANALYZE;
SELECT count(*) AS rows_at_21 FROM korvan_db3.gd_stok WHERE kd_lokasi = '21';
