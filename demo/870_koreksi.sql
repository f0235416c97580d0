-- Demo: posted corrections of every kind, late yesterday, after the chain of demo/850.
--
--   799 in process   each kind once on the first soft-cone item with yarn in process:
--                    +181.44 kg (1 bale) in, 90.72 kg (half a bale) out
--   799 on hand      each kind once on the soft cones on hand: +2 pcs in, -1 pc out
--   804              "KOREKSI1" takes 1 pc off the dyeing process place, "PROSES ULANG" puts
--                    2 pcs back on a dyed position
--   807              "KOREKSI2" brings 4 pcs of dried yarn onto the drying position
--
-- Each figure is worked out from the position the window's lookup shows, so the corrections stay
-- sound whatever the demo holds; an "_OUT" is left out where the position is too small.

DO $$
DECLARE
  v_tgl timestamp := localtimestamp(0)::date - 1 + time '16:00';
  v_ibukti bigint;
  v_jenis text;
  v_keluar boolean;
  r record;
  k record;
  v_kg numeric;
  v_pcs numeric;
  v_lot integer := 0;
BEGIN
  IF EXISTS (SELECT 1 FROM korvan_db3.bukti WHERE kd_transaksi IN ('799', '804', '807')) THEN
    RETURN;
  END IF;

  -- 799: one document per kind and mode.
  FOREACH v_jenis IN ARRAY ARRAY['KOREKSI1_IN', 'RETUR_GD_WARNA_IN', 'KOREKSI1_OUT', 'RETUR_GD_WARNA_OUT',
                                 'KOREKSI2_IN', 'KOREKSI2_OUT', 'PROSES_ULANG_IN', 'PROSES_ULANG_OUT',
                                 'RETUR_GD_WARNA2_IN', 'RETUR_GD_WARNA2_OUT', 'KELUAR_PROSES_IN',
                                 'KELUAR_PROSES_OUT', 'KEMITRAAN_IN', 'KEMITRAAN_OUT']
  LOOP
    v_keluar := v_jenis LIKE '%\_OUT';
    IF v_jenis LIKE 'KOREKSI1%' OR v_jenis LIKE 'RETUR\_GD\_WARNA\_%' THEN
      SELECT s.kd_item, s.nama_item, s.kd_sub_lokasi, s.qty, s.qty2, s.rasio2 INTO r
        FROM korvan_db3.stok_koreksi_dalam_proses('10', v_tgl) s
       ORDER BY s.kd_item LIMIT 1;
      v_kg := CASE WHEN v_keluar THEN 90.72 ELSE 181.44 END;
      v_pcs := v_kg / 181.44;
    ELSE
      SELECT s.kd_item, s.nama_item, s.kd_sub_lokasi, s.qty, s.qty2, s.rasio2 INTO r
        FROM korvan_db3.stok_serah_softcone('10', v_tgl) s
       WHERE s.rasio2 > 0 ORDER BY s.qty2 DESC, s.kd_item LIMIT 1;
      v_pcs := CASE WHEN v_keluar THEN 1 ELSE 2 END;
      v_kg := round(v_pcs * r.rasio2, 4);
    END IF;
    CONTINUE WHEN r.kd_item IS NULL OR (v_keluar AND (r.qty < v_kg OR r.qty2 < v_pcs - 0.00005));
    INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, qty_resep,
                                  no_resep, keterangan, ttd1, ttd2, ttd3, ttd4)
    SELECT '799', v_tgl, 'KR-SC-' || lpad((v_lot + 1)::text, 2, '0'), '3', 'C', '311', 'KOREKSI_IO', 0,
           v_jenis, 'Contoh koreksi ' || lower(replace(v_jenis, '_', ' ')), t.ttd1, t.ttd2, t.ttd3, t.ttd4
      FROM korvan_db3.transaksi t WHERE t.kd_transaksi = '799'
    RETURNING ibukti INTO v_ibukti;
    v_lot := v_lot + 1;
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, kd_sub_lokasi, rasio, qty1, qty6,
                                         qty4, qty5, qty2, qty7, kd_item2)
    VALUES (v_ibukti, r.kd_item, r.nama_item, r.kd_sub_lokasi, r.rasio2, r.qty, r.qty2, v_kg, v_pcs,
            r.qty + CASE WHEN v_keluar THEN -v_kg ELSE v_kg END,
            r.qty2 + CASE WHEN v_keluar THEN -v_pcs ELSE v_pcs END,
            'LOT-KR-' || v_lot);
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut('799', '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
  END LOOP;

  -- 804 and 807: one line each on the first position of the department with pieces; the 807 one
  -- on a new position of dried yarn when drying has none yet.
  FOR k IN SELECT * FROM (VALUES (1, '804', 'KOREKSI1', '21', -1), (2, '804', 'PROSES ULANG', '21', 2),
                                 (3, '807', 'KOREKSI2', '22', 4)) v(urut, kd, jenis, dep, pcs) ORDER BY urut
  LOOP
    r := NULL;
    SELECT t.kd_item, t.nama_item, t.rasio, t.kd_sub_lokasi, t.kd_warna, t.no_batch,
           sum(t.qty) AS qty, sum(t.qty2) AS qty2 INTO r
      FROM korvan_db3.vlook_koreksi_hsl_celup_kering t
     WHERE t.kd_jns_item = k.dep AND t.kd_lokasi = k.dep AND t.tgl <= v_tgl
     GROUP BY t.kd_item, t.nama_item, t.rasio, t.kd_sub_lokasi, t.kd_warna, t.no_batch
    HAVING sum(t.qty2) > 0
     ORDER BY t.kd_item, t.kd_warna LIMIT 1;
    IF r.kd_item IS NULL AND k.dep = '22' THEN
      SELECT i.kd_item, i.nama_item, i.rasio, '22-00000'::varchar AS kd_sub_lokasi, 'A01'::varchar AS kd_warna,
             to_char(v_tgl, 'DD/MM/YY')::varchar AS no_batch, 0::numeric AS qty, 0::numeric AS qty2 INTO r
        FROM korvan_db3.vitemall i WHERE i.kd_item = '22.01076';
    END IF;
    CONTINUE WHEN r.kd_item IS NULL;
    INSERT INTO korvan_db3.bukti (kd_transaksi, tgl, no_bukti, shift, grup, kd_div, status, no_resep,
                                  keterangan, ttd1, ttd2, ttd3, ttd4)
    SELECT k.kd, v_tgl, 'KR-' || k.kd || '-' || k.urut, '3', 'C', '313', 'KOREKSI', k.jenis,
           'Contoh koreksi ' || lower(k.jenis), t.ttd1, t.ttd2, t.ttd3, t.ttd4
      FROM korvan_db3.transaksi t WHERE t.kd_transaksi = k.kd
    RETURNING ibukti INTO v_ibukti;
    v_lot := v_lot + 1;
    v_pcs := k.pcs;
    v_kg := round(v_pcs * coalesce(r.rasio, 0), 4);
    INSERT INTO korvan_db3.bukti_detail (ibukti, kd_item, keterangan, rasio, kd_warna, no_batch,
                                         kd_sub_lokasi, qty1, qty6, qty4, qty5, qty2, qty7, kd_item2)
    VALUES (v_ibukti, r.kd_item, r.nama_item, r.rasio, r.kd_warna, r.no_batch,
            CASE k.jenis WHEN 'KOREKSI1' THEN '21-10000' WHEN 'KOREKSI3' THEN '22-10000' ELSE r.kd_sub_lokasi END,
            r.qty, r.qty2, v_kg, v_pcs, r.qty + v_kg, r.qty2 + v_pcs, 'LOT-KR-' || v_lot);
    UPDATE korvan_db3.bukti SET ispost = '1', no_nota = korvan_db3.fno_urut(k.kd, '-', v_tgl::date, ibukti)
     WHERE ibukti = v_ibukti;
  END LOOP;
END
$$;
