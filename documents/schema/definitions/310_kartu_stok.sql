-- Stock-card views: one row per posted line movement.

CREATE OR REPLACE VIEW korvan_db3.vkartu_stok AS
SELECT g.kd_item,
       g.no_nota,
       g.tgl,
       t.nama_transaksi,
       coalesce(i.diskripsi, i.nama_item)::varchar(255) AS diskripsi,
       g.qty_in, g.qty_out, g.qty_in2, g.qty_out2,
       g.kd_sub_lokasi, g.kd_lokasi, g.jns_lokasi, g.kd_sub_lokasi2,
       g.kd_transaksi, g.kd_warna, g.no_batch, g.jns_koreksi,
       g.sumber, g.ibukti, g.ibukti_detail
FROM korvan_db3.gd_stok g
LEFT JOIN korvan_db3.transaksi t ON t.kd_transaksi = g.kd_transaksi
LEFT JOIN korvan_db3.item i ON i.kd_item = g.kd_item;
GRANT SELECT ON korvan_db3.vkartu_stok TO tarsel_operator, tarsel_admin;

-- The available-stock lookups of the production documents read the same movements.
CREATE OR REPLACE VIEW korvan_db3.vkartu_stok_p1 AS SELECT * FROM korvan_db3.vkartu_stok;
GRANT SELECT ON korvan_db3.vkartu_stok_p1 TO tarsel_operator, tarsel_admin;

-- The warehouse information counts movements from 2017 on.
CREATE OR REPLACE VIEW korvan_db3.vkartu_stok_2017 AS
SELECT * FROM korvan_db3.vkartu_stok WHERE tgl >= timestamp '2017-01-01';
GRANT SELECT ON korvan_db3.vkartu_stok_2017 TO tarsel_operator, tarsel_admin;

-- The stock cards.
CREATE OR REPLACE VIEW korvan_db3.vkartu_stok4 AS SELECT * FROM korvan_db3.vkartu_stok;
GRANT SELECT ON korvan_db3.vkartu_stok4 TO tarsel_operator, tarsel_admin;

CREATE OR REPLACE VIEW korvan_db3.vkartu_stok4_warna AS
SELECT g.kd_item,
       g.no_nota,
       g.tgl,
       t.nama_transaksi,
       coalesce(i.diskripsi, i.nama_item)::varchar(255) AS diskripsi,
       g.qty_in, g.qty_out, g.qty_in2, g.qty_out2,
       g.kd_sub_lokasi, g.kd_lokasi, g.jns_lokasi, g.kd_sub_lokasi2,
       g.kd_transaksi, g.kd_warna, g.no_batch, g.jns_koreksi,
       g.sumber, g.ibukti, g.ibukti_detail,
       coalesce(wb.warna, w.warna) AS warna,
       g.opr_insert,
       g.tgl_insert
FROM korvan_db3.gd_stok g
LEFT JOIN korvan_db3.transaksi t ON t.kd_transaksi = g.kd_transaksi
LEFT JOIN korvan_db3.item i ON i.kd_item = g.kd_item
LEFT JOIN korvan_db3.warna_baru wb ON wb.kd_warna = g.kd_warna
LEFT JOIN korvan_db3.warna w ON w.kd_warna = g.kd_warna;
GRANT SELECT ON korvan_db3.vkartu_stok4_warna TO tarsel_operator, tarsel_admin;
