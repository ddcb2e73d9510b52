#!/usr/bin/env bash
# The pages built with the web preset into a build folder of the test's own
# (nothing is installed, and the source tree is not written), then each
# checked in Debian's headless Chromium: the demo by tests/web/page_test.mjs,
# the slice explorer by tests/web/slices_test.mjs, the slice explanation by
# tests/web/doc_test.mjs. CTest runs the build once and the three pages'
# tests after it, side by side.
#
# usage: web_test.sh build BUILD-DIR
#        web_test.sh page|slices|doc BUILD-DIR OUTPUT-DIR
set -uo pipefail
what=$1 build=$2 here=$(cd "$(dirname "$0")" && pwd)
case $what in
  build)
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    npm ls --prefix "$here/../harness" >/dev/null 2>&1 ||
      { echo "FAIL (web): the npm packages of harness/package-lock.json are not installed (scripts/setup.sh test installs them)"; exit 1; }
    { cmake -S "$here/.." --preset web -B "$build" && cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1 ||
      { echo "FAIL (web): the build failed: $(tail -n 20 "$log")"; exit 1; }
    echo "PASS (web): the pages built in $build/site" ;;
  page) exec node "$here/web/page_test.mjs" "$build/site" "$3" ;;
  slices|doc) exec node "$here/web/${what}_test.mjs" "$build/site" ;;
  *) echo "FAIL (web): no test '$what'"; exit 1 ;;
esac
