-- The staged activity becomes documents the way the client writes them: the header and its lines
-- are inserted open (ispost '0'), through the server's guards; bench.posting then posts them one
-- by one, each in a transaction of its own as the window's posting save (as the tables' owner, in
-- one update: the number from korvan_db3.fno_urut for the open document and ispost '1', which the
-- posting trigger turns into ledger movements; the window writes the flag first and then numbers
-- the document it holds, the same rows) and bench.rencana runs the post action, the plan
-- realisation, for every plan number.

INSERT INTO korvan_db3.bukti (ibukti, kd_transaksi, tgl, ispost, shift, grup, kd_div, status,
                              qty_resep, no_bukti, no_resep, jenis, ttd1, ttd2, ttd3, ttd4,
                              opr_insert, tgl_insert)
SELECT d.ibukti, d.kd_transaksi, d.tgl, '0', d.shift, d.grup, d.kd_div, d.status, d.qty_resep,
       d.no_bukti, d.no_resep, d.jenis, t.ttd1, t.ttd2, t.ttd3, t.ttd4, d.opr, d.tgl
  FROM bench.dok d
  JOIN korvan_db3.transaksi t ON t.kd_transaksi = d.kd_transaksi
 ORDER BY d.ibukti;

INSERT INTO korvan_db3.bukti_detail (ibukti_detail, ibukti, kd_item, kd_item2, keterangan,
                                     kd_sub_lokasi, kd_sub_lokasi2, no_mesin, kd_warna, no_batch,
                                     kd_satuan, rasio, qty1, qty2, qty3, qty4, qty5, qty6, qty7,
                                     qty8, jam1, opr_insert, tgl_insert)
SELECT b.ibukti_detail, d.ibukti, b.kd_item, b.kd_item2, b.keterangan, b.kd_sub_lokasi,
       b.kd_sub_lokasi2, b.no_mesin, b.kd_warna, b.no_batch, b.kd_satuan, b.rasio, b.qty1, b.qty2,
       b.qty3, b.qty4, b.qty5, b.qty6, b.qty7, b.qty8, b.jam1, coalesce(b.opr, d.opr),
       d.tgl + interval '1 minute' * b.urut
  FROM bench.baris b
  JOIN bench.dok d ON d.kunci = b.kunci
 ORDER BY b.ibukti_detail;

-- Posts the open documents of the month p_bulan in date order, each in its own transaction as the
-- window's save does (a month per transaction would keep every version of the month's updated
-- period sums alive until its end, which no client does). generate.sh calls it month by month
-- and vacuums the period sums after each month (35_posting.sql).
CREATE PROCEDURE bench.posting(p_bulan date)
LANGUAGE plpgsql AS $$
DECLARE
  r record;
  v_jumlah bigint := 0;
BEGIN
  FOR r IN
    SELECT ibukti, kd_transaksi, tgl FROM korvan_db3.bukti
     WHERE ispost = '0' AND tgl >= p_bulan AND tgl < p_bulan + interval '1 month'
     ORDER BY tgl, ibukti
  LOOP
    UPDATE korvan_db3.bukti
       SET ispost = '1', no_nota = korvan_db3.fno_urut(r.kd_transaksi, '-', r.tgl::date, r.ibukti)
     WHERE ibukti = r.ibukti;
    v_jumlah := v_jumlah + 1;
    COMMIT;
  END LOOP;
  IF extract(month FROM p_bulan) = 12 THEN
    RAISE NOTICE 'posting: % documents in %', v_jumlah, to_char(p_bulan, 'YYYY-MM');
  END IF;
END
$$;

-- The post action of the results (791, 792, 793): the realisation of every plan, once per plan (the
-- routine recomputes a plan from all its documents, so calling it after each posting would end
-- in the same rows).
CREATE PROCEDURE bench.rencana()
LANGUAGE plpgsql AS $$
DECLARE
  v_no text;
BEGIN
  FOR v_no IN
    SELECT DISTINCT no_bukti FROM korvan_db3.bukti
     WHERE kd_transaksi IN ('791', '792', '793') AND ispost = '1' AND no_bukti IS NOT NULL ORDER BY 1
  LOOP
    PERFORM korvan_db3.proc_update_po(v_no);
    COMMIT;
  END LOOP;
END
$$;
