-- The dyeing results' movements summed per colour and batch.
--
-- gd_stok_periode sums the ledger without colour or batch, so the results' lists per colour and
-- per batch of "Info WIP Celup" had to read every movement since the first day for their
-- opening balances. gd_stok_periode_warna keeps the movements at the "LOKASI" places of the
-- departments korvan_db3.periode_warna_lokasi() names (the dyeing department "21") summed per
--   department, level (S all time, T a year, B a month), split (per_batch false: per colour,
--   no_batch empty; true: per colour and batch), item, period, colour, batch, transaction,
--   correction kind
-- the same levels as gd_stok_periode, so that a balance before a day is the all-time sum less
-- the few later periods and the rest of its month movement by movement.
--
-- Written only by the ledger's triggers in the posting's transaction, checked and rebuilt by
-- korvan_db3.gd_stok_periode_warna_susun() (also run by gd_stok_periode_susun()); filled from
-- the ledger by the definitions when it is still empty (definitions/950_gd_stok_periode_warna.sql).
-- The running periods' rows change with every posting: the pages keep room free for updates in
-- place, as gd_stok_periode's do.

CREATE TABLE korvan_db3.gd_stok_periode_warna (
  kd_lokasi varchar(6) NOT NULL,
  tingkat char(1) NOT NULL CHECK (tingkat IN ('S', 'T', 'B')),
  per_batch boolean NOT NULL,
  kd_item varchar(50) NOT NULL,
  periode date NOT NULL,
  kd_warna varchar(6),
  no_batch varchar(50),
  kd_transaksi varchar(3) NOT NULL,
  jns_koreksi varchar(30),
  qty_in numeric NOT NULL,
  qty_out numeric NOT NULL,
  qty_in2 numeric NOT NULL,
  qty_out2 numeric NOT NULL,
  jumlah bigint NOT NULL,
  CHECK (per_batch OR no_batch IS NULL),
  CONSTRAINT gd_stok_periode_warna_kunci UNIQUE NULLS NOT DISTINCT
    (kd_lokasi, tingkat, per_batch, kd_item, periode, kd_warna, no_batch, kd_transaksi, jns_koreksi)
    WITH (fillfactor = 70)
) WITH (fillfactor = 50);
-- Every item of a department: the rows of a split, level and period as one range.
CREATE INDEX gd_stok_periode_warna_waktu
  ON korvan_db3.gd_stok_periode_warna (kd_lokasi, per_batch, tingkat, periode);
GRANT SELECT ON korvan_db3.gd_stok_periode_warna TO tarsel_operator, tarsel_admin;
