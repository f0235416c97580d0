-- The stock rules of the windows, applied again by the server when a document is posted (the
-- header's ispost from '0' to '1'), with the rule data of 997_aturan_stok.sql:
--
--   TS009  a line's movement uses a correction kind that the code's window does not offer
--          (jenis_koreksi_transaksi), or a place outside the departments the window's lookups
--          offer for it (lokasi_mutasi_boleh).
--   TS008  a line breaks a stock rule of its window (aturan_stok), with the window's message:
--          794/795/796 "QTY dipindah harus diisi !", "Pcs tidak boleh minus !", "QTY dipindah
--          tidak boleh lebih dari LOKASI ASAL !"; 799 "QTY harus diisi NILAI Positif !",
--          "QTY Koreksi OUT lebih dari QTY Stok !"; 791/792/793 (results) "QTY harus diisi !",
--          "Pcs tidak boleh minus !" (791), "QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!" (the
--          position is below zero), "QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!".
--          DETAIL names the position and its figures.
--
-- The figures are those the window's lookup shows for the document's day, read before the
-- document's own movements are written (as the window reads them while the document is open):
-- the same server functions, over the same summaries. Lines of one document on the same position
-- are summed, as the lookups take the open document's earlier lines off the position.
--
-- Concurrent postings on one item of one department wait for each other (the row of the
-- department and item in kunci_stok, locked in a fixed order before the figures are read),
-- so that two documents cannot each take the same stock.
--
-- The dyeing and drying corrections (804, 807) take no stock rule: their window accepts any sign
-- and size and a typed kind; only their places are checked. The results (791, 792, 793) take
-- pieces from what waits in process, as their windows limit the pieces of a line by the
-- lookup's figure (the kilograms only through the line's weights or ratio, which the server
-- does not check).
--
-- The table owner (the migrations, data carried over) is not checked, as it is not by the
-- document guards.

CREATE OR REPLACE FUNCTION korvan_db3.periksa_aturan_stok(p_sumber text, p_ibukti bigint) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_header text := lower(p_sumber);
  v_kode text;
  v_tgl timestamp;
  v_hari timestamp;
  v_mutasi jsonb;
  a korvan_db3.aturan_stok;
  r record;
  v_stok text;
  v_items text[];
