-- Demo: the yarn's road from the soft-cone machines into dyeing, as posted documents.
--
--   three days ago   soft-cone results "791" (only when the demo has no posted results yet)
--   two days ago     hand-over "794": three quarters of the pieces of every soft-cone item on
--                    hand go to the dyeing department's process place "21-10000"
--   yesterday        dyeing results "792": half of what waits for dyeing of each yarn kind is
--                    dyed on the yarn kind's machine, in loads the machine can take
--
-- The quantities are worked out from the stock the windows' lookups show, so the chain stays
-- sound whatever results the demo already holds.

DO $$
DECLARE
  v_hari date := localtimestamp(0)::date;
  v_ibukti bigint;
  v_tgl timestamp;
  v_nota text;
  r record;
  v_pcs numeric;
  v_muat numeric;
  v_sudah numeric;
  v_baris integer;
BEGIN
  -- Soft-cone results, when there are none.
  IF NOT EXISTS (SELECT 1 FROM korvan_db3.bukti WHERE kd_transaksi = '791' AND ispost = '1') THEN
    v_tgl := v_hari - 3 + time '08:00';
    INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, qty_resep,
                                  keterangan, ttd1, ttd2, ttd3, ttd4)
    SELECT '791', v_tgl, 'WO-SC-001', '1', 'A', '311', 'IN', 1.8, 'Contoh hasil mesin', t.ttd1, t.ttd2, t.ttd3, t.ttd4
      FROM korvan_db3.transaksi t WHERE t.kd_transaksi = '791'
    RETURNING ibukti INTO v_ibukti;
    -- Net = gross - crates * 1.8 - pieces * spring (0.05).
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, no_mesin, kd_satuan,
                                         rasio, qty1, qty2, qty3, qty4, qty5, qty6, kd_item2)
    VALUES (v_ibukti, '10.01076', 'SOFTCONE CD 20/1', '10-00000', 'SC-01', 'KG', 0.05, 100, 80, 60, 2.5, 4, 111.2, 'LOT-2001'),
           (v_ibukti, '10.01077', 'SOFTCONE CD 30/1', '10-00000', 'SC-02', 'KG', 0.05, 55, 50, 60, 2.2, 3, 62.9, 'LOT-3001');
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('791', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
    PERFORM korvan_db3.proc_update_po('WO-SC-001');
  END IF;

  -- The hand-over of the soft cones on hand.
  v_tgl := v_hari - 2 + time '10:00';
  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, keterangan,
                                ttd1, ttd2, ttd3, ttd4)
  SELECT '794', v_tgl, 'ST-001', '1', 'A', '311', 'MUTASI', 'Contoh serah terima ke pencelupan',
         t.ttd1, t.ttd2, t.ttd3, t.ttd4
    FROM korvan_db3.transaksi t WHERE t.kd_transaksi = '794'
  RETURNING ibukti INTO v_ibukti;
  v_baris := 0;
  FOR r IN SELECT * FROM korvan_db3.stok_serah_softcone('10', v_tgl) s
            WHERE s.qty2 > 0 AND s.rasio2 > 0 ORDER BY s.kd_item
  LOOP
    v_pcs := floor(r.qty2 * 3 / 4);
    CONTINUE WHEN v_pcs <= 0 OR round(v_pcs * r.rasio2, 4) > r.qty + 0.0001;
    v_baris := v_baris + 1;
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, kd_sub_lokasi2,
                                         rasio, qty1, qty6, qty7, qty2, kd_item2)
    VALUES (v_ibukti, r.kd_item, r.nama_item, r.kd_sub_lokasi, '21-10000', r.rasio2, r.qty, r.qty2,
            v_pcs, round(v_pcs * r.rasio2, 4), 'LOT-' || substr(r.kd_item, 4) || '-A');
  END LOOP;
  IF v_baris > 0 THEN
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('794', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
  ELSE
    DELETE FROM korvan_db3.bukti WHERE ibukti = v_ibukti;
  END IF;

  -- The dyeing results: half of what waits, per yarn kind on its machine, in a fixed colour.
  v_tgl := v_hari - 1 + time '14:00';
  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis, keterangan,
                                ttd1, ttd2, ttd3, ttd4)
  SELECT '792', v_tgl, 'WO-CL-001', '2', 'B', '312', 'IN', '-', 'Contoh hasil pencelupan',
         t.ttd1, t.ttd2, t.ttd3, t.ttd4
    FROM korvan_db3.transaksi t WHERE t.kd_transaksi = '792'
  RETURNING ibukti INTO v_ibukti;
  v_baris := 0;
  FOR r IN SELECT m.kd_sub_lokasi AS mesin, m.jml, m.kps, s.*,
                  (ARRAY['A01', 'B02'])[dense_rank() OVER (ORDER BY m.kd_sub_lokasi)] AS warna
             FROM korvan_db3.sub_lokasi m
            CROSS JOIN LATERAL korvan_db3.stok_celup('21', '21', m.kd_benang, v_tgl, v_ibukti, NULL) s
            WHERE m.kd_lokasi = '21' AND m.jns_lokasi = 'MESIN' AND s.rasio > 0
            ORDER BY m.kd_sub_lokasi, s.kd_item
  LOOP
    -- Half of it, in loads of at most 90 % of the machine's capacity.
    v_pcs := floor(r.qty2 / 2);
    v_muat := CASE WHEN r.kps > 0 THEN greatest(floor(r.kps * 0.9 / r.rasio), 1) ELSE v_pcs END;
    v_sudah := 0; -- what the document's earlier loads took: the next load sees the rest
    WHILE v_pcs > 0 LOOP
      v_baris := v_baris + 1;
      INSERT INTO korvan_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, kd_satuan,
                                           qty8, qty7, rasio, kd_warna, no_batch, qty2, qty1, kd_item2,
                                           kd_sub_lokasi)
      VALUES (v_ibukti, r.mesin, r.jml, r.kps, r.kd_item, r.nama_item, r.kd_satuan, r.qty2 - v_sudah,
              r.qty - round(v_sudah * r.rasio, 2), r.rasio, coalesce(r.warna, 'A01'), to_char(v_tgl, 'DD/MM/YY'), least(v_pcs, v_muat),
              round(least(v_pcs, v_muat) * r.rasio, 4),
              'LOT-' || substr(r.kd_item, 4) || '-' || v_baris, '21-00000');
      v_sudah := v_sudah + least(v_pcs, v_muat);
      v_pcs := v_pcs - least(v_pcs, v_muat);
    END LOOP;
  END LOOP;
  IF v_baris > 0 THEN
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('792', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
    PERFORM korvan_db3.proc_update_po('WO-CL-001');
  ELSE
    DELETE FROM korvan_db3.bukti WHERE ibukti = v_ibukti;
  END IF;
END
$$;
