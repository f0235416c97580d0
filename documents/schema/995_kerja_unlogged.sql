-- The other work tables need no write-ahead log either (see 993_wip_kerja_unlogged.sql): a year of
-- the dyeing results per colour or batch writes tens of thousands of rows per fill. The list of
-- sessions holding rows (kerja_sesi) stays logged: after a crash it may name sessions whose rows
-- went with the restart, which emptying passes over.
ALTER TABLE korvan_db3.infomutasicelup_kerja SET UNLOGGED;
ALTER TABLE korvan_db3.lap_keluargw_kerja SET UNLOGGED;
