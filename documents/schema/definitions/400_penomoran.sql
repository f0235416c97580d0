-- Document numbers. A number is given to one existing document, of a known transaction code, in
-- the table pair of that code, that has no number yet: "<code><separator><yymm of its date>
-- <separator><running number>". It is entered in nomor_dokumen for that document, and the header
-- guard lets only that document store it (definitions/450_penjaga.sql). Asking again for the same
-- document gives the same number, so numbers cannot be taken in bulk. Refused for a date in the
-- locked period like every other write there; a number already taken (stored by hand before,
-- carried over) is stepped over.
--
-- The 3-argument forms took a number for no document in particular.
DROP FUNCTION IF EXISTS korvan_db3.fno_urut(text, text, date);
DROP FUNCTION IF EXISTS korvan_db3.fno_urut2(text, text, date);
DROP FUNCTION IF EXISTS korvan_db3.nomor_berikut(text, text, text, date);

CREATE OR REPLACE FUNCTION korvan_db3.nomor_berikut(p_seri text, p_kode text, p_pemisah text, p_tgl date,
                                                    p_ibukti bigint)
RETURNS text
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
-- A counter held by a transaction left open is waited for this long, then the caller is told.
SET lock_timeout = '15s'
AS $$
DECLARE
  v_kode text := btrim(p_kode);
  v_pemisah text := coalesce(p_pemisah, '');
  v_sumber text;
  v_dok_kode text;
  v_dok_tgl timestamp;
  v_dok_nomor text;
  v_periode text;
  v_awalan text;
  v_nomor integer;
  v_no_nota text;
  v_kunci timestamp;
