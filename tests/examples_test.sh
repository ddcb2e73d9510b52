#!/usr/bin/env bash
# The examples in real windows on Xvfb, one named case a row (the last
# argument runs one): the SDL2 one, and the SDL 1.2 one on each runtime.
# Each must show its star as it opens (640 x 400); again at the new size
# after its window is resized (800 x 500); again after the window is
# unmapped and mapped, which loses its pixels; and end with status 0 at a
# close request. The star is checked where it does not hang on the slices:
# the line heading right along the centre row to the window's edge in the
# first colour, the one heading down the centre column in the fifth (both
# from 2 pixels past the centre, where their neighbours have left them),
# the top-left corner black.
#
# usage: examples_test.sh LINES-SDL12 LINES-SDL2 WM-CLOSE WINDOW-PIXELS COMPAT-DIR [CASE]
set -uo pipefail
lines_sdl12=$1 lines_sdl2=$2 wm_close=$3 window_pixels=$4 compat=$5 only=${6:-}
work=$(mktemp -d)
case=setup
fail() { echo "FAIL (examples, $case): $*"; exit 1; }
. "$(dirname "$0")/../harness/xvfb.sh"
check_runtime "$compat"
start_xvfb

# SDL_MapRGB(255 - 12 i, 64 + 12 i, 160) for lines 0 and 4, as ImageMagick writes them.
right='#FF40A0' down='#CF70A0'
# colours GEOMETRY: the distinct colours of that part of the window's picture.
colours() {
  convert "$work/window.ppm" -crop "$1" +repage -unique-colors -depth 8 txt:- | awk 'NR > 1 {print $3}' | tr '\n' ' '
}
# star W H: the window shows the star at that size (what it shows is in `seen`).
star() {
  local w=$1 h=$2 cx=$(($1 / 2)) cy=$(($2 / 2))
  window=$(xdotool search --name '^runslice_line$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || { seen="no window"; return 1; }
  "$window_pixels" "$window" "$work/window.ppm" >/dev/null 2>&1 || { seen="pixels not readable"; return 1; }
  seen="size $(sed -n 2p "$work/window.ppm"); row $(colours "$((w - cx - 2))x1+$((cx + 2))+$cy");"
  seen+=" column $(colours "1x$((h - cy - 2))+$cx+$((cy + 2))"); corner $(colours 1x1+0+0)"
  [ "$seen" = "size $w $h; row $right ; column $down ; corner #000000 " ]
}
# wait_for_star W H WHEN: waits up to 10 s for it.
wait_for_star() {
  for _ in $(seq 200); do
    star "$1" "$2" && return 0
    kill -0 "$pid" 2>/dev/null || fail "ended before it showed the star $3"
    sleep 0.05
  done
  fail "no star at $1 x $2 $3: $seen"
}

# try PROGRAM [LIBRARY-PATH]
try() {
  LD_LIBRARY_PATH=${2:-} "$1" 2>"$work/stderr" &
  pid=$!
  wait_for_star 640 400 "as it opened"
  xdotool windowsize "$window" 800 500 || fail "could not resize the window"
  wait_for_star 800 500 "after a resize"
  { xdotool windowunmap --sync "$window" && xdotool windowmap --sync "$window"; } || fail "could not unmap and map the window"
  wait_for_star 800 500 "after it was mapped again"
  "$wm_close" "$window" || fail "could not send the close request"
  wait_for_exit 5
  [ "$status" -eq 0 ] || fail "status $status after the close request: $(cat "$work/stderr")"
}

ran=0
for row in "sdl2|$lines_sdl2|" "sdl12.classic|$lines_sdl12|" "sdl12.compat|$lines_sdl12|$compat"; do
  IFS='|' read -r case program libdir <<<"$row"
  [ -z "$only" ] || [ "$only" = "$case" ] || continue
  try "$program" "$libdir"
  echo "ok: $case"
  ran=$((ran + 1))
done
case=${only:-all}
[ "$ran" -gt 0 ] || fail "no case named $only"
echo "PASS (examples)"
