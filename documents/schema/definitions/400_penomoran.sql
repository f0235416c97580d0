-- The next number of a series for a transaction and a date. Refused for a date in the locked
-- period like every other write there. The number is entered in nomor_dokumen with the calling
-- transaction, the only one that may store it on a document; a number already taken (stored by
-- hand before, or carried over) is stepped over.
CREATE OR REPLACE FUNCTION korvan_db3.nomor_berikut(p_seri text, p_kode text, p_pemisah text, p_tgl date)
RETURNS text
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_kode text := btrim(p_kode);
  v_pemisah text := coalesce(p_pemisah, '');
  v_periode text;
  v_awalan text;
  v_nomor integer;
  v_no_nota text;
BEGIN
  IF NOT korvan_db3.isi(v_kode) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Kode transaksi penomoran harus diisi !';
  END IF;
  IF p_tgl IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'TANGGAL harus diisi !';
  END IF;
  PERFORM korvan_db3.cek_kunci(p_tgl);
  v_periode := to_char(p_tgl, 'YYMM');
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
    INSERT INTO korvan_db3.nomor_dokumen (no_nota, xact) VALUES (v_no_nota, pg_current_xact_id())
    ON CONFLICT (no_nota) DO NOTHING;
    EXIT WHEN FOUND;
    UPDATE korvan_db3.nomor_urut n SET nomor = n.nomor + 1
     WHERE n.seri = p_seri AND n.kd_transaksi = v_kode AND n.periode = v_periode
    RETURNING n.nomor INTO v_nomor;
  END LOOP;
  RETURN v_no_nota;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.nomor_berikut(text, text, text, date) FROM PUBLIC;

-- Numbers of the documents of bukti, bukti4 and bukti_mkl.
CREATE OR REPLACE FUNCTION korvan_db3.fno_urut(p_kode text, p_pemisah text, p_tgl date) RETURNS text
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
RETURN korvan_db3.nomor_berikut('BUKTI', p_kode, p_pemisah, p_tgl);
GRANT EXECUTE ON FUNCTION korvan_db3.fno_urut(text, text, date) TO tarsel_operator;

-- Numbers of the jet-dyeing documents (bukti2): a series of their own.
CREATE OR REPLACE FUNCTION korvan_db3.fno_urut2(p_kode text, p_pemisah text, p_tgl date) RETURNS text
LANGUAGE sql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
RETURN korvan_db3.nomor_berikut('BUKTI2', p_kode, p_pemisah, p_tgl);
GRANT EXECUTE ON FUNCTION korvan_db3.fno_urut2(text, text, date) TO tarsel_operator;
