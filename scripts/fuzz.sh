#!/usr/bin/env bash
# Sets up what is missing, builds the line drawer's fuzzer (Clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer; the preset "fuzz") and
# runs it for --seconds N (default 600) on all cores, starting from the seed
# corpus.
#
# What it keeps, in build-fuzz/: corpus/, every input that reached new code
# (it grows from run to run; copy the small, telling ones to tests/fuzz/corpus),
# and findings/, each input that drew a wrong pixel or tripped a sanitizer,
# with test-output/ holding the images of the last wrong line. Run one again
# with build-fuzz/tests/line_fuzz FILE.
set -euo pipefail
usage="usage: $0 [--seconds N]   (default 600)"
. "$(dirname "$0")/args.sh"
seconds=600
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$(option_value "$@"); whole --seconds "$seconds" 1; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p build-fuzz/corpus build-fuzz/findings
cd build-fuzz
status=0
tests/line_fuzz -max_total_time="$seconds" -fork="$(nproc)" -ignore_crashes=1 -artifact_prefix=findings/ \
  corpus ../tests/fuzz/corpus || status=$?
found=$(find findings -type f | wc -l)
echo "corpus: build-fuzz/corpus ($(find corpus -type f | wc -l) inputs); findings: build-fuzz/findings ($found)"
[ "$found" -eq 0 ] && [ "$status" -eq 0 ]
