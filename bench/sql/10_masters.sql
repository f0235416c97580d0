-- Masters of a mill of realistic size, for the generated years of activity.
--
--   12 yarn kinds; 30 items per kind in each of the departments 10, 21, 22 and 30 (1,440 items),
--   the same code after each department prefix; each soft-cone item wound from one or two raw
--   yarns of the weaving-preparation system; 60 soft-cone machines, 24 dyeing machines and 12
--   driers, each for one yarn kind; 240 colours; the places, divisions, units and transaction types the
--   documents name.
--
-- Every figure comes from bench.acak(seed, key), so the same seed gives the same mill.
-- psql variables: seed.

CREATE SCHEMA IF NOT EXISTS bench;

-- A number in [0, 1) that depends only on the seed and the key.
CREATE OR REPLACE FUNCTION bench.acak(p_seed bigint, p_kunci text) RETURNS double precision
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN (hashtextextended(p_kunci, p_seed) & 9007199254740991)::double precision / 9007199254740992;

CREATE TABLE bench.param (
  id smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  seed bigint NOT NULL,
  tahun integer,
  awal date,
  akhir date
);
INSERT INTO bench.param (seed) VALUES (:seed);

INSERT INTO korvan_db3.satuan (kd_satuan, satuan) VALUES ('KG', 'KILOGRAM'), ('PC', 'PCS')
ON CONFLICT DO NOTHING;

INSERT INTO korvan_db3.jns_item (kd_jns_item, jns_brg) VALUES
  ('10', 'SOFTCONE'), ('21', 'PENCELUPAN'), ('22', 'PENGERINGAN'), ('30', 'BENANG WARNA')
ON CONFLICT DO NOTHING;

INSERT INTO korvan_db3.kelompok (kd_kel, nama_kelompok, kd_jns_item) VALUES
  ('10', 'SOFTCONE', '10'), ('21', 'PENCELUPAN', '21'), ('22', 'PENGERINGAN', '22'),
  ('30', 'BENANG WARNA', '30')
ON CONFLICT DO NOTHING;

INSERT INTO korvan_db3.divisi (kd_div, kd_parent, nama_divisi, lvl) VALUES
  ('300', NULL, 'PRODUKSI', 1), ('310', '300', 'DEPT. DYEING', 2),
  ('311', '310', 'SOFTCONE', 3), ('312', '310', 'PENCELUPAN', 3), ('313', '310', 'PENGERINGAN', 3)
ON CONFLICT DO NOTHING;

