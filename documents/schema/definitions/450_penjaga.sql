-- Guards on the documents, enforced by the server for every client and every plain SQL
-- statement.
--
-- Errors raised here and by the ledger and routines, by SQLSTATE (the client finds it in
-- QSqlError::nativeErrorCode()); the message text is meant to be shown as it is:
--
--   TS001  the document is posted and frozen. Message exactly
--          "Maaf, sudah di-POST !, tidak bisa diubah..."; DETAIL names the document.
--   TS002  the document's date is on or before the transaction lock date (tutup_buku.transaksi).
--          Message "Maaf, transaksi tanggal DD-MM-YYYY sudah dikunci (Kunci Transaksi s/d
--          DD-MM-YYYY), tidak bisa diubah !".
--   TS003  unpost: no posted document with that number (or no number given).
--   TS004  the stock ledger was written other than by posting.
--   TS005  posting refused: a line lacks what its movement needs (item, place), or the
--          transaction has no movement map.
--   TS006  a document number that the numbering routine did not give to this save, one that is
--          already used, or a change of a document's number.
--   TS008  posting refused: a line breaks a stock rule of its window (more than the position the
--          window's lookup shows, or a quantity of the wrong sign), with the window's message
--          (definitions/460_aturan_stok.sql).
--   TS009  posting refused: a line uses a correction kind its window does not offer for the
--          transaction, or a place outside the departments the window offers
--          (definitions/460_aturan_stok.sql).
--   22003  a quantity (any numeric column of a header or line) that is not a finite number
--          below 1,000,000,000,000 in size ("Infinity", "NaN", 1e15).
--
-- A posted document (ispost '1'):
--   - its header cannot be deleted or changed, except that a posted document without a number
--     may receive one (once), and that the unpost routine may set ispost back to '0';
--   - its lines cannot be inserted, changed or deleted.
-- An update that changes nothing is let through.
-- A document dated on or before the lock date cannot be created, changed, posted, numbered,
-- unposted or deleted, nor can its lines. The check holds the lock row (shared) until the
-- writing transaction ends, and moving the lock date waits for it: a posting that began before
-- the lock date moved either commits before the move or is refused after it.
--
-- The server stamps headers (opr_insert, tgl_insert) and lines (tgl_insert) when they are
-- created and keeps the stamps on every change; a line's opr_insert is the operator named on the
-- line (the results window lets the user type it) and defaults to the user. Every change counts
-- the row's versi up. The table owner (migrations, data carried over) may store its own stamps
-- and numbers; numbers it stores are entered in nomor_dokumen all the same.

-- Refuses a date on or before the transaction lock date. Reads the lock row FOR SHARE (with the
-- owner's rights: operators may not lock it themselves), so the row cannot move until the calling
-- transaction ends, and a move under way is waited for and then seen.
CREATE OR REPLACE FUNCTION korvan_db3.cek_kunci(p_tgl timestamp) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kunci timestamp;
BEGIN
  IF p_tgl IS NULL THEN
    RETURN;
  END IF;
  -- Only for a write under way (the guards' triggers): a bare call would do nothing but hold the
  -- lock row and keep the administrator from moving it.
  IF pg_trigger_depth() = 0 THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'cek_kunci hanya dipakai oleh penjaga dokumen.';
  END IF;
  SELECT t.transaksi INTO v_kunci FROM korvan_db3.tutup_buku t WHERE t.id = 1 FOR SHARE;
  IF v_kunci IS NOT NULL AND p_tgl::date <= v_kunci::date THEN
    RAISE EXCEPTION USING ERRCODE = 'TS002', MESSAGE = korvan_db3.pesan_kunci(p_tgl, v_kunci);
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.cek_kunci(timestamp) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.cek_kunci(timestamp) TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE FUNCTION korvan_db3.pesan_kunci(p_tgl timestamp, p_kunci timestamp) RETURNS text
LANGUAGE sql IMMUTABLE
RETURN format('Maaf, transaksi tanggal %s sudah dikunci (Kunci Transaksi s/d %s), tidak bisa diubah !',
              to_char(p_tgl, 'DD-MM-YYYY'), to_char(p_kunci, 'DD-MM-YYYY'));

-- True when the current user owns the document tables (the migrations, data carried over), not
-- an operator.
CREATE OR REPLACE FUNCTION korvan_db3.pemilik_dokumen(p_tabel oid) RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
RETURN pg_has_role(current_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = p_tabel), 'USAGE');

-- True when a number is of the form the numbering gives a document of code p_kd_transaksi dated
-- p_tgl: the code, an optional separator, the year and month, the same separator, the running
-- number.
CREATE OR REPLACE FUNCTION korvan_db3.nomor_sesuai(p_no_nota text, p_kd_transaksi text, p_tgl timestamp)
RETURNS boolean
LANGUAGE sql STABLE
RETURN korvan_db3.isi(p_kd_transaksi) AND p_tgl IS NOT NULL
   AND left(p_no_nota, length(p_kd_transaksi)) = p_kd_transaksi
   AND substr(p_no_nota, length(p_kd_transaksi) + 1) ~ ('^([-/.]?)' || to_char(p_tgl, 'YYMM') || '\1[0-9]{5,9}$');

-- Checks a number a document stores: the numbering routine must have given it to this very
-- document (sumber, ibukti), and it must still be of the document's code and month. The table
-- owner (migrations, data carried over; p_bebas, from the guard) may store any number not used
-- by another document; it is entered for the document. Operators may call this, from the guard:
-- for them it only checks.
DROP FUNCTION IF EXISTS korvan_db3.pakai_nomor(text, text, bigint, boolean);
CREATE OR REPLACE FUNCTION korvan_db3.pakai_nomor(p_no_nota text, p_sumber text, p_ibukti bigint,
                                                  p_kd_transaksi text, p_tgl timestamp, p_bebas boolean)
RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_sumber text := upper(p_sumber);
BEGIN
  IF p_bebas AND korvan_db3.pemilik_dokumen(('korvan_db3.' || lower(p_sumber))::regclass) THEN
    DELETE FROM korvan_db3.nomor_dokumen n
     WHERE n.sumber = v_sumber AND n.ibukti = p_ibukti AND n.no_nota <> p_no_nota;
    INSERT INTO korvan_db3.nomor_dokumen (no_nota, sumber, ibukti) VALUES (p_no_nota, v_sumber, p_ibukti)
    ON CONFLICT (no_nota) DO UPDATE SET xact = NULL
      WHERE korvan_db3.nomor_dokumen.sumber = EXCLUDED.sumber AND korvan_db3.nomor_dokumen.ibukti = EXCLUDED.ibukti;
    IF FOUND THEN
      RETURN;
    END IF;
  ELSIF EXISTS (SELECT 1 FROM korvan_db3.nomor_dokumen n
                 WHERE n.no_nota = p_no_nota AND n.sumber = v_sumber AND n.ibukti = p_ibukti) THEN
    IF NOT korvan_db3.nomor_sesuai(p_no_nota, p_kd_transaksi, p_tgl) THEN
      RAISE EXCEPTION USING ERRCODE = 'TS006',
        MESSAGE = format('Nomor %s bukan nomor transaksi %s bulan %s !', p_no_nota, p_kd_transaksi,
                         to_char(p_tgl, 'MM-YYYY')),
        HINT = 'Kode transaksi dan bulan dokumen yang sudah bernomor tidak bisa diubah.';
    END IF;
    RETURN;
  END IF;
  IF EXISTS (SELECT 1 FROM korvan_db3.nomor_dokumen n WHERE n.no_nota = p_no_nota) THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Nomor %s sudah dipakai dokumen lain !', left(p_no_nota, 30));
  END IF;
  RAISE EXCEPTION USING ERRCODE = 'TS006',
    MESSAGE = format('Nomor %s tidak diberikan penomoran server untuk dokumen ini !', left(p_no_nota, 30)),
    HINT = 'Nomor dokumen diambil dengan korvan_db3.fno_urut / fno_urut2 untuk dokumen yang menyimpannya.';
END
$$;

-- A deleted document's number (stored or only given) is free again (the counters do not go
-- back, so only a number carried over may take it). A trigger function: nobody can call it for a document that is
-- still there.
CREATE OR REPLACE FUNCTION korvan_db3.lepas_nomor() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  DELETE FROM korvan_db3.nomor_dokumen n
   WHERE n.sumber = upper(TG_TABLE_NAME) AND n.ibukti = OLD.ibukti;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti_mkl
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.lepas_nomor();

-- Refuses a numeric column of the row that is not a finite number below 1e12 in size (the
-- refused value is shown cut to a readable length). Quantities are kept to 15 decimals, as a
-- numeric(…, 15) column would keep them (a double's digits fit): returns the columns that had more, rounded, for the
-- guard to put back into the row (NULL when none had).
DROP FUNCTION IF EXISTS korvan_db3.cek_angka(oid, jsonb);
CREATE OR REPLACE FUNCTION korvan_db3.cek_angka(p_tabel oid, p_baris jsonb) RETURNS jsonb
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_kolom text;
  v_nilai text;
  v_bulat jsonb;
BEGIN
  SELECT a.attname, j.value #>> '{}' INTO v_kolom, v_nilai
    FROM pg_catalog.pg_attribute a
    JOIN jsonb_each(p_baris) j ON j.key = a.attname
   WHERE a.attrelid = p_tabel AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid = 'numeric'::regtype
     AND jsonb_typeof(j.value) <> 'null'
     AND (jsonb_typeof(j.value) <> 'number' OR abs(j.value::numeric) >= 1e12)
   ORDER BY a.attnum
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION USING ERRCODE = '22003',
      MESSAGE = format('Nilai %s tidak sah (%s) ! Isi angka antara -999.999.999.999 dan 999.999.999.999.',
                       upper(v_kolom),
                       CASE WHEN length(v_nilai) > 24 THEN left(v_nilai, 20) || '...' ELSE v_nilai END);
  END IF;
  SELECT jsonb_object_agg(a.attname, round(j.value::numeric, 15)) INTO v_bulat
    FROM pg_catalog.pg_attribute a
    JOIN jsonb_each(p_baris) j ON j.key = a.attname
   WHERE a.attrelid = p_tabel AND a.attnum > 0 AND NOT a.attisdropped
     AND a.atttypid = 'numeric'::regtype
     AND jsonb_typeof(j.value) = 'number' AND scale(j.value::numeric) > 15;
  RETURN v_bulat;
END
$$;

CREATE OR REPLACE FUNCTION korvan_db3.tolak_posted(p_tabel text, p_ibukti bigint, p_no_nota text) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'TS001',
    MESSAGE = 'Maaf, sudah di-POST !, tidak bisa diubah...',
    DETAIL = format('Dokumen %s (%s, ibukti %s) sudah di-POST; hanya UNPOST yang bisa membukanya.',
                    coalesce(p_no_nota, '-'), p_tabel, p_ibukti);
END
$$;

-- True while the unpost routine is returning exactly this document to '0'. The routine marks the
-- document in a transaction-local setting; the mark counts only when the statement runs with the
-- rights of the routine's owner, which no operator has, so setting the mark by hand does nothing.
CREATE OR REPLACE FUNCTION korvan_db3.sedang_unpost(p_tabel text, p_ibukti bigint) RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
RETURN coalesce(current_setting('tarsel.unpost', true), '') = p_tabel || ':' || p_ibukti
   AND EXISTS (SELECT 1 FROM pg_proc p
               WHERE p.oid = to_regprocedure('korvan_db3.unpost(text)')
                 AND p.proowner = (SELECT r.oid FROM pg_roles r WHERE r.rolname = current_user));

-- Header guard (bukti, bukti4, bukti_mkl, bukti2).
CREATE OR REPLACE FUNCTION korvan_db3.jaga_dokumen() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_pemilik boolean := korvan_db3.pemilik_dokumen(TG_RELID);
  v_bulat jsonb;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF OLD.ispost = '1' THEN
      PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(OLD.tgl);
    PERFORM korvan_db3.versi_cek_hapus(TG_RELID, OLD.ibukti::text, OLD.versi);
    RETURN OLD;
  END IF;

  -- An empty number is no number.
  NEW.no_nota := nullif(btrim(NEW.no_nota), '');

  IF TG_OP = 'INSERT' THEN
    PERFORM korvan_db3.cek_kunci(NEW.tgl);
    v_bulat := korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
    IF v_bulat IS NOT NULL THEN
      NEW := jsonb_populate_record(NEW, v_bulat);
    END IF;
    IF v_pemilik THEN
      NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
      NEW.tgl_insert := coalesce(NEW.tgl_insert, localtimestamp(0));
    ELSE
      NEW.opr_insert := current_user;
      NEW.tgl_insert := localtimestamp(0);
    END IF;
    NEW.versi := 1;
    IF NEW.no_nota IS NOT NULL THEN
      PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, NEW.kd_transaksi, NEW.tgl, v_pemilik);
    END IF;
    RETURN NEW;
  END IF;

  -- What the server keeps: the creation stamps, the key (the document's number and lines are
  -- bound to it) and the version, which the writer must name (definitions/440_versi.sql).
  IF NOT v_pemilik THEN
    NEW.opr_insert := OLD.opr_insert;
    NEW.tgl_insert := OLD.tgl_insert;
    IF NEW.ibukti IS DISTINCT FROM OLD.ibukti THEN
      RAISE EXCEPTION USING ERRCODE = 'TS006',
        MESSAGE = format('Kunci dokumen (ibukti %s) tidak bisa diubah !', OLD.ibukti);
    END IF;
  END IF;
  IF (to_jsonb(NEW) - 'versi') = (to_jsonb(OLD) - 'versi') THEN
    NEW.versi := OLD.versi;
    RETURN NEW;
  END IF;

  IF OLD.ispost = '1' THEN
    IF NEW.ispost = '0' THEN
      -- Unposting: only the unpost routine, and it changes nothing else.
      IF NOT korvan_db3.sedang_unpost(TG_TABLE_NAME, OLD.ibukti)
         OR (to_jsonb(NEW) - 'ispost' - 'versi') <> (to_jsonb(OLD) - 'ispost' - 'versi') THEN
        PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
      END IF;
      PERFORM korvan_db3.cek_kunci(OLD.tgl);
      NEW.versi := korvan_db3.versi_ubah(TG_RELID, OLD.ibukti::text, to_jsonb(OLD), to_jsonb(NEW));
      RETURN NEW;
    END IF;
    -- Still posted: the only change allowed is a first number.
    IF OLD.no_nota IS NOT NULL OR NEW.no_nota IS NULL
       OR (to_jsonb(NEW) - 'no_nota' - 'versi') <> (to_jsonb(OLD) - 'no_nota' - 'versi') THEN
      PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(OLD.tgl);
    PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, NEW.kd_transaksi, NEW.tgl, v_pemilik);
    NEW.versi := korvan_db3.versi_ubah(TG_RELID, OLD.ibukti::text, to_jsonb(OLD), to_jsonb(NEW));
    RETURN NEW;
  END IF;

  -- Unposted: any change, posting included, outside the locked period only.
  PERFORM korvan_db3.cek_kunci(OLD.tgl);
  PERFORM korvan_db3.cek_kunci(NEW.tgl);
  v_bulat := korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
  IF v_bulat IS NOT NULL THEN
    NEW := jsonb_populate_record(NEW, v_bulat);
  END IF;
  IF NEW.no_nota IS DISTINCT FROM OLD.no_nota THEN
    -- A number, once given, stays the document's.
    IF OLD.no_nota IS NOT NULL AND NOT v_pemilik THEN
      RAISE EXCEPTION USING ERRCODE = 'TS006',
        MESSAGE = format('Nomor dokumen %s tidak bisa diubah !', OLD.no_nota);
    END IF;
    IF NEW.no_nota IS NOT NULL THEN
      PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, NEW.kd_transaksi, NEW.tgl, v_pemilik);
    END IF;
  ELSIF NEW.no_nota IS NOT NULL AND NOT v_pemilik
        AND (NEW.kd_transaksi IS DISTINCT FROM OLD.kd_transaksi
             OR date_trunc('month', NEW.tgl) IS DISTINCT FROM date_trunc('month', OLD.tgl))
        AND NOT korvan_db3.nomor_sesuai(NEW.no_nota, NEW.kd_transaksi, NEW.tgl) THEN
    -- A numbered document keeps the code and month its number names.
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Nomor %s bukan nomor transaksi %s bulan %s !', NEW.no_nota, NEW.kd_transaksi,
                       to_char(NEW.tgl, 'MM-YYYY')),
      HINT = 'Kode transaksi dan bulan dokumen yang sudah bernomor tidak bisa diubah.';
  END IF;
  NEW.versi := korvan_db3.versi_ubah(TG_RELID, OLD.ibukti::text, to_jsonb(OLD), to_jsonb(NEW));
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER a_jaga_dokumen BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_dokumen();
CREATE OR REPLACE TRIGGER a_jaga_dokumen BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_dokumen();
CREATE OR REPLACE TRIGGER a_jaga_dokumen BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti_mkl
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_dokumen();
CREATE OR REPLACE TRIGGER a_jaga_dokumen BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_dokumen();

