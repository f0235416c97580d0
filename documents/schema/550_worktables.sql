-- Report work tables: rows that belong to one database session.
--
-- The convention every report filler follows:
--   - the rows live in a base table "<name>_kerja" whose first column sesi defaults to
--     korvan_db3.sesi_kerja(), the identity of the calling session;
--   - the client reads the view "<name>", which shows only the rows of its own session (sesi is
--     not among its columns);
--   - the filler is a function called with SELECT, SECURITY DEFINER, that first calls
--     korvan_db3.kosongkan_kerja('<base table>') (its own earlier rows and those of sessions that
--     have ended go) and then inserts the rows of the period;
--   - operators may read the view and run the filler, nothing else: two users running the same
--     report at once never see each other's rows. (Tables created after 600_grants.sql are
--     readable by default; a filler's file revokes SELECT on its base table again.)
-- A session is its backend process id together with the moment that backend started, so a later
-- session that happens to get the same process id is another session.

CREATE FUNCTION korvan_db3.sesi_kerja() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
RETURN (SELECT a.pid::text || '@' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
          FROM pg_stat_activity a WHERE a.pid = pg_backend_pid());

------------------------------------------------------------------------------------------------
-- Warehouse issues per item in a period, to preparation (681), weaving (682), partners (688) and
-- sewing/finishing (683): kilograms and pieces taken out of the warehouse stock by the posted
-- documents.
CREATE TABLE korvan_db3.lap_keluargw_kerja (
  sesi text NOT NULL DEFAULT korvan_db3.sesi_kerja(),
  kd_item varchar(50) NOT NULL,
  nama_item varchar(50),
  qty1 numeric NOT NULL DEFAULT 0,
  qty2 numeric NOT NULL DEFAULT 0,
  qty3 numeric NOT NULL DEFAULT 0,
  qty4 numeric NOT NULL DEFAULT 0,
  qty5 numeric NOT NULL DEFAULT 0,
  qty6 numeric NOT NULL DEFAULT 0,
  qty7 numeric NOT NULL DEFAULT 0,
  qty8 numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (sesi, kd_item)
);

