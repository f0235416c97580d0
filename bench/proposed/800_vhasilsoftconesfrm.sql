-- Proposed to documents/schema/800_hasil_softcones.sql (applied by bench/compare.sh to a copy of
-- the benchmark database only): the browse view takes each machine's speed out of its
-- description (SPESIFIKASI) once per machine instead of once per line. A year's browse has some 65,000
-- lines and the regular expression per line was most of the server's time. The change:
--
--   -  LEFT JOIN korvan_db3.sub_lokasi m ON m.kd_sub_lokasi = d.no_mesin
--   -  ...
--   -  LEFT JOIN LATERAL (SELECT nullif(substring(m.spesifikasi FROM '...'), '')::numeric AS rpm) r ON true
--   +  LEFT JOIN (SELECT s.kd_sub_lokasi, s.spesifikasi, s.jml, s.eff,
--   +                    nullif(substring(s.spesifikasi FROM '...'), '')::numeric AS rpm
--   +               FROM korvan_db3.sub_lokasi s) m ON m.kd_sub_lokasi = d.no_mesin
--   and r.rpm becomes m.rpm. Same rows and columns.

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
