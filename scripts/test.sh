#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL cluster in a temporary folder,
# builds the template database with the migration tool, runs ctest, and removes the cluster,
# also when a test fails.  Extra arguments go to ctest (for example: -R tst_foundation).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

tmp=$(mktemp -d /tmp/produksi-test.XXXXXX)
chmod 755 "$tmp"
cleanup() {
  bash "$root/scripts/pg.sh" stop "$tmp/pg" || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The test cluster holds nothing worth keeping: skip the disk flushes.
PG_FSYNC=off PG_SYNC_COMMIT=off bash "$root/scripts/pg.sh" start "$tmp/pg"
eval "$(bash "$root/scripts/pg.sh" env "$tmp/pg")"
createdb produksi_template
bash "$root/scripts/migrate.sh" produksi_template
export PRODUKSI_TEST_TEMPLATE=produksi_template

cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
