-- The mill's activity over the years, staged in bench.dok / bench.baris before it becomes
-- documents. Per day:
--
--   791  soft-cone results: one document per shift, one line per running machine (90% of the
--        machine shifts), a tenth of them with a second item on half the spindles. A machine
--        winds one item of its yarn kind for a week; low item numbers are picked more often, so
--        some items are busy and others rare. Kilograms follow the machine's standard per spindle
--        at 80-95% efficiency; crates, gross weight and springs as the operator weighs them.
--        Each week has its production plan (NO_BUKTI), for the soft-cone and for the dyeing
--        results.
--   H/A  the weaving-preparation system issues the yarn to the soft-cone section the day before
--        it is wound (2% over), 20% of it in its remote copy; other sections get issues too.
--   794  hand-over to dyeing: every item wound yesterday, its pieces by the cone's standard
--        weight, one document per shift.
--   792  dyeing results: 97% of what was handed over yesterday, in loads of the yarn kind's two
--        dyeing machines, each load one colour; one document per shift.
--   799  corrections at "10-00000": about three documents a week, one correction kind each,
--        two to six items.
--   804  dyeing corrections, about two documents a week, one to three loads of yesterday's dyeing
--        each: "KOREKSI1" a piece or three more or less in the dyeing process ("21-10000"),
--        "PROSES ULANG" one to three pieces taken off the dyed position to be dyed again.
--   795  hand-over to drying: every load dyed yesterday, what is left of it at "21-00000",
--        to "22-10000"; one document per shift.
--   793  drying results: every position handed over yesterday, dried whole on the yarn kind's
--        drier under the drying item; one document per shift, a plan per week.
--   807  drying corrections "KOREKSI2", about two documents a week, a piece or two more or less
--        on one to three of yesterday's dried positions.
--   796  hand-over to the colour-yarn warehouse: every position dried yesterday, what is left of
--        it at "22-00000", to "30-10000"; one document per shift.
--
-- Every position is handed on whole the next day, so what lies in a place at the end of a day is
-- the last day's flow, and a lookup's or window's figures stay those of a real mill's day.
--
-- psql variables: seed, years, akhir (the last day, 'YYYY-MM-DD').

UPDATE bench.param
   SET tahun = :years,
       akhir = date :'akhir',
       awal = make_date(extract(year FROM date :'akhir')::int - :years + 1, 1, 1);

CREATE UNLOGGED TABLE bench.hari AS
SELECT d::date AS hari, floor((d::date - date '2000-01-03') / 7.0)::int AS minggu
  FROM bench.param p, generate_series(p.awal, p.akhir, interval '1 day') d;

-- Documents and lines to be written, with the keys they will get.
CREATE UNLOGGED TABLE bench.dok (
  kunci text PRIMARY KEY,
  ibukti bigint,
  kd_transaksi varchar(3) NOT NULL,
  tgl timestamp(0) NOT NULL,
  shift varchar(1),
  grup varchar(1),
  kd_div varchar(5),
  status varchar(10),
  qty_resep numeric,
  no_bukti varchar(25),
  no_resep varchar(22),
  jenis varchar(20),
  opr varchar(30)
);

CREATE UNLOGGED TABLE bench.baris (
  kunci text NOT NULL,
  urut integer NOT NULL,
  ibukti_detail bigint,
  kd_item varchar(20) NOT NULL,
  kd_item2 varchar(22),
  keterangan varchar(255),
  kd_sub_lokasi varchar(12),
  kd_sub_lokasi2 varchar(12),
  no_mesin varchar(12),
  kd_warna varchar(6),
  no_batch varchar(50),
  kd_satuan varchar(2),
  rasio numeric,
  qty1 numeric, qty2 numeric, qty3 numeric, qty4 numeric, qty5 numeric,
  qty6 numeric, qty7 numeric, qty8 numeric,
  jam1 timestamp(0),
  opr varchar(30),
  PRIMARY KEY (kunci, urut)
);

-- Day zero of the rotations (shifts, groups, operators, machines): far enough back that every
-- generated day counts from it positively (a remainder or OFFSET of a negative count fails or
-- misleads), and a multiple of 168 days before 2000-01-01 so that the rotations of the years
-- after 2000 stay what they were for the same seed.
CREATE FUNCTION bench.nol() RETURNS date
  LANGUAGE sql IMMUTABLE
  RETURN date '2000-01-01' - 168 * 300;

