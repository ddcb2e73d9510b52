#!/usr/bin/env bash
# The pages built as a user builds them (scripts/web.sh --build), then
# checked in Debian's headless Chromium: the demo by tests/web/page_test.mjs,
# the slice explorer by tests/web/slices_test.mjs, the slice explanation by
# tests/web/doc_test.mjs.
#
# usage: web_test.sh OUTPUT-DIR
set -uo pipefail
out=$1 here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm ls --prefix "$here/web" >/dev/null 2>&1 ||
  { echo "FAIL (web): the npm packages of tests/web/package-lock.json are not installed (scripts/setup.sh test installs them)"; exit 1; }
bash "$here/../scripts/web.sh" --build "$work/site" >"$work/build.log" 2>&1 ||
  { echo "FAIL (web): the build failed: $(tail -n 20 "$work/build.log")"; exit 1; }
status=0
node "$here/web/page_test.mjs" "$work/site" "$out" || status=1
node "$here/web/slices_test.mjs" "$work/site" || status=1
node "$here/web/doc_test.mjs" "$work/site" || status=1
exit $status
