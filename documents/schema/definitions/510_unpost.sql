-- Unposting: the document returns to '0' and its movements leave the ledger (the posting
-- trigger removes them); the realisation of its plan number is recomputed. Only this routine can
-- set a posted document back to '0' (definitions/450_penjaga.sql). An unknown number, or a document that is
-- not posted, is an error.
CREATE OR REPLACE FUNCTION korvan_db3.unpost(p_no_nota text) RETURNS void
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
GRANT EXECUTE ON FUNCTION korvan_db3.unpost(text) TO tarsel_admin;

-- Unpost requests. An operator files a request (status BARU); an administrator approves it by
-- setting status OK, and at that moment the document is unposted and the request becomes
-- SUKSES. A failing unpost (unknown number, locked date) refuses the approval with its error.
-- Only administrators may update requests (600_grants.sql). The server stamps who filed a
-- request and when, and who changed it last and when.
CREATE OR REPLACE FUNCTION korvan_db3.proses_permintaan_unpost() RETURNS trigger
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
    -- Who filed it and when, from the server.
    NEW.opr_insert := current_user;
    NEW.tgl_insert := localtimestamp(0);
    NEW.opr_update := NULL;
    NEW.tgl_update := NULL;
  ELSE
    IF OLD.status = 'SUKSES' AND NEW.status IS DISTINCT FROM OLD.status THEN
      RAISE EXCEPTION USING ERRCODE = 'TS003', MESSAGE = 'Status SUKSES tidak bisa dieksekusi lagi !';
    END IF;
    NEW.opr_insert := OLD.opr_insert;
    NEW.tgl_insert := OLD.tgl_insert;
    NEW.opr_update := current_user;
    NEW.tgl_update := localtimestamp(0);
  END IF;
  IF NEW.status = 'OK' THEN
    PERFORM korvan_db3.unpost(NEW.no_nota);
    NEW.status := 'SUKSES';
  END IF;
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER a_proses_permintaan_unpost BEFORE INSERT OR UPDATE ON korvan_db3.permintaan_unpost
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.proses_permintaan_unpost();
