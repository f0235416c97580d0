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
--
-- A posted document (ispost '1'):
--   - its header cannot be deleted or changed, except that a posted document without a number
--     may receive one (once), and that the unpost routine may set ispost back to '0';
--   - its lines cannot be inserted, changed or deleted.
-- An update that changes nothing is let through.
-- A document dated on or before the lock date cannot be created, changed, posted, numbered,
-- unposted or deleted, nor can its lines.

-- Refuses a date on or before the transaction lock date.
CREATE OR REPLACE FUNCTION korvan_db3.cek_kunci(p_tgl timestamp) RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kunci timestamp;
BEGIN
  IF p_tgl IS NULL THEN
    RETURN;
  END IF;
  SELECT t.transaksi INTO v_kunci FROM korvan_db3.tutup_buku t WHERE t.id = 1;
  IF v_kunci IS NOT NULL AND p_tgl::date <= v_kunci::date THEN
    RAISE EXCEPTION USING ERRCODE = 'TS002',
      MESSAGE = format('Maaf, transaksi tanggal %s sudah dikunci (Kunci Transaksi s/d %s), tidak bisa diubah !',
                       to_char(p_tgl, 'DD-MM-YYYY'), to_char(v_kunci, 'DD-MM-YYYY'));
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
    NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
    NEW.tgl_insert := coalesce(NEW.tgl_insert, localtimestamp(0));
    RETURN NEW;
  END IF;

  IF to_jsonb(NEW) = to_jsonb(OLD) THEN
    RETURN NEW;
  END IF;

  IF OLD.ispost = '1' THEN
    IF NEW.ispost = '0' THEN
      -- Unposting: only the unpost routine, and it changes nothing else.
      IF NOT korvan_db3.sedang_unpost(TG_TABLE_NAME, OLD.ibukti)
         OR (to_jsonb(NEW) - 'ispost') <> (to_jsonb(OLD) - 'ispost') THEN
        PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
      END IF;
      PERFORM korvan_db3.cek_kunci(OLD.tgl);
      RETURN NEW;
    END IF;
    -- Still posted: the only change allowed is a first number.
    IF OLD.no_nota IS NOT NULL OR NEW.no_nota IS NULL
       OR (to_jsonb(NEW) - 'no_nota') <> (to_jsonb(OLD) - 'no_nota') THEN
      PERFORM korvan_db3.tolak_posted(TG_TABLE_NAME, OLD.ibukti, OLD.no_nota);
    END IF;
    PERFORM korvan_db3.cek_kunci(OLD.tgl);
    RETURN NEW;
  END IF;

  -- Unposted: any change, posting included, outside the locked period only.
  PERFORM korvan_db3.cek_kunci(OLD.tgl);
  PERFORM korvan_db3.cek_kunci(NEW.tgl);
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
    IF to_jsonb(NEW) = to_jsonb(OLD) THEN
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

  IF TG_OP = 'INSERT' THEN
    NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
    NEW.tgl_insert := coalesce(NEW.tgl_insert, localtimestamp(0));
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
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
