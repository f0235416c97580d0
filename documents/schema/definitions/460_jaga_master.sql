-- Guards on the master data, enforced by the server for every client and every plain SQL
-- statement: an operator can change no more than the master windows let him.
--
-- Errors raised here, by SQLSTATE (the message text is meant to be shown as it is):
--
--   42501  no input right: the login has no vuser_menu row with hak_input '1' for a menu entry
--          whose window writes this table (menu_master; for items, groups, sub-groups, recipe
--          lines and places: of the row's department). Message exactly the client's own
--          "Maaf, Anda tidak berhak mengubah data ini !"; DETAIL names the menu entries. Also: a
--          change the windows never make (another code for a saved item; an item, group or place
--          moved to another department; a sub-group moved to another group; a recipe line moved
--          to another item), with its own message.
--   TS007  a change or delete that does not name the version it read (definitions/440_versi.sql,
--          attached below).
--   23503  the row's code is used (master_rujukan): deleting it or giving it another code is
--          refused. Message "Data ini masih dipakai di data <TABLE>, tidak bisa dihapus atau
--          diubah !"; DETAIL in the server's own form 'Key (col)=(value) is still referenced from
--          table "table".', which the client reads like a foreign key's.
--   23514  an item code not of its department's form ("<department>.<number of at least five
--          digits>", at most 20 characters with room for the next number the item window
--          proposes); a code holding control or invisible characters; a negative ratio.
--   22003  a number (any numeric column) that is not a finite number below 1,000,000,000,000 in
--          size ("NaN", "Infinity", 1e15).
--
-- Codes (every kd_* column) written are trimmed of blanks (spaces, tabs, line breaks, no-break
-- and zero-width spaces) at both ends, so that no look-alike of a code with a trailing blank is
-- stored; a code of blanks only is no code (NULL). Only a value that is written is trimmed: a row
-- of old data keeps its codes until one of them is changed.
--
-- The server itself (the table owner: migrations, data carried over, the cascades of foreign
-- keys; the owner of the server routines) is not held to the rights, the codes' form or their
-- use: its rows are trimmed and their numbers checked only.
-- Administrators are operators like any other here, held to their own vuser_menu rows.

