#!/usr/bin/env bash
# A private PostgreSQL 15 cluster in a folder, reached only through a Unix socket in that folder.
#
#   pg.sh init  DIR        create the cluster (superuser "postgres", random password in DIR/pgpass)
#   pg.sh start DIR        start it (creates it first when missing)
#   pg.sh stop  DIR        stop it
#   pg.sh env   DIR        print the environment that points libpq at it, as shell exports
#   pg.sh service DIR NAME DBNAME   write DIR/pg_service.conf with service NAME for database DBNAME
#
# PostgreSQL refuses to run as root: as root the server runs as the "postgres" system user.
set -euo pipefail

PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
PORT=${PGPORT_PRIVATE:-5432}

cmd=${1:?usage: pg.sh init|start|stop|env|service DIR ...}
dir=${2:?usage: pg.sh $cmd DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

do_init() {
  if [ -f "$dir/data/PG_VERSION" ]; then return 0; fi
  mkdir -p "$dir/data" "$dir/sock"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir" "$dir/data" "$dir/sock"
    if ! runuser -u postgres -- test -w "$dir/data"; then
      echo "pg.sh: the postgres user cannot reach $dir (a parent folder is closed to it)" >&2
      exit 1
    fi
  fi
  chmod 700 "$dir/data"
  local pass
  pass=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  umask 077
  printf '%s\n' "$pass" > "$dir/su.pass"
  printf '*:*:*:postgres:%s\n' "$pass" > "$dir/pgpass"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir/su.pass"; fi
  as_server_user "$PGBIN/initdb" -D "$dir/data" -U postgres --pwfile="$dir/su.pass" \
    --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/su.pass"
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir/sock'
port = $PORT
fsync = ${PG_FSYNC:-on}
synchronous_commit = ${PG_SYNC_COMMIT:-on}
max_connections = 100
timezone = 'Asia/Jakarta'
log_min_messages = warning
CONF
}

do_start() {
  do_init
  if as_server_user "$PGBIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then return 0; fi
  as_server_user "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 60 start >/dev/null || {
    cat "$dir/data/server.log" >&2; exit 1; }
}

do_stop() {
  if [ -f "$dir/data/PG_VERSION" ]; then
    as_server_user "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
}

do_env() {
  printf 'export PGHOST=%q\nexport PGPORT=%q\nexport PGUSER=postgres\nexport PGPASSFILE=%q\n' \
    "$dir/sock" "$PORT" "$dir/pgpass"
}

do_service() {
  local name=${3:?service NAME} db=${4:?service DBNAME}
  cat >"$dir/pg_service.conf" <<SVC
[$name]
host=$dir/sock
port=$PORT
dbname=$db
SVC
}

case "$cmd" in
  init) do_init ;;
  start) do_start ;;
  stop) do_stop ;;
  env) do_env ;;
  service) do_service "$@" ;;
  *) echo "pg.sh: unknown command $cmd" >&2; exit 2 ;;
esac
