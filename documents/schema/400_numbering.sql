-- Document numbers: transaction code, separator, yymm of the document date, separator, a running
-- number of five digits (more only past 99999), unique per transaction and month.
--
-- The running number lives in one counter row per series, transaction and month. Taking a number
-- updates that row, so concurrent callers queue on its row lock and each gets its own number;
-- nothing is derived from max() of the documents while others may be numbering. A counter row
-- that does not exist yet starts after the highest number already present in the documents of
-- that month (numbers carried over from elsewhere are not handed out again); two sessions
-- creating the same row at once meet in ON CONFLICT and the second one counts on.
--
-- A number taken by a transaction that then rolls back is not reused: the series may have a gap,
-- never a duplicate.
CREATE TABLE korvan_db3.nomor_urut (
  seri varchar(10) NOT NULL,
  kd_transaksi varchar(5) NOT NULL,
  periode char(4) NOT NULL,
  nomor integer NOT NULL CHECK (nomor > 0),
  PRIMARY KEY (seri, kd_transaksi, periode)
);

