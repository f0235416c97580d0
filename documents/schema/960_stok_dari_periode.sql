-- The available-stock lookups and the 791 browse, made to keep their speed as the years grow.
-- Each definition here replaces the one of the same name in an earlier file; the rows and figures
-- they give are the same.
--
-- * korvan_db3.fstok_softcone (791), korvan_db3.stok_serah_softcone (794) and
--   korvan_db3.stok_celup (792) read korvan_db3.kartu_stok_sampai() (950_gd_stok_periode.sql),
--   the ledger summed per year and month plus the running month's movements, instead of every
--   movement since the first day from korvan_db3.vkartu_stok_p1. The sums keep the signs of the
--   quantities in their key, so filters such as "qty_in > 0" select the same movements.
--   Ten years of data: 791 full list 240 -> 36 ms, 794 374 -> 32 ms, 792 370 -> 10 ms.
-- * fstok_softcone computes its stock once (MATERIALIZED): otherwise the planner copies the
--   received-yarn sub-queries into each of the three uses of the kilograms.
-- * stok_celup sums only the items it offers (the yarn kind and the filter), not every item of the
--   department.
-- * vhasilsoftconesfrm takes each machine's speed out of its description once per machine, not
--   once per line (most of the server's time for a year's browse).
-- * proc_update_po, the post action of every 791/792 posting, sums the realisation columns of the
--   plan's lines in one statement instead of calling korvan_db3.mutasi_dokumen() document by
--   document: for a week's plan (some 1,300 lines) 50 -> 18 ms per posting, and the numbering's
--   counter row is held that much shorter.

------------------------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION korvan_db3.fstok_softcone(p_jns_brg text, p_kd_benang text, p_tgl timestamp,
                                          p_ibukti bigint, p_filter text)
RETURNS TABLE (nama_item varchar, kd_item varchar, satuan varchar, kd_satuan varchar,
               rasio numeric, rasio2 numeric, qty numeric, qty2 numeric,
               kd_sub_lokasi varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH batas AS (
    SELECT date_trunc('day', p_tgl) AS tgl
  ), barang AS (
    SELECT a.kd_item, a.nama_item, a.satuan, a.kd_satuan, a.rasio, a.rasio2,
           ARRAY[b.kd_item2, b.kd_item3, b.kd_item4, b.kd_item5, b.kd_item6, b.kd_item7,
                 b.kd_item8, b.kd_item9, b.kd_item10, b.kd_item11, b.kd_item12, b.kd_item13,
                 b.kd_item14] AS asal
      FROM korvan_db3.vitemall a
      JOIN korvan_db3.vkonversi_item_pgd b ON b.kd_item1 = a.kd_item
     WHERE a.kd_jns_item = p_jns_brg
       AND a.kd_sub_kel = p_kd_benang
       AND (strpos(upper(a.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(a.nama_item), upper(coalesce(p_filter, ''))) > 0)
  ), kartu AS (
    SELECT k.kd_item,
           round(coalesce(sum(k.qty_out - k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'RETUR GD WARNA'), 0), 4)
         + round(coalesce(sum(k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'RETUR_GD_WARNA_IN'), 0), 4)
         + round(coalesce(sum(k.qty_out - k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in < 0), 0), 4)
         + round(coalesce(sum(k.qty_in)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1_IN'), 0), 4)
         - round(coalesce(sum(k.qty_in - k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '791' AND k.jns_lokasi = 'LOKASI'), 0), 4)
         - round(coalesce(sum(k.qty_in - k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in > 0), 0), 4)
         - round(coalesce(sum(k.qty_out)
                            FILTER (WHERE k.kd_transaksi = '799' AND k.jns_koreksi = 'KOREKSI1_OUT'), 0), 4)
           AS qty
      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, date_trunc('day', p_tgl) + interval '1 second') k
     WHERE k.kd_lokasi = p_jns_brg
       AND k.kd_item IN (SELECT kd_item FROM barang)
       AND k.tgl <= (SELECT tgl FROM batas)
     GROUP BY k.kd_item
  ), stok AS MATERIALIZED (
    SELECT g.*,
           round(
               round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb r
                                WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                                  AND r.kd_item = ANY (g.asal)
                                  AND r.tanggal <= (SELECT tgl FROM batas)), 0), 4)
             + round(coalesce((SELECT sum(r.qty) FROM tavm02.vvbon_barang_nbb_mtlana r
                                WHERE r.id_bag = 'H' AND r.id_sub_bag = 'A'
                                  AND r.kd_item = ANY (g.asal)
                                  AND r.tanggal <= (SELECT tgl FROM batas)), 0), 4)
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

------------------------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION korvan_db3.stok_serah_softcone(p_kd_lokasi text, p_tgl timestamp)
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
      FROM korvan_db3.kartu_stok_sampai(p_kd_lokasi, p_tgl::date + 1) k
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

------------------------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION korvan_db3.stok_celup(p_jns_item text, p_jns_brg text, p_kd_benang text,
                                      p_tgl timestamp, p_ibukti bigint, p_filter text)
RETURNS TABLE (kd_item varchar, nama_item varchar, satuan varchar, rasio numeric,
               kd_satuan varchar, kd_sub_lokasi varchar, qty numeric, qty2 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  WITH barang AS (
    SELECT i.kd_item, i.nama_item, i.satuan, i.rasio, i.kd_satuan,
           '10.' || substr(i.kd_item, 4) AS kd_softcone
      FROM korvan_db3.vitemall i
     WHERE i.kd_jns_item = p_jns_item
       AND i.kd_sub_kel = p_kd_benang
       AND (strpos(upper(i.kd_item), upper(coalesce(p_filter, ''))) > 0
            OR strpos(upper(i.nama_item), upper(coalesce(p_filter, ''))) > 0)
  ), gerak AS (
    SELECT k.kd_item,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '794' AND k.jns_lokasi = 'PROSES') AS masuk_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '794' AND k.jns_lokasi = 'PROSES') AS masuk_pcs,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in > 0) AS naik_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in2 > 0) AS naik_pcs,
           sum(k.qty_in - k.qty_out) FILTER (WHERE k.kd_transaksi = '792' AND k.jns_lokasi = 'LOKASI') AS hasil_kg,
           sum(k.qty_in2 - k.qty_out2) FILTER (WHERE k.kd_transaksi = '792' AND k.jns_lokasi = 'LOKASI') AS hasil_pcs,
           sum(k.qty_out - k.qty_in) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in < 0) AS turun_kg,
           sum(k.qty_out2 - k.qty_in2) FILTER (WHERE k.kd_transaksi = '804' AND k.jns_koreksi = 'KOREKSI1' AND k.qty_in2 < 0) AS turun_pcs
      FROM korvan_db3.kartu_stok_sampai(p_jns_brg, p_tgl::date + 1) k
     WHERE k.kd_lokasi = p_jns_brg
       AND k.tgl < p_tgl::date + 1
       AND k.kd_transaksi IN ('794', '804', '792')
       AND k.kd_item IN (SELECT b.kd_item FROM barang b UNION ALL SELECT b.kd_softcone FROM barang b)
     GROUP BY k.kd_item
  ), posisi AS (
    SELECT b.kd_item, b.nama_item, b.satuan, b.rasio, b.kd_satuan,
           round(coalesce(s.masuk_kg, 0), 2) + round(coalesce(c.naik_kg, 0), 2)
             - round(coalesce(c.hasil_kg, 0), 2) - round(coalesce(c.turun_kg, 0), 2) AS qty,
           round(coalesce(s.masuk_pcs, 0), 2) + round(coalesce(c.naik_pcs, 0), 2)
             - round(coalesce(c.hasil_pcs, 0), 2) - round(coalesce(c.turun_pcs, 0), 2) AS qty2
      FROM barang b
      LEFT JOIN gerak s ON s.kd_item = b.kd_softcone
      LEFT JOIN gerak c ON c.kd_item = b.kd_item
  ), dokumen AS (
    SELECT d.kd_item, coalesce(sum(d.qty1), 0) AS qty1, coalesce(sum(d.qty2), 0) AS qty2
      FROM korvan_db3.bukti_detail d
     WHERE d.ibukti = p_ibukti
     GROUP BY d.kd_item
  )
  SELECT p.kd_item, p.nama_item, p.satuan, p.rasio, p.kd_satuan,
         (p_jns_brg || '-10000')::varchar,
         p.qty - coalesce(o.qty1, 0), p.qty2 - coalesce(o.qty2, 0)
    FROM posisi p
    LEFT JOIN dokumen o ON o.kd_item = p.kd_item
   WHERE p.qty2 > 0
   ORDER BY p.nama_item, p.kd_item
