#!/usr/bin/env bash
# A short run of the real program under valgrind's memcheck on its own Xvfb,
# ended by a window manager's close request: no invalid read or write
# anywhere, and no leak but those of SDL and the X libraries listed in
# valgrind.supp.
#
# usage: memcheck.sh RUNSLICE WM_CLOSE WINDOW_PIXELS OUTPUT-DIR NAME [LIBRARY-DIR]
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 out=$4 name=$5 libdir=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
log="$out/$name.valgrind.log"
fail() { echo "FAIL ($name): $*; valgrind's report: $log"; exit 1; }

. "$here/../harness/xvfb.sh"
start_xvfb
env ${libdir:+LD_LIBRARY_PATH="$libdir"} valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --suppressions="$here/valgrind.supp" --gen-suppressions=all --num-callers=40 \
  --error-exitcode=42 --log-file="$log" "$program" >"$work/stdout" 2>/dev/null &
pid=$!
find_window 60
expected_frame 24
wait_for_frame 60 || fail "no frame shown under valgrind: the window holds"$'\n'"$seen"
close_window 60
[ "$status" -ne 42 ] || fail "valgrind found errors: $(grep -E 'ERROR SUMMARY' "$log")"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qE 'Invalid (read|write)' "$log" && fail "invalid memory accesses"
grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|suppressed:' "$log" | sed 's/^==[0-9]*== */  /'
echo "PASS ($name)"
