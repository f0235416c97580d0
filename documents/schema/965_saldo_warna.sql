-- The balance now of every item, colour and batch of the departments whose movements are summed
-- per colour and batch (korvan_db3.gd_stok_periode_warna, 964_stok_periode_warna.sql).
--
-- A list per colour or batch shows the keys that hold a balance at its start or moved in its
-- period. Those that moved are found among the period's movements; those that hold a balance and
-- have not moved since are exactly the keys holding a balance now and not moved since, and the
-- few of them come from the partial index below instead of a pass over the all-time sums of
-- every batch that ever moved.
--
-- Per department, split (per_batch as in gd_stok_periode_warna), item, colour, batch and
-- correction kind (so that a list can leave a kind out): the "LOKASI" movements' qty_in - qty_out
-- (kg) and qty_in2 - qty_out2 (pcs) and their count. Written by the same triggers as
-- gd_stok_periode_warna, checked and rebuilt with it (gd_stok_periode_warna_susun()); filled by
-- the definitions when still empty.
CREATE TABLE korvan_db3.gd_stok_saldo_warna (
  kd_lokasi varchar(6) NOT NULL,
  per_batch boolean NOT NULL,
  kd_item varchar(50) NOT NULL,
  kd_warna varchar(6),
  no_batch varchar(50),
  jns_koreksi varchar(30),
  kg numeric NOT NULL,
  pcs numeric NOT NULL,
  jumlah bigint NOT NULL,
  CHECK (per_batch OR no_batch IS NULL),
  CONSTRAINT gd_stok_saldo_warna_kunci UNIQUE NULLS NOT DISTINCT
    (kd_lokasi, per_batch, kd_item, kd_warna, no_batch, jns_koreksi) WITH (fillfactor = 70)
) WITH (fillfactor = 70);
-- The keys holding something.
CREATE INDEX gd_stok_saldo_warna_ada ON korvan_db3.gd_stok_saldo_warna (kd_lokasi, per_batch)
  WHERE kg <> 0 OR pcs <> 0;
GRANT SELECT ON korvan_db3.gd_stok_saldo_warna TO tarsel_operator, tarsel_admin;
