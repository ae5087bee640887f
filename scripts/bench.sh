#!/usr/bin/env bash
# Runs every benchmark and prints its figures: the native Google Benchmark
# programs (bench_*) and the Node benchmarks under tests/bench/.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r program; do
  echo "== ${program#build/native/}"
  "$program" --benchmark_counters_tabular=true || status=1
done < <(find build/native -type f -name 'bench_*' -perm -u+x | sort)
for script in tests/bench/*.mjs; do
  [ -e "$script" ] || continue
  echo "== $script"
  node "$script" || status=1
done
exit $status
