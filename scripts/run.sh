#!/usr/bin/env bash
# Installs what is missing, builds, starts the local database (creating it with demo data on the
# first run, applying new schema and demo files on later runs) and launches the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target Produksi1
# The demo's company header and report signatures, unless the program's folder has its own.
[ -f "$build/Perusahaan.ini" ] || cp "$root/demo/Perusahaan.ini" "$build/Perusahaan.ini"

dbdir=$(bash "$root/scripts/localdb.sh" start)
eval "$(bash "$root/scripts/pg.sh" env "$dbdir")"
export PGSERVICEFILE="$dbdir/pg_service.conf"
# The client logs on as the user typed at the logon dialog, not as the superuser.
unset PGUSER PGPASSFILE
exec "$build/Produksi1" "$@"
