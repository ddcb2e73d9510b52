#!/usr/bin/env bash
# Sets up what is missing, builds the line drawer's fuzzer (Clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for SECONDS
# (default 600) on all cores, starting from the seed corpus.
#
# What it keeps, in build-fuzz/: corpus/, every input that reached new code
# (it grows from run to run; copy the small, telling ones to tests/fuzz/corpus),
# and findings/, each input that drew a wrong pixel or tripped a sanitizer,
# with test-output/ holding the images of the last wrong line. Run one again
# with build-fuzz/tests/line_fuzz FILE.
set -euo pipefail
usage="usage: $0 [SECONDS]   (default 600)"
. "$(dirname "$0")/args.sh"
[ $# -le 1 ] || refuse "unknown argument '$2'"
case "${1:-}" in
  -h|--help) echo "$usage"; exit 0 ;;
  "") ;;
  *) whole SECONDS "$1" 1 ;;
esac
seconds=${1:-600}
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRUNSLICE_SANITIZE=ON -DRUNSLICE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target line_fuzz
mkdir -p build-fuzz/corpus build-fuzz/findings
cd build-fuzz
status=0
tests/line_fuzz -max_total_time="$seconds" -fork="$(nproc)" -ignore_crashes=1 -artifact_prefix=findings/ \
  corpus ../tests/fuzz/corpus || status=$?
found=$(find findings -type f | wc -l)
echo "corpus: build-fuzz/corpus ($(find corpus -type f | wc -l) inputs); findings: build-fuzz/findings ($found)"
[ "$found" -eq 0 ] && [ "$status" -eq 0 ]
