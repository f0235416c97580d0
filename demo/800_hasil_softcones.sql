-- Demo: the soft-cone machine results "791".
--
--   machines         six winding machines, three for each yarn kind
--   raw yarn         more issues of the weaving-preparation system to the section, here and in
--                    its remote copy; one of them this morning, so that today's documents do not
--                    see it yet (the stock counts up to 00:00 of a document's date)
--   results          four shifts of the last days posted, and yesterday's first shift saved but
--                    not yet posted
--
-- Every line is what the window would have made: the machine's figures, the yarn available at
-- that moment (korvan_db3.fstok_softcone), the pieces within it and the net weight worked out from
-- the gross weight, the crates of 1.8 kg and the springs of the item.

INSERT INTO korvan_db3.sub_lokasi (kd_lokasi, kd_sub_lokasi, jns_lokasi, kd_benang, spesifikasi, kps, satuan, eff, jml) VALUES
  ('10', 'SC-03', 'MESIN', 'B20', '820 RPM', 2.8, 'KG/SPINDLE', 85, 48),
  ('10', 'SC-04', 'MESIN', 'B30', '760 RPM', 2.4, 'KG/SPINDLE', 85, 48),
  ('10', 'SC-05', 'MESIN', 'B20', '900 RPM', 3.0, 'KG/SPINDLE', 88, 72),
  ('10', 'SC-06', 'MESIN', 'B30', '700 RPM', 2.3, 'KG/SPINDLE', 80, 36),
  ('10', '10-20000', 'LOKASI', NULL, 'GUDANG SOFTCONE CADANGAN', NULL, NULL, NULL, NULL)
ON CONFLICT (kd_sub_lokasi) DO NOTHING;

INSERT INTO tavm02.vvbon_barang_nbb (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES
  ('PG.00120', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '8 days' + interval '9 hours', 725.76),
  ('PG.00130', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '9 days' + interval '10 hours', 907.2),
  ('PG.00130', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '6 days' + interval '10 hours', 544.32),
  ('PG.00121', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '2 days' + interval '8 hours', 181.44),
  ('PG.00130', 'H', 'B', date_trunc('day', localtimestamp(0)) - interval '2 days' + interval '8 hours', 90.72),
  ('PG.00120', 'H', 'A', date_trunc('day', localtimestamp(0)) + interval '6 hours 30 minutes', 362.88);

INSERT INTO tavm02.vvbon_barang_nbb_mtlana (kd_item, id_bag, id_sub_bag, tanggal, qty) VALUES
  ('PG.00121', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '5 days' + interval '13 hours', 272.16),
  ('PG.00130', 'H', 'A', date_trunc('day', localtimestamp(0)) - interval '3 days' + interval '7 hours', 181.44);

DO $$
DECLARE
  v_hari date := localtimestamp(0)::date;
  s record;     -- one shift
  m record;     -- one machine
  y record;     -- the yarn available to it
  v_tgl timestamp;
  v_ibukti bigint;
  v_pcs numeric;
  v_krat numeric;
  v_net numeric;
  v_bruto numeric;
  v_faktor numeric;
BEGIN
  FOR s IN SELECT * FROM (VALUES
      (4, '1', 'A', time '07:00', 'WO-SC-002', true,  'Semua mesin jalan normal'),
      (4, '2', 'B', time '15:00', 'WO-SC-002', true,  'SC-06 ganti spindle jam 18.00'),
      (3, '3', 'C', time '23:00', 'WO-SC-003', true,  NULL),
      (2, '1', 'D', time '07:00', 'WO-SC-003', true,  'Listrik padam 15 menit'),
      (1, '1', 'A', time '07:00', 'WO-SC-004', false, 'Belum diperiksa kepala regu'))
    AS t (hari, shift, grup, jam, plan, posting, catatan)
    ORDER BY t.hari DESC, t.jam
  LOOP
    v_tgl := v_hari - s.hari + s.jam;
    INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, qty_resep,
                                  keterangan, ttd1, ttd2, ttd3, ttd4, opr_insert)
    SELECT '791', v_tgl, s.plan, s.shift, s.grup, '311', 'IN', 1.8, s.catatan,
           t.ttd1, t.ttd2, t.ttd3, t.ttd4, 'demo_operator'
      FROM korvan_db3.transaksi t WHERE t.kd_transaksi = '791'
    RETURNING ibukti INTO v_ibukti;

    FOR m IN SELECT * FROM korvan_db3.sub_lokasi
              WHERE kd_lokasi = '10' AND jns_lokasi = 'MESIN' ORDER BY kd_sub_lokasi
    LOOP
      SELECT * INTO y FROM korvan_db3.fstok_softcone('10', m.kd_benang, v_tgl, v_ibukti, '') f
       WHERE f.rasio2 > 0 ORDER BY f.kd_item LIMIT 1;
      CONTINUE WHEN NOT FOUND;
      -- About two cones per spindle and shift, within what is available.
      v_pcs := least(2 * m.jml - 12 + (ascii(s.grup) * 3 + ascii(right(m.kd_sub_lokasi, 1))) % 9, floor(y.qty2));
      CONTINUE WHEN v_pcs <= 0;
      v_faktor := 0.96 + ((ascii(s.grup) + 2 * ascii(right(m.kd_sub_lokasi, 1))) % 8) * 0.01;
      v_krat := ceil(v_pcs / 12.0);
      v_bruto := round(v_pcs * y.rasio2 * v_faktor + v_krat * 1.8 + v_pcs * y.rasio, 1);
      v_net := v_bruto - v_krat * 1.8 - v_pcs * y.rasio;
      CONTINUE WHEN v_net > y.qty;
      INSERT INTO korvan_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, kd_satuan,
                                           qty7, qty8, qty5, qty6, rasio, qty2, qty1, kd_sub_lokasi,
                                           kd_item2, opr_insert)
      VALUES (v_ibukti, m.kd_sub_lokasi, m.jml, m.kps, y.kd_item, y.nama_item, y.kd_satuan,
              y.qty, y.qty2, v_krat, v_bruto, y.rasio, v_pcs, v_net, '10-00000',
              'LOT-' || to_char(v_tgl, 'MMDD') || '-' || right(m.kd_sub_lokasi, 2),
              (ARRAY['WATI', 'SUPRI', 'YANTO', 'RINA'])[1 + (ascii(s.grup) % 4)]);
    END LOOP;

    IF s.posting THEN
      UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('791', '-', v_tgl::date, ibukti)
       WHERE ibukti = v_ibukti;
      PERFORM korvan_db3.proc_update_po(s.plan);
    END IF;
  END LOOP;
END
$$;
