#!/usr/bin/env bash
# Regenerates the README's pictures: docs/screenshot.png, the real window on
# an Xvfb of its own; docs/explorer.png, the slice explorer's page in
# headless Chromium; and the slice explanation's figures, docs/figures/
# (the README shows slices.svg too), as the web build draws them.
set -euo pipefail
usage="usage: $0   (no arguments: rewrites docs/screenshot.png, docs/explorer.png and docs/figures/)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake --preset pictures >/dev/null
cmake --build --preset pictures -j "$(nproc)"

work=$(mktemp -d)
wm_close=build-pictures/tools/wm_close
. harness/xvfb.sh
start_xvfb

./build-pictures/runslice >/dev/null 2>&1 &
pid=$!
find_window
sleep 1
xwd -silent -id "$window" | convert xwd:- -strip docs/screenshot.png
close_window

bash scripts/web.sh --build "$work/site" >/dev/null 2>&1
node tools/web/slices_picture.mjs "$work/site" "$work/explorer.png"
convert "$work/explorer.png" -strip docs/explorer.png
mkdir -p docs/figures
cp "$work"/site/figures/*.svg docs/figures/
echo "wrote docs/screenshot.png, docs/explorer.png and docs/figures/"