-- A code as it is stored: without blanks at either end; NULL when nothing else is left.
CREATE OR REPLACE FUNCTION korvan_db3.kode_rapi(p text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
RETURN nullif(pg_catalog.regexp_replace(p, '^[\s\u00a0\u200b\u200c\u200d\u2060\ufeff]+|[\s\u00a0\u200b\u200c\u200d\u2060\ufeff]+$', '', 'g'), '');

-- Whether the login holds the input right of a menu entry whose window writes rows of p_tabel of
-- the department p_dept (NULL: a row of no department). The rights are the ones the client reads
-- at logon: the login's vuser_menu rows with their entries' component names.
CREATE OR REPLACE FUNCTION korvan_db3.hak_input_master(p_tabel text, p_dept text) RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
RETURN EXISTS (
  SELECT 1
    FROM korvan_db3.menu_master m
    JOIN korvan_db3.menu_tipe_detail d ON d.nama_component = m.nama_component
    JOIN korvan_db3.vuser_menu v ON v.imenu = d.imenu
   WHERE m.tabel = p_tabel
     AND (m.kd_dept IS NULL OR m.kd_dept = p_dept)
     AND v.vuser = session_user
     AND v.hak_input = '1');

-- The department of a master row (its item kind or location code), NULL for a table without.
CREATE OR REPLACE FUNCTION korvan_db3.dept_master(p_tabel text, p_baris jsonb) RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
RETURN CASE p_tabel
  WHEN 'item' THEN p_baris ->> 'kd_jns_item'
  WHEN 'kelompok' THEN p_baris ->> 'kd_jns_item'
  WHEN 'sub_lokasi' THEN p_baris ->> 'kd_lokasi'
  WHEN 'item_detail' THEN (SELECT i.kd_jns_item FROM korvan_db3.item i
                            WHERE i.kd_item = p_baris ->> 'kd_item')
  WHEN 'sub_kelompok' THEN (SELECT k.kd_jns_item FROM korvan_db3.kelompok k
                             WHERE k.kd_kel = p_baris ->> 'kd_kel')
END;

-- Refuses a change of a master row of the department p_dept without the input right.
CREATE OR REPLACE FUNCTION korvan_db3.cek_hak_master(p_tabel text, p_dept text) RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_menu text;
BEGIN
  IF korvan_db3.hak_input_master(p_tabel, p_dept) THEN
    RETURN;
  END IF;
  SELECT string_agg('"' || m.nama_menu || '"', ', ' ORDER BY m.nama_menu) INTO v_menu
    FROM korvan_db3.menu_master m
   WHERE m.tabel = p_tabel AND (m.kd_dept IS NULL OR m.kd_dept = p_dept);
  RAISE EXCEPTION USING ERRCODE = '42501',
    MESSAGE = 'Maaf, Anda tidak berhak mengubah data ini !',
    DETAIL = CASE WHEN v_menu IS NULL
                  THEN format('Data %s%s tidak diubah lewat program.', upper(p_tabel),
                              coalesce(' departemen ' || p_dept, ''))
                  ELSE format('Data %s%s hanya diubah dengan hak Input menu %s.', upper(p_tabel),
                              coalesce(' departemen ' || p_dept, ''), v_menu)
             END;
END
$$;

-- Refuses deleting or re-coding a master row whose code p_nilai is still used (master_rujukan).
CREATE OR REPLACE FUNCTION korvan_db3.cek_rujukan_master(p_tabel text, p_kolom text, p_nilai text)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  r record;
  v_ada boolean;
BEGIN
  IF p_nilai IS NULL THEN
    RETURN;
  END IF;
  FOR r IN SELECT * FROM korvan_db3.master_rujukan m
            WHERE m.tabel = p_tabel AND m.kolom = p_kolom
            ORDER BY m.tabel_rujuk, m.kolom_rujuk LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)',
                   to_regclass(r.tabel_rujuk), r.kolom_rujuk)
      INTO v_ada USING p_nilai;
    IF v_ada THEN
      RAISE EXCEPTION USING ERRCODE = '23503',
        MESSAGE = format('Data ini masih dipakai di data %s, tidak bisa dihapus atau diubah !',
                         upper(split_part(r.tabel_rujuk, '.', 2))),
        DETAIL = format('Key (%s)=(%s) is still referenced from table "%s".', p_kolom, p_nilai,
                        split_part(r.tabel_rujuk, '.', 2));
    END IF;
  END LOOP;
END
$$;

-- Refuses a numeric column of the row that is not a finite number below 1e12 in size, and a
-- negative ratio.
CREATE OR REPLACE FUNCTION korvan_db3.cek_angka_master(p_tabel oid, p_baris jsonb) RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kolom text;
  v_nilai jsonb;