-- The start of a shift.
CREATE FUNCTION bench.jam_shift(p_hari date, p_shift integer) RETURNS timestamp
  LANGUAGE sql IMMUTABLE
  RETURN p_hari + (ARRAY[time '07:00', time '15:00', time '23:00'])[p_shift];

-- The group on duty: four groups rotate over the shifts.
CREATE FUNCTION bench.grup(p_hari date, p_shift integer) RETURNS varchar
  LANGUAGE sql IMMUTABLE
  RETURN chr(65 + ((p_hari - bench.nol()) + p_shift) % 4);

------------------------------------------------------------------------------------------------
-- 791: soft-cone results.
CREATE UNLOGGED TABLE bench.hasil AS
WITH giliran AS (
  SELECT h.hari, h.minggu, s.shift, m.no, m.kd_sub_lokasi, m.jenis, m.jml, m.kps
    FROM bench.hari h
   CROSS JOIN generate_series(1, 3) s(shift)
   CROSS JOIN bench.mesin m
   WHERE m.dept = '10'
     AND bench.acak(:seed, 'jalan/' || m.no || '/' || h.hari || '/' || s.shift) < 0.9
), sisi AS (
  -- A tenth of the machine shifts wind a second item on half the spindles.
  SELECT g.*, k.sisi,
         CASE WHEN bench.acak(:seed, 'dua/' || g.no || '/' || g.hari || '/' || g.shift) < 0.1
              THEN 2 ELSE 1 END AS sisi_jml
    FROM giliran g CROSS JOIN generate_series(1, 2) k(sisi)
), dipakai AS (
  SELECT s.*,
         floor(30 * power(bench.acak(:seed, 'item/' || s.no || '/' || s.minggu || '/' || s.sisi), 2))::int AS idx,
         s.jml / s.sisi_jml AS spindel
    FROM sisi s WHERE s.sisi <= s.sisi_jml
), hitung AS (
  SELECT d.*, b.kode, b.spring, b.isi, i.nama_item,
         greatest(1, round(d.kps * d.spindel
                           * (0.80 + 0.15 * bench.acak(:seed, 'eff/' || d.no || '/' || d.hari || '/' || d.shift || '/' || d.sisi))::numeric
                           / b.isi)) AS pcs,
         (0.98 + 0.04 * bench.acak(:seed, 'berat/' || d.no || '/' || d.hari || '/' || d.shift || '/' || d.sisi))::numeric AS faktor
    FROM dipakai d
    JOIN bench.barang b ON b.jenis = d.jenis AND b.idx = d.idx
    JOIN korvan_db3.item i ON i.kd_item = '10.' || b.kode
)
SELECT h.hari, h.shift, h.no, h.sisi, h.kd_sub_lokasi, h.jml, h.kps, h.spindel, h.kode, h.spring,
       h.isi, h.nama_item, h.pcs,
       round(h.pcs * h.isi * h.faktor, 2) AS neto,
       ceil(h.pcs / 12.0) AS krat
  FROM hitung h;

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, qty_resep, no_bukti, opr)
SELECT DISTINCT ON (h.hari, h.shift)
       '791/' || h.hari || '/' || h.shift, '791',
       bench.jam_shift(h.hari, h.shift) + interval '1 minute' * floor(40 * bench.acak(:seed, 'm791/' || h.hari || '/' || h.shift)),
       h.shift::text, bench.grup(h.hari, h.shift), '311', 'IN', 1.8,
       'RP-SC-' || to_char(h.hari, 'IYIW'), 'opr' || (1 + (h.hari - bench.nol() + h.shift) % 8)
  FROM bench.hasil h
 ORDER BY h.hari, h.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, no_mesin, kd_satuan,
                         rasio, qty1, qty2, qty3, qty4, qty5, qty6, qty7, qty8, jam1, opr)
