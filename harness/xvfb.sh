# shellcheck shell=bash
# shellcheck disable=SC2154  # work, pid, wm_close, window_pixels: the sourcing script's
# Sourced by the real-window tests and by the scripts that run the demo on
# Xvfb (pictures, frame rate, close latency): an Xvfb of their own, the
# demo's window and its picture. Needs `work` (a scratch directory) and
# `fail` from the sourcing script, and the paths of the tools it runs
# (`wm_close`, `window_pixels`): it reaches into no other folder.

# Starts Xvfb on a display number of its own choosing (tests running side by
# side must not share one), `1` bits deep (24 by default; 8 is a PseudoColor
# display), and exports DISPLAY; the server and any program in `pid` are
# stopped when the script exits. -noreset: the server would otherwise reset
# as its last client leaves, and refuse the next one meanwhile.
# shellcheck disable=SC2120  # every argument here has a default
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "1024x768x${1:-24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap stop_xvfb EXIT
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      DISPLAY=:$(head -n 1 "$work/display")
      export DISPLAY
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# The SDL runtime the test was given, if any: a folder that holds one.
check_runtime() {
  [ -z "$1" ] || [ -e "$1/libSDL-1.2.so.0" ] || fail "no SDL runtime in $1"
}

# Safe under `set -e`: nothing here may fail.
stop_xvfb() {
  [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

# Waits up to `1` seconds (10 by default) for the window titled exactly
# "BRESENHAM RUN-SLICED" and puts its id in `window`, failing if the program
# in `pid` ends first.
# shellcheck disable=SC2120
find_window() {
  local tries=$(( ${1:-10} * 10 ))
  window=
  for _ in $(seq "$tries"); do
    window=$(xdotool search --name '^BRESENHAM RUN-SLICED$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "exited before a window appeared"
    sleep 0.1
  done
  fail "no window titled BRESENHAM RUN-SLICED"
}

# Sends the close request and waits up to `1` seconds for the program to end;
# its exit status is then in `status`.
# shellcheck disable=SC2120
close_window() {
  find_window  # again: a runtime may have replaced its first window
  "$wm_close" "$window" || fail "could not send the close request"
  wait_for_exit "${1:-5}"
}

# Waits up to `1` seconds for the program in `pid` to end after a close
# request; its exit status is then in `status`.
wait_for_exit() {
  for _ in $(seq $(( $1 * 100 ))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  kill -0 "$pid" 2>/dev/null && fail "still running $1 s after the close request"
  wait "$pid"
  # shellcheck disable=SC2034  # read by the caller
  status=$? pid=
}

# The picture a shown frame must be: in `expected`, what window_pixels says
# of it on a display `1` bits deep (24 by default), a pattern line a
# quadrant, each the display's own red, green, blue and red; at depth 8 the
# value is a palette index of SDL's choosing, checked through the colormap.
# With `2`, also the 640 x 400 image of it, for failure messages.
expected_frame() {
  local values
  case ${1:-24} in
    24) values=(0xff0000 0xff00 0xff 0xff0000) ;;
    16) values=(0xf800 0x7e0 0x1f 0xf800) ;;
    30) values=(0x3ff00000 0xffc00 0x3ff 0x3ff00000) ;;
    8) values=('0x[0-9a-f]*' '0x[0-9a-f]*' '0x[0-9a-f]*' '0x[0-9a-f]*') ;;
    *) fail "no expected pixel values for depth $1" ;;
  esac
  local colours=('#ff0000' '#00ff00' '#0000ff' '#ff0000')
  expected=
  for q in 0 1 2 3; do expected+="quadrant $q: ${values[q]} ${colours[q]} x64000"$'\n'; done
  [ -z "${2:-}" ] || convert -size 640x400 xc:black -fill '#ff0000' -draw 'rectangle 0,0 319,199' \
    -fill '#00ff00' -draw 'rectangle 320,0 639,199' -fill '#0000ff' -draw 'rectangle 0,200 319,399' \
    -fill '#ff0000' -draw 'rectangle 320,200 639,399' "$2"
}

# Waits up to `1` seconds for `window` to show the expected frame, reading
# it with `window_pixels` into $work/actual.ppm (a window not yet mapped
# cannot be read, and is read again); what it last showed is in `seen`.
# Fails if the program in `pid` ends first; returns 1 at the limit.
wait_for_frame() {
  local until=$(( $(date +%s) + $1 ))
  while :; do
    seen=$("$window_pixels" "$window" "$work/actual.ppm" 2>&1) || seen="(the window's pixels could not be read: $seen)"
    [[ "$seen"$'\n' =~ ^$expected$ ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "ended before it showed a frame"
    [ "$(date +%s)" -lt "$until" ] || return 1
    sleep 0.05
  done
}

# Waits up to `2` seconds until the program, started with frame_clock
# preloaded and RUNSLICE_FRAME_COUNT=$work/frames, has shown `1` more frames
# than when called. It takes one event a frame, so after as many frames as
# events were sent (and one more) it has taken them all.
wait_for_frames() {
  local from want
  from=$(tr -d ' ' <"$work/frames" 2>/dev/null) || from=0
  want=$(( ${from:-0} + $1 ))
  for _ in $(seq $(( ${2:-20} * 100 ))); do
    kill -0 "$pid" 2>/dev/null || fail "ended while $1 frames were awaited"
    [ "$(tr -d ' ' <"$work/frames")" -ge "$want" ] 2>/dev/null && return 0
    sleep 0.01
  done
  fail "fewer than $1 frames in ${2:-20} s"
}
