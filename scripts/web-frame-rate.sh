#!/usr/bin/env bash
# Measures the demo's page in Debian's headless Chromium: frames a second,
# CPU, and where the time goes (tools/web/frame_rate.mjs), over 10 seconds.
set -euo pipefail
usage="usage: $0 [--seconds S]   (default: 10)"
. "$(dirname "$0")/args.sh"
seconds=10
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$(option_value "$@"); seconds --seconds "$seconds"; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash scripts/web.sh --build "$work/site" >/dev/null 2>&1
node tools/web/frame_rate.mjs "$work/site" "$seconds"