SELECT '791/' || h.hari || '/' || h.shift,
       row_number() OVER (PARTITION BY h.hari, h.shift ORDER BY h.no, h.sisi),
       '10.' || h.kode, 'LOT-' || to_char(h.hari, 'YYMMDD') || '-' || h.no, h.nama_item, '10-00000',
       h.kd_sub_lokasi, 'KG', h.spring,
       -- Net weight as the window computes it: gross - crates * crate weight - pieces * spring.
       (h.neto + 1.8 * h.krat + h.pcs * h.spring) - 1.8 * h.krat - h.pcs * h.spring,
       h.pcs, h.spindel, h.kps, h.krat, h.neto + 1.8 * h.krat + h.pcs * h.spring,
       0, 0,
       bench.jam_shift(h.hari, h.shift) + interval '7 hours',
       'opr' || (1 + (h.hari - bench.nol() + h.shift) % 8)
  FROM bench.hasil h;

------------------------------------------------------------------------------------------------
-- Yarn issued to the soft-cone section (H/A) the day before it is wound, and to other sections.
CREATE UNLOGGED TABLE bench.terima AS
SELECT r.*, r.id_bag = 'H' AND bench.acak(:seed, 'jauh/' || r.kd_item || '/' || r.tanggal) < 0.2 AS jauh
  FROM (
  SELECT k.kd_item2 AS kd_item, 'H' AS id_bag, 'A' AS id_sub_bag,
         (h.hari - 1) + time '08:00' AS tanggal,
         round(sum(h.neto) * 1.02 * CASE WHEN k.kd_item3 IS NULL THEN 1 ELSE 0.5 END, 2) AS qty
    FROM bench.hasil h JOIN korvan_db3.konversi_item_pgd k ON k.kd_item1 = '10.' || h.kode
   GROUP BY h.hari, h.kode, k.kd_item2, k.kd_item3
  UNION ALL
  SELECT k.kd_item3, 'H', 'A', (h.hari - 1) + time '08:30', round(sum(h.neto) * 1.02 * 0.5, 2)
    FROM bench.hasil h JOIN korvan_db3.konversi_item_pgd k ON k.kd_item1 = '10.' || h.kode
   WHERE k.kd_item3 IS NOT NULL
   GROUP BY h.hari, h.kode, k.kd_item3
  UNION ALL
  -- Issues to the other sections of the preparation system.
  SELECT k.kd_item2, (ARRAY['G', 'B', 'H'])[1 + (h.hari - bench.nol()) % 3],
         (ARRAY['B', 'C', 'B'])[1 + (h.hari - bench.nol()) % 3],
         (h.hari - 1) + time '10:00', round(sum(h.neto) * 0.3, 2)
    FROM bench.hasil h JOIN korvan_db3.konversi_item_pgd k ON k.kd_item1 = '10.' || h.kode
   WHERE h.shift = 2
   GROUP BY h.hari, h.kode, k.kd_item2
) r;

INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty)
SELECT kd_item, id_bag, id_sub_bag, tanggal, qty FROM bench.terima
 WHERE NOT jauh ORDER BY tanggal, kd_item, id_bag;
INSERT INTO tavm02.vvbon_barang_nbb_mtlana (kd_item, id_bag, id_sub_bag, tanggal, qty)
SELECT kd_item, id_bag, id_sub_bag, tanggal, qty FROM bench.terima
 WHERE jauh ORDER BY tanggal, kd_item, id_bag;

------------------------------------------------------------------------------------------------
-- 794: yesterday's soft cones handed over to dyeing.
CREATE UNLOGGED TABLE bench.serah AS
SELECT h.hari + 1 AS hari,
       1 + floor(3 * bench.acak(:seed, 's794/' || h.kode || '/' || h.hari))::int AS shift,
       h.kode, max(h.isi) AS isi, max(h.nama_item) AS nama_item, sum(h.pcs) AS pcs
  FROM bench.hasil h
 WHERE h.hari < (SELECT akhir FROM bench.param)
 GROUP BY h.hari, h.kode;

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti, opr)
SELECT DISTINCT ON (s.hari, s.shift)
       '794/' || s.hari || '/' || s.shift, '794',
       bench.jam_shift(s.hari, s.shift) + interval '2 hours'
         + interval '1 minute' * floor(60 * bench.acak(:seed, 'm794/' || s.hari || '/' || s.shift)),
       s.shift::text, bench.grup(s.hari, s.shift), '311', 'MUTASI',
       'ST-' || to_char(s.hari, 'YYMMDD') || '-' || s.shift, 'opr' || (1 + (s.hari - bench.nol()) % 8)
  FROM bench.serah s
 ORDER BY s.hari, s.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                         rasio, qty1, qty6, qty2, qty7)
