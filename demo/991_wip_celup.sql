-- Demo: the signature row of the dyeing work-in-process reports ("Info WIP Celup"): two boxes and
-- the document control code printed in the page header. The figures come from the chain of
-- demo/850, demo/870 and demo/950 (the last days, so the current month shows them).
INSERT INTO korvan_db3.transaksi
  (kd_transaksi, prefix, nama_transaksi, pheader, pline, distribusi,
   ttd1, ttd2, div1, div2, jab1, jab2, doc_iso)
VALUES
  ('L02', 'CL', 'LAPORAN WIP PENCELUPAN', '0', '0', '1. Arsip  2. PPC',
   'Hendra', 'Sari', 'Mengetahui,', 'Dibuat Oleh,', 'Sub Dept Head Dyeing', 'Adm Dyeing',
   'F/CL/L02-00')
ON CONFLICT (kd_transaksi) DO NOTHING;
