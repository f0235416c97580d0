-- Row versions: a change is written only over the row as it was read.
--
-- Every document row (and master row) carries versi, counted up by the server with each change.
-- A writer names the version it read:
--   UPDATE  sets versi to the version read + 1 (SET ..., versi = <read> + 1 WHERE key = ...);
--   DELETE  names the row and its version in the same statement through
--           korvan_db3.versi_hapus(<table>, <key as text>, <versi>), evaluated in its WHERE:
--             DELETE FROM t WHERE key = $1 AND versi = $2 AND korvan_db3.versi_hapus('t', $1, $2)
-- Anything else (a plain UPDATE that does not name versi, a stale version, a DELETE that names
-- none) is refused with TS007, the message the windows show for a row changed by someone else
-- since it was read. An UPDATE that changes nothing is let through. Rows deleted with their
-- header (ON DELETE CASCADE) follow the header's check. The server itself (the tables' owner:
-- migrations, data carried over; the owner of the server routines) counts up on its own.

-- The row named for deletion in this transaction (its table, key and version).
CREATE OR REPLACE FUNCTION korvan_db3.versi_hapus(p_tabel text, p_kunci text, p_versi bigint)
RETURNS boolean
LANGUAGE sql VOLATILE
RETURN set_config('tarsel.hapus',
                  coalesce(to_regclass(p_tabel)::oid::text, '') || '|' || coalesce(p_kunci, '') || '|'
                  || coalesce(p_versi::text, ''), true) IS NOT NULL;

-- True when the current user writes as the server: it owns the table, or it is the role that
-- owns the server's routines.
CREATE OR REPLACE FUNCTION korvan_db3.tulis_server(p_tabel oid) RETURNS boolean
LANGUAGE sql STABLE
RETURN current_user = 'tarsel_rutin'
    OR pg_has_role(current_user, (SELECT c.relowner FROM pg_catalog.pg_class c WHERE c.oid = p_tabel), 'USAGE');

CREATE OR REPLACE FUNCTION korvan_db3.tolak_versi(p_tabel oid, p_kunci text) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  RAISE EXCEPTION USING ERRCODE = 'TS007',
    MESSAGE = 'Maaf, data ini sudah diubah user lain sejak dibaca; perubahan Anda TIDAK disimpan.',
    DETAIL = format('%s %s', p_tabel::regclass, p_kunci),
    HINT = 'Baca ulang datanya; UPDATE mengisi versi = versi yang dibaca + 1, DELETE menyebut '
           'versinya lewat korvan_db3.versi_hapus().';
END
$$;

-- The version a changed row gets (OLD's when nothing but versi changed). p_lama and p_baru are
-- the row before and after, as the guard has already settled the columns the server keeps.
CREATE OR REPLACE FUNCTION korvan_db3.versi_ubah(p_tabel oid, p_kunci text, p_lama jsonb, p_baru jsonb)
RETURNS bigint
LANGUAGE plpgsql
AS $$
DECLARE
  v_lama bigint := (p_lama ->> 'versi')::bigint;
BEGIN
  IF (p_baru - 'versi') = (p_lama - 'versi') THEN
    RETURN v_lama;
  END IF;
  IF (p_baru ->> 'versi')::bigint IS DISTINCT FROM v_lama + 1
     AND NOT korvan_db3.tulis_server(p_tabel) THEN
    PERFORM korvan_db3.tolak_versi(p_tabel, p_kunci);
  END IF;
  RETURN v_lama + 1;
END
$$;

-- Refuses a top-level delete that does not name the row's version.
CREATE OR REPLACE FUNCTION korvan_db3.versi_cek_hapus(p_tabel oid, p_kunci text, p_versi bigint)
RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  -- Deleted with its header: the header's delete named its version.
  IF pg_trigger_depth() > 1 OR korvan_db3.tulis_server(p_tabel) THEN
    RETURN;
  END IF;
  IF coalesce(current_setting('tarsel.hapus', true), '')
     IS DISTINCT FROM p_tabel::text || '|' || coalesce(p_kunci, '') || '|' || coalesce(p_versi::text, '') THEN
    PERFORM korvan_db3.tolak_versi(p_tabel, p_kunci);
  END IF;
END
$$;

-- The masters carry no row version yet: their guard, written ahead of them and fired by no
-- table, is removed until they do.
DROP FUNCTION IF EXISTS korvan_db3.jaga_versi();
