#!/usr/bin/env bash
# Applies documents/schema/*.sql to a database, in file-name order, each file in its own
# transaction, recording what was applied in public.schema_version. Only new files are applied.
# Stops at the first error, naming the file and the statement's line.
#
#   migrate.sh DBNAME [DIR]
#
# DIR defaults to documents/schema; the demo data goes through the same path with DIR=demo.
# Applied files are recorded as "<folder name>/<file name>".
#
# The connection comes from the libpq environment (PGHOST, PGPORT, PGUSER, PGPASSFILE or a
# service); the user must be allowed to create the objects and roles the files create.
set -euo pipefail

db=${1:?usage: migrate.sh DBNAME [SCHEMA_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
schema_dir=$(cd "${2:-$here/../documents/schema}" && pwd)
tag=$(basename "$schema_dir")

PSQL=(psql -X -q -v ON_ERROR_STOP=1 -d "$db")

"${PSQL[@]}" -c "SET client_min_messages = warning;
CREATE TABLE IF NOT EXISTS public.schema_version (
  file_name text PRIMARY KEY,
  checksum text NOT NULL,
  applied_at timestamp(0) NOT NULL DEFAULT localtimestamp(0))"

applied=$("${PSQL[@]}" -At -c "SELECT file_name FROM public.schema_version")

shopt -s nullglob
files=("$schema_dir"/*.sql)
count=0
for path in "${files[@]}"; do
  f=$(basename "$path")
  if ! [[ "$f" =~ ^[A-Za-z0-9_.-]+$ ]]; then
    echo "migrate: $f: file names may hold only letters, digits, '_', '.' and '-'" >&2
    exit 1
  fi
  if grep -qxF "$tag/$f" <<<"$applied"; then continue; fi
  sum=$(sha256sum "$schema_dir/$f" | cut -d' ' -f1)
  if ! out=$("${PSQL[@]}" -1 -f "$schema_dir/$f" \
      -c "INSERT INTO public.schema_version(file_name, checksum) VALUES ('$tag/$f', '$sum')" 2>&1); then
    echo "migrate: $tag/$f failed, nothing of it was applied:" >&2
    echo "$out" >&2
    exit 1
  fi
  count=$((count + 1))
done
echo "migrate: $db: $count file(s) applied"
