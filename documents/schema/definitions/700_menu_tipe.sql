-- "Buat Menu" of a menu type: the type's entries follow the main menu, matched by component name.
--
-- An entry that stays keeps its key (imenu) and the rights the type gives it, so the users'
-- rights rows that point at it stay as they are. A new entry gets every right (and, through the
-- trigger on menu_tipe_detail, every user of the type gets its row). An entry the menu no longer
-- has goes, and with it the users' rows of it. Names and levels are refreshed. One call is one
-- statement of the caller's transaction: all of it happens or none.
--
-- p_menu is a JSON array in menu order: [{"nama_component": ..., "nama_menu": ..., "lvl": n}, ...].
-- The caller needs write rights on menu_tipe_detail, which only administrators hold.

CREATE OR REPLACE FUNCTION korvan_db3.menu_elemen(p_menu jsonb)
RETURNS TABLE (urut bigint, nama_component text, nama_menu text, lvl numeric)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, pg_temp
BEGIN ATOMIC
  SELECT DISTINCT ON (e.value ->> 'nama_component')
         e.ordinality, e.value ->> 'nama_component', e.value ->> 'nama_menu',
         (e.value ->> 'lvl')::numeric
    FROM jsonb_array_elements(p_menu) WITH ORDINALITY AS e(value, ordinality)
   WHERE coalesce(e.value ->> 'nama_component', '') <> ''
   ORDER BY e.value ->> 'nama_component', e.ordinality;
END;

CREATE OR REPLACE FUNCTION korvan_db3.proc_buat_menu_tipe(p_tipe text, p_menu jsonb) RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_count integer;
BEGIN
  IF p_menu IS NULL OR jsonb_typeof(p_menu) <> 'array' OR jsonb_array_length(p_menu) = 0 THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Daftar menu kosong !';
  END IF;
  -- Two administrators rebuilding the same type one after the other, never interleaved.
  PERFORM 1 FROM korvan_db3.menu_tipe WHERE tipe = p_tipe FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = '23503', MESSAGE = format('Tipe Menu %s tidak ada !', p_tipe);
  END IF;

  -- An entry named twice keeps its oldest row; the users' rows of the others go with them.
  DELETE FROM korvan_db3.menu_tipe_detail d
   USING korvan_db3.menu_tipe_detail k
   WHERE d.tipe = p_tipe AND k.tipe = p_tipe
     AND k.nama_component = d.nama_component AND k.imenu < d.imenu;

  DELETE FROM korvan_db3.menu_tipe_detail d
   WHERE d.tipe = p_tipe
     AND NOT EXISTS (SELECT 1 FROM korvan_db3.menu_elemen(p_menu) m
                      WHERE m.nama_component = d.nama_component);

  UPDATE korvan_db3.menu_tipe_detail d
     SET nama_menu = m.nama_menu, lvl = m.lvl
    FROM korvan_db3.menu_elemen(p_menu) m
   WHERE d.tipe = p_tipe AND d.nama_component = m.nama_component
     AND (d.nama_menu IS DISTINCT FROM m.nama_menu OR d.lvl IS DISTINCT FROM m.lvl);

  INSERT INTO korvan_db3.menu_tipe_detail
         (tipe, nama_component, nama_menu, lvl, hak_browse, hak_input, hak_export, hak_design)
  SELECT p_tipe, m.nama_component, m.nama_menu, m.lvl, '1', '1', '1', '1'
    FROM korvan_db3.menu_elemen(p_menu) m
   WHERE NOT EXISTS (SELECT 1 FROM korvan_db3.menu_tipe_detail d
                      WHERE d.tipe = p_tipe AND d.nama_component = m.nama_component)
   ORDER BY m.urut;

  SELECT count(*) INTO v_count FROM korvan_db3.menu_tipe_detail WHERE tipe = p_tipe;
  RETURN v_count;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.proc_buat_menu_tipe(text, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.proc_buat_menu_tipe(text, jsonb) TO tarsel_admin;
