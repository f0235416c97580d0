-- The demo accounts get the bounded waits of every program account (definitions/520_user.sql).
SELECT korvan_db3.atur_batas_waktu(r.rolname)
  FROM pg_catalog.pg_roles r
 WHERE r.rolname IN ('demo_admin', 'demo_operator');