SELECT '794/' || s.hari || '/' || s.shift,
       row_number() OVER (PARTITION BY s.hari, s.shift ORDER BY s.kode),
       '10.' || s.kode, 'LOT-' || to_char(s.hari - 1, 'YYMMDD') || '-' || s.kode, s.nama_item,
       '10-00000', '21-10000', s.isi,
       -- What the lookup showed (the item's soft cones on hand), then what was handed over.
       round(s.pcs * s.isi, 4), s.pcs, round(s.pcs * s.isi, 4), s.pcs
  FROM bench.serah s;

------------------------------------------------------------------------------------------------
-- 792: what was handed over yesterday, dyed in loads.
CREATE UNLOGGED TABLE bench.celup AS
WITH siap AS (
  SELECT s.hari + 1 AS hari, s.kode, b.jenis, s.isi, s.nama_item,
         floor(sum(s.pcs) * 0.97) AS pcs
    FROM bench.serah s JOIN bench.barang b ON b.kode = s.kode
   WHERE s.hari < (SELECT akhir FROM bench.param)
   GROUP BY s.hari, s.kode, b.jenis, s.isi, s.nama_item
), muatan AS (
  -- A load fills the smaller of the kind's two machines.
  SELECT s.*, greatest(1, floor((SELECT min(m.kps) FROM bench.mesin m
                                  WHERE m.dept = '21' AND m.jenis = s.jenis) / s.isi)) AS kapasitas
    FROM siap s WHERE s.pcs > 0
)
SELECT m.hari, m.kode, m.jenis, m.isi, m.nama_item, l.ke,
       least(m.kapasitas, m.pcs - (l.ke - 1) * m.kapasitas) AS pcs,
       1 + (l.ke - 1) % 3 AS shift,
       (SELECT x.kd_sub_lokasi FROM bench.mesin x
         WHERE x.dept = '21' AND x.jenis = m.jenis
         ORDER BY x.no OFFSET (l.ke + m.hari - bench.nol()) % 2 LIMIT 1) AS mesin,
       'W' || lpad((1 + floor(240 * power(bench.acak(:seed, 'warna/' || m.kode || '/' || m.hari || '/' || l.ke), 2)))::int::text, 4, '0') AS warna
  FROM muatan m
 CROSS JOIN LATERAL generate_series(1, ceil(m.pcs / m.kapasitas)::int) l(ke);

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti, opr)
SELECT DISTINCT ON (c.hari, c.shift)
       '792/' || c.hari || '/' || c.shift, '792',
       bench.jam_shift(c.hari, c.shift) + interval '1 hour'
         + interval '1 minute' * floor(50 * bench.acak(:seed, 'm792/' || c.hari || '/' || c.shift)),
       c.shift::text, bench.grup(c.hari, c.shift), '312', 'IN',
       'RP-CL-' || to_char(c.hari, 'IYIW'), 'opr' || (9 + (c.hari - bench.nol()) % 4)
  FROM bench.celup c
 ORDER BY c.hari, c.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, no_mesin, kd_warna,
                         no_batch, kd_satuan, rasio, qty1, qty2, qty3, qty4, qty7, qty8)
SELECT '792/' || c.hari || '/' || c.shift,
       row_number() OVER (PARTITION BY c.hari, c.shift ORDER BY c.kode, c.ke),
       '21.' || c.kode, 'LOT-' || to_char(c.hari - 2, 'YYMMDD') || '-' || c.kode, c.nama_item,
       '21-00000', c.mesin, c.warna, to_char(c.hari, 'DD/MM/YY') || '-' || c.ke, 'KG', c.isi,
       round(c.pcs * c.isi, 4), c.pcs, m.jml, m.kps, 0, 0
  FROM bench.celup c JOIN bench.mesin m ON m.kd_sub_lokasi = c.mesin;

