# shellcheck shell=bash
# Sourced by shell tests that signal the program: waits up to `2` seconds
# (10 by default) until process `1` has a handler of its own for SIGTERM,
# which SDL installs as it starts; fails (with the sourcing script's `fail`)
# if it ends first or never has one.
wait_for_handler() {
  local mask
  for _ in $(seq $(( ${2:-10} * 100 ))); do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || mask=
    [ -n "$mask" ] || fail "the program ended before it had a handler for SIGTERM"
    (( 16#$mask >> 14 & 1 )) && return 0
    sleep 0.01
  done
  fail "no handler for SIGTERM after ${2:-10} s"
}
