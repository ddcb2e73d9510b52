#!/usr/bin/env bash
# Sets up what is missing, builds the benchmark optimised, and runs it: five
# repetitions of every workload, reported as mean, median and spread.
# Extra arguments go to Google Benchmark (--benchmark_filter=fan, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DRUNSLICE_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --target runslice_bench -j "$(nproc)"
exec ./build-bench/bench/runslice_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_counters_tabular=true "$@"
