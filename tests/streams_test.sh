#!/usr/bin/env bash
# Started with one of its standard streams closed, as some launchers do: the
# descriptor is /dev/null while the program runs, open for reading (0) or
# writing (1, 2), the window appears with the right picture, and the close
# request ends the program with status 0. Each both with SDL left to choose
# its video driver and with x11 named, which opens the X connection at once:
# a closed standard error once hung classic SDL on a machine without a sound
# card, when the X connection took descriptor 2 and the audio library's
# complaint went into it.
#
# usage: streams_test.sh RUNSLICE WM_CLOSE WINDOW_PIXELS NAME [LIBRARY-DIR]
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 name=$4 libdir=${5:-}
work=$(mktemp -d)
fail() { echo "FAIL ($name, descriptor $fd closed, driver ${driver:-unset}): $*"; exit 1; }

fd=none driver=
. "$(dirname "$0")/../harness/xvfb.sh"
start_xvfb 24
check_runtime "$libdir"
expected_frame 24

for driver in "" x11; do
  for fd in 0 1 2; do
    run=(env ${libdir:+LD_LIBRARY_PATH="$libdir"} ${driver:+SDL_VIDEODRIVER="$driver"} "$program")
    case $fd in
      0) "${run[@]}" <&- & ;;
      1) "${run[@]}" >&- & ;;
      2) "${run[@]}" 2>&- & ;;
    esac
    pid=$!
    find_window
    # What the descriptor is now: /dev/null, open the way its stream is used
    # and no other (the access mode, octal flags & 3: 0 reads, 1 writes, 2
    # both): nothing writes to standard input, nothing reads the others.
    target=$(readlink "/proc/$pid/fd/$fd") || fail "descriptor $fd is closed in the running program"
    [ "$target" = /dev/null ] || fail "descriptor $fd is $target, not /dev/null"
    mode=$(awk '/^flags:/ { print substr($2, length($2)) % 4 }' "/proc/$pid/fdinfo/$fd")
    case $fd:$mode in
      0:0|[12]:1) ;;
      *) fail "descriptor $fd is open with access mode $mode, not $([ "$fd" -eq 0 ] && echo "0 (read)" || echo "1 (write)")" ;;
    esac
    wait_for_frame 20 || fail "the window holds"$'\n'"$seen"
    close_window 5
    [ "$status" -eq 0 ] || fail "exit status $status after the close request"
  done
done
echo "PASS ($name): /dev/null in place of each of descriptors 0, 1 and 2, the window and its picture, with and without a named driver"
