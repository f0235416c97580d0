-- Routines of the master-data windows.

-- The code proposed for a new item of a department: the department code, a point and the
-- highest number in use among the codes of that form plus one, at least five digits
-- ("10.01077", "10.100000"). Numbers are compared as numbers, so "10.100000" follows
-- "10.99999"; codes of another form are ignored. Two operators may be offered the same code at
-- the same moment: the item's primary key refuses the second.
CREATE OR REPLACE FUNCTION korvan_db3.kode_item_baru(p_jns text) RETURNS text
  LANGUAGE sql STABLE
AS $$
  SELECT p_jns || '.' ||
         CASE WHEN length(n::text) < 5 THEN lpad(n::text, 5, '0') ELSE n::text END
  FROM (
    SELECT coalesce(max(substr(a.kd_item, length(p_jns) + 2)::numeric), 0) + 1 AS n
    FROM korvan_db3.item a
    WHERE a.kd_jns_item = p_jns
      AND left(a.kd_item, length(p_jns) + 1) = p_jns || '.'
      AND substr(a.kd_item, length(p_jns) + 2) ~ '^[0-9]+$'
  ) m;
$$;

-- Every colour written is stamped by the server: its time and the login that wrote it.
CREATE OR REPLACE FUNCTION korvan_db3.warna_baru_cap() RETURNS trigger
  LANGUAGE plpgsql
AS $$
BEGIN
  NEW.tgl_insert := localtimestamp(0);
  NEW.opr_insert := current_user;
  RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER warna_baru_cap BEFORE INSERT OR UPDATE ON korvan_db3.warna_baru
  FOR EACH ROW EXECUTE FUNCTION korvan_db3.warna_baru_cap();
