-- Demo: the signature row of the drying work-in-process reports ("Info WIP Pengeringan"):
-- "Mengetahui," over the production manager, "Dibuat Oleh," over the printing user's full name
-- (Perusahaan.ini [NamaLengkap]) as admin.
INSERT INTO korvan_db3.transaksi
  (kd_transaksi, prefix, nama_transaksi, pheader, pline, distribusi,
   ttd1, ttd2, div1, div2, jab1, jab2, doc_iso)
VALUES ('L03', 'KR', 'LAPORAN WIP PENGERINGAN', '1', '1', '1. Arsip  2. PPC',
        'Bambang', NULL, 'Mengetahui,', 'Dibuat Oleh,', 'Manager Produksi', 'Admin MIS Dyeing',
        'F/KR/L03-00')
ON CONFLICT (kd_transaksi) DO NOTHING;
