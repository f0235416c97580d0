-- A user's rights rows follow the user's menu type: a user added or moved to a type gets a row
-- for each entry of the type (with the type's rights) and loses the rows of other types; a new
-- entry of a type gives every user of the type its row. Rights edited per user stay as edited.
CREATE OR REPLACE FUNCTION korvan_db3.proc_buat_menu_user(p_vuser text) RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, pg_temp
BEGIN ATOMIC
  DELETE FROM korvan_db3.vuser_menu um
   USING korvan_db3.menu_tipe_detail d, korvan_db3.vuser u
   WHERE um.vuser = p_vuser AND u.vuser = um.vuser AND d.imenu = um.imenu
     AND d.tipe IS DISTINCT FROM u.tipe;
  INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
  SELECT u.vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
    FROM korvan_db3.vuser u
    JOIN korvan_db3.menu_tipe_detail d ON d.tipe = u.tipe
   WHERE u.vuser = p_vuser
     AND NOT EXISTS (SELECT 1 FROM korvan_db3.vuser_menu um WHERE um.vuser = u.vuser AND um.imenu = d.imenu)
   ORDER BY d.imenu;
END;

CREATE OR REPLACE FUNCTION korvan_db3.menu_user_ikut_tipe() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_TABLE_NAME = 'vuser' THEN
    PERFORM korvan_db3.proc_buat_menu_user(NEW.vuser);
  ELSE
    INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    SELECT u.vuser, NEW.imenu, NEW.hak_browse, NEW.hak_input, NEW.hak_export, NEW.hak_design
      FROM korvan_db3.vuser u
     WHERE u.tipe = NEW.tipe
    ON CONFLICT (vuser, imenu) DO NOTHING;
  END IF;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_menu_user_ikut_tipe AFTER INSERT OR UPDATE OF tipe ON korvan_db3.vuser
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_tipe();
CREATE OR REPLACE TRIGGER z_menu_user_ikut_tipe AFTER INSERT ON korvan_db3.menu_tipe_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_tipe();

-- A new program account: a login role in tarsel_operator. Administrators call this instead of
-- holding CREATEROLE themselves. The name becomes an identifier and the password a literal by
-- quoting, never by pasting text into the statement; the password may also be given as a SCRAM
-- verifier computed by the client, so that the clear text never reaches the server.
CREATE OR REPLACE FUNCTION korvan_db3.buat_user(p_vuser text, p_password text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF p_vuser IS NULL OR p_vuser !~ '^[a-z_][a-z0-9_]{0,29}$' THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = 'Nama User hanya huruf kecil, angka dan _ (paling banyak 30, diawali huruf) !';
  END IF;
  -- Words the server reserves (user, select, current_user, ...) and the names it keeps for
  -- itself make login names that clients and statements trip over.
  IF EXISTS (SELECT 1 FROM pg_get_keywords() k WHERE k.word = p_vuser AND k.catcode <> 'U')
     OR p_vuser IN ('public', 'none') OR p_vuser LIKE 'pg\_%' THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('Nama User %s adalah kata khusus database, pilih nama lain !', p_vuser);
  END IF;
  IF NOT korvan_db3.isi(p_password) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Password harus diisi !';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_vuser) THEN
    RAISE EXCEPTION USING ERRCODE = '42710', MESSAGE = format('User %s sudah ada !', p_vuser);
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', p_vuser, p_password);
  EXECUTE format('GRANT tarsel_operator TO %I', p_vuser);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.buat_user(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.buat_user(text, text) TO tarsel_admin;
