#!/usr/bin/env bash
# A Wayland-only desktop: a Weston compositor (its X11 backend, inside an
# Xvfb of the test's own) and no DISPLAY. On the SDL2-backed runtime, with
# SDL_VIDEODRIVER unset, the program opens its window there: the picture is
# exact in a screenshot of the Xvfb, and SIGTERM ends it with status 0.
# Classic SDL has no Wayland driver: it says there is no windowing display
# and exits with status 1.
#
# usage: wayland_test.sh RUNSLICE OUTPUT-DIR LIBRARY-DIR
set -uo pipefail
program=$1 out=$2 libdir=$3
mkdir -p "$out"
work=$(mktemp -d)
fail() { echo "FAIL (wayland): $*"; [ -s "$work/weston.log" ] && tail -n 5 "$work/weston.log"; exit 1; }

. "$(dirname "$0")/../harness/xvfb.sh"
start_xvfb 24
check_runtime "$libdir"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime weston --backend=x11-backend.so --socket=runslice --width=800 --height=600 \
  --no-config >"$work/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null; stop_xvfb' EXIT
for _ in $(seq 100); do [ -S "$work/runtime/runslice" ] && break; sleep 0.1; done
[ -S "$work/runtime/runslice" ] || fail "Weston did not start"
wayland=(env -u DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=runslice)

# Classic SDL: no Wayland driver, so no windowing display.
"${wayland[@]}" "$program" >"$work/stdout" 2>/dev/null </dev/null
status=$?
[ "$status" -eq 1 ] || fail "classic SDL: exit status $status"
grep -q '^Unable to set video: no windowing display found' "$work/stdout" ||
  fail "classic SDL printed: $(cat "$work/stdout")"

# The SDL2-backed runtime: the window on the compositor, found in a
# screenshot by its red quadrants' bounds, and compared pixel for pixel,
# with the pointer, which the compositor draws, moved to a corner of it.
expected_frame 24 "$out/wayland.expected.png"
"${wayland[@]}" LD_LIBRARY_PATH="$libdir" "$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!
xdotool mousemove 10 590 sleep 0.2 mousemove 5 595
differing=unknown
for _ in $(seq 40); do
  sleep 0.25
  kill -0 "$pid" 2>/dev/null || fail "the SDL2-backed runtime ended: $(cat "$work/stdout" "$work/stderr")"
  xwd -root -silent | convert xwd:- "$work/shot.ppm" 2>/dev/null || continue
  box=$(convert "$work/shot.ppm" -fill black +opaque '#ff0000' -format '%@' info:)
  [ "${box%%+*}" = 640x400 ] || continue
  convert "$work/shot.ppm" -crop "$box" +repage "$work/window.ppm"
  differing=$(compare -metric AE "$work/window.ppm" "$out/wayland.expected.png" null: 2>&1)
  [ "$differing" = 0 ] && break
done
if [ "$differing" != 0 ]; then
  convert "$work/shot.ppm" "$out/wayland.actual.png"
  fail "no exact picture on the compositor ($differing pixels differ): $out/wayland.actual.png beside $out/wayland.expected.png"
fi
rm -f "$out/wayland.actual.png"
kill -TERM "$pid"
wait_for_exit 5
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ -s "$work/stdout" ] && fail "printed on standard output: $(cat "$work/stdout")"
echo "PASS (wayland): the exact picture on Weston with the SDL2-backed runtime, SIGTERM gives 0; classic SDL has no Wayland driver and says so"
