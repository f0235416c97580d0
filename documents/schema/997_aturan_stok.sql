-- The stock rules the document windows apply before saving a line, kept as data for the server
-- to apply again at posting (definitions/460_aturan_stok.sql), so that a document written with a
-- plain SQL client can post no more than the windows let through.
--
-- Three tables, each read by transaction code; a code without rows in one of them is not checked
-- by that table's rule.

------------------------------------------------------------------------------------------------
-- The correction kinds (header NO_RESEP, carried into the ledger as jns_koreksi) each code's
-- window offers. '' stands for "no kind". stok names the position an "_OUT" kind is checked
-- against (799 only): DALAM_PROSES the raw yarn in process (stok_koreksi_dalam_proses),
-- HASIL_PROSES the wound soft cones on hand (stok_serah_softcone).
--
-- The dyeing and drying corrections (804, 807) let the operator type any kind, and have no row.
-- The warehouse codes list their windows' kinds; where a window hides its list, the kinds any
-- warehouse window offers are accepted, and every warehouse code accepts no kind.
CREATE TABLE korvan_db3.jenis_koreksi_transaksi (
  kd_transaksi varchar(3) NOT NULL,
  jns_koreksi varchar(30) NOT NULL,
  stok varchar(20) CHECK (stok IN ('DALAM_PROSES', 'HASIL_PROSES')),
  PRIMARY KEY (kd_transaksi, jns_koreksi)
);

INSERT INTO korvan_db3.jenis_koreksi_transaksi (kd_transaksi, jns_koreksi, stok) VALUES
  -- Soft-cone corrections, "Koreksi Dalam Proses".
  ('799', 'KOREKSI1_IN', 'DALAM_PROSES'), ('799', 'KOREKSI1_OUT', 'DALAM_PROSES'),
  ('799', 'RETUR_GD_WARNA_IN', 'DALAM_PROSES'), ('799', 'RETUR_GD_WARNA_OUT', 'DALAM_PROSES'),
  -- Soft-cone corrections, "Koreksi Hasil Proses".
  ('799', 'KOREKSI2_IN', 'HASIL_PROSES'), ('799', 'KOREKSI2_OUT', 'HASIL_PROSES'),
  ('799', 'PROSES_ULANG_IN', 'HASIL_PROSES'), ('799', 'PROSES_ULANG_OUT', 'HASIL_PROSES'),
  ('799', 'RETUR_GD_WARNA2_IN', 'HASIL_PROSES'), ('799', 'RETUR_GD_WARNA2_OUT', 'HASIL_PROSES'),
  ('799', 'KELUAR_PROSES_IN', 'HASIL_PROSES'), ('799', 'KELUAR_PROSES_OUT', 'HASIL_PROSES'),
  ('799', 'KEMITRAAN_IN', 'HASIL_PROSES'), ('799', 'KEMITRAAN_OUT', 'HASIL_PROSES');

-- Warehouse receipts and issues.
INSERT INTO korvan_db3.jenis_koreksi_transaksi (kd_transaksi, jns_koreksi)
SELECT k.kd_transaksi, j.jns_koreksi
  FROM (VALUES
          -- codes with a list of their own
          ('883', ARRAY['DARI PERSIAPAN', 'DARI TENUN']),
          ('884', ARRAY['KOREKSI', 'PROSES ULANG', 'KELUAR PROSES', 'LAINNYA', 'DARI MITRA']),
          ('681', ARRAY['KELUAR PROSES', 'TAMBAHAN']),
          ('686', ARRAY['KOREKSI', 'PROSES ULANG', 'KELUAR PROSES', 'LAINNYA']),
          ('688', ARRAY['KOREKSI', 'PROSES ULANG', 'KELUAR PROSES', 'LAINNYA'])
       ) k (kd_transaksi, jenis)
  CROSS JOIN LATERAL unnest(k.jenis || ARRAY['']) j (jns_koreksi)
