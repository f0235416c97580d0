-- The stock ledger and the stock-card views.
--
-- gd_stok holds every stock movement of departments 10, 21, 22, 30 and 40; gd_stok4 holds again
-- those at a place of the colour-yarn warehouse (department 30), the ledger its issue lookups
-- read; gd_stok2 is the jet-dyeing stock by construction and order. Nothing but the posting
-- trigger writes them: when a header's ispost goes from '0' to '1' the movements of its lines are
-- written, when it goes back to '1' -> '0' (unpost) they are removed. The stock therefore always
-- equals what the posted documents say.
--
-- Which line columns become which movement is decided by one table, peta_mutasi, per
-- transaction code; korvan_db3.mutasi_dokumen() applies it to one document. Every movement keeps
-- the document pair (sumber), header and line keys, transaction code, number and the map row that
-- made it, so it can be traced back to its line.

------------------------------------------------------------------------------------------------
-- The movement map.
--
-- For every line of a posted document of kd_transaksi, each map row makes one movement:
--   buku           GD_STOK (gd_stok, and gd_stok4 when the place is in department 30) or
--                  GD_STOK2 (jet dyeing)
--   arah           IN: qty -> qty_in, qty2 -> qty_in2; OUT: into qty_out, qty_out2;
--                  KOREKSI: by the correction kind: a kind ending in "_OUT" goes out, any other
--                  kind (ending in "_IN", or an unsuffixed kind carrying its own sign) goes in
--   kolom_item     line column holding the item (kd_item; kd_konstruksi for jet dyeing)
--   kolom_lokasi   line column holding the place of the movement
--   kolom_lokasi2  line column kept as the movement's second place (the other end)
--   kolom_qty, kolom_qty2   line columns with the kilograms and the count
--   pakai_warna, pakai_batch  carry the line's colour and batch onto the movement
--   kolom_koreksi  header column whose value becomes jns_koreksi
--   kd_lokasi_tetap  the department of movements without a place (jet dyeing)
--   tahap          jet dyeing: the stage (orders 810, results 811) kept in kd_item1
--   realisasi      the movement counts as realisation of the plan named by the header
--                  (proc_update_po)
-- A line whose two quantities are both zero makes no movement.
CREATE TABLE korvan_db3.peta_mutasi (
  kd_transaksi varchar(3) NOT NULL,
  urut smallint NOT NULL,
  buku varchar(8) NOT NULL CHECK (buku IN ('GD_STOK', 'GD_STOK2')),
  arah varchar(7) NOT NULL CHECK (arah IN ('IN', 'OUT', 'KOREKSI')),
  kolom_item varchar(20) NOT NULL DEFAULT 'kd_item' CHECK (kolom_item IN ('kd_item', 'kd_konstruksi')),
  kolom_lokasi varchar(20) CHECK (kolom_lokasi IN ('kd_sub_lokasi', 'kd_sub_lokasi2')),
  kolom_lokasi2 varchar(20) CHECK (kolom_lokasi2 IN ('kd_sub_lokasi', 'kd_sub_lokasi2')),
  kolom_qty varchar(5) NOT NULL CHECK (kolom_qty ~ '^qty([1-9]|10)$'),
  kolom_qty2 varchar(5) NOT NULL CHECK (kolom_qty2 ~ '^qty([1-9]|10)$'),
  pakai_warna boolean NOT NULL DEFAULT false,
  pakai_batch boolean NOT NULL DEFAULT false,
  kolom_koreksi varchar(20) CHECK (kolom_koreksi IN ('no_resep')),
  kd_lokasi_tetap varchar(6),
  tahap varchar(3),
  realisasi boolean NOT NULL DEFAULT false,
  keterangan varchar(255),
  PRIMARY KEY (kd_transaksi, urut),
  CHECK (buku = 'GD_STOK2' OR kolom_lokasi IS NOT NULL),
  CHECK (kolom_lokasi IS NOT NULL OR kd_lokasi_tetap IS NOT NULL)
);

