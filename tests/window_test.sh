#!/usr/bin/env bash
# The real program in a real window on its own Xvfb of a given depth, as a
# person meets it: the caption and size, the shown frame's pixel values,
# pointer and key events that change nothing, a window manager's close
# request, and no display.
#
# usage: window_test.sh RUNSLICE WM_CLOSE WINDOW_PIXELS OUTPUT-DIR NAME DEPTH [LIBRARY-DIR]
# LIBRARY-DIR, when given, is put on LD_LIBRARY_PATH to pick the SDL runtime.
set -uo pipefail
program=$1 wm_close=$2 window_pixels=$3 out=$4 name=$5 depth=$6 libdir=${7:-}
mkdir -p "$out"
work=$(mktemp -d)
fail() { echo "FAIL ($name): $*"; exit 1; }

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$depth"
[ -z "$libdir" ] || [ -e "$libdir/libSDL-1.2.so.0" ] || fail "no SDL runtime in $libdir"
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
"${runtime[@]}" "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
find_window
[ "$(xdotool getwindowname "$window")" = "BRESENHAM RUN-SLICED" ] || fail "caption is '$(xdotool getwindowname "$window")'"
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "640x400" ] || fail "window is $size"

# A shown frame, read from the window as the server stores it: each quadrant
# one pixel value, the display's own red, green, blue and red. At depth 8 the
# value is a palette index of SDL's choosing, so the colour is checked through
# the window's colormap, exactly.
case $depth in
  24) values=(0xff0000 0xff00 0xff 0xff0000) ;;
  16) values=(0xf800 0x7e0 0x1f 0xf800) ;;
  30) values=(0x3ff00000 0xffc00 0x3ff 0x3ff00000) ;;
  8) values=('0x[0-9a-f]*' '0x[0-9a-f]*' '0x[0-9a-f]*' '0x[0-9a-f]*') ;;
  *) fail "no expected pixel values for depth $depth" ;;
esac
colours=('#ff0000' '#00ff00' '#0000ff' '#ff0000')
expected=
for q in 0 1 2 3; do expected+="quadrant $q: ${values[q]} ${colours[q]} x64000"$'\n'; done
convert -size 640x400 xc:black -fill '#ff0000' -draw 'rectangle 0,0 319,199' \
  -fill '#00ff00' -draw 'rectangle 320,0 639,199' -fill '#0000ff' -draw 'rectangle 0,200 319,399' \
  -fill '#ff0000' -draw 'rectangle 320,200 639,399' "$out/$name.expected.png"
sleep 1
for _ in 1 2 3; do
  seen=$("$window_pixels" "$window" "$work/actual.ppm") || fail "could not read the window's pixels"
  [[ "$seen"$'\n' =~ ^$expected$ ]] && break
  sleep 0.5
done
if ! [[ "$seen"$'\n' =~ ^$expected$ ]]; then
  convert "$work/actual.ppm" "$out/$name.actual.png"
  fail "the window holds"$'\n'"$seen"$'\n'"expected"$'\n'"$expected$out/$name.actual.png beside $out/$name.expected.png"
fi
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
