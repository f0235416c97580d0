-- Empties the calling session's rows of a work table and the rows of sessions that have ended.
CREATE OR REPLACE FUNCTION korvan_db3.kosongkan_kerja(p_tabel regclass) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_sesi text := korvan_db3.sesi_kerja();
  v_lama text;
BEGIN
  -- The session's own rows, through the index that every work table leads with sesi.
  EXECUTE format('DELETE FROM %s w WHERE w.sesi = $1', p_tabel) USING v_sesi;
  -- The rows of sessions that have ended, found in the list of sessions holding rows (kerja_sesi)
  -- and removed through the same index. Two sessions emptying at once take each ended session's
  -- entry in turn: the second finds it gone and leaves its rows to the first.
  FOR v_lama IN
    DELETE FROM korvan_db3.kerja_sesi k
     WHERE k.tabel = p_tabel::text AND k.sesi <> v_sesi
       AND NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE a.backend_start IS NOT NULL
                          AND a.pid::text || '@' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS') = k.sesi)
    RETURNING k.sesi
  LOOP
    EXECUTE format('DELETE FROM %s w WHERE w.sesi = $1', p_tabel) USING v_lama;
  END LOOP;
  -- The rows the caller writes next are this session's.
  INSERT INTO korvan_db3.kerja_sesi (tabel, sesi) VALUES (p_tabel::text, v_sesi)
  ON CONFLICT DO NOTHING;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.kosongkan_kerja(regclass) FROM PUBLIC;