INSERT INTO korvan_db3.peta_mutasi
  (kd_transaksi, urut, buku, arah, kolom_item, kolom_lokasi, kolom_lokasi2, kolom_qty, kolom_qty2,
   pakai_warna, pakai_batch, kolom_koreksi, kd_lokasi_tetap, tahap, realisasi, keterangan)
VALUES
  -- Soft-cone winding (10).
  ('791', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', false, false, NULL, NULL, NULL, true,
   'hasil mesin masuk ke posisi baris (10-00000): kg bersih, pcs'),
  ('794', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', false, false, NULL, NULL, NULL, false,
   'serah terima keluar dari 10-00000: kg dan pcs yang diserahkan'),
  ('794', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', false, false, NULL, NULL, NULL, false,
   'masuk ke proses celup (21-10000) dengan kode item softcone'),
  ('799', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', false, false, 'no_resep', NULL, NULL, false,
   'koreksi softcone di posisi baris; jenis koreksi = NO_RESEP header'),
  -- Dyeing (21) and drying (22).
  ('792', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', true, true, NULL, NULL, NULL, true,
   'hasil celup masuk ke 21-00000 per warna dan batch'),
  ('795', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'serah terima hasil celup keluar dari posisi LOKASI 21'),
  ('795', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke proses pengeringan (22-10000); asal disimpan sebagai lokasi kedua'),
  ('793', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty2', true, true, NULL, NULL, NULL, true,
   'hasil pengeringan masuk ke 22-00000 per warna dan batch'),
  ('796', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'serah terima hasil pengeringan keluar; gudang warna mencatat penerimaannya sendiri (881)'),
  ('804', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', true, true, 'no_resep', NULL, NULL, false,
   'koreksi celup: qty bertanda masuk di posisi yang dikoreksi'),
  ('807', 1, 'GD_STOK', 'KOREKSI', 'kd_item', 'kd_sub_lokasi', NULL, 'qty4', 'qty5', true, true, 'no_resep', NULL, NULL, false,
   'koreksi pengeringan: qty bertanda masuk di posisi yang dikoreksi'),
  -- Toll processing (40).
  ('797', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'surat jalan maklon keluar dari 21-20000/22-20000'),
  ('797', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke posisi maklon 40-10000'),
  ('798', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi', 'kd_sub_lokasi2', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'terima hasil maklon keluar dari 40-10000'),
  ('798', 2, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty2', 'qty7', true, true, NULL, NULL, NULL, false,
   'masuk ke posisi tujuan celup/pengeringan'),
  -- Colour-yarn warehouse (30): receipts.
  ('881', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan hasil celup: kg, pcs'),
  ('882', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan gudang benang grey: kg, pcs'),
  ('883', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'retur dari produksi: kg, pcs; jenis = NO_RESEP'),
  ('884', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan lainnya/ koreksi/ retur dari mitra: kg, pcs; jenis = NO_RESEP'),
  ('885', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'terima hasil doubling: kg, pcs'),
  ('886', 1, 'GD_STOK', 'IN', 'kd_item', 'kd_sub_lokasi', NULL, 'qty1', 'qty6', true, true, 'no_resep', NULL, NULL, false,
   'penerimaan jasa kelos: kg, pcs'),
  -- Colour-yarn warehouse (30): issues, out of the picked place (kd_sub_lokasi2).
  ('681', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke persiapan: kg, pcs diambil'),
  ('682', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke tenun'),
  ('683', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran ke jahit/ finishing'),
  ('684', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'retur ke pencelupan'),
  ('685', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengganti retur produksi'),
  ('686', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'pengeluaran lainnya/ koreksi; jenis = NO_RESEP'),
  ('687', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'jasa kelos dan order celup'),
  ('688', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty9', 'qty10', true, true, 'no_resep', NULL, NULL, true,
   'ke mitra: kg dan pcs diambil dari stok'),
  ('689', 1, 'GD_STOK', 'OUT', 'kd_item', 'kd_sub_lokasi2', 'kd_sub_lokasi', 'qty3', 'qty8', true, true, 'no_resep', NULL, NULL, true,
   'surat jalan doubling'),
  -- Jet dyeing (22): first quantity the rolls, second the quantity in the construction's unit.
  ('810', 1, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty1', 'qty2', false, false, NULL, '22', '810', false,
   'order jet dyeing: order terbuka'),
  ('811', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty3', 'qty4', false, false, NULL, '22', '810', false,
   'hasil jet dyeing mengurangi order terbuka'),
  ('811', 2, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty3', 'qty4', true, false, NULL, '22', '811', false,
   'hasil jet dyeing per warna'),
  ('812', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty5', 'qty6', true, false, NULL, '22', '811', false,
   'pengeluaran hasil jet dyeing'),
  ('813', 1, 'GD_STOK2', 'IN', 'kd_konstruksi', NULL, NULL, 'qty7', 'qty8', false, false, NULL, '22', '810', false,
   'koreksi masuk ke order'),
  ('814', 1, 'GD_STOK2', 'OUT', 'kd_konstruksi', NULL, NULL, 'qty9', 'qty10', false, false, NULL, '22', '810', false,
   'koreksi keluar dari order terbuka');

------------------------------------------------------------------------------------------------
-- Ledger tables.

CREATE TABLE korvan_db3.gd_stok (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kd_item varchar(50) NOT NULL,
  kd_sub_lokasi varchar(12) NOT NULL,
  kd_lokasi varchar(6) NOT NULL,
  jns_lokasi varchar(10),
  tgl timestamp(0) NOT NULL,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0,
  kd_warna varchar(6),
  no_batch varchar(50),
  jns_koreksi varchar(30),
  kd_sub_lokasi2 varchar(12),
  kd_transaksi varchar(3) NOT NULL,
  no_nota varchar(22),
  sumber varchar(10) NOT NULL,
  ibukti bigint NOT NULL,
  ibukti_detail bigint NOT NULL,
  urut smallint NOT NULL,
  opr_insert varchar(30),
  tgl_insert timestamp(0),
  UNIQUE (sumber, ibukti_detail, urut)
);
CREATE INDEX gd_stok_item_lokasi_tgl ON korvan_db3.gd_stok (kd_item, kd_sub_lokasi, tgl);
CREATE INDEX gd_stok_lokasi_item_tgl ON korvan_db3.gd_stok (kd_lokasi, kd_item, tgl);
CREATE INDEX gd_stok_transaksi_tgl ON korvan_db3.gd_stok (kd_transaksi, tgl);
CREATE INDEX gd_stok_dokumen ON korvan_db3.gd_stok (sumber, ibukti);

CREATE TABLE korvan_db3.gd_stok4 (LIKE korvan_db3.gd_stok INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING IDENTITY);
ALTER TABLE korvan_db3.gd_stok4 ADD PRIMARY KEY (id), ADD UNIQUE (sumber, ibukti_detail, urut);
CREATE INDEX gd_stok4_item_warna_lokasi_tgl ON korvan_db3.gd_stok4 (kd_item, kd_warna, kd_sub_lokasi, tgl);
CREATE INDEX gd_stok4_transaksi_tgl ON korvan_db3.gd_stok4 (kd_transaksi, tgl);
CREATE INDEX gd_stok4_dokumen ON korvan_db3.gd_stok4 (sumber, ibukti);

CREATE TABLE korvan_db3.gd_stok2 (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kd_item varchar(50) NOT NULL,
  kd_sub_lokasi varchar(12),
  kd_lokasi varchar(6) NOT NULL,
  jns_lokasi varchar(10),
  tgl timestamp(0) NOT NULL,
  qty_in numeric NOT NULL DEFAULT 0,
  qty_out numeric NOT NULL DEFAULT 0,
  qty_in2 numeric NOT NULL DEFAULT 0,
  qty_out2 numeric NOT NULL DEFAULT 0,
  kd_warna varchar(6),
  no_batch varchar(50),
  jns_koreksi varchar(30),
  kd_sub_lokasi2 varchar(12),
  satuan varchar(10),
  no_order varchar(50),
  kd_konstruksi varchar(6),
  kd_item1 varchar(50),
  kd_item2 varchar(50),
  kd_transaksi varchar(3) NOT NULL,
  no_nota varchar(22),
  sumber varchar(10) NOT NULL,
  ibukti bigint NOT NULL,
  ibukti_detail bigint NOT NULL,
  urut smallint NOT NULL,
  opr_insert varchar(30),
  tgl_insert timestamp(0),
  UNIQUE (sumber, ibukti_detail, urut)
);
CREATE INDEX gd_stok2_konstruksi_order ON korvan_db3.gd_stok2 (kd_konstruksi, no_order, tgl);
CREATE INDEX gd_stok2_dokumen ON korvan_db3.gd_stok2 (sumber, ibukti);

------------------------------------------------------------------------------------------------
-- The movements one document implies, by the map. With p_periksa the lines are checked as the
-- posting needs them (item, place known in sub_lokasi); without it nothing is refused.
CREATE FUNCTION korvan_db3.mutasi_dokumen(p_sumber text, p_ibukti bigint, p_periksa boolean DEFAULT false)
RETURNS TABLE (
  buku varchar, kd_item varchar, kd_sub_lokasi varchar, kd_lokasi varchar, jns_lokasi varchar,
  tgl timestamp(0), qty_in numeric, qty_out numeric, qty_in2 numeric, qty_out2 numeric,
  kd_warna varchar, no_batch varchar, jns_koreksi varchar, kd_sub_lokasi2 varchar,
  kd_transaksi varchar, no_nota varchar, sumber varchar, ibukti bigint, ibukti_detail bigint,
  urut smallint, satuan varchar, no_order varchar, kd_konstruksi varchar, kd_item1 varchar,
  opr_insert varchar, tgl_insert timestamp(0), realisasi boolean)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_header text := lower(p_sumber);
  v_baris_tabel text := korvan_db3.tabel_baris(v_header);
  h jsonb;
  b jsonb;
  m korvan_db3.peta_mutasi;
  q numeric;
  q2 numeric;
  v_masuk boolean;
  v_jejak text;
BEGIN
  IF v_baris_tabel IS NULL THEN
    RAISE EXCEPTION 'tabel dokumen tidak dikenal: %', p_sumber;
  END IF;
  EXECUTE format('SELECT to_jsonb(h) FROM korvan_db3.%I h WHERE h.ibukti = $1', v_header)
    INTO h USING p_ibukti;
  IF h IS NULL THEN
    RETURN;
  END IF;
  IF p_periksa AND NOT EXISTS (SELECT 1 FROM korvan_db3.peta_mutasi pm
                               WHERE pm.kd_transaksi = h->>'kd_transaksi') THEN
    RAISE EXCEPTION USING ERRCODE = 'TS005',
      MESSAGE = format('Transaksi %s belum punya peta mutasi stok, tidak bisa di-POST !', h->>'kd_transaksi'),
      HINT = 'Tambahkan barisnya di korvan_db3.peta_mutasi.';
  END IF;

  FOR b IN EXECUTE format('SELECT to_jsonb(d) FROM korvan_db3.%I d WHERE d.ibukti = $1 ORDER BY d.ibukti_detail',
                          v_baris_tabel) USING p_ibukti
  LOOP
    FOR m IN SELECT * FROM korvan_db3.peta_mutasi pm WHERE pm.kd_transaksi = h->>'kd_transaksi' ORDER BY pm.urut
    LOOP
      q := coalesce((b->>m.kolom_qty)::numeric, 0);
      q2 := coalesce((b->>m.kolom_qty2)::numeric, 0);
      CONTINUE WHEN q = 0 AND q2 = 0;

      buku := m.buku;
      kd_transaksi := h->>'kd_transaksi';
      no_nota := nullif(btrim(h->>'no_nota'), '');
      sumber := upper(p_sumber);
      ibukti := p_ibukti;
      ibukti_detail := (b->>'ibukti_detail')::bigint;
      urut := m.urut;
      tgl := (h->>'tgl')::timestamp(0);
      kd_item := nullif(btrim(b->>m.kolom_item), '');
      kd_sub_lokasi := CASE WHEN m.kolom_lokasi IS NOT NULL THEN nullif(btrim(b->>m.kolom_lokasi), '') END;
      kd_sub_lokasi2 := CASE WHEN m.kolom_lokasi2 IS NOT NULL THEN nullif(btrim(b->>m.kolom_lokasi2), '') END;
      kd_warna := CASE WHEN m.pakai_warna THEN nullif(btrim(b->>'kd_warna'), '') END;
      no_batch := CASE WHEN m.pakai_batch THEN nullif(btrim(b->>'no_batch'), '') END;
      jns_koreksi := CASE WHEN m.kolom_koreksi IS NOT NULL THEN nullif(btrim(h->>m.kolom_koreksi), '') END;
      opr_insert := coalesce(nullif(btrim(b->>'opr_insert'), ''), h->>'opr_insert');
      tgl_insert := coalesce((b->>'tgl_insert')::timestamp(0), (h->>'tgl_insert')::timestamp(0));
      realisasi := m.realisasi;

      IF m.buku = 'GD_STOK2' THEN
        satuan := nullif(btrim(b->>'satuan'), '');
        no_order := nullif(btrim(b->>'no_order'), '');
        kd_konstruksi := nullif(btrim(b->>'kd_konstruksi'), '');
        kd_item1 := m.tahap;
      ELSE
        satuan := NULL; no_order := NULL; kd_konstruksi := NULL; kd_item1 := NULL;
      END IF;

      kd_lokasi := NULL;
      jns_lokasi := NULL;
      IF kd_sub_lokasi IS NOT NULL THEN
        SELECT coalesce(nullif(btrim(s.kd_lokasi), ''), split_part(s.kd_sub_lokasi, '-', 1)), s.jns_lokasi
          INTO kd_lokasi, jns_lokasi
          FROM korvan_db3.sub_lokasi s WHERE s.kd_sub_lokasi = mutasi_dokumen.kd_sub_lokasi;
      END IF;
      kd_lokasi := coalesce(kd_lokasi, m.kd_lokasi_tetap, split_part(kd_sub_lokasi, '-', 1));

      IF p_periksa THEN
        v_jejak := format('transaksi %s, ibukti %s, ibukti_detail %s', kd_transaksi, p_ibukti, ibukti_detail);
        IF kd_item IS NULL THEN
          RAISE EXCEPTION USING ERRCODE = 'TS005',
            MESSAGE = CASE WHEN m.kolom_item = 'kd_konstruksi' THEN 'KONSTRUKSI harus diisi !'
                           ELSE 'BARANG harus diisi !' END,
            DETAIL = v_jejak;
        END IF;
        IF m.kolom_lokasi IS NOT NULL AND kd_sub_lokasi IS NULL THEN
          RAISE EXCEPTION USING ERRCODE = 'TS005',
            MESSAGE = CASE WHEN m.kolom_lokasi = 'kd_sub_lokasi2' AND m.arah = 'IN' THEN 'LOKASI TUJUAN harus diisi !'
                           ELSE 'LOKASI harus diisi !' END,
            DETAIL = v_jejak;
        END IF;
        IF kd_sub_lokasi IS NOT NULL AND jns_lokasi IS NULL THEN
          RAISE EXCEPTION USING ERRCODE = 'TS005',
            MESSAGE = format('LOKASI %s tidak ada di master lokasi !', kd_sub_lokasi),
            DETAIL = v_jejak;
        END IF;
      END IF;

      v_masuk := CASE m.arah
                   WHEN 'IN' THEN true
                   WHEN 'OUT' THEN false
                   ELSE coalesce(jns_koreksi, '') NOT LIKE '%\_OUT'
                 END;
      IF v_masuk THEN
        qty_in := q; qty_in2 := q2; qty_out := 0; qty_out2 := 0;
      ELSE
        qty_in := 0; qty_in2 := 0; qty_out := q; qty_out2 := q2;
      END IF;
      RETURN NEXT;
    END LOOP;
  END LOOP;
END
$$;

------------------------------------------------------------------------------------------------
-- Writing and removing a document's movements. Only these two functions switch on the flag that
-- the ledger tables' own trigger asks for; the flag lives for the transaction and is switched off
-- again before they return.

CREATE FUNCTION korvan_db3.jaga_buku() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(current_setting('tarsel.buku', true), '') <> 'on' THEN
    RAISE EXCEPTION USING ERRCODE = 'TS004',
      MESSAGE = 'Stok hanya berubah lewat POSTING dokumen, tidak bisa diubah langsung !',
      DETAIL = format('%s pada %s', TG_OP, TG_TABLE_NAME);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

CREATE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();
CREATE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();
CREATE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();

CREATE FUNCTION korvan_db3.tulis_buku(p_sumber text, p_ibukti bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_jumlah bigint;
BEGIN
  PERFORM set_config('tarsel.buku', 'on', true);
  WITH m AS MATERIALIZED (
    SELECT * FROM korvan_db3.mutasi_dokumen(p_sumber, p_ibukti, true)
  ), stok AS (
    INSERT INTO korvan_db3.gd_stok
      (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
       kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, kd_transaksi, no_nota, sumber, ibukti,
       ibukti_detail, urut, opr_insert, tgl_insert)
    SELECT kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
           kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, kd_transaksi, no_nota, sumber, ibukti,
           ibukti_detail, urut, opr_insert, tgl_insert
    FROM m WHERE m.buku = 'GD_STOK'
    RETURNING 1
  ), gudang AS (
    INSERT INTO korvan_db3.gd_stok4
      (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
       kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, kd_transaksi, no_nota, sumber, ibukti,
       ibukti_detail, urut, opr_insert, tgl_insert)
    SELECT kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
           kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, kd_transaksi, no_nota, sumber, ibukti,
           ibukti_detail, urut, opr_insert, tgl_insert
    FROM m WHERE m.buku = 'GD_STOK' AND m.kd_lokasi = '30'
    RETURNING 1
  ), jet AS (
    INSERT INTO korvan_db3.gd_stok2
      (kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
       kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, satuan, no_order, kd_konstruksi, kd_item1,
       kd_transaksi, no_nota, sumber, ibukti, ibukti_detail, urut, opr_insert, tgl_insert)
    SELECT kd_item, kd_sub_lokasi, kd_lokasi, jns_lokasi, tgl, qty_in, qty_out, qty_in2, qty_out2,
           kd_warna, no_batch, jns_koreksi, kd_sub_lokasi2, satuan, no_order, kd_konstruksi, kd_item1,
           kd_transaksi, no_nota, sumber, ibukti, ibukti_detail, urut, opr_insert, tgl_insert
    FROM m WHERE m.buku = 'GD_STOK2'
    RETURNING 1
  )
  SELECT count(*) INTO v_jumlah FROM m;
  PERFORM set_config('tarsel.buku', '', true);
END
$$;

CREATE FUNCTION korvan_db3.hapus_buku(p_sumber text, p_ibukti bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  PERFORM set_config('tarsel.buku', 'on', true);
  DELETE FROM korvan_db3.gd_stok WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  DELETE FROM korvan_db3.gd_stok4 WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  DELETE FROM korvan_db3.gd_stok2 WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  PERFORM set_config('tarsel.buku', '', true);
END
$$;

-- A posted document that gets its number afterwards: its movements carry the number too.
CREATE FUNCTION korvan_db3.nomor_buku(p_sumber text, p_ibukti bigint, p_no_nota text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  PERFORM set_config('tarsel.buku', 'on', true);
  UPDATE korvan_db3.gd_stok SET no_nota = p_no_nota WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  UPDATE korvan_db3.gd_stok4 SET no_nota = p_no_nota WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  UPDATE korvan_db3.gd_stok2 SET no_nota = p_no_nota WHERE sumber = upper(p_sumber) AND ibukti = p_ibukti;
  PERFORM set_config('tarsel.buku', '', true);
END
$$;

REVOKE ALL ON FUNCTION korvan_db3.tulis_buku(text, bigint) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvan_db3.hapus_buku(text, bigint) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvan_db3.nomor_buku(text, bigint, text) FROM PUBLIC;

-- The posting trigger of the four header tables (fires after the guards of 450_guards.sql).
CREATE FUNCTION korvan_db3.buku_posting() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF NEW.ispost = '1' THEN
      PERFORM korvan_db3.tulis_buku(TG_TABLE_NAME, NEW.ibukti);
    END IF;
  ELSIF OLD.ispost = '0' AND NEW.ispost = '1' THEN
    PERFORM korvan_db3.tulis_buku(TG_TABLE_NAME, NEW.ibukti);
  ELSIF OLD.ispost = '1' AND NEW.ispost = '0' THEN
    PERFORM korvan_db3.hapus_buku(TG_TABLE_NAME, NEW.ibukti);
  ELSIF NEW.ispost = '1' AND NEW.no_nota IS DISTINCT FROM OLD.no_nota THEN
    PERFORM korvan_db3.nomor_buku(TG_TABLE_NAME, NEW.ibukti, NEW.no_nota);
  END IF;
  RETURN NULL;
END
$$;

CREATE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti_mkl
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();

------------------------------------------------------------------------------------------------
-- Stock-card views: one row per posted line movement.

CREATE VIEW korvan_db3.vkartu_stok AS
SELECT g.kd_item,
       g.no_nota,
       g.tgl,
       t.nama_transaksi,
       coalesce(i.diskripsi, i.nama_item)::varchar(255) AS diskripsi,
       g.qty_in, g.qty_out, g.qty_in2, g.qty_out2,
       g.kd_sub_lokasi, g.kd_lokasi, g.jns_lokasi, g.kd_sub_lokasi2,
       g.kd_transaksi, g.kd_warna, g.no_batch, g.jns_koreksi,
       g.sumber, g.ibukti, g.ibukti_detail
FROM korvan_db3.gd_stok g
LEFT JOIN korvan_db3.transaksi t ON t.kd_transaksi = g.kd_transaksi
LEFT JOIN korvan_db3.item i ON i.kd_item = g.kd_item;

-- The available-stock lookups of the production documents read the same movements.
CREATE VIEW korvan_db3.vkartu_stok_p1 AS SELECT * FROM korvan_db3.vkartu_stok;

-- The warehouse information counts movements from 2017 on.
CREATE VIEW korvan_db3.vkartu_stok_2017 AS
SELECT * FROM korvan_db3.vkartu_stok WHERE tgl >= timestamp '2017-01-01';

-- The stock cards.
CREATE VIEW korvan_db3.vkartu_stok4 AS SELECT * FROM korvan_db3.vkartu_stok;

CREATE VIEW korvan_db3.vkartu_stok4_warna AS
SELECT g.kd_item,
       g.no_nota,
       g.tgl,
       t.nama_transaksi,
       coalesce(i.diskripsi, i.nama_item)::varchar(255) AS diskripsi,
       g.qty_in, g.qty_out, g.qty_in2, g.qty_out2,
       g.kd_sub_lokasi, g.kd_lokasi, g.jns_lokasi, g.kd_sub_lokasi2,
       g.kd_transaksi, g.kd_warna, g.no_batch, g.jns_koreksi,
       g.sumber, g.ibukti, g.ibukti_detail,
       coalesce(wb.warna, w.warna) AS warna,
       g.opr_insert,
       g.tgl_insert
FROM korvan_db3.gd_stok g
LEFT JOIN korvan_db3.transaksi t ON t.kd_transaksi = g.kd_transaksi
LEFT JOIN korvan_db3.item i ON i.kd_item = g.kd_item
LEFT JOIN korvan_db3.warna_baru wb ON wb.kd_warna = g.kd_warna
LEFT JOIN korvan_db3.warna w ON w.kd_warna = g.kd_warna;
