-- Demo: the dyed yarn's road on through drying to the colour-yarn warehouse, as posted documents,
-- continuing the dyeing results of 850_rantai_celup.sql.
--
--   yesterday evening  hand-over "795": three quarters of the pieces of every dyed position
--                      (item, colour, batch) go to drying's process place "22-10000"
--   this morning       drying results "793": two thirds of what waits for drying, per drying
--                      item of the machine's yarn kind, colour and batch, in one load each
--   at noon            hand-over "796": half of every dried position goes to the colour-yarn
--                      warehouse's process place "30-10000"
--
-- The quantities are worked out from the positions the windows' lookups show.

DO $$
DECLARE
  v_hari date := localtimestamp(0)::date;
  v_ibukti bigint;
  v_tgl timestamp;
  r record;
  v_pcs numeric;
  v_baris integer;
BEGIN
  -- 795: dyeing to drying.
  v_tgl := v_hari - 1 + time '18:00';
  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis, keterangan)
  VALUES ('795', v_tgl, 'SK-001', '3', 'C', '310', 'MUTASI', '-', 'Contoh serah terima ke pengeringan')
  RETURNING ibukti INTO v_ibukti;
  v_baris := 0;
  FOR r IN SELECT * FROM korvan_db3.stok_serah_celup('21', '21', v_tgl, v_ibukti) s
            WHERE s.qty2 > 0 AND s.qty > 0 ORDER BY s.kd_item, s.kd_warna, s.no_batch
  LOOP
    v_pcs := ceil(r.qty2 * 3 / 4);
    v_baris := v_baris + 1;
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch,
                                         kd_sub_lokasi, qty1, qty6, kd_sub_lokasi2, qty7, qty2, kd_item2)
    VALUES (v_ibukti, r.kd_item, r.nama_item, r.rasio, r.kd_warna, r.no_batch, r.kd_sub_lokasi,
            r.qty, r.qty2, '22-10000', v_pcs,
            CASE WHEN v_pcs = r.qty2 THEN r.qty ELSE round(r.qty / r.qty2 * v_pcs, 4) END,
            'LOT-' || substr(r.kd_item, 4) || '-K');
  END LOOP;
  IF v_baris > 0 THEN
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('795', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
  ELSE
    DELETE FROM korvan_db3.bukti WHERE ibukti = v_ibukti;
  END IF;

  -- 793: drying results on the machine of each yarn kind.
  v_tgl := v_hari + time '08:00';
  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis, keterangan)
  VALUES ('793', v_tgl, 'WO-KR-001', '1', 'A', '313', 'IN', '-', 'Contoh hasil pengeringan')
  RETURNING ibukti INTO v_ibukti;
  v_baris := 0;
  FOR r IN SELECT DISTINCT ON (i.kd_item, s.kd_warna, s.no_batch)
                  m.kd_sub_lokasi AS mesin, m.jml, m.kps, i.kd_item, i.nama_item, i.kd_satuan,
                  i.rasio, s.kd_warna, s.no_batch, s.qty, s.qty2
             FROM korvan_db3.sub_lokasi m
             JOIN korvan_db3.item i ON i.kd_jns_item = '22' AND i.kd_sub_kel = m.kd_benang
            CROSS JOIN LATERAL korvan_db3.stok_pengeringan(i.kd_item, v_ibukti) s
            WHERE m.kd_lokasi = '22' AND m.jns_lokasi = 'MESIN' AND i.rasio > 0 AND s.qty2 > 0
            ORDER BY i.kd_item, s.kd_warna, s.no_batch, m.kd_sub_lokasi
  LOOP
    v_pcs := floor(r.qty2 * 2 / 3);
    IF r.kps > 0 THEN
      v_pcs := least(v_pcs, floor(r.kps * 0.9 / r.rasio));
    END IF;
    CONTINUE WHEN v_pcs <= 0;
    v_baris := v_baris + 1;
    INSERT INTO korvan_db3.bukti_detail (ibukti, no_mesin, qty3, qty4, kd_item, keterangan, kd_satuan,
                                         rasio, kd_warna, no_batch, qty8, qty7, qty2, qty1, kd_item2,
                                         kd_sub_lokasi)
    VALUES (v_ibukti, r.mesin, r.jml, r.kps, r.kd_item, r.nama_item, r.kd_satuan, r.rasio, r.kd_warna,
            r.no_batch, r.qty2, r.qty, v_pcs, round(v_pcs * r.rasio, 4),
            'LOT-' || substr(r.kd_item, 4) || '-' || v_baris, '22-00000');
  END LOOP;
  IF v_baris > 0 THEN
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('793', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
    PERFORM korvan_db3.proc_update_po('WO-KR-001');
  ELSE
    DELETE FROM korvan_db3.bukti WHERE ibukti = v_ibukti;
  END IF;

  -- 796: drying to the colour-yarn warehouse.
  v_tgl := v_hari + time '12:00';
  INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, jenis, keterangan)
  VALUES ('796', v_tgl, 'SG-001', '1', 'A', '313', 'MUTASI', '-', 'Contoh serah terima ke gudang warna')
  RETURNING ibukti INTO v_ibukti;
  v_baris := 0;
  FOR r IN SELECT * FROM korvan_db3.stok_serah_celup('22', '22', v_tgl, v_ibukti) s
            WHERE s.qty2 > 0 AND s.qty > 0 ORDER BY s.kd_item, s.kd_warna, s.no_batch
  LOOP
    v_pcs := ceil(r.qty2 / 2);
    v_baris := v_baris + 1;
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch,
                                         kd_sub_lokasi, qty1, qty6, kd_sub_lokasi2, qty7, qty2, kd_item2)
    VALUES (v_ibukti, r.kd_item, r.nama_item, r.rasio, r.kd_warna, r.no_batch, r.kd_sub_lokasi,
            r.qty, r.qty2, '30-10000', v_pcs,
            CASE WHEN v_pcs = r.qty2 THEN r.qty ELSE round(r.qty / r.qty2 * v_pcs, 4) END,
            'LOT-' || substr(r.kd_item, 4) || '-G');
  END LOOP;
  IF v_baris > 0 THEN
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('796', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
  ELSE
    DELETE FROM korvan_db3.bukti WHERE ibukti = v_ibukti;
  END IF;
END
$$;
