-- Empties the calling session's rows of a work table and the rows of sessions that have ended.
CREATE OR REPLACE FUNCTION korvan_db3.kosongkan_kerja(p_tabel regclass) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  -- The session's own rows, through the index that every work table leads with sesi.
  EXECUTE format('DELETE FROM %s w WHERE w.sesi = $1', p_tabel) USING korvan_db3.sesi_kerja();
  -- The rows of sessions that have ended: the sessions present are found by stepping through the
  -- same index (a handful of steps, however many rows each holds), then each ended one is
  -- removed through it; a whole-table scan per fill grew with every year's rows kept.
  EXECUTE format(
    'WITH RECURSIVE s(sesi) AS ('
    '   SELECT min(sesi) FROM %1$s'
    '   UNION ALL'
    '   SELECT (SELECT min(t.sesi) FROM %1$s t WHERE t.sesi > s.sesi) FROM s WHERE s.sesi IS NOT NULL),'
    ' hidup AS ('
    '   SELECT a.pid::text || ''@'' || to_char(a.backend_start AT TIME ZONE ''UTC'', ''YYYYMMDDHH24MISSUS'') AS sesi'
    '     FROM pg_stat_activity a WHERE a.backend_start IS NOT NULL)'
    ' DELETE FROM %1$s w USING (SELECT s.sesi FROM s WHERE s.sesi IS NOT NULL'
    '                            AND NOT EXISTS (SELECT 1 FROM hidup h WHERE h.sesi = s.sesi)) d'
    ' WHERE w.sesi = d.sesi',
    p_tabel);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.kosongkan_kerja(regclass) FROM PUBLIC;
