#!/usr/bin/env bash
# The real program in a real window on its own Xvfb, as a person meets it:
# the caption and size, a pixel-exact screenshot, pointer and key events
# that change nothing, a window manager's close request, and no display.
#
# usage: window_test.sh RUNSLICE WM_CLOSE OUTPUT-DIR NAME [LIBRARY-DIR]
# LIBRARY-DIR, when given, is put on LD_LIBRARY_PATH to pick the SDL runtime.
set -uo pipefail
program=$1 wm_close=$2 out=$3 name=$4 libdir=${5:-}
mkdir -p "$out"
work=$(mktemp -d)
fail() { echo "FAIL ($name): $*"; exit 1; }

. "$(dirname "$0")/xvfb.sh"
start_xvfb
[ -z "$libdir" ] || [ -e "$libdir/libSDL-1.2.so.0" ] || fail "no SDL runtime in $libdir"
runtime=(env ${libdir:+LD_LIBRARY_PATH="$libdir"})

# The window: found by its exact caption, 640 x 400.
"${runtime[@]}" "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
find_window
[ "$(xdotool getwindowname "$window")" = "BRESENHAM RUN-SLICED" ] || fail "caption is '$(xdotool getwindowname "$window")'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "640x400" ] || fail "window is $size"

# A shown frame, pixel for pixel: four solid quadrants.
convert -size 640x400 xc:black -fill '#ff0000' -draw 'rectangle 0,0 319,199' \
  -fill '#00ff00' -draw 'rectangle 320,0 639,199' -fill '#0000ff' -draw 'rectangle 0,200 319,399' \
  -fill '#ff0000' -draw 'rectangle 320,200 639,399' "$out/$name.expected.png"
sleep 1
different=
for _ in 1 2 3; do
  xwd -silent -id "$window" | convert xwd:- "$out/$name.actual.png"
  different=$(compare -metric AE "$out/$name.actual.png" "$out/$name.expected.png" null: 2>&1)
  [ "$different" = "0" ] && break
  sleep 0.5
done
[ "$different" = "0" ] || fail "$different pixels differ: $out/$name.actual.png beside $out/$name.expected.png"
rm -f "$out/$name.actual.png"

# Pointer motion and keys: the program keeps running.
xdotool mousemove --window "$window" 10 10 mousemove --window "$window" 600 380 \
  mousemove --window "$window" 320 200 click 1 key a Escape q space Return 2>/dev/null
sleep 1
kill -0 "$pid" 2>/dev/null || fail "ended after pointer and key events"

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