------------------------------------------------------------------------------------------------
-- 799: corrections of the soft-cone position.
CREATE UNLOGGED TABLE bench.koreksi AS
WITH jenis (no, jns_koreksi, tanda) AS (VALUES
  -- tanda: +1 in, -1 out, 0 a signed quantity of either sign (the unsuffixed kinds)
  (0, 'KOREKSI1_IN', 1), (1, 'KOREKSI1_OUT', 1), (2, 'KOREKSI1', 0), (3, 'RETUR GD WARNA', -1),
  (4, 'RETUR_GD_WARNA_IN', 1), (5, 'KOREKSI2', 0), (6, 'KOREKSI2_IN', 1), (7, 'KOREKSI2_OUT', 1),
  (8, 'PROSES_ULANG_IN', 1), (9, 'PROSES ULANG', 1), (10, 'KELUAR PROSES', -1),
  (11, 'KELUAR_PROSES_OUT', 1), (12, 'RETUR_GD_WARNA2_IN', 1), (13, 'RETUR GD WARNA2', 0),
  (14, 'KEMITRAAN_OUT', 1), (15, 'KEMITRAAN', -1)
), dok AS (
  SELECT h.hari, j.jns_koreksi, j.tanda,
         2 + floor(5 * bench.acak(:seed, 'k799n/' || h.hari))::int AS n
    FROM bench.hari h
    JOIN jenis j ON j.no = floor(16 * bench.acak(:seed, 'k799j/' || h.hari))::int
   WHERE bench.acak(:seed, 'k799/' || h.hari) < 3.0 / 7
)
SELECT d.hari, d.jns_koreksi, l.ke, b.kode, b.isi, b.nama,
       round((5 + 45 * bench.acak(:seed, 'k799q/' || d.hari || '/' || l.ke))::numeric, 2)
         * CASE d.tanda WHEN -1 THEN -1
                        WHEN 0 THEN CASE WHEN bench.acak(:seed, 'k799s/' || d.hari || '/' || l.ke) < 0.5 THEN -1 ELSE 1 END
                        ELSE 1 END AS kg
  FROM dok d
 CROSS JOIN LATERAL generate_series(1, d.n) l(ke)
  JOIN bench.barang b
    ON b.jenis = 1 + floor(12 * bench.acak(:seed, 'k799b/' || d.hari || '/' || l.ke))::int
   AND b.idx = floor(30 * power(bench.acak(:seed, 'k799i/' || d.hari || '/' || l.ke), 2))::int;

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_resep, opr)
SELECT DISTINCT ON (k.hari)
       '799/' || k.hari, '799', k.hari + time '13:30', '2', bench.grup(k.hari, 2), '311', 'KOREKSI',
       k.jns_koreksi, 'opr1'
  FROM bench.koreksi k
 ORDER BY k.hari;

-- An item appears once per document.
INSERT INTO bench.baris (kunci, urut, kd_item, keterangan, kd_sub_lokasi, rasio, qty4, qty5)
SELECT '799/' || k.hari, row_number() OVER (PARTITION BY k.hari ORDER BY k.kode),
       '10.' || k.kode, k.nama, '10-00000', k.isi, k.kg, round(k.kg / k.isi)
  FROM (SELECT DISTINCT ON (hari, kode) * FROM bench.koreksi ORDER BY hari, kode, ke) k;

