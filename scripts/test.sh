#!/usr/bin/env bash
# Sets up what is missing, then builds everything and runs every test: with
# GCC and with Clang, optimised and warnings as errors, the benchmark built
# and run once (the package and the web page in the GCC build); a GCC
# build with AddressSanitizer and UndefinedBehaviorSanitizer, which runs all
# but the real-window, memcheck, packaging and web tests; the drawer's
# fuzzer, built with Clang and both sanitizers, for a fixed number of inputs;
# the drawer's and the loop's tests built for arm64, s390x and i386 and run
# there (scripts/cross.sh; RUNSLICE_CROSS=skip leaves them out); and the
# downloads checked with the package registry unreachable, in a network
# namespace with loopback alone where this user may make one (unshare -n,
# as root), so that a later run is known to need no network (the npm
# packages alone when the cross builds are left out). It ends with each
# stage's tests passed and failed and its time, and fails if any did.
set -euo pipefail
usage="usage: $0   (no arguments: sets up, builds and runs every test)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
case ${RUNSLICE_CROSS:-} in
  ""|skip) ;;
  *) refuse "RUNSLICE_CROSS is 'skip' or unset, not '$RUNSLICE_CROSS'" ;;
esac
cd "$(dirname "$0")/.."
logs=$(mktemp -d)
jobs=$(nproc)
began=$SECONDS
results=()  # one "stage|passed|failed|seconds|note" a stage
failed=0

# stage NAME COMMAND...: runs it, its output shown and kept, and notes
# ctest's counts from it (and $note, if set); a failure is noted and the
# next stage runs.
stage() {
  local name=$1 start=$SECONDS status note=${note:-}
  shift
  echo "== $name"
  set +e
  "$@" 2>&1 | tee "$logs/$name.log"
  status=${PIPESTATUS[0]}
  set -e
  local counts passed=0 fails=0
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$logs/$name.log")
  while read -r f t; do [ -n "$t" ] && passed=$((passed + t - f)) fails=$((fails + f)); done <<<"$counts"
  if [ -z "$counts" ]; then  # no ctest here: the stage is one test
    [ "$status" -eq 0 ] && passed=1 || fails=1
  fi
  if [ "$status" -ne 0 ]; then
    failed=1
    [ -z "$counts" ] || [ "$fails" -gt 0 ] || note="failed (status $status) before its tests ended"
  fi
  results+=("$name|$passed|$fails|$((SECONDS - start))|$note")
  return 0
}

summary() {
  echo
  echo "== summary"
  printf '%-16s %7s %7s %8s\n' stage passed failed time
  local line name passed fails seconds note all_passed=0 all_failed=0
  for line in "${results[@]}"; do
    IFS='|' read -r name passed fails seconds note <<<"$line"
    printf '%-16s %7s %7s %6s s  %s\n' "$name" "$passed" "$fails" "$seconds" "$note"
    all_passed=$((all_passed + passed)) all_failed=$((all_failed + fails))
  done
  local total=$((SECONDS - began))
  printf '%-16s %7s %7s %6s s  (%d min %d s)\n' total "$all_passed" "$all_failed" "$total" $((total / 60)) $((total % 60))
  [ "$failed" -eq 0 ] && echo "every stage passed" || echo "FAILED: see the stages above"
}
trap 'summary; rm -rf "$logs"' EXIT

# Each configuration is a workflow preset of CMakePresets.json (configure,
# build, test), which a developer can run alone: cmake --workflow --preset gcc.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
stage setup bash scripts/setup.sh test
[ "$failed" -eq 0 ] || exit 1
stage build-test cmake --workflow --preset gcc
# The page is built by Emscripten whatever the desktop compiler, and the
# package as Debian builds it, with GCC: Clang's C++ gets no fortified printf
# from glibc, and lintian notes a binary with no fortified call at all.
stage build-clang cmake --workflow --preset clang
stage build-sanitize cmake --workflow --preset sanitize
stage build-fuzz cmake --workflow --preset fuzz

# no_network COMMAND...: runs it in a network namespace of its own, with
# loopback up and nothing else.
no_network() { unshare -n bash -c 'ip link set lo up 2>/dev/null; exec "$@"' no_network "$@"; }
isolated=(no_network) where="with no network (a namespace of its own)"
if ! refusal=$(unshare -n true 2>&1); then
  isolated=() where="with the registry unreachable by proxy only: unshare -n is refused here (${refusal:-status 1})"
fi
if [ "${RUNSLICE_CROSS:-}" = skip ]; then
  results+=("cross|0|0|0|skipped: RUNSLICE_CROSS=skip")
  note="the npm packages only, $where" stage offline "${isolated[@]}" bash tests/offline_test.sh "$PWD" npm
else
  for arch in arm64 s390x i386; do stage "$arch" bash scripts/cross.sh "$arch"; done
  # Needs what the cross stage fetched in the cache.
  note=$where stage offline "${isolated[@]}" bash tests/offline_test.sh "$PWD"
fi
[ "$failed" -eq 0 ]
