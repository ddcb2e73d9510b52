#!/usr/bin/env bash
# Measures how long a close request takes to end the demo after ordinary
# pointer motion: on an Xvfb of its own, on each SDL 1.2 runtime, a few
# seconds of motion over the window at about 120 motions a second, then the
# window manager's close request, timed to the program's exit. The loop
# takes one event a frame, so the request waits behind the motions queued
# before it.
#
# usage: close-latency.sh [--seconds S] [--rounds N]
set -euo pipefail
usage="usage: $0 [--seconds S] [--rounds N]   (defaults: 3 seconds of motion, 3 rounds)"
. "$(dirname "$0")/args.sh"
seconds=3 rounds=3
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$(option_value "$@"); seconds --seconds "$seconds"; shift 2 ;;
    --rounds) rounds=$(option_value "$@"); whole --rounds "$rounds" 1; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh pictures
cmake --preset pictures >/dev/null
cmake --build --preset pictures -j "$(nproc)" >/dev/null

work=$(mktemp -d)
wm_close=build-pictures/tools/wm_close
. harness/xvfb.sh
start_xvfb
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
. scripts/runtimes.sh
compat=$(compat_dir build-pictures)
motions=$(( seconds * 120 ))
for runtime in classic compat; do
  libdir=; [ "$runtime" = classic ] || libdir=$compat
  times=()
  for _ in $(seq "$rounds"); do
    env ${libdir:+LD_LIBRARY_PATH="$libdir"} ./build-pictures/runslice >/dev/null 2>&1 &
    pid=$!
    find_window
    sleep 0.5
    moves=()
    for i in $(seq "$motions"); do
      moves+=(mousemove --window "$window" $(( i * 7 % 640 )) $(( i * 3 % 400 )) sleep 0.0083)
    done
    xdotool "${moves[@]}" 2>/dev/null
    "$wm_close" "$window"
    start=$(now_ms)
    wait_for_exit 60
    times+=("$(( $(now_ms) - start )) ms")
  done
  joined=$(IFS=,; echo "${times[*]}")
  echo "$runtime: ${motions} motions in about ${seconds} s, then the close request: ${joined//,/, }"
done