------------------------------------------------------------------------------------------------
-- The dyed yarn's road on: 804 on yesterday's loads, 795 to drying, 793 dried, 807 on
-- yesterday's dried positions, 796 to the colour-yarn warehouse. A position is a load: the item
-- code, its colour and its batch (the dyeing day and the load's number).
CREATE INDEX ON bench.celup (hari);

-- 804: a dyeing correction on one to three of yesterday's loads, at nine in the morning (after
-- the night shift's last loads, before the hand-over).
CREATE UNLOGGED TABLE bench.koreksi_celup AS
WITH dok AS (
  SELECT h.hari,
         CASE WHEN bench.acak(:seed, 'k804j/' || h.hari) < 0.5 THEN 'KOREKSI1' ELSE 'PROSES ULANG' END AS jenis,
         1 + floor(3 * bench.acak(:seed, 'k804n/' || h.hari))::int AS n
    FROM bench.hari h
   WHERE bench.acak(:seed, 'k804/' || h.hari) < 2.0 / 7
)
SELECT d.hari, d.jenis, c.kode, c.isi, c.warna, c.ke, c.hari AS hari_celup,
       to_char(c.hari, 'DD/MM/YY') || '-' || c.ke AS batch,
       c.pcs AS pcs_awal, round(c.pcs * c.isi, 4) AS kg_awal,
       -- "PROSES ULANG" takes pieces off to be dyed again; "KOREKSI1" either way.
       CASE WHEN d.jenis = 'PROSES ULANG' THEN -1
            WHEN bench.acak(:seed, 'k804s/' || d.hari || '/' || c.kode || '/' || c.ke) < 0.5 THEN -1
            ELSE 1 END
         * (1 + floor(3 * bench.acak(:seed, 'k804q/' || d.hari || '/' || c.kode || '/' || c.ke)))::numeric AS pcs
  FROM dok d
 CROSS JOIN LATERAL (
   SELECT c.* FROM bench.celup c
    WHERE c.hari = d.hari - 1 AND c.pcs > 3
    ORDER BY bench.acak(:seed, 'k804p/' || d.hari || '/' || c.kode || '/' || c.ke), c.kode, c.ke
    LIMIT d.n) c;

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_resep, opr)
SELECT DISTINCT ON (k.hari)
       '804/' || k.hari, '804', k.hari + time '09:00', '1', bench.grup(k.hari, 1), '312', 'KOREKSI',
       k.jenis, 'opr' || (9 + (k.hari - bench.nol()) % 4)
  FROM bench.koreksi_celup k
 ORDER BY k.hari;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, kd_warna, no_batch,
                         rasio, qty1, qty6, qty4, qty5, qty2, qty7)
SELECT '804/' || k.hari, row_number() OVER (PARTITION BY k.hari ORDER BY k.kode, k.ke),
       '21.' || k.kode, 'LOT-KR-' || to_char(k.hari, 'YYMMDD') || '-' || k.kode, i.nama_item,
       CASE k.jenis WHEN 'KOREKSI1' THEN '21-10000' ELSE '21-00000' END, k.warna, k.batch, k.isi,
       k.kg_awal, k.pcs_awal, round(k.pcs * k.isi, 4), k.pcs,
       k.kg_awal + round(k.pcs * k.isi, 4), k.pcs_awal + k.pcs
  FROM bench.koreksi_celup k
  JOIN korvan_db3.item i ON i.kd_item = '21.' || k.kode;

-- 795: each load dyed yesterday, what is left of it on its position, to drying.
CREATE UNLOGGED TABLE bench.serah_celup AS
SELECT c.hari + 1 AS hari,
       1 + floor(3 * bench.acak(:seed, 's795/' || c.kode || '/' || c.hari || '/' || c.ke))::int AS shift,
       c.kode, c.jenis, c.isi, c.warna, to_char(c.hari, 'DD/MM/YY') || '-' || c.ke AS batch,
       c.pcs + coalesce(k.pcs, 0) AS pcs,
       round(c.pcs * c.isi, 4) + coalesce(round(k.pcs * c.isi, 4), 0) AS kg
  FROM bench.celup c
  LEFT JOIN bench.koreksi_celup k
    ON k.jenis = 'PROSES ULANG' AND k.hari_celup = c.hari AND k.kode = c.kode AND k.ke = c.ke
 WHERE c.hari < (SELECT akhir FROM bench.param);

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti, jenis, opr)
SELECT DISTINCT ON (s.hari, s.shift)
       '795/' || s.hari || '/' || s.shift, '795',
       bench.jam_shift(s.hari, s.shift) + interval '3 hours'
         + interval '1 minute' * floor(60 * bench.acak(:seed, 'm795/' || s.hari || '/' || s.shift)),
       s.shift::text, bench.grup(s.hari, s.shift), '312', 'MUTASI',
       'SK-' || to_char(s.hari, 'YYMMDD') || '-' || s.shift, '-', 'opr' || (9 + (s.hari - bench.nol()) % 4)
  FROM bench.serah_celup s
 ORDER BY s.hari, s.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                         kd_warna, no_batch, rasio, qty1, qty6, qty2, qty7)
