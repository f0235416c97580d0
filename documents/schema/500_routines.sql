-- Server routines the client calls: unposting, the plan realisation, and the rights rows and
-- accounts that the administration windows need. Routines are functions called with SELECT.

------------------------------------------------------------------------------------------------
-- Plan realisation: per plan or order number (a header's no_bukti) and transaction, the
-- kilograms and pieces of the posted documents that name it, as their realisation movements of
-- the movement map (peta_mutasi.realisasi) say. The plan system itself is outside.
CREATE TABLE korvan_db3.realisasi_po (
  no_po varchar(25) NOT NULL,
  kd_transaksi varchar(3) NOT NULL,
  qty_kg numeric NOT NULL,
  qty_pcs numeric NOT NULL,
  jml_dokumen integer NOT NULL,
  tgl_update timestamp(0) NOT NULL DEFAULT localtimestamp(0),
  PRIMARY KEY (no_po, kd_transaksi)
);

-- Recomputes the realisation of one plan number from the documents, so calling it again changes
-- nothing. An empty number has no plan: nothing to do.
CREATE FUNCTION korvan_db3.proc_update_po(p_no_po text) RETURNS void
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
  SELECT v_no_po, d.kd_transaksi, sum(m.qty_in + m.qty_out), sum(m.qty_in2 + m.qty_out2),
         count(DISTINCT (d.sumber, d.ibukti))
    FROM korvan_db3.vdokumen d
   CROSS JOIN LATERAL korvan_db3.mutasi_dokumen(d.sumber, d.ibukti) m
   WHERE btrim(d.no_bukti) = v_no_po AND d.ispost = '1' AND m.realisasi
   GROUP BY d.kd_transaksi;
END
$$;

------------------------------------------------------------------------------------------------
-- Unposting: the document returns to '0' and its movements leave the ledger (the posting
-- trigger removes them); the realisation of its plan number is recomputed. Only this routine can
-- set a posted document back to '0' (450_guards.sql). An unknown number, or a document that is
-- not posted, is an error.
CREATE FUNCTION korvan_db3.unpost(p_no_nota text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_no_nota text := btrim(p_no_nota);
  v_dok record;
  v_jumlah integer;
  v_ispost text;
BEGIN
  IF NOT korvan_db3.isi(v_no_nota) THEN
    RAISE EXCEPTION USING ERRCODE = 'TS003', MESSAGE = 'Silahkan Masukkan No.Nota Unpostnya...';
  END IF;
  SELECT count(*) INTO v_jumlah FROM korvan_db3.vdokumen d WHERE d.no_nota = v_no_nota;
  IF v_jumlah = 0 THEN
    RAISE EXCEPTION USING ERRCODE = 'TS003', MESSAGE = format('No Nota %s tidak ada !', v_no_nota);
  ELSIF v_jumlah > 1 THEN
    RAISE EXCEPTION USING ERRCODE = 'TS003',
      MESSAGE = format('No Nota %s ada di lebih dari satu tabel dokumen, tidak bisa di-UNPOST !', v_no_nota);
  END IF;
  SELECT d.sumber, d.ibukti, d.no_bukti INTO v_dok FROM korvan_db3.vdokumen d WHERE d.no_nota = v_no_nota;

  -- Lock the header so that two unposts of one document queue up.
  EXECUTE format('SELECT h.ispost FROM korvan_db3.%I h WHERE h.ibukti = $1 FOR UPDATE', lower(v_dok.sumber))
    INTO v_ispost USING v_dok.ibukti;
  IF v_ispost IS DISTINCT FROM '1' THEN
    RAISE EXCEPTION USING ERRCODE = 'TS003', MESSAGE = format('No Nota %s belum di-POST !', v_no_nota);
  END IF;

  PERFORM set_config('tarsel.unpost', lower(v_dok.sumber) || ':' || v_dok.ibukti, true);
  EXECUTE format('UPDATE korvan_db3.%I SET ispost = ''0'' WHERE ibukti = $1', lower(v_dok.sumber))
    USING v_dok.ibukti;
  PERFORM set_config('tarsel.unpost', '', true);

  PERFORM korvan_db3.proc_update_po(v_dok.no_bukti);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.unpost(text) FROM PUBLIC;

------------------------------------------------------------------------------------------------
-- Unpost requests. An operator files a request (status BARU); an administrator approves it by
-- setting status OK, and at that moment the document is unposted and the request becomes
-- SUKSES. A failing unpost (unknown number, locked date) refuses the approval with its error.
-- Only administrators may update requests (600_grants.sql).
CREATE FUNCTION korvan_db3.proses_permintaan_unpost() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.status := coalesce(nullif(btrim(NEW.status), ''), 'BARU');
    IF NEW.status <> 'BARU' AND NOT pg_has_role(current_user, 'tarsel_admin', 'USAGE') THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'Permintaan unpost baru harus berstatus BARU !';
    END IF;
    NEW.opr_insert := coalesce(nullif(btrim(NEW.opr_insert), ''), current_user);
    NEW.tgl_insert := coalesce(NEW.tgl_insert, localtimestamp(0));
  ELSIF OLD.status = 'SUKSES' AND NEW.status IS DISTINCT FROM OLD.status THEN
    RAISE EXCEPTION USING ERRCODE = 'TS003', MESSAGE = 'Status SUKSES tidak bisa dieksekusi lagi !';
  END IF;
  IF NEW.status = 'OK' THEN
    PERFORM korvan_db3.unpost(NEW.no_nota);
    NEW.status := 'SUKSES';
    NEW.opr_update := current_user;
    NEW.tgl_update := localtimestamp(0);
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER a_proses_permintaan_unpost BEFORE INSERT OR UPDATE ON korvan_db3.permintaan_unpost
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.proses_permintaan_unpost();

------------------------------------------------------------------------------------------------
-- A user's rights rows follow the user's menu type: a user added or moved to a type gets a row
-- for each entry of the type (with the type's rights) and loses the rows of other types; a new
-- entry of a type gives every user of the type its row. Rights edited per user stay as edited.
CREATE FUNCTION korvan_db3.proc_buat_menu_user(p_vuser text) RETURNS void
LANGUAGE sql
SET search_path = pg_catalog, pg_temp
BEGIN ATOMIC
  DELETE FROM korvan_db3.vuser_menu um
   USING korvan_db3.menu_tipe_detail d, korvan_db3.vuser u
   WHERE um.vuser = p_vuser AND u.vuser = um.vuser AND d.imenu = um.imenu
     AND d.tipe IS DISTINCT FROM u.tipe;
  INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
  SELECT u.vuser, d.imenu, d.hak_browse, d.hak_input, d.hak_export, d.hak_design
    FROM korvan_db3.vuser u
    JOIN korvan_db3.menu_tipe_detail d ON d.tipe = u.tipe
   WHERE u.vuser = p_vuser
     AND NOT EXISTS (SELECT 1 FROM korvan_db3.vuser_menu um WHERE um.vuser = u.vuser AND um.imenu = d.imenu)
   ORDER BY d.imenu;
END;

CREATE FUNCTION korvan_db3.menu_user_ikut_tipe() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF TG_TABLE_NAME = 'vuser' THEN
    PERFORM korvan_db3.proc_buat_menu_user(NEW.vuser);
  ELSE
    INSERT INTO korvan_db3.vuser_menu (vuser, imenu, hak_browse, hak_input, hak_export, hak_design)
    SELECT u.vuser, NEW.imenu, NEW.hak_browse, NEW.hak_input, NEW.hak_export, NEW.hak_design
      FROM korvan_db3.vuser u
     WHERE u.tipe = NEW.tipe
    ON CONFLICT (vuser, imenu) DO NOTHING;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER z_menu_user_ikut_tipe AFTER INSERT OR UPDATE OF tipe ON korvan_db3.vuser
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_tipe();
CREATE TRIGGER z_menu_user_ikut_tipe AFTER INSERT ON korvan_db3.menu_tipe_detail
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.menu_user_ikut_tipe();

------------------------------------------------------------------------------------------------
-- A new program account: a login role in tarsel_operator. Administrators call this instead of
-- holding CREATEROLE themselves. The name becomes an identifier and the password a literal by
-- quoting, never by pasting text into the statement; the password may also be given as a SCRAM
-- verifier computed by the client, so that the clear text never reaches the server.
CREATE FUNCTION korvan_db3.buat_user(p_vuser text, p_password text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF p_vuser IS NULL OR p_vuser !~ '^[a-z_][a-z0-9_]{0,29}$' THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = 'Nama User hanya huruf kecil, angka dan _ (paling banyak 30, diawali huruf) !';
  END IF;
  IF NOT korvan_db3.isi(p_password) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Password harus diisi !';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_vuser) THEN
    RAISE EXCEPTION USING ERRCODE = '42710', MESSAGE = format('User %s sudah ada !', p_vuser);
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', p_vuser, p_password);
  EXECUTE format('GRANT tarsel_operator TO %I', p_vuser);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.buat_user(text, text) FROM PUBLIC;
