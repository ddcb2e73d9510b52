#!/usr/bin/env bash
# Measures the slice explorer in Debian's headless Chromium: the time from
# moving an endpoint of the grid's longest line to the new picture, and the
# page's load size (tools/web/slices_latency.mjs).
set -euo pipefail
usage="usage: $0   (no arguments)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash scripts/web.sh --build "$work/site" >/dev/null 2>&1
node tools/web/slices_latency.mjs "$work/site"
