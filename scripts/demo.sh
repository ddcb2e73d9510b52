#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the demo in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target runslice -j "$(nproc)"
exec ./build/runslice
