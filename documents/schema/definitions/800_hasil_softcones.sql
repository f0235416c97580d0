-- Soft-cone machine results (transaction 791): the yarn still available to wind, and the browse
-- view of the results window.

-- The ledger's part of the raw yarn in process at soft-cone department p_kd_lokasi up to 00:00
-- of the day of p_tgl, per item of p_items: the terms of korvan_db3.suku_dalam_proses_softcone
-- (warehouse returns and upward corrections (799) less posted results (791) and downward
-- corrections), each term rounded to 4 decimals. The soft-cone results' lookup and the
-- in-process corrections' lookup add the preparation system's issues; "Info WIP SoftCones" shows
-- the same terms per list column.
CREATE OR REPLACE FUNCTION korvan_db3.dalam_proses_softcone(p_kd_lokasi text, p_tgl timestamp,
                                                            p_items text[])
RETURNS TABLE (kd_item varchar, qty numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT t.kd_item, sum(t.qty)
    FROM (
      SELECT k.kd_item,
             round(sum(CASE u.nilai WHEN 'BERSIH' THEN k.qty_in - k.qty_out
                                    WHEN 'BALIK' THEN k.qty_out - k.qty_in
                                    WHEN 'MASUK' THEN k.qty_in
                                    ELSE -k.qty_out END), 4) AS qty
        FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, date_trunc('day', p_tgl) + interval '1 second',
                                          p_items) k
        JOIN korvan_db3.suku_dalam_proses_softcone u
          ON u.kd_transaksi = k.kd_transaksi
         AND (u.jns_lokasi IS NULL OR u.jns_lokasi = k.jns_lokasi)
         AND (u.jns_koreksi IS NULL OR k.jns_koreksi = ANY (u.jns_koreksi))
         AND (u.saring IS NULL OR (u.saring = 'POSITIF' AND k.qty_in > 0)
                               OR (u.saring = 'NEGATIF' AND k.qty_in < 0))
       WHERE k.kd_lokasi = p_kd_lokasi
         AND k.tgl <= date_trunc('day', p_tgl)
       GROUP BY k.kd_item, u.urut
    ) t
   GROUP BY t.kd_item
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.dalam_proses_softcone(text, timestamp, text[]) TO tarsel_operator, tarsel_admin;

-- Yarn available to the soft-cone section, per soft-cone item of kind p_jns_brg and yarn group
-- p_kd_benang whose code or name contains p_filter (any case; empty: every item).
--
-- Everything counts up to 00:00 of the document date p_tgl: what the weaving-preparation system
-- issued to the section (H/A) under one of the item's raw-yarn codes, here and in its remote
-- copy; plus warehouse returns and upward corrections (799); minus posted results (791) and
-- downward corrections (799) at the department's places. Each term is rounded to 4 decimals,
-- the sum again; the pieces are the kilograms over the item's standard piece weight (rasio2),
-- none when it has none or 0. Items with neither kilograms nor pieces are left out, and the
-- lines that document p_ibukti already holds are taken off what remains. p_items, when given, keeps
-- to those items (the posting's check reads only its lines' items), each in its own yarn kind when
-- no kind is given.
DROP FUNCTION IF EXISTS korvan_db3.fstok_softcone(text, text, timestamp, bigint, text);
CREATE OR REPLACE FUNCTION korvan_db3.fstok_softcone(p_jns_brg text, p_kd_benang text, p_tgl timestamp,
                                          p_ibukti bigint, p_filter text, p_items text[] DEFAULT NULL)
RETURNS TABLE (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar,
               rasio numeric, rasio2 numeric, qty numeric, qty2 numeric,
               kd_sub_lokasi varchar)
