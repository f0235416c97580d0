-- The sum of numbers, as sum(numeric) gives it (no rows or only NULLs: NULL; the largest scale of
-- the numbers added), for grouping many keys of a few rows each: the first number is the key's
-- sum as it stands and each further one is added to it. sum(numeric) keeps a working state per
-- key and aggregate; pivoting fifty thousand batches into a dozen columns spent most of its
-- time setting those up.
CREATE OR REPLACE AGGREGATE korvan_db3.jumlahkan(numeric) (
  SFUNC = pg_catalog.numeric_add,
  STYPE = numeric,
  COMBINEFUNC = pg_catalog.numeric_add,
  PARALLEL = SAFE
);
