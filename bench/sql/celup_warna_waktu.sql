-- Times of "Info WIP Celup"'s fillers on the ledger of celup_warna.sql: the best of three runs
-- of each list for a month, a year and a year across a year's end ten years back, in
-- milliseconds, with the rows each list got.
--   psql -X -q -d DB -f bench/sql/celup_warna_waktu.sql
CREATE OR REPLACE FUNCTION pg_temp.ms(p_sql text) RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE t timestamptz; best numeric := 1e9; i int;
BEGIN
  FOR i IN 1..3 LOOP
    t := clock_timestamp(); EXECUTE p_sql;
    best := least(best, extract(epoch FROM clock_timestamp() - t) * 1000);
  END LOOP;
  RETURN round(best);
END $$;
CREATE TEMPORARY TABLE waktu (filler text, awal date, akhir date, ms numeric, baris bigint);
DO $$
DECLARE x record; v numeric;
BEGIN
  FOR x IN SELECT * FROM (VALUES ('proc_celup', date '2025-12-01', date '2025-12-31'),
                                 ('proc_celup', '2025-01-01', '2025-12-31'),
                                 ('proc_celup_warna', '2025-12-01', '2025-12-31'),
                                 ('proc_celup_warna', '2025-01-01', '2025-12-31'),
                                 ('proc_celup_warna', '2019-07-01', '2020-06-30'),
                                 ('proc_celup_batch', '2025-12-01', '2025-12-31'),
                                 ('proc_celup_batch', '2025-01-01', '2025-12-31'),
                                 ('proc_celup_batch', '2019-07-01', '2020-06-30')) v(f, a, z) LOOP
    v := pg_temp.ms(format('SELECT korvan_db3.%I(%L, %L, ''21'', 1)', x.f, x.a, x.z));
    INSERT INTO waktu SELECT x.f, x.a, x.z, v, count(*) FROM korvan_db3.vinfomutasicelup;
  END LOOP;
  v := pg_temp.ms('SELECT korvan_db3.proc_celup2(''2025-12-01'', ''2025-12-31'', ''21'', ''10'', 1)');
  INSERT INTO waktu SELECT 'proc_celup2', '2025-12-01', '2025-12-31', v, count(*) FROM korvan_db3.vinfomutasicelup;
END $$;
SELECT * FROM waktu;
