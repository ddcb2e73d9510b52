#!/usr/bin/env bash
# A fast pointer over the window, then the close request: whatever filled
# SDL's event queue first, the request must end the program, status 0.
# Bursts of 200, 400 and 800 motions, each sent by one xdotool process as a
# quick hand would; prints the time from the close request to the exit.
#
# usage: burst_test.sh RUNSLICE WM_CLOSE WINDOW_PIXELS NAME [LIBRARY-DIR]
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 name=$4 libdir=${5:-}
work=$(mktemp -d)
fail() { echo "FAIL ($name): $*"; [ -s "$work/stdout" ] && echo "its output: $(cat "$work/stdout")"; exit 1; }

. "$(dirname "$0")/../harness/xvfb.sh"
start_xvfb
check_runtime "$libdir"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
report=
for motions in 200 400 800; do
  env ${libdir:+LD_LIBRARY_PATH="$libdir"} "$program" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  find_window
  expected_frame 24
  wait_for_frame 20 || fail "no frame shown: the window holds"$'\n'"$seen"
  moves=()
  for i in $(seq "$motions"); do moves+=(mousemove --window "$window" $(( i * 7 % 640 )) $(( i * 3 % 400 ))); done
  # The request follows the burst at once, while the queue is still full.
  { xdotool "${moves[@]}" 2>/dev/null && "$wm_close" "$window"; } || fail "could not send the events"
  start=$(now_ms)
  wait_for_exit 30
  [ "$status" -eq 0 ] || fail "exit status $status after $motions motions and the close request"
  report+=" $motions motions: $(( $(now_ms) - start )) ms;"
done
echo "PASS ($name): closed after${report%;}"
