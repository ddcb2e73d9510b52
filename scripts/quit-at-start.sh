#!/usr/bin/env bash
# Measures how soon after its start a SIGTERM ends the demo with status 0
# (a quit request) rather than by the signal: on each SDL 1.2 runtime, with
# SDL's dummy video and audio drivers, the signal sent by timeout(1) at
# each whole millisecond from 1 to --up-to after the start, --runs times at
# each. Before the loader has mapped the libraries nothing of the program's
# own has run and the signal ends it; after that the program holds it until
# it can take it (app/startup.cpp).
#
# usage: quit-at-start.sh [--runs N] [--up-to MS]
set -euo pipefail
usage="usage: $0 [--runs N] [--up-to MS]   (defaults: 10 runs at each millisecond from 1 to 30)"
. "$(dirname "$0")/args.sh"
runs=10 up_to=30
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$(option_value "$@"); whole --runs "$runs" 1; shift 2 ;;
    --up-to) up_to=$(option_value "$@"); whole --up-to "$up_to" 1 999; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh pictures
cmake --preset pictures >/dev/null
cmake --build --preset pictures --target runslice -j "$(nproc)" >/dev/null

. scripts/runtimes.sh
compat=$(compat_dir build-pictures)
for runtime in classic compat; do
  libdir=; [ "$runtime" = classic ] || libdir=$compat
  # The last time at which a run still ended by the signal (0: none did).
  late=0 signalled=()
  for ms in $(seq 1 "$up_to"); do
    by_signal=0
    for _ in $(seq "$runs"); do
      # timeout's timer starts before it starts the program; with
      # --preserve-status its status is the program's own (143: the signal;
      # 137: it had not ended 5 s after it).
      status=0
      env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${libdir:+LD_LIBRARY_PATH="$libdir"} \
        timeout --preserve-status -k 5 -s TERM "$(printf '0.%03d' "$ms")" ./build-pictures/runslice \
        >/dev/null 2>&1 </dev/null || status=$?
      case $status in
        0) ;;
        143) by_signal=$((by_signal + 1)) ;;
        *) fail "$runtime: at $ms ms the program ended with status $status" ;;
      esac
    done
    if [ "$by_signal" -gt 0 ]; then late=$ms; signalled+=("$ms ms: $by_signal"); fi
  done
  joined=$(IFS=,; echo "${signalled[*]:-none}")
  if [ "$late" -eq "$up_to" ]; then
    verdict="still ended by the signal at $up_to ms"
  else
    verdict="status 0 every time from $((late + 1)) ms"
  fi
  echo "$runtime: $verdict ($runs runs at each ms from 1 to $up_to; ended by the signal at ${joined//,/, })"
done
