-- Group roles of the program. Every operator is a login role in tarsel_operator; administrators
-- are also in tarsel_admin, the only role that may write the rights tables, the lock date and the
-- unpost approvals. Roles belong to the whole cluster while this file runs once per database, so
-- they are created only when missing.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tarsel_operator') THEN
    CREATE ROLE tarsel_operator NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'tarsel_admin') THEN
    CREATE ROLE tarsel_admin NOLOGIN;
  END IF;
END
$$;
