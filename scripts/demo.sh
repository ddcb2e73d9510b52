#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the demo in a window.
set -euo pipefail
usage="usage: $0   (no arguments: sets up, builds and opens the demo's window)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
cmake --preset demo >/dev/null
cmake --build --preset demo -j "$(nproc)"
exec ./build/runslice
