#!/usr/bin/env bash
# Builds the benchmark optimised and runs it: 15 rounds of every workload,
# each one pass of every drawer, reported as mean, median and spread; with
# --docs, three processes of 15 rounds, in a random order across workloads,
# and the instruction counts under callgrind, written into
# docs/performance.md's tables
# (bench/tables.py), a few minutes in all. It installs what is missing from
# Debian's packages only (scripts/setup.sh bench).
#
# usage: bench.sh [--cpu N | --unpinned] [--compat] [--docs] [Google Benchmark arguments]
#   --cpu N     run pinned to core N (the default is the last core this
#               shell may run on)
#   --unpinned  let the scheduler move it
#   --compat    run on the SDL2-backed SDL 1.2 runtime
#   --docs      rewrite docs/performance.md's tables from this run
# Other arguments go to Google Benchmark (--benchmark_filter=fan, say).
set -euo pipefail
usage="usage: $0 [--cpu N | --unpinned] [--compat] [--docs] [--benchmark_... Google Benchmark options]
  --cpu N     run pinned to core N (default: the last core)
  --unpinned  let the scheduler move it
  --compat    run on the SDL2-backed SDL 1.2 runtime
  --docs      rewrite docs/performance.md's tables from this run (classic SDL, every workload)
  --benchmark_filter=REGEX, --benchmark_min_time=S, ...: passed to Google Benchmark"
. "$(dirname "$0")/args.sh"
cd "$(dirname "$0")/.."
cpu=last libdir='' docs=''
while [ $# -gt 0 ]; do
  case $1 in
    --cpu) cpu=$(option_value "$@"); whole --cpu "$cpu" 0 $(( $(nproc --all) - 1 )); shift 2 ;;
    --unpinned) cpu=; shift ;;
    --compat) libdir=compat; shift ;;
    --docs) docs=1; shift ;;
    -h|--help) echo "$usage"; exit 0 ;;
    --benchmark_*) break ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
for a in "$@"; do
  case $a in --benchmark_*) ;; *) refuse "'$a' is not a Google Benchmark option" ;; esac
done
if [ -n "$docs" ]; then
  [ -z "$libdir" ] || refuse "--docs measures classic SDL; leave out --compat"
  [ $# -eq 0 ] || refuse "--docs runs every workload; leave out the Google Benchmark options"
fi
bash scripts/setup.sh bench
# By default the last processor this shell may run on (it may be pinned already).
[ "$cpu" != last ] || cpu=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/.*[,-]//')
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >&2
. scripts/runtimes.sh
[ -z "$libdir" ] || libdir=$(compat_dir build-bench)
pin=()
if [ -n "$cpu" ] && command -v taskset >/dev/null; then pin=(taskset -c "$cpu"); fi
echo "bench: ${pin[*]:-unpinned}, SDL ${libdir:-as installed (classic)}" >&2
bench=./build-bench/bench/runslice_bench
rounds=(--benchmark_repetitions=15 --benchmark_min_time=0)
if [ -z "$docs" ]; then
  exec env ${libdir:+LD_LIBRARY_PATH="$libdir"} "${pin[@]}" "$bench" "${rounds[@]}" \
    --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
before=$(cut -d' ' -f1 /proc/loadavg)
# Three processes, their rounds pooled: a process's own placement in memory
# (and per-pixel Bresenham's mode with it) moves its times as much as the
# load does, so the spread the tables give is across processes too.
for process in 1 2 3; do
  echo "bench: timing every workload, process $process of 3" >&2
  "${pin[@]}" "$bench" "${rounds[@]}" --benchmark_enable_random_interleaving=true \
    --benchmark_out="$work/times.$process.json" --benchmark_out_format=json >/dev/null
done
echo "bench: counting instructions under callgrind" >&2
mkdir "$work/instructions"
"${pin[@]}" valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/instructions/callgrind.%p" \
  "$bench" --instructions >"$work/instructions/workloads.txt" 2>"$work/callgrind.log" ||
  fail "the instruction counts failed: $(tail -n 3 "$work/callgrind.log")"
after=$(cut -d' ' -f1 /proc/loadavg)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-bench/CMakeCache.txt)
build="$("$compiler" --version | head -n 1), $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build-bench/CMakeCache.txt),\
 SDL $(pkg-config --modversion sdl), commit $(git describe --always --dirty 2>/dev/null || echo '?')"
python3 bench/tables.py --times "$work"/times.*.json --instructions "$work/instructions" --cpu "$cpu" \
  --loads "$before" "$after" \
  --build "$build" docs/performance.md
echo "bench: docs/performance.md's tables rewritten" >&2
