# Sourced by the real-window tests: an Xvfb of their own and the demo's window.
# Needs `work` (a scratch directory) and `fail` from the sourcing script.

# Starts Xvfb on a display number of its own choosing (tests running side by
# side must not share one), `1` bits deep (24 by default; 8 is a PseudoColor
# display), and exports DISPLAY; the server and any program in `pid` are
# stopped when the script exits. -noreset: the server would otherwise reset
# as its last client leaves, and refuse the next one meanwhile.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "1024x768x${1:-24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap stop_xvfb EXIT
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      export DISPLAY=:$(head -n 1 "$work/display")
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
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
  wait "$pid"; status=$?; pid=
}