-- Line guard; TG_ARGV[0] names the header table. The header row is share-locked while the line
-- changes, so a posting that runs at the same time waits for this line and then writes it into the
-- ledger, or this line waits for the posting and is refused.
CREATE OR REPLACE FUNCTION korvan_db3.jaga_baris() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_header text := TG_ARGV[0];
  v_ibukti bigint;
  v_ispost text;
  v_tgl timestamp;
  v_no_nota text;
  v_headers bigint[];
  v_bulat jsonb;
  v_item text;
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_headers := ARRAY[NEW.ibukti];
  ELSIF TG_OP = 'DELETE' THEN
    v_headers := ARRAY[OLD.ibukti];
  ELSE
    -- What the server keeps: the creation time and the version, which the writer must name.
    IF NOT korvan_db3.pemilik_dokumen(TG_RELID) THEN
      NEW.tgl_insert := OLD.tgl_insert;
    END IF;
    IF (to_jsonb(NEW) - 'versi') = (to_jsonb(OLD) - 'versi') THEN
      NEW.versi := OLD.versi;
      RETURN NEW;
    END IF;
    -- A line moved to another header changes both documents.
    v_headers := ARRAY[OLD.ibukti];
    IF NEW.ibukti IS DISTINCT FROM OLD.ibukti THEN
      v_headers := v_headers || NEW.ibukti;
    END IF;
  END IF;

  FOREACH v_ibukti IN ARRAY v_headers
  LOOP
    v_ispost := NULL;
    EXECUTE format('SELECT h.ispost, h.tgl, h.no_nota FROM korvan_db3.%I h WHERE h.ibukti = $1 FOR SHARE', v_header)
      INTO v_ispost, v_tgl, v_no_nota USING v_ibukti;
    -- No header: it is being deleted with its lines, or the foreign key will refuse the line.
    CONTINUE WHEN v_ispost IS NULL;
    IF v_ispost = '1' THEN
      PERFORM korvan_db3.tolak_posted(v_header, v_ibukti, v_no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(v_tgl);
  END LOOP;

  IF TG_OP = 'DELETE' THEN
    PERFORM korvan_db3.versi_cek_hapus(TG_RELID, OLD.ibukti_detail::text, OLD.versi);
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    NEW.versi := korvan_db3.versi_ubah(TG_RELID, OLD.ibukti_detail::text, to_jsonb(OLD), to_jsonb(NEW));
  END IF;
  -- The item the line names is held until the line's transaction ends: the master's guard, which
  -- refuses deleting or renaming an item in use, then waits for the line and sees it.
  v_item := to_jsonb(NEW) ->> 'kd_item';
  IF v_item IS NOT NULL AND (TG_OP = 'INSERT' OR v_item IS DISTINCT FROM to_jsonb(OLD) ->> 'kd_item') THEN
    PERFORM 1 FROM korvan_db3.item i WHERE i.kd_item = v_item FOR KEY SHARE;
  END IF;
  v_bulat := korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
  IF v_bulat IS NOT NULL THEN
    NEW := jsonb_populate_record(NEW, v_bulat);
  END IF;
  IF TG_OP = 'INSERT' THEN
    NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
    IF NOT korvan_db3.pemilik_dokumen(TG_RELID) OR NEW.tgl_insert IS NULL THEN
      NEW.tgl_insert := localtimestamp(0);
    END IF;
    NEW.versi := 1;
  END IF;
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER a_jaga_baris BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_baris('bukti');
CREATE OR REPLACE TRIGGER a_jaga_baris BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti_detail4
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_baris('bukti4');
CREATE OR REPLACE TRIGGER a_jaga_baris BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti_detail_mkl
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_baris('bukti_mkl');
CREATE OR REPLACE TRIGGER a_jaga_baris BEFORE INSERT OR UPDATE OR DELETE ON korvan_db3.bukti_detail2
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.jaga_baris('bukti2');

-- The lock date row records who moved it and when.
CREATE OR REPLACE FUNCTION korvan_db3.cap_tutup_buku() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.opr_update := current_user;
  NEW.tgl_update := localtimestamp(0);
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER a_cap_tutup_buku BEFORE INSERT OR UPDATE ON korvan_db3.tutup_buku
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.cap_tutup_buku();
