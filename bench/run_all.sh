#!/usr/bin/env bash
# Runs every benchmark program of a build and prints median, minimum and maximum of several runs,
# with a line about the machine. Usage: bench/run_all.sh BUILD_DIR
set -euo pipefail
build=${1:-build/dev}
echo "machine: $(uname -srm), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=7 --benchmark_report_aggregates_only=false --benchmark_display_aggregates_only=true \
       --benchmark_format=console 2>/dev/null | grep -E 'median|mean|^BM|Benchmark' || true
done
