#!/usr/bin/env bash
# The local demo database "produksi" in .local/db of the checkout (or, when the postgres system
# user cannot reach the checkout, in /tmp), with the service "MLPROD" in its pg_service.conf.
#
#   localdb.sh start   start, create or bring up to date; prints the cluster folder
#   localdb.sh stop    stop the server
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

dbdir="$root/.local/db"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$root/.local"
  if ! runuser -u postgres -- test -x "$root/.local"; then
    dbdir="/tmp/produksi1-db-$(printf '%s' "$root" | sha1sum | cut -c1-10)"
  fi
fi

case "${1:-start}" in
  start)
    bash "$root/scripts/pg.sh" start "$dbdir" >&2
    bash "$root/scripts/pg.sh" service "$dbdir" MLPROD produksi
    (
      eval "$(bash "$root/scripts/pg.sh" env "$dbdir")"
      if ! psql -X -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname='produksi'" | grep -q 1; then
        createdb produksi
      fi
      bash "$root/scripts/migrate.sh" produksi >&2
      if [ -d "$root/demo" ]; then bash "$root/scripts/migrate.sh" produksi "$root/demo" >&2; fi
    )
    echo "$dbdir"
    ;;
  stop)
    bash "$root/scripts/pg.sh" stop "$dbdir"
    ;;
  *) echo "usage: localdb.sh start|stop" >&2; exit 2 ;;
esac
