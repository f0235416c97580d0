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
#   DIR/superseded.sha256 lists ("<checksum>  <file name>") earlier contents of ordered files that
#   are known to be the same tables and data as today's (their views and routines moved to the
#   definitions); a database that recorded such a checksum gets the current one recorded instead.
#
# * DIR/definitions/*.sql, the current definition of every view, function and trigger: all of
#   them are applied again, in file-name order and in one transaction, after the ordered files,
#   whenever any of them changed (a checksum over all of them is recorded as
#   "<folder name>/definitions") or an ordered file was applied in this run. Every view they
#   create is dropped first (with whatever depends on it), so a view may change its columns and
#   views may build on each other across files; functions are created with CREATE OR REPLACE
#   (a changed signature or result type needs a DROP FUNCTION in its file), triggers with
#   CREATE OR REPLACE TRIGGER. Function bodies are checked when they run, not when they are
#   created, so routines may call each other in any file order.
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
      echo "SET check_function_bodies = off;"
      # Every view of the definitions goes first, with what depends on it; all come back below.
      grep -hoiE '^[[:space:]]*CREATE[[:space:]]+(OR[[:space:]]+REPLACE[[:space:]]+)?VIEW[[:space:]]+[A-Za-z0-9_.]+' \
          "${defs[@]}" | awk '{ print "DROP VIEW IF EXISTS " $NF " CASCADE;" }'
      for path in "${defs[@]}"; do printf "\\i '%s'\n" "$path"; done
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
