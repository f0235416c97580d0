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
  SELECT t.transaksi INTO v_kunci FROM korvan_db3.tutup_buku t WHERE t.id = 1 FOR SHARE;
  IF v_kunci IS NOT NULL AND p_tgl::date <= v_kunci::date THEN
    RAISE EXCEPTION USING ERRCODE = 'TS002',
      MESSAGE = format('Maaf, transaksi tanggal %s sudah dikunci (Kunci Transaksi s/d %s), tidak bisa diubah !',
                       to_char(p_tgl, 'DD-MM-YYYY'), to_char(v_kunci, 'DD-MM-YYYY'));
  END IF;
END
$$;

-- True when the current user owns the document tables (the migrations, data carried over), not
-- an operator.
CREATE OR REPLACE FUNCTION korvan_db3.pemilik_dokumen(p_tabel oid) RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
RETURN pg_has_role(current_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = p_tabel), 'USAGE');

-- Stores a number on a document: the number must have been given to the calling transaction by
-- the numbering routine and not be used yet. The table owner may store any number not used yet
-- (p_bebas counts only for a session of the owner: operators may call this routine, from the
-- guard, but gain nothing by calling it themselves).
CREATE OR REPLACE FUNCTION korvan_db3.pakai_nomor(p_no_nota text, p_sumber text, p_ibukti bigint,
                                                  p_bebas boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  UPDATE korvan_db3.nomor_dokumen n SET sumber = upper(p_sumber), ibukti = p_ibukti
   WHERE n.no_nota = p_no_nota AND n.ibukti IS NULL AND n.xact = pg_current_xact_id();
  IF FOUND THEN
    RETURN;
  END IF;
  IF p_bebas AND pg_has_role(session_user, (SELECT c.relowner FROM pg_class c
                                             WHERE c.oid = 'korvan_db3.bukti'::regclass), 'USAGE') THEN
    INSERT INTO korvan_db3.nomor_dokumen (no_nota, sumber, ibukti) VALUES (p_no_nota, upper(p_sumber), p_ibukti)
    ON CONFLICT (no_nota) DO NOTHING;
    IF FOUND THEN
      RETURN;
    END IF;
  END IF;
  IF EXISTS (SELECT 1 FROM korvan_db3.nomor_dokumen n WHERE n.no_nota = p_no_nota AND n.ibukti IS NOT NULL) THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Nomor %s sudah dipakai dokumen lain !', p_no_nota);
  END IF;
  RAISE EXCEPTION USING ERRCODE = 'TS006',
    MESSAGE = format('Nomor %s tidak diberikan penomoran server untuk penyimpanan ini !', p_no_nota),
    HINT = 'Nomor dokumen diambil dari korvan_db3.fno_urut / fno_urut2 dalam transaksi yang menyimpannya.';
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.pakai_nomor(text, text, bigint, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.pakai_nomor(text, text, bigint, boolean) TO tarsel_operator;

-- A deleted document's number is free again (the counters do not go back, so only a number
-- carried over may take it). A trigger function: nobody can call it for a document that is
-- still there.
CREATE OR REPLACE FUNCTION korvan_db3.lepas_nomor() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  DELETE FROM korvan_db3.nomor_dokumen n
   WHERE n.no_nota = OLD.no_nota AND n.sumber = upper(TG_TABLE_NAME) AND n.ibukti = OLD.ibukti;
  RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti
  FOR EACH ROW WHEN (OLD.no_nota IS NOT NULL) EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti4
  FOR EACH ROW WHEN (OLD.no_nota IS NOT NULL) EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti_mkl
  FOR EACH ROW WHEN (OLD.no_nota IS NOT NULL) EXECUTE FUNCTION korvan_db3.lepas_nomor();
CREATE OR REPLACE TRIGGER z_lepas_nomor AFTER DELETE ON korvan_db3.bukti2
  FOR EACH ROW WHEN (OLD.no_nota IS NOT NULL) EXECUTE FUNCTION korvan_db3.lepas_nomor();

-- Refuses a numeric column of the row that is not a finite number below 1e12 in size.
CREATE OR REPLACE FUNCTION korvan_db3.cek_angka(p_tabel oid, p_baris jsonb) RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kolom text;
  v_nilai jsonb;
BEGIN
  SELECT a.attname, j.value INTO v_kolom, v_nilai
    FROM pg_attribute a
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
                       upper(v_kolom), v_nilai #>> '{}');
  END IF;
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
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF OLD.ispost = '1' THEN
      PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(OLD.tgl);
    RETURN OLD;
  END IF;

  -- An empty number is no number.
  NEW.no_nota := nullif(btrim(NEW.no_nota), '');

  IF TG_OP = 'INSERT' THEN
    PERFORM korvan_db3.cek_kunci(NEW.tgl);
    PERFORM korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
    IF v_pemilik THEN
      NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
      NEW.tgl_insert := coalesce(NEW.tgl_insert, localtimestamp(0));
    ELSE
      NEW.opr_insert := current_user;
      NEW.tgl_insert := localtimestamp(0);
    END IF;
    NEW.versi := 1;
    IF NEW.no_nota IS NOT NULL THEN
      PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, v_pemilik);
    END IF;
    RETURN NEW;
  END IF;

  -- What the server keeps: the creation stamps and the version.
  IF NOT v_pemilik THEN
    NEW.opr_insert := OLD.opr_insert;
    NEW.tgl_insert := OLD.tgl_insert;
  END IF;
  NEW.versi := OLD.versi;
  IF to_jsonb(NEW) = to_jsonb(OLD) THEN
    RETURN NEW;
  END IF;
  NEW.versi := OLD.versi + 1;

  IF OLD.ispost = '1' THEN
    IF NEW.ispost = '0' THEN
      -- Unposting: only the unpost routine, and it changes nothing else.
      IF NOT korvan_db3.sedang_unpost(TG_TABLE_NAME, OLD.ibukti)
         OR (to_jsonb(NEW) - 'ispost' - 'versi') <> (to_jsonb(OLD) - 'ispost' - 'versi') THEN
        PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
      END IF;
      PERFORM korvan_db3.cek_kunci(OLD.tgl);
      RETURN NEW;
    END IF;
    -- Still posted: the only change allowed is a first number.
    IF OLD.no_nota IS NOT NULL OR NEW.no_nota IS NULL
       OR (to_jsonb(NEW) - 'no_nota' - 'versi') <> (to_jsonb(OLD) - 'no_nota' - 'versi') THEN
      PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(OLD.tgl);
    PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, v_pemilik);
    RETURN NEW;
  END IF;

  -- Unposted: any change, posting included, outside the locked period only.
  PERFORM korvan_db3.cek_kunci(OLD.tgl);
  PERFORM korvan_db3.cek_kunci(NEW.tgl);
  PERFORM korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
  IF NEW.no_nota IS DISTINCT FROM OLD.no_nota THEN
    -- A number, once given, stays the document's.
    IF OLD.no_nota IS NOT NULL AND NOT v_pemilik THEN
      RAISE EXCEPTION USING ERRCODE = 'TS006',
        MESSAGE = format('Nomor dokumen %s tidak bisa diubah !', OLD.no_nota);
    END IF;
    IF NEW.no_nota IS NOT NULL THEN
      PERFORM korvan_db3.pakai_nomor(NEW.no_nota, TG_TABLE_NAME, NEW.ibukti, v_pemilik);
    END IF;
  END IF;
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
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_headers := ARRAY[NEW.ibukti];
  ELSIF TG_OP = 'DELETE' THEN
    v_headers := ARRAY[OLD.ibukti];
  ELSE
    -- What the server keeps: the creation time and the version.
    IF NOT korvan_db3.pemilik_dokumen(TG_RELID) THEN
      NEW.tgl_insert := OLD.tgl_insert;
    END IF;
    NEW.versi := OLD.versi;
    IF to_jsonb(NEW) = to_jsonb(OLD) THEN
      RETURN NEW;
    END IF;
    NEW.versi := OLD.versi + 1;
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
    RETURN OLD;
  END IF;
  PERFORM korvan_db3.cek_angka(TG_RELID, to_jsonb(NEW));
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
