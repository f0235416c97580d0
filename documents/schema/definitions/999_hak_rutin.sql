-- Who runs and who may call the routines; applied after every other definition.
--
-- Every SECURITY DEFINER routine of the program's schemas belongs to tarsel_rutin, which is not
-- a superuser and holds only the rights its routines use (997_pengamanan.sql); the two that
-- create accounts and set their limits belong to tarsel_akun, the only role with CREATEROLE. So a
-- routine runs with no more than it needs, whoever applied the definitions.
--
-- Nobody may call a routine by default (PostgreSQL lets PUBLIC execute every new function):
-- routines that run with the caller's rights are open to the program's roles (they can do no
-- more than the caller could without them); the SECURITY DEFINER ones only to whom their own
-- file grants them.
DO $$
DECLARE
  f record;
BEGIN
  FOR f IN
    SELECT p.oid::regprocedure AS sig, p.prosecdef, p.prokind
      FROM pg_catalog.pg_proc p
      JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
     WHERE n.nspname IN ('korvan_db1', 'korvan_db2', 'korvan_db3', 'korvan_db4', 'tavm02', 'tavm99', 'seltra')
       AND p.prokind IN ('f', 'p', 'a', 'w')
  LOOP
    EXECUTE format('REVOKE EXECUTE ON %s %s FROM PUBLIC', CASE WHEN f.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, f.sig);
    IF f.prosecdef THEN
      EXECUTE format('ALTER FUNCTION %s OWNER TO %I', f.sig,
                     CASE WHEN f.sig::text IN ('korvan_db3.buat_user(text,text)',
                                               'korvan_db3.atur_batas_waktu(text)')
                          THEN 'tarsel_akun' ELSE 'tarsel_rutin' END);
    ELSE
      EXECUTE format('GRANT EXECUTE ON %s %s TO tarsel_operator, tarsel_admin, tarsel_rutin',
                     CASE WHEN f.prokind = 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END, f.sig);
    END IF;
  END LOOP;
END
$$;

-- The server's routines call each other; the account routine creates accounts.
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA korvan_db3, korvan_db4 TO tarsel_rutin;
GRANT EXECUTE ON FUNCTION korvan_db3.atur_batas_waktu(text) TO tarsel_akun;
GRANT EXECUTE ON FUNCTION korvan_db3.isi(text) TO tarsel_akun;

-- The work tables' session key is the caller's own, read by the session views.
GRANT EXECUTE ON FUNCTION korvan_db3.sesi_kerja() TO tarsel_operator, tarsel_admin;

-- Every account of the program gets its bounded waits (definitions/520_user.sql).
DO $$
DECLARE
  r record;
BEGIN
  FOR r IN
    SELECT a.rolname FROM pg_catalog.pg_roles a
     WHERE a.rolcanlogin AND NOT a.rolsuper AND (pg_catalog.pg_has_role(a.oid, 'tarsel_operator', 'MEMBER')
            OR pg_catalog.pg_has_role(a.oid, 'tarsel_admin', 'MEMBER'))
  LOOP
    PERFORM korvan_db3.atur_batas_waktu(r.rolname);
  END LOOP;
END
$$;