SELECT '795/' || s.hari || '/' || s.shift,
       row_number() OVER (PARTITION BY s.hari, s.shift ORDER BY s.kode, s.batch),
       '21.' || s.kode, 'LOT-' || to_char(s.hari, 'YYMMDD') || '-' || s.kode || '-K', i.nama_item,
       '21-00000', '22-10000', s.warna, s.batch, s.isi,
       -- What the lookup showed (the position), then what was handed over: all of it.
       s.kg, s.pcs, s.kg, s.pcs
  FROM bench.serah_celup s
  JOIN korvan_db3.item i ON i.kd_item = '21.' || s.kode;

-- 793: each position handed over yesterday, dried whole on the kind's drier.
CREATE UNLOGGED TABLE bench.kering AS
SELECT s.hari + 1 AS hari,
       1 + floor(3 * bench.acak(:seed, 's793/' || s.kode || '/' || s.batch))::int AS shift,
       s.kode, s.jenis, s.isi, s.warna, s.batch, s.pcs, s.kg
  FROM bench.serah_celup s
 WHERE s.hari < (SELECT akhir FROM bench.param) AND s.pcs > 0;
CREATE INDEX ON bench.kering (hari);

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti, jenis, opr)
SELECT DISTINCT ON (k.hari, k.shift)
       '793/' || k.hari || '/' || k.shift, '793',
       bench.jam_shift(k.hari, k.shift) + interval '4 hours'
         + interval '1 minute' * floor(50 * bench.acak(:seed, 'm793/' || k.hari || '/' || k.shift)),
       k.shift::text, bench.grup(k.hari, k.shift), '313', 'IN',
       'RP-KR-' || to_char(k.hari, 'IYIW'), '-', 'opr' || (13 + (k.hari - bench.nol()) % 4)
  FROM bench.kering k
 ORDER BY k.hari, k.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, no_mesin, kd_warna,
                         no_batch, kd_satuan, rasio, qty1, qty2, qty3, qty4, qty7, qty8)
SELECT '793/' || k.hari || '/' || k.shift,
       row_number() OVER (PARTITION BY k.hari, k.shift ORDER BY k.kode, k.batch),
       '22.' || k.kode, 'LOT-' || to_char(k.hari, 'YYMMDD') || '-' || k.kode || '-D', i.nama_item,
       '22-00000', m.kd_sub_lokasi, k.warna, k.batch, 'KG', k.isi,
       -- Dried, then the machine, then what waited for drying (all of it).
       k.kg, k.pcs, m.jml, m.kps, k.kg, k.pcs
  FROM bench.kering k
  JOIN bench.mesin m ON m.dept = '22' AND m.jenis = k.jenis
  JOIN korvan_db3.item i ON i.kd_item = '22.' || k.kode;

-- 807: "KOREKSI2", a piece or two more or less on one to three of yesterday's dried positions, at
-- half past nine (before they are handed on).
CREATE UNLOGGED TABLE bench.koreksi_kering AS
WITH dok AS (
  SELECT h.hari, 1 + floor(3 * bench.acak(:seed, 'k807n/' || h.hari))::int AS n
    FROM bench.hari h
   WHERE bench.acak(:seed, 'k807/' || h.hari) < 2.0 / 7
)
SELECT d.hari, k.kode, k.isi, k.warna, k.batch, k.pcs AS pcs_awal, k.kg AS kg_awal,
       CASE WHEN bench.acak(:seed, 'k807s/' || d.hari || '/' || k.kode || '/' || k.batch) < 0.5 THEN -1 ELSE 1 END
         * (1 + floor(2 * bench.acak(:seed, 'k807q/' || d.hari || '/' || k.kode || '/' || k.batch)))::numeric AS pcs
  FROM dok d
 CROSS JOIN LATERAL (
   SELECT k.* FROM bench.kering k
    WHERE k.hari = d.hari - 1 AND k.pcs > 3
    ORDER BY bench.acak(:seed, 'k807p/' || d.hari || '/' || k.kode || '/' || k.batch), k.kode, k.batch
    LIMIT d.n) k;

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_resep, opr)
SELECT DISTINCT ON (k.hari)
       '807/' || k.hari, '807', k.hari + time '09:30', '1', bench.grup(k.hari, 1), '313', 'KOREKSI',
       'KOREKSI2', 'opr' || (13 + (k.hari - bench.nol()) % 4)
  FROM bench.koreksi_kering k
 ORDER BY k.hari;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, kd_warna, no_batch,
                         rasio, qty1, qty6, qty4, qty5, qty2, qty7)