BEGIN
  -- Finite and in range, as on the documents.
  PERFORM korvan_db3.cek_angka(p_tabel, p_baris);
  SELECT j.key, j.value INTO v_kolom, v_nilai
    FROM pg_catalog.jsonb_each(p_baris) j
   WHERE j.key LIKE 'rasio%'
     AND CASE WHEN jsonb_typeof(j.value) = 'number' THEN (j.value #>> '{}')::numeric < 0 ELSE false END
   ORDER BY j.key
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION USING ERRCODE = '23514',
      MESSAGE = format('Nilai %s tidak boleh negatif (%s) !', upper(v_kolom), v_nilai #>> '{}');
  END IF;
END
$$;

-- Refuses an item code that is not of its department's form: the department code, a point and a
-- number of at least five digits, as the item window proposes them, at most 20 characters (the
-- width of the document lines of departments 10, 21 and 22), and with room for the next code
-- the window proposes after it (korvan_db3.kode_item_baru: the highest number plus one).
CREATE OR REPLACE FUNCTION korvan_db3.cek_kode_item(p_kode text, p_jns text) RETURNS void
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_nomor text := substr(p_kode, length(p_jns) + 2);
BEGIN
  IF p_kode IS NULL OR p_jns IS NULL THEN
    RETURN; -- the columns' own NOT NULL says it
  END IF;
  IF left(p_kode, length(p_jns) + 1) = p_jns || '.'
     AND v_nomor ~ '^[0-9]{5,}$'
     AND length(p_kode) <= 20
     AND length(p_jns) + 1 + greatest(5, length((v_nomor::numeric + 1)::text)) <= 20 THEN
    RETURN;
  END IF;
  RAISE EXCEPTION USING ERRCODE = '23514',
    MESSAGE = format('Kode barang %s tidak sah ! Kode barang departemen %s adalah "%s." dan nomor '
                     '(paling sedikit 5 angka), paling panjang 20 karakter.',
                     left(p_kode, 30), p_jns, p_jns);
END
$$;

-- The guard of every master table that operators may write. TG_ARGV[0]: the key column (the
-- code other tables use). Runs first among the table's BEFORE triggers (its name sorts first).
CREATE OR REPLACE FUNCTION korvan_db3.jaga_master() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kunci text := TG_ARGV[0];
  v_pemilik boolean := korvan_db3.tulis_server(TG_RELID);
  v_lama jsonb;
  v_baru jsonb;
  v_rapi jsonb := '{}';
  v_kolom text;
  v_nilai text;
  v_bersih text;
  v_pesan text;
  v_rinci text;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF NOT v_pemilik THEN
      v_lama := to_jsonb(OLD);
      PERFORM korvan_db3.cek_hak_master(TG_TABLE_NAME, korvan_db3.dept_master(TG_TABLE_NAME, v_lama));
      PERFORM korvan_db3.cek_rujukan_master(TG_TABLE_NAME, v_kunci, v_lama ->> v_kunci);
    END IF;
    RETURN OLD;
  END IF;

  v_baru := to_jsonb(NEW);
  IF TG_OP = 'UPDATE' THEN
    v_lama := to_jsonb(OLD);
  END IF;

  -- Codes written: trimmed; no control or invisible characters inside.
  FOR v_kolom, v_nilai IN
    SELECT j.key, j.value #>> '{}' FROM pg_catalog.jsonb_each(v_baru) j
     WHERE j.key LIKE 'kd\_%' AND jsonb_typeof(j.value) = 'string'
       AND (v_lama IS NULL OR (v_lama -> j.key) IS DISTINCT FROM j.value) LOOP
    v_bersih := korvan_db3.kode_rapi(v_nilai);
    IF v_bersih ~ '[[:cntrl:]\u00a0\u200b\u200c\u200d\u2060\ufeff]' THEN
      RAISE EXCEPTION USING ERRCODE = '23514',
        MESSAGE = format('Kode %s tidak sah: berisi karakter tak terlihat (tab, baris baru, spasi khusus) !',
                         upper(v_kolom));
    END IF;
    IF v_bersih IS DISTINCT FROM v_nilai THEN
      v_rapi := v_rapi || jsonb_build_object(v_kolom, v_bersih);
    END IF;
  END LOOP;
  IF v_rapi <> '{}' THEN
    NEW := jsonb_populate_record(NEW, v_rapi);
    v_baru := v_baru || v_rapi;
  END IF;

  PERFORM korvan_db3.cek_angka_master(TG_RELID, v_baru);

  IF v_pemilik THEN
    RETURN NEW;
  END IF;

  PERFORM korvan_db3.cek_hak_master(TG_TABLE_NAME, korvan_db3.dept_master(TG_TABLE_NAME, v_baru));

  IF TG_OP = 'INSERT' THEN
    IF TG_TABLE_NAME = 'item' THEN
      PERFORM korvan_db3.cek_kode_item(v_baru ->> 'kd_item', v_baru ->> 'kd_jns_item');
    END IF;
    RETURN NEW;
  END IF;

  -- A change: the rights of the department the row had as well.
  IF korvan_db3.dept_master(TG_TABLE_NAME, v_lama) IS DISTINCT FROM
     korvan_db3.dept_master(TG_TABLE_NAME, v_baru) THEN
    PERFORM korvan_db3.cek_hak_master(TG_TABLE_NAME, korvan_db3.dept_master(TG_TABLE_NAME, v_lama));
  END IF;

  -- What the windows never change. (The row is read as JSON: one body for every table.)
  SELECT format(t.pesan, v_lama ->> t.nama), t.rinci INTO v_pesan, v_rinci
    FROM (VALUES
      ('item', 'kd_item', 'kd_item', 'Kode barang %s sudah tersimpan, tidak bisa diganti !',
       'Kode barang hanya diberikan saat barang dibuat.'),
      ('item', 'kd_jns_item', 'kd_item', 'Barang %s tidak bisa dipindah ke departemen lain !', NULL),
      ('sub_lokasi', 'kd_lokasi', 'kd_sub_lokasi', 'Lokasi %s tidak bisa dipindah ke departemen lain !', NULL),
      ('kelompok', 'kd_jns_item', 'kd_kel', 'Kelompok %s tidak bisa dipindah ke departemen lain !', NULL),
      ('sub_kelompok', 'kd_kel', 'kd_sub_kel', 'Sub kelompok %s tidak bisa dipindah ke kelompok lain !', NULL),
      ('item_detail', 'kd_item', 'kd_item', 'Baris resep barang %s tidak bisa dipindah ke barang lain !', NULL)
    ) t(tabel, kolom, nama, pesan, rinci)
   WHERE t.tabel = TG_TABLE_NAME AND (v_baru -> t.kolom) IS DISTINCT FROM (v_lama -> t.kolom)
   LIMIT 1;
  IF FOUND AND v_rinci IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = v_pesan;
  ELSIF FOUND THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = v_pesan, DETAIL = v_rinci;
  END IF;

  -- Another code for a row whose code is used.
  IF (v_baru -> v_kunci) IS DISTINCT FROM (v_lama -> v_kunci) THEN
    PERFORM korvan_db3.cek_rujukan_master(TG_TABLE_NAME, v_kunci, v_lama ->> v_kunci);
  END IF;
  RETURN NEW;
END
$$;

CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.item
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_item');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.item_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('iitem_detail');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.kelompok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_kel');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.sub_kelompok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_sub_kel');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.merk
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_merk');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.satuan
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_satuan');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.jns_item
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_jns_item');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.sub_lokasi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_sub_lokasi');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.transaksi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_transaksi');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.divisi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_div');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.warna
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_warna');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.warna_baru
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_warna');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.konversi_kel_benang
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_item30');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.pabrik_mitra
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_mitra');
CREATE OR REPLACE TRIGGER a_jaga_master BEFORE INSERT OR UPDATE OR DELETE ON korvan_db2.konstruksi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_master('kd_konstruksi');

