-- Empties the calling session's rows of a work table and the rows of sessions that have ended.
CREATE OR REPLACE FUNCTION korvan_db3.kosongkan_kerja(p_tabel regclass) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  EXECUTE format(
    'DELETE FROM %s w WHERE w.sesi = $1 OR NOT EXISTS ('
    '  SELECT 1 FROM pg_stat_activity a'
    '   WHERE a.pid::text || ''@'' || to_char(a.backend_start AT TIME ZONE ''UTC'', ''YYYYMMDDHH24MISSUS'') = w.sesi)',
    p_tabel) USING korvan_db3.sesi_kerja();
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.kosongkan_kerja(regclass) FROM PUBLIC;