SELECT '807/' || k.hari, row_number() OVER (PARTITION BY k.hari ORDER BY k.kode, k.batch),
       '22.' || k.kode, 'LOT-KR-' || to_char(k.hari, 'YYMMDD') || '-' || k.kode, i.nama_item,
       '22-00000', k.warna, k.batch, k.isi,
       k.kg_awal, k.pcs_awal, round(k.pcs * k.isi, 4), k.pcs,
       k.kg_awal + round(k.pcs * k.isi, 4), k.pcs_awal + k.pcs
  FROM bench.koreksi_kering k
  JOIN korvan_db3.item i ON i.kd_item = '22.' || k.kode;

-- 796: each position dried yesterday, what is left of it, to the colour-yarn warehouse.
CREATE UNLOGGED TABLE bench.serah_kering AS
SELECT k.hari + 1 AS hari,
       1 + floor(3 * bench.acak(:seed, 's796/' || k.kode || '/' || k.batch))::int AS shift,
       k.kode, k.isi, k.warna, k.batch,
       k.pcs + coalesce(x.pcs, 0) AS pcs,
       k.kg + coalesce(round(x.pcs * k.isi, 4), 0) AS kg
  FROM bench.kering k
  LEFT JOIN bench.koreksi_kering x ON x.hari = k.hari + 1 AND x.kode = k.kode AND x.batch = k.batch
 WHERE k.hari < (SELECT akhir FROM bench.param);

INSERT INTO bench.dok (kunci, kd_transaksi, tgl, shift, grup, kd_div, status, no_bukti, jenis, opr)
SELECT DISTINCT ON (s.hari, s.shift)
       '796/' || s.hari || '/' || s.shift, '796',
       bench.jam_shift(s.hari, s.shift) + interval '5 hours'
         + interval '1 minute' * floor(60 * bench.acak(:seed, 'm796/' || s.hari || '/' || s.shift)),
       s.shift::text, bench.grup(s.hari, s.shift), '313', 'MUTASI',
       'SG-' || to_char(s.hari, 'YYMMDD') || '-' || s.shift, '-', 'opr' || (13 + (s.hari - bench.nol()) % 4)
  FROM bench.serah_kering s
 ORDER BY s.hari, s.shift;

INSERT INTO bench.baris (kunci, urut, kd_item, kd_item2, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                         kd_warna, no_batch, rasio, qty1, qty6, qty2, qty7)
SELECT '796/' || s.hari || '/' || s.shift,
       row_number() OVER (PARTITION BY s.hari, s.shift ORDER BY s.kode, s.batch),
       '22.' || s.kode, 'LOT-' || to_char(s.hari, 'YYMMDD') || '-' || s.kode || '-G', i.nama_item,
       '22-00000', '30-10000', s.warna, s.batch, s.isi,
       s.kg, s.pcs, s.kg, s.pcs
  FROM bench.serah_kering s
  JOIN korvan_db3.item i ON i.kd_item = '22.' || s.kode;

------------------------------------------------------------------------------------------------
-- Keys: the documents in date order take the next numbers of the key sequence, their lines
-- after them in document and line order.
DO $$
DECLARE
  v_awal bigint := nextval('korvan_db3.no_register');
  v_dok bigint;
  v_baris bigint;
BEGIN
  UPDATE bench.dok d SET ibukti = v_awal + n.rn - 1
    FROM (SELECT kunci, row_number() OVER (ORDER BY tgl, kd_transaksi, kunci) AS rn FROM bench.dok) n
   WHERE n.kunci = d.kunci;
  SELECT count(*) INTO v_dok FROM bench.dok;
  UPDATE bench.baris b SET ibukti_detail = v_awal + v_dok + n.rn - 1
    FROM (SELECT b2.kunci, b2.urut, row_number() OVER (ORDER BY d.ibukti, b2.urut) AS rn
            FROM bench.baris b2 JOIN bench.dok d ON d.kunci = b2.kunci) n
   WHERE n.kunci = b.kunci AND n.urut = b.urut;
  SELECT count(*) INTO v_baris FROM bench.baris;
  PERFORM setval('korvan_db3.no_register', v_awal + v_dok + v_baris);
END
$$;

ANALYZE bench.dok;
ANALYZE bench.baris;
