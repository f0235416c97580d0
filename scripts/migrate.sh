#!/usr/bin/env bash
# Brings a database up to date with documents/schema, recording what was applied in
# public.schema_version.
#
#   migrate.sh DBNAME [DIR]
#
# DIR defaults to documents/schema; the demo data goes through the same path with DIR=demo.
#
# Two kinds of files:
#
# * DIR/NNN_name.sql, the ordered files (tables, sequences, grants, data changes): applied once,
#   in file-name order, each in its own transaction, recorded as "<folder name>/<file name>" with
#   their checksum. An applied file is never applied again; when its checksum no longer matches
#   the recorded one the run stops, naming the file: a change goes into a new file.
#   DIR/superseded.sha256 lists ("<checksum>  <file name>") contents of ordered files that are
#   known to be the same tables and data (their views and routines moved to the definitions):
#   earlier ones and the current one. A database that recorded one of them gets the current
#   checksum recorded instead, when the current content is listed too; any other content stops
#   the run like an edited file.
#
# * DIR/definitions/*.sql, the current definition of every view, function and trigger: all of
#   them are applied again, in file-name order and in one transaction, after the ordered files,
#   whenever any of them changed (a checksum over all of them is recorded as
#   "<folder name>/definitions") or an ordered file was applied in this run. Every view they
#   create is dropped first (with whatever depends on it), so a view may change its columns and
#   views may build on each other across files; functions are created with CREATE OR REPLACE
#   (a changed signature or result type needs a DROP FUNCTION in its file), triggers with
#   CREATE OR REPLACE TRIGGER. Once all of them are in, every routine body of the program's
#   schemas is checked as CREATE FUNCTION would check it (a syntax error in a PL/pgSQL body, an
#   unknown name in an SQL body stops the run), so files may refer to each other in any order.
#   The test run checks every PL/pgSQL body further with plpgsql_check.
#
# Stops at the first error, naming the file and the statement's line; nothing of the failing file
# (or of the definitions) stays.
#
# The connection comes from the libpq environment (PGHOST, PGPORT, PGUSER, PGPASSFILE or a
# service); the user must be allowed to create the objects and roles the files create.
set -euo pipefail
export LC_ALL=C

