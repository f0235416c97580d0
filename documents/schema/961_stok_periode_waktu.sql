-- A lookup of many items (every item of a department) reads a department's sums of a period and
-- its movements of the running month as one range each, not item by item.
CREATE INDEX gd_stok_periode_waktu ON korvan_db3.gd_stok_periode (kd_lokasi, tingkat, periode);
CREATE INDEX gd_stok_lokasi_tgl ON korvan_db3.gd_stok (kd_lokasi, tgl);