-- Versions (definitions/440_versi.sql): an UPDATE sets versi to the version read + 1, a DELETE
-- names the row's version through korvan_db3.versi_hapus(<table>, <key>, <versi>); TS007
-- otherwise. The key is the one the windows' data sets name a row by. Runs after the guard above,
-- so a change without the right is refused as such.
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.item
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_item');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.item_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('iitem_detail');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.kelompok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_kel');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.sub_kelompok
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_sub_kel');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.merk
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_merk');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.satuan
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_satuan');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.sub_lokasi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_sub_lokasi');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.divisi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_div');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.transaksi
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_transaksi');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.warna_baru
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_warna');
CREATE OR REPLACE TRIGGER b_jaga_versi BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.konversi_kel_benang
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_versi('kd_item30');

-- The guard's helpers run with the rights of the operator whose statement fires it.
REVOKE ALL ON FUNCTION korvan_db3.kode_rapi(text), korvan_db3.hak_input_master(text, text),
  korvan_db3.dept_master(text, jsonb), korvan_db3.cek_hak_master(text, text),
  korvan_db3.cek_rujukan_master(text, text, text), korvan_db3.cek_angka_master(oid, jsonb),
  korvan_db3.cek_kode_item(text, text), korvan_db3.jaga_master() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.kode_rapi(text), korvan_db3.hak_input_master(text, text),
  korvan_db3.dept_master(text, jsonb), korvan_db3.cek_hak_master(text, text),
  korvan_db3.cek_rujukan_master(text, text, text), korvan_db3.cek_angka_master(oid, jsonb),
  korvan_db3.cek_kode_item(text, text) TO tarsel_operator, tarsel_admin;
