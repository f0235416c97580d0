-- Posts the open documents month by month (bench.posting, 30_documents.sql). After each month
-- the ledger's period sums are vacuumed: the generator posts a month in seconds, in one session
-- that autovacuum's statistics only see between statements, while at the mill autovacuum visits
-- a busy table many times in a month. Without it the sums' table would grow with dead versions
-- that no real server keeps.
SET client_min_messages = notice;
SELECT format('CALL bench.posting(%L)', m.bulan) AS posting,
       'VACUUM korvan_db3.gd_stok_periode' AS vacuum
  FROM (SELECT DISTINCT date_trunc('month', tgl)::date AS bulan
          FROM korvan_db3.bukti WHERE ispost = '0') m
 ORDER BY m.bulan
\gexec