db=${1:?usage: migrate.sh DBNAME [SCHEMA_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
schema_dir=$(cd "${2:-$here/../documents/schema}" && pwd)
tag=$(basename "$schema_dir")

PSQL=(psql -X -q -v ON_ERROR_STOP=1 -d "$db")

safe_name() {
  if ! [[ "$1" =~ ^[A-Za-z0-9_.-]+$ ]]; then
    echo "migrate: $1: file names may hold only letters, digits, '_', '.' and '-'" >&2
    exit 1
  fi
}
safe_name "$tag"

"${PSQL[@]}" -c "SET client_min_messages = warning;
CREATE TABLE IF NOT EXISTS public.schema_version (
  file_name text PRIMARY KEY,
  checksum text NOT NULL,
  applied_at timestamp(0) NOT NULL DEFAULT localtimestamp(0))"

# "<file name>|<checksum>" of what was applied from this folder.
applied=$("${PSQL[@]}" -At -F '|' -c "SELECT file_name, checksum FROM public.schema_version")
recorded() { awk -F'|' -v n="$tag/$1" '$1 == n { print $2 }' <<<"$applied"; }

superseded=""
if [ -f "$schema_dir/superseded.sha256" ]; then superseded=$(cat "$schema_dir/superseded.sha256"); fi

shopt -s nullglob
count=0
for path in "$schema_dir"/*.sql; do
  f=$(basename "$path")
  safe_name "$f"
  sum=$(sha256sum "$path" | cut -d' ' -f1)
  was=$(recorded "$f")
  if [ -n "$was" ]; then
    [ "$was" = "$sum" ] && continue
    if grep -qxF "$was  $f" <<<"$superseded"; then
      # Only a move to a content listed as the same tables and data is taken as applied.
      if ! grep -qxF "$sum  $f" <<<"$superseded"; then
        echo "migrate: $tag/$f was changed after it was applied, and its content now is not one of" >&2
        echo "migrate: the contents superseded.sha256 lists for it (recorded $was, now $sum)." >&2
        echo "migrate: restore it and put the change into a new file." >&2
        exit 1
      fi
      "${PSQL[@]}" -c "UPDATE public.schema_version SET checksum = '$sum' WHERE file_name = '$tag/$f'"
      echo "migrate: $tag/$f: its views and routines are in definitions/ now; record updated"
      continue
    fi
    echo "migrate: $tag/$f was changed after it was applied (recorded checksum $was, now $sum)." >&2
    echo "migrate: an applied file is never applied again: restore it and put the change into a new file." >&2
    exit 1
  fi
  if ! out=$("${PSQL[@]}" -1 -f "$path" \
      -c "INSERT INTO public.schema_version(file_name, checksum) VALUES ('$tag/$f', '$sum')" 2>&1); then
    echo "migrate: $tag/$f failed, nothing of it was applied:" >&2
    echo "$out" >&2
    exit 1
  fi
  count=$((count + 1))
done
echo "migrate: $db: $count file(s) applied"

defs=("$schema_dir"/definitions/*.sql)
if [ ${#defs[@]} -gt 0 ]; then
  sums=""
  for path in "${defs[@]}"; do
    safe_name "$(basename "$path")"
    sums+="$(sha256sum "$path" | cut -d' ' -f1)  $(basename "$path")"$'\n'
  done
  combined=$(printf '%s' "$sums" | sha256sum | cut -d' ' -f1)
  if [ "$(recorded definitions)" != "$combined" ] || [ "$count" -gt 0 ]; then
    script=$(mktemp)
    trap 'rm -f "$script"' EXIT
    {
      echo "SET client_min_messages = warning;"
      # Bodies are checked once every definition exists (below), so files may refer to each
      # other in any order.
      echo "SET check_function_bodies = off;"
      # Every view of the definitions goes first, with what depends on it; all come back below.
      grep -hoiE '^[[:space:]]*CREATE[[:space:]]+(OR[[:space:]]+REPLACE[[:space:]]+)?VIEW[[:space:]]+[A-Za-z0-9_.]+' \
          "${defs[@]}" | awk '{ print "DROP VIEW IF EXISTS " $NF " CASCADE;" }'
      for path in "${defs[@]}"; do printf "\\i '%s'\n" "$path"; done
      # Every routine body of the database's own schemas, checked as CREATE FUNCTION checks it: a
      # syntax error or an unknown name in an SQL body, a syntax error in a PL/pgSQL body.
      cat <<'SQL'
SET check_function_bodies = on;
DO $check$
DECLARE
  f record;
BEGIN
  FOR f IN
    SELECT p.oid, l.lanname
      FROM pg_catalog.pg_proc p
      JOIN pg_catalog.pg_language l ON l.oid = p.prolang
      JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
     WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname !~ '^pg_'
       AND l.lanname IN ('plpgsql', 'sql')
       AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend e
                        WHERE e.classid = 'pg_catalog.pg_proc'::regclass AND e.objid = p.oid
                          AND e.deptype = 'e')
  LOOP
    IF f.lanname = 'plpgsql' THEN
      PERFORM plpgsql_validator(f.oid);
    ELSE
      PERFORM fmgr_sql_validator(f.oid);
    END IF;
  END LOOP;
END
$check$;
SQL
      echo "INSERT INTO public.schema_version(file_name, checksum) VALUES ('$tag/definitions', '$combined')"
      echo "  ON CONFLICT (file_name) DO UPDATE SET checksum = EXCLUDED.checksum, applied_at = EXCLUDED.applied_at;"
    } >"$script"
    if ! out=$("${PSQL[@]}" -1 -f "$script" 2>&1); then
      echo "migrate: $tag/definitions failed, none of them was applied:" >&2
      echo "$out" >&2
      exit 1
    fi
    echo "migrate: $db: definitions applied (${#defs[@]} file(s))"
  fi
fi