BEGIN
  IF NOT korvan_db3.isi(v_kode) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Kode transaksi penomoran harus diisi !';
  END IF;
  IF p_tgl IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'TANGGAL harus diisi !';
  END IF;
  IF v_pemisah !~ '^[-/.]?$' THEN
    RAISE EXCEPTION USING ERRCODE = '22023',
      MESSAGE = format('Pemisah nomor %s tidak dikenal penomoran !', left(v_pemisah, 10));
  END IF;
  SELECT t.sumber INTO v_sumber FROM korvan_db3.transaksi_dokumen t WHERE t.kd_transaksi = v_kode;
  IF v_sumber IS NULL OR (v_sumber = 'BUKTI2') <> (p_seri = 'BUKTI2') THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Kode transaksi %s tidak dikenal penomoran %s !', left(v_kode, 10),
                       CASE WHEN p_seri = 'BUKTI2' THEN 'fno_urut2' ELSE 'fno_urut' END);
  END IF;

  -- The document, locked so that two numberings of it queue.
  EXECUTE format('SELECT h.kd_transaksi, h.tgl, h.no_nota FROM korvan_db3.%I h WHERE h.ibukti = $1 FOR UPDATE',
                 lower(v_sumber))
    INTO v_dok_kode, v_dok_tgl, v_dok_nomor USING p_ibukti;
  IF v_dok_kode IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Dokumen %s (ibukti %s) tidak ada, tidak bisa diberi nomor !', v_kode, p_ibukti);
  END IF;
  IF v_dok_kode <> v_kode THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Dokumen ibukti %s adalah transaksi %s, bukan %s !', p_ibukti, v_dok_kode, v_kode);
  END IF;
  IF v_dok_nomor IS NOT NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Dokumen ini sudah bernomor %s !', v_dok_nomor);
  END IF;
  IF v_dok_tgl::date <> p_tgl THEN
    RAISE EXCEPTION USING ERRCODE = 'TS006',
      MESSAGE = format('Tanggal penomoran %s bukan tanggal dokumen %s !',
                       to_char(p_tgl, 'DD-MM-YYYY'), to_char(v_dok_tgl, 'DD-MM-YYYY'));
  END IF;
  -- Told at once; the guard checks again, holding the lock row, when the number is stored.
  SELECT t.transaksi INTO v_kunci FROM korvan_db3.tutup_buku t WHERE t.id = 1;
  IF v_kunci IS NOT NULL AND v_dok_tgl::date <= v_kunci::date THEN
    RAISE EXCEPTION USING ERRCODE = 'TS002', MESSAGE = korvan_db3.pesan_kunci(v_dok_tgl, v_kunci);
  END IF;

  -- The number this document was given already.
  UPDATE korvan_db3.nomor_dokumen n SET xact = pg_current_xact_id()
   WHERE n.sumber = v_sumber AND n.ibukti = p_ibukti
  RETURNING n.no_nota INTO v_no_nota;
  IF v_no_nota IS NOT NULL THEN
    RETURN v_no_nota;
  END IF;

  v_periode := to_char(v_dok_tgl, 'YYMM');
  v_awalan := v_kode || v_pemisah || v_periode || v_pemisah;

  UPDATE korvan_db3.nomor_urut n SET nomor = n.nomor + 1
   WHERE n.seri = p_seri AND n.kd_transaksi = v_kode AND n.periode = v_periode
  RETURNING n.nomor INTO v_nomor;

  IF v_nomor IS NULL THEN
    INSERT INTO korvan_db3.nomor_urut AS n (seri, kd_transaksi, periode, nomor)
    SELECT p_seri, v_kode, v_periode,
           coalesce(max(substr(d.no_nota, length(v_awalan) + 1)::integer), 0) + 1
      FROM korvan_db3.vdokumen d
     WHERE d.kd_transaksi = v_kode
       AND (d.sumber = 'BUKTI2') = (p_seri = 'BUKTI2')
       AND left(d.no_nota, length(v_awalan)) = v_awalan
       AND substr(d.no_nota, length(v_awalan) + 1) ~ '^[0-9]{1,9}$'
    ON CONFLICT (seri, kd_transaksi, periode) DO UPDATE SET nomor = n.nomor + 1
    RETURNING n.nomor INTO v_nomor;
  END IF;

  -- The counter row stays locked until the caller's transaction ends, so the numbers of one
  -- series are entered one caller after the other.
  LOOP
    v_no_nota := v_awalan || CASE WHEN v_nomor < 100000 THEN lpad(v_nomor::text, 5, '0') ELSE v_nomor::text END;
    INSERT INTO korvan_db3.nomor_dokumen (no_nota, sumber, ibukti, xact)
    VALUES (v_no_nota, v_sumber, p_ibukti, pg_current_xact_id())
    ON CONFLICT (no_nota) DO NOTHING;
    EXIT WHEN FOUND;
    UPDATE korvan_db3.nomor_urut n SET nomor = n.nomor + 1
     WHERE n.seri = p_seri AND n.kd_transaksi = v_kode AND n.periode = v_periode
    RETURNING n.nomor INTO v_nomor;
  END LOOP;
  RETURN v_no_nota;
EXCEPTION
  WHEN lock_not_available THEN
    RAISE EXCEPTION USING ERRCODE = '55P03',
      MESSAGE = format('Penomoran %s sedang dipakai transaksi lain yang belum selesai, silakan ulangi !', v_kode);
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.nomor_berikut(text, text, text, date, bigint) FROM PUBLIC;

-- Numbers of the documents of bukti, bukti4 and bukti_mkl: for the document p_ibukti of code
-- p_kode dated p_tgl.
CREATE OR REPLACE FUNCTION korvan_db3.fno_urut(p_kode text, p_pemisah text, p_tgl date, p_ibukti bigint)
RETURNS text
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
RETURN korvan_db3.nomor_berikut('BUKTI', p_kode, p_pemisah, p_tgl, p_ibukti);
REVOKE ALL ON FUNCTION korvan_db3.fno_urut(text, text, date, bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.fno_urut(text, text, date, bigint) TO tarsel_operator;

-- Numbers of the jet-dyeing documents (bukti2): a series of their own.
CREATE OR REPLACE FUNCTION korvan_db3.fno_urut2(p_kode text, p_pemisah text, p_tgl date, p_ibukti bigint)
RETURNS text
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
RETURN korvan_db3.nomor_berikut('BUKTI2', p_kode, p_pemisah, p_tgl, p_ibukti);
REVOKE ALL ON FUNCTION korvan_db3.fno_urut2(text, text, date, bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvan_db3.fno_urut2(text, text, date, bigint) TO tarsel_operator;