BEGIN
  -- Only in a posting (the trigger below): a bare call would only hold the items' rows.
  IF pg_trigger_depth() = 0 THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'periksa_aturan_stok hanya dipakai oleh posting dokumen.';
  END IF;
  IF v_header NOT IN ('bukti', 'bukti4', 'bukti_mkl', 'bukti2') THEN
    RAISE EXCEPTION 'tabel dokumen tidak dikenal: %', p_sumber;
  END IF;
  EXECUTE format('SELECT h.kd_transaksi, h.tgl FROM korvan_db3.%I h WHERE h.ibukti = $1', v_header)
    INTO v_kode, v_tgl USING p_ibukti;
  IF v_kode IS NULL
     OR NOT (EXISTS (SELECT 1 FROM korvan_db3.jenis_koreksi_transaksi j WHERE j.kd_transaksi = v_kode)
             OR EXISTS (SELECT 1 FROM korvan_db3.lokasi_mutasi_boleh l WHERE l.kd_transaksi = v_kode)
             OR EXISTS (SELECT 1 FROM korvan_db3.aturan_stok s WHERE s.kd_transaksi = v_kode)) THEN
    RETURN;
  END IF;
  v_hari := date_trunc('day', v_tgl);

  -- The movements the posting is about to write; a line that lacks what its movement needs is
  -- refused here as the posting would refuse it (TS005), before any rule of the windows.
  SELECT coalesce(jsonb_agg(to_jsonb(m)), '[]'::jsonb) INTO v_mutasi
    FROM korvan_db3.mutasi_dokumen(p_sumber, p_ibukti, true) m;
  IF jsonb_array_length(v_mutasi) = 0 THEN
    RETURN;
  END IF;

  -- Kinds.
  IF EXISTS (SELECT 1 FROM korvan_db3.jenis_koreksi_transaksi j WHERE j.kd_transaksi = v_kode) THEN
    SELECT m.jns_koreksi, m.ibukti_detail INTO r
      FROM jsonb_to_recordset(v_mutasi) AS m (jns_koreksi text, ibukti_detail bigint)
     WHERE NOT EXISTS (SELECT 1 FROM korvan_db3.jenis_koreksi_transaksi j
                        WHERE j.kd_transaksi = v_kode AND j.jns_koreksi = coalesce(m.jns_koreksi, ''))
     LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS009',
        MESSAGE = CASE WHEN r.jns_koreksi IS NULL THEN 'Jenis Transaksi harus diisi !'
                       ELSE format('Jenis Transaksi %s tidak ada di pilihan transaksi %s !',
                                   left(r.jns_koreksi, 30), v_kode) END,
        DETAIL = format('transaksi %s, ibukti %s', v_kode, p_ibukti);
    END IF;
  END IF;

  -- Places.
  SELECT m.kd_sub_lokasi, m.kd_lokasi, m.ibukti_detail INTO r
    FROM jsonb_to_recordset(v_mutasi) AS m (kd_sub_lokasi text, kd_lokasi text, urut smallint, ibukti_detail bigint)
    JOIN korvan_db3.lokasi_mutasi_boleh l ON l.kd_transaksi = v_kode AND l.urut = m.urut
   WHERE NOT (m.kd_lokasi = ANY (l.kd_lokasi))
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'TS009',
      MESSAGE = format('LOKASI %s bukan lokasi transaksi %s !', r.kd_sub_lokasi, v_kode),
      DETAIL = format('transaksi %s, ibukti %s, ibukti_detail %s', v_kode, p_ibukti, r.ibukti_detail);
  END IF;

  -- Stock.
  SELECT * INTO a FROM korvan_db3.aturan_stok s WHERE s.kd_transaksi = v_kode;
  IF NOT FOUND THEN
    RETURN;
  END IF;

  -- Signs, line by line (map row 1: the movement out of the source, or the correction).
  IF a.aturan IN ('SERAH_SOFTCONE', 'SERAH_CELUP') THEN
    SELECT m.ibukti_detail, m.qty_out, m.qty_out2 INTO r
      FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, ibukti_detail bigint, qty_out numeric, qty_out2 numeric)
     WHERE m.urut = 1 AND (m.qty_out <= 0 OR m.qty_out2 < 0)
     ORDER BY m.ibukti_detail LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = CASE WHEN r.qty_out <= 0 THEN 'QTY dipindah harus diisi !' ELSE 'Pcs tidak boleh minus !' END,
        DETAIL = format('transaksi %s, ibukti %s, ibukti_detail %s', v_kode, p_ibukti, r.ibukti_detail);
    END IF;
  ELSIF a.aturan = 'HASIL_SOFTCONE' THEN
    -- The net weight is worked out from the pieces: no pieces, no weight.
    SELECT m.ibukti_detail, m.qty_in2 INTO r
      FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, ibukti_detail bigint, qty_in numeric, qty_in2 numeric)
     WHERE m.urut = 1 AND (coalesce(m.qty_in, 0) = 0 OR coalesce(m.qty_in2, 0) <= 0)
     ORDER BY m.ibukti_detail LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = CASE WHEN r.qty_in2 < 0 THEN 'Pcs tidak boleh minus !' ELSE 'QTY harus diisi !' END,
        DETAIL = format('transaksi %s, ibukti %s, ibukti_detail %s', v_kode, p_ibukti, r.ibukti_detail);
    END IF;
  ELSIF a.aturan IN ('HASIL_CELUP', 'HASIL_PENGERINGAN') THEN
    -- The kilograms are the pieces by the item's ratio: both above zero.
    SELECT m.ibukti_detail INTO r
      FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, ibukti_detail bigint, qty_in numeric, qty_in2 numeric)
     WHERE m.urut = 1 AND (coalesce(m.qty_in, 0) <= 0 OR coalesce(m.qty_in2, 0) <= 0)
     ORDER BY m.ibukti_detail LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008', MESSAGE = 'QTY harus diisi !',
        DETAIL = format('transaksi %s, ibukti %s, ibukti_detail %s', v_kode, p_ibukti, r.ibukti_detail);
    END IF;
  ELSE
    SELECT m.ibukti_detail INTO r
      FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, ibukti_detail bigint, qty_in numeric,
                                              qty_out numeric, qty_in2 numeric, qty_out2 numeric)
     WHERE m.urut = 1 AND (m.qty_in + m.qty_out <= 0 OR m.qty_in2 + m.qty_out2 <= 0)
     ORDER BY m.ibukti_detail LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008', MESSAGE = 'QTY harus diisi NILAI Positif !',
        DETAIL = format('transaksi %s, ibukti %s, ibukti_detail %s', v_kode, p_ibukti, r.ibukti_detail);
    END IF;
  END IF;

  -- The items whose stock the document takes, locked in order on their rows of kunci_stok
  -- (which no operator may lock himself). A result takes from what waits in process for its
  -- item: the same row as the item's hand-overs and corrections of that department.
  INSERT INTO korvan_db3.kunci_stok AS ks (kd_lokasi, kd_item)
  SELECT a.kd_lokasi, k.kd_item
    FROM (SELECT DISTINCT m.kd_item
            FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, kd_item text, qty_out numeric)
           WHERE m.urut = 1 AND (m.qty_out <> 0 OR a.aturan LIKE 'HASIL\_%')) k
   ORDER BY k.kd_item
  ON CONFLICT (kd_lokasi, kd_item) DO UPDATE SET kd_item = ks.kd_item;

  IF a.aturan = 'SERAH_SOFTCONE' THEN
    SELECT d.kd_item, d.kg, s.qty AS stok INTO r
      FROM (SELECT m.kd_item, sum(m.qty_out) AS kg
              FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, kd_item text, qty_out numeric)
             WHERE m.urut = 1
             GROUP BY m.kd_item) d
      LEFT JOIN korvan_db3.stok_serah_softcone(a.kd_lokasi, v_hari) s ON s.kd_item = d.kd_item
     WHERE d.kg > coalesce(s.qty, 0) + 0.0001
     ORDER BY d.kd_item LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = 'QTY dipindah tidak boleh lebih dari LOKASI ASAL !',
        DETAIL = format('transaksi %s, ibukti %s: item %s, dipindah %s kg, stok %s kg', v_kode, p_ibukti,
                        r.kd_item, round(r.kg, 4), coalesce(r.stok, 0));
    END IF;

  ELSIF a.aturan = 'SERAH_CELUP' THEN
    -- Only the positions of the document's items are read.
    v_items := ARRAY(SELECT DISTINCT m.kd_item
                       FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, kd_item text)
                      WHERE m.urut = 1);
    SELECT d.kd_item, d.kd_sub_lokasi, d.kd_warna, d.no_batch, d.kg, s.qty AS stok INTO r
      FROM (SELECT m.kd_item, m.kd_sub_lokasi, m.kd_warna, m.no_batch, sum(m.qty_out) AS kg
              FROM jsonb_to_recordset(v_mutasi)
                   AS m (urut smallint, kd_item text, kd_sub_lokasi text, kd_warna text, no_batch text,
                         qty_out numeric)
             WHERE m.urut = 1
             GROUP BY m.kd_item, m.kd_sub_lokasi, m.kd_warna, m.no_batch) d
      LEFT JOIN korvan_db3.stok_serah_celup(a.kd_lokasi, a.jns_brg, v_hari, NULL, v_items) s
        ON s.kd_item = d.kd_item AND s.kd_sub_lokasi = d.kd_sub_lokasi
       AND s.kd_warna IS NOT DISTINCT FROM d.kd_warna AND s.no_batch IS NOT DISTINCT FROM d.no_batch
     WHERE d.kg > coalesce(s.qty, 0) + 0.0001
     ORDER BY d.kd_item, d.kd_sub_lokasi LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = 'QTY dipindah tidak boleh lebih dari LOKASI ASAL !',
        DETAIL = format('transaksi %s, ibukti %s: item %s, lokasi %s, warna %s, batch %s, dipindah %s kg, stok %s kg',
                        v_kode, p_ibukti, r.kd_item, r.kd_sub_lokasi, coalesce(r.kd_warna, '-'),
                        coalesce(r.no_batch, '-'), round(r.kg, 4), coalesce(r.stok, 0));
    END IF;

  ELSIF a.aturan = 'KOREKSI_SOFTCONE' THEN
    -- The document's kind (one per header) names the position an "_OUT" correction takes from.
    SELECT j.stok INTO v_stok
      FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, jns_koreksi text)
      JOIN korvan_db3.jenis_koreksi_transaksi j ON j.kd_transaksi = v_kode AND j.jns_koreksi = m.jns_koreksi
     WHERE m.urut = 1 AND m.jns_koreksi LIKE '%\_OUT' AND j.stok IS NOT NULL
     LIMIT 1;
    IF v_stok IS NULL THEN
      RETURN;
    END IF;
    WITH d AS (
      SELECT m.kd_item, sum(m.qty_out) AS kg, sum(m.qty_out2) AS pcs
        FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, kd_item text, qty_out numeric, qty_out2 numeric)
       WHERE m.urut = 1
       GROUP BY m.kd_item
    ), stok AS (
      SELECT s.kd_item, s.qty, s.qty2 FROM korvan_db3.stok_serah_softcone(a.kd_lokasi, v_hari) s
       WHERE v_stok = 'HASIL_PROSES'
      UNION ALL
      SELECT s.kd_item, s.qty, s.qty2 FROM korvan_db3.stok_koreksi_dalam_proses(a.kd_lokasi, v_hari) s
       WHERE v_stok = 'DALAM_PROSES'
    )
    SELECT d.kd_item, d.kg, d.pcs, s.qty AS stok_kg, s.qty2 AS stok_pcs INTO r
      FROM d LEFT JOIN stok s ON s.kd_item = d.kd_item
     WHERE d.kg > coalesce(s.qty, 0) + 0.00005
        OR (v_stok = 'HASIL_PROSES' AND d.pcs > coalesce(s.qty2, 0) + 0.00005)
     ORDER BY d.kd_item LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = 'QTY Koreksi OUT lebih dari QTY Stok !',
        DETAIL = format('transaksi %s, ibukti %s: item %s, koreksi OUT %s kg %s pcs, stok %s kg %s pcs',
                        v_kode, p_ibukti, r.kd_item, round(r.kg, 4), round(r.pcs, 4),
                        coalesce(r.stok_kg, 0), coalesce(r.stok_pcs, 0));
    END IF;

  ELSIF a.aturan IN ('HASIL_SOFTCONE', 'HASIL_CELUP', 'HASIL_PENGERINGAN') THEN
    -- The pieces per item (dried: per item, colour and batch) no more than the results' lookup
    -- offers; an item it does not offer offers nothing, and a position below zero gives nothing.
    -- The soft-cone and dyeing lookups list the items of one yarn group (the machine's): each
    -- item is read in its own group (the lookups given the document's items and no group), in one
    -- call. The drying lookup reads the whole ledger, whatever the day.
    v_items := ARRAY(SELECT DISTINCT m.kd_item
                       FROM jsonb_to_recordset(v_mutasi) AS m (urut smallint, kd_item text)
                      WHERE m.urut = 1);
    WITH d AS (
      SELECT m.kd_item,
             CASE WHEN a.aturan = 'HASIL_PENGERINGAN' THEN m.kd_warna END AS kd_warna,
             CASE WHEN a.aturan = 'HASIL_PENGERINGAN' THEN m.no_batch END AS no_batch,
             sum(m.qty_in2) AS pcs
        FROM jsonb_to_recordset(v_mutasi)
             AS m (urut smallint, kd_item text, kd_warna text, no_batch text, qty_in2 numeric)
       WHERE m.urut = 1
       GROUP BY 1, 2, 3
    ), stok AS (
      SELECT s.kd_item::text AS kd_item, NULL::text AS kd_warna, NULL::text AS no_batch, s.qty2
        FROM korvan_db3.fstok_softcone(a.jns_brg, NULL, v_tgl, NULL, NULL, v_items) s
       WHERE a.aturan = 'HASIL_SOFTCONE'
      UNION ALL
      SELECT s.kd_item::text, NULL::text, NULL::text, s.qty2
        FROM korvan_db3.stok_celup(a.kd_lokasi, a.jns_brg, NULL, v_tgl, NULL, NULL, v_items) s
       WHERE a.aturan = 'HASIL_CELUP'
      UNION ALL
      SELECT s.kd_item::text, s.kd_warna::text, s.no_batch::text, s.qty2
        FROM (SELECT DISTINCT d.kd_item FROM d) x
        CROSS JOIN LATERAL korvan_db3.stok_pengeringan(x.kd_item, NULL) s
       WHERE a.aturan = 'HASIL_PENGERINGAN'
    )
    SELECT d.kd_item, d.kd_warna, d.no_batch, d.pcs, s.qty2 AS stok INTO r
      FROM d
      LEFT JOIN stok s ON s.kd_item = d.kd_item AND s.kd_warna IS NOT DISTINCT FROM d.kd_warna
                      AND s.no_batch IS NOT DISTINCT FROM d.no_batch
     WHERE s.qty2 IS NULL OR s.qty2 < 0 OR d.pcs > s.qty2 + 0.00005
     ORDER BY d.kd_item, d.kd_warna, d.no_batch LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION USING ERRCODE = 'TS008',
        MESSAGE = CASE WHEN r.stok < 0 THEN 'QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!'
                       ELSE 'QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!' END,
        DETAIL = format('transaksi %s, ibukti %s: item %s%s, hasil %s pcs, stok %s pcs', v_kode, p_ibukti,
                        r.kd_item,
                        CASE WHEN a.aturan = 'HASIL_PENGERINGAN'
                             THEN format(', warna %s, batch %s', coalesce(r.kd_warna, '-'),
                                         coalesce(r.no_batch, '-'))
                             ELSE '' END,
                        round(r.pcs, 4), coalesce(r.stok, 0));
    END IF;
  END IF;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.periksa_aturan_stok(text, bigint) FROM PUBLIC;
-- Called by the trigger below in the operator's own session; it reads, queues and refuses.
GRANT EXECUTE ON FUNCTION korvan_db3.periksa_aturan_stok(text, bigint) TO tarsel_operator, tarsel_admin;

-- The trigger of the four header tables: named to fire before the posting trigger
-- (z_buku_posting), so that the figures read are those without the document.
CREATE OR REPLACE FUNCTION korvan_db3.aturan_stok_posting() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF NOT korvan_db3.pemilik_dokumen(TG_RELID) THEN
    PERFORM korvan_db3.periksa_aturan_stok(TG_TABLE_NAME, NEW.ibukti);
  END IF;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION korvan_db3.aturan_stok_posting() FROM PUBLIC;

CREATE OR REPLACE TRIGGER y_aturan_stok AFTER UPDATE OF ispost ON korvan_db3.bukti
  FOR EACH ROW WHEN (OLD.ispost = '0' AND NEW.ispost = '1') EXECUTE FUNCTION korvan_db3.aturan_stok_posting();
CREATE OR REPLACE TRIGGER y_aturan_stok AFTER UPDATE OF ispost ON korvan_db3.bukti4
  FOR EACH ROW WHEN (OLD.ispost = '0' AND NEW.ispost = '1') EXECUTE FUNCTION korvan_db3.aturan_stok_posting();
CREATE OR REPLACE TRIGGER y_aturan_stok AFTER UPDATE OF ispost ON korvan_db3.bukti_mkl
  FOR EACH ROW WHEN (OLD.ispost = '0' AND NEW.ispost = '1') EXECUTE FUNCTION korvan_db3.aturan_stok_posting();
CREATE OR REPLACE TRIGGER y_aturan_stok AFTER UPDATE OF ispost ON korvan_db3.bukti2
  FOR EACH ROW WHEN (OLD.ispost = '0' AND NEW.ispost = '1') EXECUTE FUNCTION korvan_db3.aturan_stok_posting();
