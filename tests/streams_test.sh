#!/usr/bin/env bash
# Started with one of its standard streams closed, as some launchers do: the
# window still appears with the right picture, and the close request ends
# the program with status 0. (Closed standard error once hung classic SDL on
# a machine without a sound card: the X connection took descriptor 2 and the
# audio library's complaint went into it.)
#
# usage: streams_test.sh RUNSLICE WM_CLOSE WINDOW_PIXELS NAME [LIBRARY-DIR]
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 name=$4 libdir=${5:-}
work=$(mktemp -d)
fail() { echo "FAIL ($name, descriptor $fd closed): $*"; exit 1; }

fd=none
. "$(dirname "$0")/xvfb.sh"
start_xvfb 24
[ -z "$libdir" ] || [ -e "$libdir/libSDL-1.2.so.0" ] || fail "no SDL runtime in $libdir"
expected=$'quadrant 0: 0xff0000 #ff0000 x64000\nquadrant 1: 0xff00 #00ff00 x64000\nquadrant 2: 0xff #0000ff x64000\nquadrant 3: 0xff0000 #ff0000 x64000'

for fd in 0 1 2; do
  run=(env ${libdir:+LD_LIBRARY_PATH="$libdir"} "$program")
  case $fd in
    0) "${run[@]}" <&- & ;;
    1) "${run[@]}" >&- & ;;
    2) "${run[@]}" 2>&- & ;;
  esac
  pid=$!
  find_window
  sleep 1
  seen=$("$window_pixels" "$window" "$work/actual.ppm") || fail "could not read the window's pixels"
  [ "$seen" = "$expected" ] || fail "the window holds"$'\n'"$seen"
  close_window 5
  [ "$status" -eq 0 ] || fail "exit status $status after the close request"
done
echo "PASS ($name): the window and its picture with each of descriptors 0, 1 and 2 closed"
