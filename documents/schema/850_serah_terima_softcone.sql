-- The soft-cone hand-over "794": its browse view and the soft-cone stock its item lookup offers.
--
-- A posted 794 line takes QTY2 kg / QTY7 pcs out of the soft-cone position (kd_sub_lokasi,
-- "10-00000") and puts them in process at kd_sub_lokasi2 ("21-10000") under the same soft-cone
-- item code (peta_mutasi, 300_ledger.sql); the dyeing results "792" read that inflow.

------------------------------------------------------------------------------------------------
-- Browse: one row per line (a header without lines shows once, so that it can still be opened),
-- with the division and the item's unit, and the texts the list printout shows.
CREATE VIEW korvan_db3.vpindahlokasifrm AS
SELECT h.no_nota,
       h.tgl AS tanggal,
       h.shift,
       h.grup,
       h.kd_div,
       dv.nama_divisi,
       d.kd_item AS kode_brg,
       coalesce(nullif(btrim(d.keterangan), ''), i.nama_item)::varchar(255) AS nama_brg,
       i.satuan,
       d.qty1,
       d.qty6,
       d.kd_sub_lokasi AS lokasi,
       d.qty2,
       d.qty7,
       d.kd_sub_lokasi2 AS lokasi2,
       h.ibukti,
       d.kd_item2 AS no_lot,
       d.rasio,
       h.kd_transaksi,
       d.ibukti_detail,
       h.ispost,
       (coalesce(h.kd_div, '') || ' ' || coalesce(dv.nama_divisi, ''))::varchar(60) AS divisi,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(3) AS shift_grup
FROM korvan_db3.bukti h
LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
LEFT JOIN korvan_db3.divisi dv ON dv.kd_div = h.kd_div
LEFT JOIN korvan_db3.vitemall i ON i.kd_item = d.kd_item;

------------------------------------------------------------------------------------------------
-- The soft-cone stock of a department at the end of a day, per item, as the hand-over's item
-- lookup shows it: every item of the department, also without movements (0) or below zero.
--
-- Each term below is summed over the stock-card movements of the department up to and including
-- the day, rounded to 4 decimals; the stock is the sum of the terms. A movement is counted by at
-- most one term. Terms that take stock away are written as qty_in - qty_out (an outflow is in
-- qty_out), which is the same as subtracting qty_out - qty_in.
--
--   791                                    soft-cone results                       +
--   799 "RETUR GD WARNA2"  qty_in > 0      returns from the colour-yarn warehouse  +
--   799 "PROSES ULANG"                     taken back for re-processing            +
--   799 "KOREKSI2"         qty_in > 0      corrections up                          +
--   794                                    hand-overs to dyeing                    -
--   799 "KELUAR PROSES"                    taken out of process                    -
--   799 "KOREKSI2", "KEMITRAAN", "RETUR GD WARNA2"  qty_in < 0   signed corrections down  -
--   799 every kind of the soft-cone position ending "_IN": qty_in                  +
--   799 every kind of the soft-cone position ending "_OUT": qty_out                -
--
-- The kinds of the soft-cone position (the "Koreksi Hasil Proses" window) are KOREKSI2,
-- PROSES_ULANG, RETUR_GD_WARNA2, KELUAR_PROSES and KEMITRAAN, each with "_IN" and "_OUT"; every
-- one of them counts, so no posted correction is left out and no yarn can be handed over twice.
-- An unsuffixed "RETUR GD WARNA2" row counts by its sign once: added when qty_in > 0, taken
-- away when qty_in < 0.
CREATE TABLE korvan_db3.suku_stok_softcone (
  urut smallint PRIMARY KEY,
  kd_transaksi varchar(3) NOT NULL,
  jns_koreksi varchar(30)[],  -- NULL: any kind
  saring varchar(7) CHECK (saring IN ('POSITIF', 'NEGATIF')), -- on qty_in; NULL: every row
  nilai varchar(6) NOT NULL CHECK (nilai IN ('BERSIH', 'MASUK', 'KELUAR')),
  keterangan varchar(80)
);

INSERT INTO korvan_db3.suku_stok_softcone (urut, kd_transaksi, jns_koreksi, saring, nilai, keterangan) VALUES
  (1, '791', NULL, NULL, 'BERSIH', 'hasil mesin softcone'),
  (2, '799', '{RETUR GD WARNA2}', 'POSITIF', 'BERSIH', 'retur gudang warna'),
  (3, '799', '{PROSES ULANG}', NULL, 'BERSIH', 'proses ulang'),
  (4, '799', '{KOREKSI2}', 'POSITIF', 'BERSIH', 'koreksi naik'),
  (5, '794', NULL, NULL, 'BERSIH', 'serah terima ke pencelupan'),
  (6, '799', '{KELUAR PROSES}', NULL, 'BERSIH', 'keluar proses'),
  (7, '799', '{KOREKSI2,KEMITRAAN,RETUR GD WARNA2}', 'NEGATIF', 'BERSIH', 'koreksi turun'),
  (8, '799', '{KOREKSI2_IN,PROSES_ULANG_IN,RETUR_GD_WARNA2_IN,KELUAR_PROSES_IN,KEMITRAAN_IN}', NULL,
   'MASUK', 'koreksi hasil proses masuk'),
  (9, '799', '{KOREKSI2_OUT,PROSES_ULANG_OUT,RETUR_GD_WARNA2_OUT,KELUAR_PROSES_OUT,KEMITRAAN_OUT}', NULL,
   'KELUAR', 'koreksi hasil proses keluar');

CREATE FUNCTION korvan_db3.stok_serah_softcone(p_kd_lokasi text, p_tgl timestamp)
RETURNS TABLE (kd_item varchar, nama_item varchar, kd_sub_lokasi varchar, qty numeric,
               qty2 numeric, rasio2 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH per_suku AS (
    SELECT k.kd_item,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                                  WHEN 'MASUK' THEN k.qty_in
                                  ELSE -k.qty_out END), 4) AS kg,
           round(sum(CASE s.nilai WHEN 'BERSIH' THEN k.qty_in2 - k.qty_out2
                                  WHEN 'MASUK' THEN k.qty_in2
                                  ELSE -k.qty_out2 END), 4) AS pcs
      FROM korvan_db3.vkartu_stok_p1 k
      JOIN korvan_db3.suku_stok_softcone s
        ON s.kd_transaksi = k.kd_transaksi
       AND (s.jns_koreksi IS NULL OR k.jns_koreksi = ANY (s.jns_koreksi))
       AND (s.saring IS NULL OR (s.saring = 'POSITIF' AND k.qty_in > 0)
                             OR (s.saring = 'NEGATIF' AND k.qty_in < 0))
     WHERE k.kd_lokasi = p_kd_lokasi
       AND k.tgl < p_tgl::date + 1
     GROUP BY k.kd_item, s.urut
  ), saldo AS (
    SELECT p.kd_item, sum(p.kg) AS kg, sum(p.pcs) AS pcs FROM per_suku p GROUP BY p.kd_item
  )
  SELECT i.kd_item, i.nama_item, (p_kd_lokasi || '-00000')::varchar,
         coalesce(s.kg, 0), coalesce(s.pcs, 0), i.rasio2
    FROM korvan_db3.vitemall i
    LEFT JOIN saldo s ON s.kd_item = i.kd_item
   WHERE i.kd_jns_item = p_kd_lokasi
$$;
