#!/usr/bin/env bash
# Measures the changes proposed to other files (bench/proposed/*.sql) without touching them: a
# copy of the generated database gets the proposed definitions, and the same benchmarks run on
# it. Run bench/run.sh first (it generates the database and builds the benchmarks).
#
#   bench/compare.sh [YEARS [SEED]] [-- produksi_bench arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
years=10
seed=42
if [[ $# -gt 0 && $1 != -- ]]; then years=$1; shift; fi
if [[ $# -gt 0 && $1 != -- ]]; then seed=$1; shift; fi
if [[ $# -gt 0 && $1 == -- ]]; then shift; fi
cluster=${PGBENCH_DIR:-/tmp/pg-bench}
build=${BENCH_BUILD_DIR:-/work/build-bench}
db="bench_${years}y_${seed}"
copy="${db}_usul"

bash "$root/scripts/pg.sh" start "$cluster" >&2
eval "$(bash "$root/scripts/pg.sh" env "$cluster")"
if ! psql -X -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
  echo "compare: no database $db; run bench/run.sh $years $seed first" >&2
  exit 1
fi
bash "$root/scripts/migrate.sh" "$db" >&2
psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $copy" -c "CREATE DATABASE $copy TEMPLATE $db"
for f in "$here"/proposed/*.sql; do
  psql -X -q -v ON_ERROR_STOP=1 -d "$copy" -f "$f"
done
psql -X -q -d "$copy" -c "VACUUM ANALYZE" >/dev/null
"$build/bench/produksi_bench" --db "$copy" --benchmark_color=false "$@"
