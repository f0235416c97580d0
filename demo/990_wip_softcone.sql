-- Demo: the signatories of the soft-cone work-in-process reports (transaction type "L01"): the
-- production manager who acknowledges, the administrator who prepares, and the document control
-- code of the daily report. The figures themselves come from the soft-cone documents of
-- 800_hasil_softcones.sql, 850_rantai_celup.sql and 870_koreksi.sql.
INSERT INTO korvan_db3.transaksi
  (kd_transaksi, prefix, nama_transaksi, pheader, pline, distribusi,
   div1, ttd1, jab1, div2, ttd2, jab2, doc_iso)
VALUES
  ('L01', 'L01', 'LAPORAN WIP SOFTCONE', '1', '1', 'Putih: PPIC, Merah: Arsip',
   'Mengetahui,', 'Agus Prasetyo', 'Manajer Produksi',
   'Dibuat Oleh,', 'Rina Kartika', 'Admin MIS Dyeing', 'FM-PRD-10-07')
ON CONFLICT (kd_transaksi) DO NOTHING;
