#!/usr/bin/env bash
# The fuzzer for a fixed number of inputs, from a fixed seed, starting from
# the seed corpus; the inputs it adds go to a scratch folder, so that every
# run is the same run. A failing input is kept in OUTPUT-DIR.
#
# usage: fuzz_test.sh FUZZER SEED-CORPUS RUNS OUTPUT-DIR
set -euo pipefail
fuzzer=$1 seeds=$2 runs=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
"$fuzzer" -runs="$runs" -seed=1 -print_final_stats=1 -artifact_prefix="$out/fuzz-" "$work" "$seeds"
