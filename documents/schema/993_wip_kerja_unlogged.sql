-- The work tables of the soft-cone and drying work-in-process windows hold only the rows of
-- sessions that are running (every fill replaces its session's rows, and a server restart ends
-- every session), so they need no write-ahead log: a year's fill writes about a hundred thousand
-- rows and removes as many, and logging them was much of its time.
ALTER TABLE korvan_db3.temp_mutasi_softcone0_kerja SET UNLOGGED;
ALTER TABLE korvan_db3.temp_mutasi_softcone1_kerja SET UNLOGGED;
ALTER TABLE korvan_db3.temp_mutasi_pengeringan0_kerja SET UNLOGGED;
ALTER TABLE korvan_db3.temp_mutasi_pengeringan1_kerja SET UNLOGGED;
