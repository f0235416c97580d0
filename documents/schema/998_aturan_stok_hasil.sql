-- The machine results (791, 792, 793) take what waits in process, as their windows check a line
-- against the lookup's pieces: three more stock rules for the server (aturan_stok of
-- 997_aturan_stok.sql, applied by definitions/460_aturan_stok.sql):
--
--   HASIL_SOFTCONE    791: the pieces reported per item no more than fstok_softcone(jns_brg, the
--                     item's yarn group, day) shows (raw yarn issued to soft-cone winding and not
--                     yet wound), nothing from a position below zero; net kilograms not 0, pieces
--                     not below zero;
--   HASIL_CELUP       792: the pieces reported per item no more than stok_celup(kd_lokasi,
--                     jns_brg, the item's yarn group, day) shows (soft cones handed to dyeing and
--                     not yet dyed); kilograms above zero, pieces not below zero;
--   HASIL_PENGERINGAN 793: the pieces reported per item, colour and batch no more than
--                     stok_pengeringan(item) shows (dyed yarn handed to drying and not yet dried,
--                     over the whole ledger: that lookup takes no day),
--                     nothing from a position below zero; kilograms above zero, pieces not below
--                     zero.
-- For 792 kd_lokasi is the department of the items the lookup offers (the window's first code).
ALTER TABLE korvan_db3.aturan_stok DROP CONSTRAINT aturan_stok_aturan_check;
ALTER TABLE korvan_db3.aturan_stok ADD CONSTRAINT aturan_stok_aturan_check
  CHECK (aturan IN ('SERAH_SOFTCONE', 'SERAH_CELUP', 'KOREKSI_SOFTCONE',
                    'HASIL_SOFTCONE', 'HASIL_CELUP', 'HASIL_PENGERINGAN'));

INSERT INTO korvan_db3.aturan_stok (kd_transaksi, aturan, kd_lokasi, jns_brg, keterangan) VALUES
  ('791', 'HASIL_SOFTCONE', '10', '10', 'hasil softcone: pcs tidak lebih dari benang dalam proses'),
  ('792', 'HASIL_CELUP', '21', '21', 'hasil celup: pcs tidak lebih dari softcone yang diserahkan ke celup'),
  ('793', 'HASIL_PENGERINGAN', '22', '22', 'hasil pengeringan: pcs tidak lebih dari hasil celup yang diserahkan ke pengeringan');
