#!/usr/bin/env bash
# The real program in a real window on its own Xvfb of a given depth, as a
# person meets it: the caption and size, the shown frame's pixel values,
# pointer and key events that change nothing, a window manager's close
# request, and no display.
#
# usage: window_test.sh RUNSLICE WM_CLOSE WINDOW_PIXELS FRAME_CLOCK OUTPUT-DIR NAME DEPTH [LIBRARY-DIR]
# LIBRARY-DIR, when given, is put on LD_LIBRARY_PATH to pick the SDL runtime;
# FRAME_CLOCK is preloaded to count the frames shown.
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 frame_clock=$4 out=$5 name=$6 depth=$7 libdir=${8:-}
mkdir -p "$out"
work=$(mktemp -d)
fail() { echo "FAIL ($name): $*"; exit 1; }

. "$(dirname "$0")/../harness/xvfb.sh"
start_xvfb "$depth"
check_runtime "$libdir"
runtime=(env ${libdir:+LD_LIBRARY_PATH="$libdir"})

# The SDL2-backed runtime has no renderer for a palettized display: it must
# say so and stop, not draw a wrong picture.
if [ "$depth" -eq 8 ] && [ -n "$libdir" ]; then
  "${runtime[@]}" "$program" >"$work/stdout" 2>/dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "exit status $status on an 8-bit display"
  grep -qx 'Unable to set video: .\+' "$work/stdout" || fail "on an 8-bit display it printed: $(cat "$work/stdout")"
  echo "PASS ($name): $(cat "$work/stdout")"
  exit 0
fi

# The window: found by its exact caption, 640 x 400.
RUNSLICE_FRAME_COUNT=$work/frames LD_PRELOAD=$frame_clock "${runtime[@]}" "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
find_window
[ "$(xdotool getwindowname "$window")" = "BRESENHAM RUN-SLICED" ] || fail "caption is '$(xdotool getwindowname "$window")'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "640x400" ] || fail "window is $size"
# A dock ties the window to its launcher by its class: the desktop entry's.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
entry=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../app/io.github.runslice.runslice.desktop")
[[ -n $class && $class == "$entry" ]] || fail "the window's class is '$class', the desktop entry's StartupWMClass '$entry'"

# A shown frame, read from the window as the server stores it.
expected_frame "$depth" "$out/$name.expected.png"
if ! wait_for_frame 20; then
  convert "$work/actual.ppm" "$out/$name.actual.png"
  fail "the window holds"$'\n'"$seen"$'\n'"expected"$'\n'"$expected$out/$name.actual.png beside $out/$name.expected.png"
fi
rm -f "$out/$name.actual.png"

# Pointer motion and keys, ten events: the program takes them, one a frame,
# and keeps running.
xdotool mousemove --window "$window" 10 10 mousemove --window "$window" 600 380 \
  mousemove --window "$window" 320 200 click 1 key a Escape q space Return 2>/dev/null
wait_for_frames 12

# The window manager's close request ends it within a few seconds, status 0.
close_window 5
[ "$status" -eq 0 ] || fail "exit status $status after the close request"
[ -s "$work/stdout" ] && fail "printed on standard output: $(cat "$work/stdout")"

# No usable display: SDL's error on standard output, status 1.
DISPLAY=:$(( ${DISPLAY#:} + 1000 )) SDL_VIDEODRIVER=x11 "${runtime[@]}" "$program" >"$work/stdout" 2>/dev/null
status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a display"
grep -qx 'Unable to init SDL: .\+' "$work/stdout" || fail "without a display it printed: $(cat "$work/stdout")"
[ "$(wc -l <"$work/stdout")" -eq 1 ] || fail "more than one line without a display"
echo "PASS ($name)"
