#!/usr/bin/env bash
# Measures the demo as a user runs it: 10 seconds in a window on an Xvfb of
# its own, on each SDL 1.2 runtime, with tools/frame_clock preloaded to count
# frames, CPU use and where each frame's time goes.
set -euo pipefail
usage="usage: $0   (no arguments: 10 seconds on each runtime, on an Xvfb of its own)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
cd "$(dirname "$0")/.."
bash scripts/setup.sh pictures
cmake --preset pictures >/dev/null
cmake --build --preset pictures -j "$(nproc)" >/dev/null

work=$(mktemp -d)
wm_close=build-pictures/tools/wm_close
. harness/xvfb.sh
start_xvfb
. scripts/runtimes.sh
compat=$(compat_dir build-pictures)
for runtime in classic compat; do
  libdir=; [ "$runtime" = classic ] || libdir=$compat
  env ${libdir:+LD_LIBRARY_PATH="$libdir"} LD_PRELOAD="$PWD/build-pictures/tools/frame_clock.so" \
    ./build-pictures/runslice >/dev/null 2>"$work/report" &
  pid=$!
  find_window
  sleep 10
  close_window 10
  echo "$runtime: $(grep '^frames' "$work/report")"
done