INSERT INTO korvan_db3.transaksi (kd_transaksi, prefix, nama_transaksi, doc_iso, ttd1, ttd2, ttd3,
                                  div1, div2, div3, jab1, jab2, jab3) VALUES
  ('791', 'SC', 'HASIL MESIN SOFTCONE', 'F/SC/791-00', 'Sari', 'Bambang', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('794', 'SC', 'SERAH TERIMA HASIL SOFTCONES', 'F/SC/794-00', 'Sari', 'Bambang', 'Hendra',
   'Diserahkan Oleh,', 'Diterima Oleh,', 'Mengetahui,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('792', 'CL', 'HASIL PENCELUPAN', 'F/CL/792-00', 'Wati', 'Joko', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('799', 'SC', 'KOREKSI HASIL PROSES SOFTCONE', 'F/SC/799-00', 'Sari', 'Bambang', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('795', 'CL', 'SERAH TERIMA HASIL CELUP', 'F/CL/795-00', 'Wati', 'Joko', 'Hendra',
   'Diserahkan Oleh,', 'Diterima Oleh,', 'Mengetahui,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('804', 'CL', 'KOREKSI PENCELUPAN', 'F/CL/804-00', 'Wati', 'Joko', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('793', 'KR', 'HASIL PENGERINGAN', 'F/KR/793-00', 'Rina', 'Agus', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('796', 'KR', 'SERAH TERIMA HASIL PENGERINGAN', 'F/KR/796-00', 'Rina', 'Agus', 'Hendra',
   'Diserahkan Oleh,', 'Diterima Oleh,', 'Mengetahui,', 'Admin', 'Kepala Regu', 'Sub Dept Head'),
  ('807', 'KR', 'KOREKSI PENGERINGAN', 'F/KR/807-00', 'Rina', 'Agus', 'Hendra',
   'Dibuat Oleh,', 'Diperiksa Oleh,', 'Disetujui Oleh,', 'Admin', 'Kepala Regu', 'Sub Dept Head')
ON CONFLICT DO NOTHING;

-- Yarn kinds: the sub-group of the items and the kind a machine is set up for.
CREATE TABLE bench.jenis_benang (
  no integer PRIMARY KEY,
  kd_benang varchar(12) NOT NULL,
  nama varchar(50) NOT NULL
);
INSERT INTO bench.jenis_benang (no, kd_benang, nama)
SELECT k, 'B' || lpad(k::text, 2, '0'),
       (ARRAY['CD', 'CM', 'PE', 'TC', 'RY', 'CVC'])[1 + (k - 1) % 6] || ' ' ||
       (ARRAY['20/1', '30/1', '40/1', '20/2'])[1 + (k - 1) / 6 * 2 + (k % 2)]
  FROM generate_series(1, 12) k;

INSERT INTO korvan_db3.sub_kelompok (kd_sub_kel, nama_sub_kelompok, kd_kel)
SELECT kd_benang, nama, '10' FROM bench.jenis_benang
ON CONFLICT DO NOTHING;

-- One soft-cone item per kind and index; its counterparts in 21, 22 and 30 share the code.
CREATE TABLE bench.barang (
  jenis integer NOT NULL,
  idx integer NOT NULL,
  kode varchar(5) NOT NULL UNIQUE,
  nama varchar(40) NOT NULL,
  spring numeric NOT NULL,  -- weight of the empty cone carrier
  isi numeric NOT NULL,     -- standard net weight of one cone
  PRIMARY KEY (jenis, idx)
);
INSERT INTO bench.barang (jenis, idx, kode, nama, spring, isi)
SELECT j.no, i, lpad((j.no * 100 + i)::text, 5, '0'),
       j.nama || ' ' || (ARRAY['NATURAL', 'OPTIK', 'RAW', 'COMPACT', 'SLUB'])[1 + i % 5] ||
         ' #' || lpad(i::text, 2, '0'),
       round((0.04 + 0.02 * bench.acak(:seed, 'spring' || j.no || '/' || i))::numeric, 3),
       round((1.0 + 0.6 * bench.acak(:seed, 'isi' || j.no || '/' || i))::numeric, 2)
  FROM bench.jenis_benang j CROSS JOIN generate_series(0, 29) i;

INSERT INTO korvan_db3.item (kd_item, kd_jns_item, kd_sub_kel, kd_kel, kd_satuan, nama_item,
                             rasio, rasio2, isfixed)
SELECT d.dept || '.' || b.kode, d.dept, j.kd_benang, d.dept, 'KG',
       left(d.awalan || ' ' || b.nama, 50),
       CASE d.dept WHEN '10' THEN b.spring ELSE b.isi END,
       b.isi, '1'
  FROM bench.barang b
  JOIN bench.jenis_benang j ON j.no = b.jenis
 CROSS JOIN (VALUES ('10', 'SOFTCONE'), ('21', 'CELUP'), ('22', 'KERING'), ('30', 'BW')) d(dept, awalan);

-- The raw yarns of the preparation system that feed each soft-cone item: one, a third of the
-- items two.
INSERT INTO korvan_db3.konversi_item_pgd (kd_item1, kd_item2, kd_item3)
SELECT '10.' || b.kode, 'PG.' || b.kode || 'A',
       CASE WHEN bench.acak(:seed, 'pgd2' || b.kode) < 0.33 THEN 'PG.' || b.kode || 'B' END
  FROM bench.barang b;

-- Places.
INSERT INTO korvan_db3.sub_lokasi (kd_sub_lokasi, kd_lokasi, jns_lokasi, spesifikasi) VALUES
  ('10-00000', '10', 'LOKASI', 'GUDANG SOFTCONE'),
  ('10-10000', '10', 'PROSES', 'PROSES SOFTCONE'),
  ('21-00000', '21', 'LOKASI', 'HASIL CELUP'),
  ('21-10000', '21', 'PROSES', 'PROSES CELUP'),
  ('21-20000', '21', 'LOKASI', 'MAKLON CELUP'),
  ('22-00000', '22', 'LOKASI', 'HASIL PENGERINGAN'),
  ('22-10000', '22', 'PROSES', 'PROSES PENGERINGAN'),
  ('30-00000', '30', 'LOKASI', 'GUDANG BENANG WARNA'),
  ('30-10000', '30', 'PROSES', 'TERIMA GUDANG BENANG WARNA'),
  ('40-10000', '40', 'PROSES', 'MAKLON')
ON CONFLICT DO NOTHING;

-- Machines: five soft-cone winders, two dyeing machines and one drier per yarn kind.
CREATE TABLE bench.mesin (
  no integer NOT NULL,
  dept varchar(2) NOT NULL,
  kd_sub_lokasi varchar(12) PRIMARY KEY,
  jenis integer NOT NULL,
  jml numeric NOT NULL,
  kps numeric NOT NULL,
  UNIQUE (dept, no)
);
INSERT INTO bench.mesin (no, dept, kd_sub_lokasi, jenis, jml, kps)
SELECT n, '10', '10-M' || lpad(n::text, 3, '0'), 1 + (n - 1) % 12,
       (ARRAY[48, 60, 72, 96, 120])[1 + floor(5 * bench.acak(:seed, 'spindel' || n))::int],
       round((1.2 + 1.2 * bench.acak(:seed, 'kps' || n))::numeric, 2)
  FROM generate_series(1, 60) n
UNION ALL
SELECT n, '21', '21-D' || lpad(n::text, 3, '0'), 1 + (n - 1) % 12,
       (ARRAY[1, 2, 4])[1 + floor(3 * bench.acak(:seed, 'muat' || n))::int],
       (ARRAY[150, 250, 400, 600])[1 + floor(4 * bench.acak(:seed, 'kapasitas' || n))::int]
  FROM generate_series(1, 24) n
UNION ALL
SELECT n, '22', '22-K' || lpad(n::text, 3, '0'), n, 1,
       (ARRAY[400, 600, 800])[1 + floor(3 * bench.acak(:seed, 'pengering' || n))::int]
  FROM generate_series(1, 12) n;

INSERT INTO korvan_db3.sub_lokasi (kd_sub_lokasi, kd_lokasi, jns_lokasi, kd_benang, spesifikasi,
                                   kps, satuan, eff, jml)
SELECT m.kd_sub_lokasi, m.dept, 'MESIN', j.kd_benang,
       CASE m.dept WHEN '10' THEN (900 + 100 * (m.no % 7)) || ' RPM'
                   WHEN '21' THEN 'JET ' || m.kps || ' KG' ELSE 'OVEN ' || m.kps || ' KG' END,
       m.kps, CASE m.dept WHEN '10' THEN 'SPINDLE' ELSE 'KG' END,
       85 + m.no % 10, m.jml
  FROM bench.mesin m JOIN bench.jenis_benang j ON j.no = m.jenis;

-- Colours.
INSERT INTO korvan_db3.warna_baru (kd_warna, warna, jns_warna, isfixed)
SELECT 'W' || lpad(n::text, 4, '0'),
       (ARRAY['MERAH', 'BIRU', 'HIJAU', 'KUNING', 'HITAM', 'PUTIH', 'COKLAT', 'UNGU', 'ABU', 'ORANYE',
              'MARUN', 'NAVY'])[1 + n % 12] || ' ' || (ARRAY['MUDA', 'TUA', 'SEDANG', 'TERANG'])[1 + n / 12 % 4]
         || ' ' || n,
       (ARRAY['REAKTIF', 'DIRECT', 'VAT'])[1 + n % 3], '1'
  FROM generate_series(1, 240) n
ON CONFLICT DO NOTHING;
