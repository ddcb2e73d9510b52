#!/usr/bin/env bash
# Sets up what is missing, builds the benchmark optimised, and runs it: 15
# rounds of every workload, each one pass of every drawer, reported as mean,
# median and spread.
#
# usage: bench.sh [--cpu N | --unpinned] [--compat] [Google Benchmark arguments]
#   --cpu N     run pinned to core N (the default is the last core, where
#               taskset exists, as the README's figures were measured)
#   --unpinned  let the scheduler move it
#   --compat    run on the SDL2-backed SDL 1.2 runtime
# Other arguments go to Google Benchmark (--benchmark_filter=fan, say).
set -euo pipefail
usage="usage: $0 [--cpu N | --unpinned] [--compat] [--benchmark_... Google Benchmark options]
  --cpu N     run pinned to core N (default: the last core)
  --unpinned  let the scheduler move it
  --compat    run on the SDL2-backed SDL 1.2 runtime
  --benchmark_filter=REGEX, --benchmark_min_time=S, ...: passed to Google Benchmark"
. "$(dirname "$0")/args.sh"
cd "$(dirname "$0")/.."
cpu=last libdir=
while [ $# -gt 0 ]; do
  case $1 in
    --cpu) cpu=$(option_value "$@"); whole --cpu "$cpu" 0 $(( $(nproc --all) - 1 )); shift 2 ;;
    --unpinned) cpu=; shift ;;
    --compat) libdir=compat; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    --benchmark_*) break ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
for a in "$@"; do
  case $a in --benchmark_*) ;; *) refuse "'$a' is not a Google Benchmark option" ;; esac
done
bash scripts/setup.sh test
# By default the last processor this shell may run on (it may be pinned already).
[ "$cpu" != last ] || cpu=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/.*[,-]//')
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >&2
. scripts/runtimes.sh
[ -z "$libdir" ] || libdir=$(compat_dir build-bench)
pin=()
if [ -n "$cpu" ] && command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); fi
echo "bench: ${pin[*]:-unpinned}, SDL ${libdir:-as installed (classic)}" >&2
exec env ${libdir:+LD_LIBRARY_PATH="$libdir"} "${pin[@]}" ./build-bench/bench/runslice_bench \
  --benchmark_repetitions=15 --benchmark_min_time=0 --benchmark_report_aggregates_only=true \
  --benchmark_counters_tabular=true "$@"
