#!/usr/bin/env bash
# Generates the data (once) and runs the benchmarks on this machine.
#
#   bench/run.sh [YEARS [SEED]] [-- produksi_bench arguments]
#
# The private cluster lives in /tmp/pg-bench (PGBENCH_DIR to move it; PGPORT_PRIVATE its port),
# the database is named bench_<YEARS>y_<SEED>, the build folder is /work/build-bench
# (BENCH_BUILD_DIR). Generation runs without disk flushes; the benchmarks run with them, as a
# real server does.
#
# The cold cases restart the cluster and empty the operating system's page cache before each run
# (as root: `echo 3 > /proc/sys/vm/drop_caches`; without the right only the server restarts and
# the run says so). BENCH_COLD=0 leaves them out.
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

bash "$root/scripts/pg.sh" start "$cluster" >&2
eval "$(bash "$root/scripts/pg.sh" env "$cluster")"

flush() {
  psql -X -q -d postgres -c "ALTER SYSTEM SET fsync = $1" -c "ALTER SYSTEM SET synchronous_commit = $1" \
    -c "SELECT pg_reload_conf()" >/dev/null
}

if ! psql -X -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
  flush off
  bash "$here/generate.sh" "$db" "$years" "$seed"
fi
# Brings the database up to the schema of this checkout (new files only).
bash "$root/scripts/migrate.sh" "$db" >&2
flush on
psql -X -q -d "$db" -c "CHECKPOINT" -c "VACUUM ANALYZE" >/dev/null

if [[ ${BENCH_COLD:-1} != 0 ]]; then
  if [ -w /proc/sys/vm/drop_caches ]; then
    drop='sync && echo 3 > /proc/sys/vm/drop_caches'
  else
    echo "run: cannot empty the page cache (not root): cold runs restart the server only" >&2
    drop=true
  fi
  PRODUKSI_BENCH_COLD="bash $(printf %q "$root/scripts/pg.sh") stop $(printf %q "$cluster") && $drop && bash $(printf %q "$root/scripts/pg.sh") start $(printf %q "$cluster")"
  export PRODUKSI_BENCH_COLD
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRODUKSI_BENCH=ON >/dev/null
cmake --build "$build" --target produksi_bench -j2 >&2
"$build/bench/produksi_bench" --db "$db" --benchmark_color=false "$@"
