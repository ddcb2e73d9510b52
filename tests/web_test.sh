#!/usr/bin/env bash
# The pages built with the web preset into a build folder of the test's own
# (nothing is installed, and the source tree is not written), then checked
# in Debian's headless Chromium: the demo by tests/web/page_test.mjs, the
# slice explorer by tests/web/slices_test.mjs, the slice explanation by
# tests/web/doc_test.mjs.
#
# usage: web_test.sh BUILD-DIR OUTPUT-DIR
set -uo pipefail
build=$1 out=$2 here=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
npm ls --prefix "$here/../harness" >/dev/null 2>&1 ||
  { echo "FAIL (web): the npm packages of harness/package-lock.json are not installed (scripts/setup.sh test installs them)"; exit 1; }
{ cmake -S "$here/.." --preset web -B "$build" && cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1 ||
  { echo "FAIL (web): the build failed: $(tail -n 20 "$log")"; exit 1; }
status=0
node "$here/web/page_test.mjs" "$build/site" "$out" || status=1
node "$here/web/slices_test.mjs" "$build/site" || status=1
node "$here/web/doc_test.mjs" "$build/site" || status=1
exit $status
