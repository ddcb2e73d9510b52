#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the demo in a window.
set -euo pipefail
usage="usage: $0   (no arguments: sets up, builds and opens the demo's window)"
. "$(dirname "$0")/args.sh"
[ $# -le 1 ] || refuse "unknown argument '$2'"
case "${1:-}" in
  "") ;;
  -h|--help) echo "$usage"; exit 0 ;;
  *) refuse "unknown argument '$1'" ;;
esac
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target runslice -j "$(nproc)"
exec ./build/runslice