$$;

------------------------------------------------------------------------------------------------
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

------------------------------------------------------------------------------------------------
CREATE OR REPLACE FUNCTION korvan_db3.proc_update_po(p_no_po text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_no_po text := btrim(p_no_po);
BEGIN
  IF NOT korvan_db3.isi(v_no_po) THEN
    RETURN;
  END IF;
  -- Two postings of the same plan at once would both rebuild its rows.
  PERFORM pg_advisory_xact_lock(hashtext('korvan_db3.realisasi_po'), hashtext(v_no_po));
  DELETE FROM korvan_db3.realisasi_po WHERE no_po = v_no_po;
  INSERT INTO korvan_db3.realisasi_po (no_po, kd_transaksi, qty_kg, qty_pcs, jml_dokumen)
  SELECT v_no_po, d.kd_transaksi, sum(q.kg), sum(q.pcs), count(DISTINCT (d.sumber, d.ibukti))
    FROM korvan_db3.vdokumen d
    JOIN korvan_db3.peta_mutasi m ON m.kd_transaksi = d.kd_transaksi AND m.realisasi
   CROSS JOIN LATERAL (
     SELECT coalesce((l.baris ->> m.kolom_qty)::numeric, 0) AS kg,
            coalesce((l.baris ->> m.kolom_qty2)::numeric, 0) AS pcs
       FROM (SELECT to_jsonb(x) AS baris FROM korvan_db3.bukti_detail x
              WHERE d.sumber = 'BUKTI' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail4 x
              WHERE d.sumber = 'BUKTI4' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail_mkl x
              WHERE d.sumber = 'BUKTI_MKL' AND x.ibukti = d.ibukti
             UNION ALL
             SELECT to_jsonb(x) FROM korvan_db3.bukti_detail2 x
              WHERE d.sumber = 'BUKTI2' AND x.ibukti = d.ibukti) l
   ) q
   WHERE btrim(d.no_bukti) = v_no_po AND d.ispost = '1' AND NOT (q.kg = 0 AND q.pcs = 0)
   GROUP BY d.kd_transaksi;
END
$$;