UNION ALL
SELECT k.kd_transaksi, j.jns_koreksi
  FROM unnest(ARRAY['881', '882', '885', '886', '682', '683', '684', '685', '687', '689']) k (kd_transaksi)
  CROSS JOIN unnest(ARRAY['', 'KOREKSI', 'PROSES ULANG', 'KELUAR PROSES', 'LAINNYA', 'DARI MITRA',
                          'DARI PERSIAPAN', 'DARI TENUN', 'TAMBAHAN']) j (jns_koreksi);

------------------------------------------------------------------------------------------------
-- The departments a movement of the map (peta_mutasi, by code and row) may take place in: the
-- departments whose places the window's lookups offer for that column.
CREATE TABLE korvan_db3.lokasi_mutasi_boleh (
  kd_transaksi varchar(3) NOT NULL,
  urut smallint NOT NULL,
  kd_lokasi varchar(6)[] NOT NULL,
  PRIMARY KEY (kd_transaksi, urut),
  FOREIGN KEY (kd_transaksi, urut) REFERENCES korvan_db3.peta_mutasi (kd_transaksi, urut)
);

INSERT INTO korvan_db3.lokasi_mutasi_boleh (kd_transaksi, urut, kd_lokasi) VALUES
  ('791', 1, '{10}'),
  ('794', 1, '{10}'), ('794', 2, '{21}'),
  ('799', 1, '{10}'),
  ('792', 1, '{21}'),
  ('795', 1, '{21}'), ('795', 2, '{22}'),
  ('793', 1, '{22}'),
  ('796', 1, '{22}'),
  -- A "KOREKSI1" line corrects "21-10000", a "KOREKSI3" line "22-10000", in either window.
  ('804', 1, '{21,22}'),
  ('807', 1, '{21,22}'),
  ('797', 1, '{21,22}'), ('797', 2, '{40}'),
  ('798', 1, '{40}'), ('798', 2, '{21,22}'),
  ('881', 1, '{30}'), ('882', 1, '{30}'), ('883', 1, '{30}'), ('884', 1, '{30}'),
  ('885', 1, '{30}'), ('886', 1, '{30}'),
  ('681', 1, '{30}'), ('682', 1, '{30}'), ('683', 1, '{30}'), ('684', 1, '{30}'),
  ('685', 1, '{30}'), ('686', 1, '{30}'), ('687', 1, '{30}'), ('688', 1, '{30}'),
  ('689', 1, '{30}');

------------------------------------------------------------------------------------------------
-- The stock a code's lines take from, by the window's lookup:
--   SERAH_SOFTCONE    794: the kilograms handed over per item (out of map row 1) no more than
--                     stok_serah_softcone(kd_lokasi, day) shows for the item;
--   SERAH_CELUP       795, 796: the kilograms handed over per item, place, colour and batch no
--                     more than stok_serah_celup(kd_lokasi, jns_brg, day) shows for the position;
--   KOREKSI_SOFTCONE  799: positive kilograms and pieces; an "_OUT" kind no more than the
--                     position its kind's group (jenis_koreksi_transaksi.stok) shows.
-- kd_lokasi and jns_brg are the department codes the window is opened with.
CREATE TABLE korvan_db3.aturan_stok (
  kd_transaksi varchar(3) PRIMARY KEY,
  aturan varchar(20) NOT NULL CHECK (aturan IN ('SERAH_SOFTCONE', 'SERAH_CELUP', 'KOREKSI_SOFTCONE')),
  kd_lokasi varchar(6) NOT NULL,
  jns_brg varchar(6) NOT NULL,
  keterangan varchar(255)
);

INSERT INTO korvan_db3.aturan_stok (kd_transaksi, aturan, kd_lokasi, jns_brg, keterangan) VALUES
  ('794', 'SERAH_SOFTCONE', '10', '10', 'serah terima softcone: tidak lebih dari stok 10-00000'),
  ('795', 'SERAH_CELUP', '21', '21', 'serah terima hasil celup: tidak lebih dari posisi asal'),
  ('796', 'SERAH_CELUP', '22', '22', 'serah terima hasil pengeringan: tidak lebih dari posisi asal'),
  ('799', 'KOREKSI_SOFTCONE', '10', '10', 'koreksi softcone: positif, koreksi OUT tidak lebih dari stok');
