-- The soft-cone stock the hand-over's lookup offers, kept summed per item and period.
--
-- The hand-over "794" lists every soft-cone item with its stock at the end of a day: the sum of
-- the terms of korvan_db3.suku_stok_softcone over the department's movements up to the day. Read
-- from gd_stok_periode that is one row per item, place, transaction, correction kind and sign
-- (thousands at ten years), split into terms and netted on every opening. stok_serah_periode
-- keeps those terms already summed, per department, level (S all time, T a year, B a month,
-- H a day), period and item:
--
--   kg, pcs   the sum of the term values of the movements (BERSIH qty_in - qty_out, MASUK qty_in,
--             KELUAR -qty_out; pieces likewise)
--   jumlah    how many movements counted
--   kasar     how many of them carry more than four decimals in a term value
--
-- The lookup rounds each term's sum to four decimals. Where no counted movement has more than
-- four decimals every term's sum has at most four, the rounding changes nothing and the sum of
-- the terms is the one figure kept here; an item with a finer movement is summed term by term
-- from the ledger's sums as before (definitions/850_serah_terima_softcone.sql).
--
-- Written only by the ledger's triggers in the posting's transaction
-- (definitions/951_stok_serah_periode.sql), rebuilt when the terms change; filled from the ledger
-- there when it is still empty.

CREATE TABLE korvan_db3.stok_serah_periode (
  kd_lokasi varchar(6) NOT NULL,
  tingkat char(1) NOT NULL CHECK (tingkat IN ('S', 'T', 'B', 'H')),
  periode date NOT NULL,
  kd_item varchar(50) NOT NULL,
  kg numeric NOT NULL,
  pcs numeric NOT NULL,
  jumlah bigint NOT NULL,
  kasar bigint NOT NULL,
  CONSTRAINT stok_serah_periode_kunci PRIMARY KEY (kd_lokasi, tingkat, periode, kd_item)
    WITH (fillfactor = 70)
) WITH (fillfactor = 50);
GRANT SELECT ON korvan_db3.stok_serah_periode TO tarsel_operator, tarsel_admin;