LANGUAGE sql STABLE
-- No SET clause: the lookup's query takes the body in (a fifth of the time of calling it).
AS $$
  WITH barang AS (
    SELECT a.kd_item, a.nama_item, a.satuan, a.kd_satuan, a.rasio, a.rasio2,
           ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6, b.kd_item7,
                 b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11, b.kd_item12, b.kd_item13,
                 b.kd_item14] AS asal
      FROM korvan_db3.vitemall a
      JOIN korvan_db3.vkonversi_item_pgd b ON b.kd_item1 = a.kd_item
     WHERE a.kd_jns_item = p_jns_brg
       AND (a.kd_sub_kel = p_kd_benang
            OR (p_kd_benang IS NULL AND p_items IS NOT NULL AND a.kd_sub_kel IS NOT NULL))
       AND (strpos(upper(a.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(a.nama_item), upper(coalesce(p_filter, ''))) > 0)
       AND (p_items IS NULL OR a.kd_item = ANY (p_items))
  ), kartu AS (
    SELECT d.kd_item, d.qty
      FROM korvan_db3.dalam_proses_softcone(p_jns_brg, p_tgl, ARRAY(SELECT kd_item FROM barang)) d
  ), asal AS (
    SELECT DISTINCT unnest(g.asal) AS kd_item FROM barang g
  ), bon AS MATERIALIZED (
    -- The preparation system's issues per raw-yarn code up to 00:00 of the day, per table.
    SELECT 1 AS sini, b.kd_item, b.qty
      FROM korvan_db3.bon_sampai('NBB', 'H', 'A', ARRAY(SELECT kd_item FROM asal WHERE kd_item IS NOT NULL),
                                 date_trunc('day', p_tgl) + interval '1 second') b
    UNION ALL
    SELECT 2, b.kd_item, b.qty
      FROM korvan_db3.bon_sampai('MTLANA', 'H', 'A', ARRAY(SELECT kd_item FROM asal WHERE kd_item IS NOT NULL),
                                 date_trunc('day', p_tgl) + interval '1 second') b
  ), stok AS MATERIALIZED (
    SELECT g.*,
           round(
               round(coalesce((SELECT sum(r.qty) FROM bon r
                                WHERE r.sini = 1 AND r.kd_item = ANY (g.asal)), 0), 4)
             + round(coalesce((SELECT sum(r.qty) FROM bon r
                                WHERE r.sini = 2 AND r.kd_item = ANY (g.asal)), 0), 4)
             + coalesce(k.qty, 0), 4) AS kg
      FROM barang g
      LEFT JOIN kartu k ON k.kd_item = g.kd_item
  ), tersedia AS (
    SELECT s.*,
           CASE WHEN coalesce(s.rasio2, 0) = 0 THEN 0 ELSE round(s.kg / s.rasio2, 4) END AS pcs
      FROM stok s
  ), dokumen AS (
    SELECT d.kd_item, coalesce(sum(d.qty1), 0) AS kg, coalesce(sum(d.qty2), 0) AS pcs
      FROM korvan_db3.bukti_detail d
     WHERE d.ibukti = p_ibukti
     GROUP BY d.kd_item
  )
  SELECT t.nama_item, t.kd_item, t.satuan, t.kd_satuan, t.rasio, t.rasio2,
         t.kg - coalesce(d.kg, 0), t.pcs - coalesce(d.pcs, 0), '10-00000'::varchar
    FROM tersedia t
    LEFT JOIN dokumen d ON d.kd_item = t.kd_item
   WHERE NOT (t.kg = 0 AND t.pcs = 0)
   ORDER BY t.nama_item, t.kd_item
$$;
GRANT EXECUTE ON FUNCTION korvan_db3.fstok_softcone(text, text, timestamp, bigint, text, text[]) TO tarsel_operator, tarsel_admin;

-- The browse of the results window: one row per line with its document, the machine it ran on
-- (as installed: rpm, spindles, standard efficiency) and the figures of the line. A document
-- without lines shows once, so that it can still be found and opened.
--
--   shiftgrup       shift "/" group
--   kd_sub_lokasi   the machine (the line's no_mesin)
--   rpm, jml        the machine's speed text and its installed spindles
--   eff             the line's efficiency: net kg * 100 / (kps * spindles used)
--   eff_mesin       the machine's standard efficiency
--   qty_std         standard weight: the item's piece weight (rasio2) * pieces
--   std_psn         deviation of the net weight from the standard, in percent
--   jam2            when the line was entered
--   speed_per_mnt   the machine's revolutions per minute (the number in its speed text)
--   speed_per_mnt2  the same over the spindles used
CREATE OR REPLACE VIEW korvan_db3.vhasilsoftconesfrm AS
SELECT h.ibukti, h.no_nota, h.kd_transaksi, h.tgl, h.shift, h.grup,
       (coalesce(h.shift, '') || '/' || coalesce(h.grup, ''))::varchar(3) AS shiftgrup,
       h.no_bukti, h.ispost, h.kd_div,
       d.ibukti_detail, d.no_mesin AS kd_sub_lokasi, m.spesifikasi AS rpm, m.jml, d.qty4,
       CASE WHEN d.qty3 > 0 AND d.qty4 > 0 THEN d.qty1 * 100 / (d.qty4 * d.qty3) END AS eff,
       d.qty3, d.kd_item, d.keterangan, d.rasio, i.rasio2, d.qty2, d.qty1,
       i.rasio2 * d.qty2 AS qty_std,
       CASE WHEN i.rasio2 * d.qty2 > 0
            THEN (d.qty1 - i.rasio2 * d.qty2) * 100 / (i.rasio2 * d.qty2) END AS std_psn,
       d.kd_item2 AS no_lot, coalesce(d.opr_insert, h.opr_insert) AS opr_insert,
       coalesce(d.jam1, d.tgl_insert) AS jam2, m.eff AS eff_mesin,
       m.rpm AS speed_per_mnt, m.rpm * d.qty3 AS speed_per_mnt2
  FROM korvan_db3.bukti h
  LEFT JOIN korvan_db3.bukti_detail d ON d.ibukti = h.ibukti
  LEFT JOIN (
    -- The speed once per machine, not once per line.
    SELECT s.kd_sub_lokasi, s.spesifikasi, s.jml, s.eff,
           nullif(substring(s.spesifikasi FROM '[0-9]+(?:\.[0-9]+)?'), '')::numeric AS rpm
      FROM korvan_db3.sub_lokasi s
  ) m ON m.kd_sub_lokasi = d.no_mesin
  LEFT JOIN korvan_db3.item i ON i.kd_item = d.kd_item
 WHERE h.kd_transaksi = '791';
GRANT SELECT ON korvan_db3.vhasilsoftconesfrm TO tarsel_operator, tarsel_admin;
