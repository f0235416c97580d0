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

-- A user added or moved to another type: its rows follow the type.
CREATE OR REPLACE FUNCTION korvan_db3.menu_user_ikut_user() RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  PERFORM korvan_db3.proc_buat_menu_user(NEW.vuser);
  RETURN NULL;
END
$$;

-- A new entry of a type: every user of the type gets its row.
CREATE OR REPLACE FUNCTION korvan_db3.menu_user_ikut_menu() RETURNS trigger
LANGUAGE plpgsql
AS $$
BEGIN
  INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
  SELECT u.vuser, NEW.imenu, NEW.hak_browse, NEW.hak_input, NEW.hak_export, NEW.hak_design
    FROM korvan_db3.vuser u
   WHERE u.tipe = NEW.tipe
  ON CONFLICT (vuser, imenu) DO NOTHING;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_menu_user_ikut_tipe AFTER INSERT OR UPDATE OF tipe ON korvan_db3.vuser
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_user();
CREATE OR REPLACE TRIGGER z_menu_user_ikut_tipe AFTER INSERT ON korvan_db3.menu_tipe_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_menu();
DROP FUNCTION IF EXISTS korvan_db3.menu_user_ikut_tipe();

-- The bounded waits of a program account, in this database. PostgreSQL keeps such settings per
-- login (a group role's settings do not reach its members), so every account gets them here: at
-- creation (buat_user) and whenever the definitions are applied (999_hak_rutin.sql).
--   every account: a lock waited for at most 30 seconds (lock_timeout), a transaction left open
--     and idle ended after 5 minutes (idle_in_transaction_session_timeout): no session holds a
--     row, a table or an advisory lock for longer, and nobody waits on one without being told;
--   operators: a statement runs at most 2 minutes (statement_timeout);
--   administrators (tarsel_admin): no statement limit, for the year opening and the rebuilds.
-- A session may still change its own settings (SET); the windows never do.
CREATE OR REPLACE FUNCTION korvan_db3.atur_batas_waktu(p_vuser text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_db text := current_database();
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles r
                  WHERE r.rolname = p_vuser AND r.rolcanlogin AND NOT r.rolsuper
                    AND (pg_catalog.pg_has_role(r.oid, 'tarsel_operator', 'MEMBER')
                         OR pg_catalog.pg_has_role(r.oid, 'tarsel_admin', 'MEMBER'))) THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('User %s bukan user program !', left(coalesce(p_vuser, ''), 40));
  END IF;
  EXECUTE format('ALTER ROLE %I IN DATABASE %I SET lock_timeout = %L', p_vuser, v_db, '30s');
  EXECUTE format('ALTER ROLE %I IN DATABASE %I SET idle_in_transaction_session_timeout = %L',
                 p_vuser, v_db, '5min');
  IF pg_catalog.pg_has_role(p_vuser, 'tarsel_admin', 'MEMBER') THEN
    EXECUTE format('ALTER ROLE %I IN DATABASE %I SET statement_timeout = %L', p_vuser, v_db, '0');
  ELSE
    EXECUTE format('ALTER ROLE %I IN DATABASE %I SET statement_timeout = %L', p_vuser, v_db, '2min');
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.atur_batas_waktu(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.atur_batas_waktu(text) TO tarsel_admin;

-- A new program account: a login role in tarsel_operator. Administrators call this instead of
-- holding CREATEROLE themselves. The name becomes an identifier and the password a literal by
-- quoting, never by pasting text into the statement; the password may also be given as a SCRAM
-- verifier computed by the client, so that the clear text never reaches the server.
CREATE OR REPLACE FUNCTION korvan_db3.buat_user(p_vuser text, p_password text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF p_vuser IS NULL OR p_vuser !~ '^[a-z][a-z0-9_]{0,29}$' THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = 'Nama User hanya huruf kecil, angka dan _ (paling banyak 30, diawali huruf) !';
  END IF;
  -- Words the server reserves (user, select, current_user, ...), the names it keeps for itself
  -- and the names of schemas make login names that clients and statements trip over.
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_get_keywords() k WHERE k.word = p_vuser AND k.catcode <> 'U')
     OR p_vuser IN ('public', 'none') OR p_vuser LIKE 'pg\_%'
     OR EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspname = p_vuser) THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('Nama User %s adalah kata khusus database, pilih nama lain !', p_vuser);
  END IF;
  IF NOT korvan_db3.isi(p_password) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Password harus diisi !';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = p_vuser) THEN
    RAISE EXCEPTION USING ERRCODE = '42710', MESSAGE = format('User %s sudah ada !', p_vuser);
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', p_vuser, p_password);
  EXECUTE format('GRANT tarsel_operator TO %I', p_vuser);
  PERFORM korvan_db3.atur_batas_waktu(p_vuser);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.buat_user(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.buat_user(text, text) TO tarsel_admin;
