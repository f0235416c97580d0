-- Posting: the movements of a document (by the map peta_mutasi, 300_ledger.sql), the ledger's
-- own guard, and the trigger that writes and removes the movements when a header is posted or
-- unposted. Only tulis_buku and hapus_buku switch on the flag that the ledger tables' guard asks
-- for; the flag lives for the transaction and is switched off again before they return.

-- The movements one document implies, by the map. With p_periksa the lines are checked as the
-- posting needs them (item, place known in sub_lokasi); without it nothing is refused.
CREATE OR REPLACE FUNCTION korvan_db3.mutasi_dokumen(p_sumber text, p_ibukti bigint, p_periksa boolean DEFAULT false)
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

CREATE OR REPLACE FUNCTION korvan_db3.jaga_buku() RETURNS trigger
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
CREATE OR REPLACE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();
CREATE OR REPLACE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();
CREATE OR REPLACE TRIGGER a_jaga_buku BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.gd_stok2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_buku();

CREATE OR REPLACE FUNCTION korvan_db3.tulis_buku(p_sumber text, p_ibukti bigint) RETURNS void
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
REVOKE ALL ON FUNCTION korvan_db3.tulis_buku(text, bigint) FROM PUBLIC;

CREATE OR REPLACE FUNCTION korvan_db3.hapus_buku(p_sumber text, p_ibukti bigint) RETURNS void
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
REVOKE ALL ON FUNCTION korvan_db3.hapus_buku(text, bigint) FROM PUBLIC;

-- A posted document that gets its number afterwards: its movements carry the number too.
CREATE OR REPLACE FUNCTION korvan_db3.nomor_buku(p_sumber text, p_ibukti bigint, p_no_nota text) RETURNS void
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
REVOKE ALL ON FUNCTION korvan_db3.nomor_buku(text, bigint, text) FROM PUBLIC;

-- The plan a posted or unposted document names is brought up to date, when its transaction counts
-- as realisation.
CREATE OR REPLACE FUNCTION korvan_db3.realisasi_dokumen(p_kd_transaksi text, p_no_bukti text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF korvan_db3.isi(p_no_bukti)
     AND EXISTS (SELECT 1 FROM korvan_db3.peta_mutasi m WHERE m.kd_transaksi = p_kd_transaksi AND m.realisasi) THEN
    PERFORM korvan_db3.hitung_realisasi(p_no_bukti);
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.realisasi_dokumen(text, text) FROM PUBLIC;

-- The posting trigger of the four header tables (fires after the guards of 450_penjaga.sql).
CREATE OR REPLACE FUNCTION korvan_db3.buku_posting() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF NEW.ispost = '1' THEN
      PERFORM korvan_db3.tulis_buku(TG_TABLE_NAME, NEW.ibukti);
      PERFORM korvan_db3.realisasi_dokumen(NEW.kd_transaksi, NEW.no_bukti);
    END IF;
  ELSIF OLD.ispost = '0' AND NEW.ispost = '1' THEN
    PERFORM korvan_db3.tulis_buku(TG_TABLE_NAME, NEW.ibukti);
    PERFORM korvan_db3.realisasi_dokumen(NEW.kd_transaksi, NEW.no_bukti);
  ELSIF OLD.ispost = '1' AND NEW.ispost = '0' THEN
    PERFORM korvan_db3.hapus_buku(TG_TABLE_NAME, NEW.ibukti);
    PERFORM korvan_db3.realisasi_dokumen(NEW.kd_transaksi, NEW.no_bukti);
  ELSIF NEW.ispost = '1' AND NEW.no_nota IS DISTINCT FROM OLD.no_nota THEN
    PERFORM korvan_db3.nomor_buku(TG_TABLE_NAME, NEW.ibukti, NEW.no_nota);
  END IF;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE OR REPLACE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE OR REPLACE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti_mkl
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
CREATE OR REPLACE TRIGGER z_buku_posting AFTER INSERT OR UPDATE OF ispost, no_nota ON korvan_db3.bukti2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.buku_posting();
