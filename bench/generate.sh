#!/usr/bin/env bash
# Fills a database with YEARS years of the mill's activity, the same for the same SEED:
# masters, soft-cone results (791), yarn issues of the preparation system, hand-overs (794),
# dyeing results (792), hand-overs to drying (795), drying results (793), hand-overs to the
# colour-yarn warehouse (796) and corrections (799, 804, 807), all posted through the server's own path so that
# the ledger is what posting gives. The years end on AKHIR (default 2024-12-31).
#
#   generate.sh DB YEARS SEED [AKHIR]
#
# The database is brought up to date with the migration tool first; a database that already
# holds generated data is refused. The connection comes from the libpq environment (for example
# `eval "$(scripts/pg.sh env /tmp/pg-bench)"`); the user must be able to create objects.
set -euo pipefail

db=${1:?usage: generate.sh DB YEARS SEED [AKHIR]}
years=${2:?usage: generate.sh DB YEARS SEED [AKHIR]}
seed=${3:?usage: generate.sh DB YEARS SEED [AKHIR]}
akhir=${4:-2024-12-31}
here=$(cd "$(dirname "$0")" && pwd)

[[ "$years" =~ ^[1-9][0-9]?$ ]] || { echo "generate: YEARS must be 1..99" >&2; exit 2; }
[[ "$seed" =~ ^-?[0-9]{1,18}$ ]] || { echo "generate: SEED must be an integer" >&2; exit 2; }
[[ "$akhir" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "generate: AKHIR must be YYYY-MM-DD" >&2; exit 2; }

PSQL=(psql -X -q -v ON_ERROR_STOP=1 -d "$db")

if ! psql -X -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
  createdb "$db"
fi
bash "$here/../scripts/migrate.sh" "$db"

if [ "$("${PSQL[@]}" -At -c "SELECT count(*) FROM pg_namespace WHERE nspname = 'bench'")" != 0 ]; then
  echo "generate: $db already holds generated data (schema bench); use a new database" >&2
  exit 1
fi

step() {
  local started=$SECONDS
  echo "generate: $1 ..." >&2
  shift
  "$@"
  echo "generate:   $((SECONDS - started)) s" >&2
}

vars=(-v seed="$seed" -v years="$years" -v akhir="$akhir")
start=$SECONDS
step "masters" "${PSQL[@]}" "${vars[@]}" -f "$here/sql/10_masters.sql"
step "activity of $years years to $akhir (seed $seed)" "${PSQL[@]}" "${vars[@]}" -f "$here/sql/20_activity.sql"
step "documents, open" "${PSQL[@]}" -f "$here/sql/30_documents.sql"
step "posting" "${PSQL[@]}" -f "$here/sql/35_posting.sql"
step "plan realisation" "${PSQL[@]}" -c "CALL bench.rencana()"
step "staging dropped, statistics" "${PSQL[@]}" \
  -c "DROP TABLE bench.hasil, bench.serah, bench.celup, bench.koreksi, bench.koreksi_celup,
                 bench.serah_celup, bench.kering, bench.koreksi_kering, bench.serah_kering,
                 bench.terima, bench.baris, bench.dok, bench.hari" \
  -c "VACUUM ANALYZE"
step "check" "${PSQL[@]}" -P footer=off -f "$here/sql/45_check_periode.sql" -f "$here/sql/40_check.sql"
echo "generate: $db done in $((SECONDS - start)) s" >&2
