#!/usr/bin/env bash
# Sets up what is missing, then builds everything and runs every test: with
# GCC and with Clang, optimised and warnings as errors, the benchmark built
# and run once (the package and the web page in the GCC build); a GCC
# build with AddressSanitizer and UndefinedBehaviorSanitizer, which runs all
# but the real-window, memcheck, packaging and web tests; the drawer's
# fuzzer, built with Clang and both sanitizers, for a fixed number of inputs;
# and the drawer's and the loop's tests built for arm64, s390x and i386 and
# run there (scripts/cross.sh).
set -euo pipefail
usage="usage: $0   (no arguments: sets up, builds and runs every test)"
. "$(dirname "$0")/args.sh"
[ $# -le 1 ] || refuse "unknown argument '$2'"
case "${1:-}" in
  "") ;;
  -h|--help) echo "$usage"; exit 0 ;;
  *) refuse "unknown argument '$1'" ;;
esac
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

build() {  # build DIR CMAKE-ARGS... then run ctest with CTEST_ARGS
  local dir=$1; shift
  echo "== $dir"
  cmake -S . -B "$dir" -DRUNSLICE_WERROR=ON -DRUNSLICE_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "${ctest_args[@]}")
}

ctest_args=()
build build-test -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
# The page is built by Emscripten whatever the desktop compiler, and the
# package as Debian builds it, with GCC: Clang's C++ gets no fortified printf
# from glibc, and lintian notes a binary with no fortified call at all.
ctest_args=(-LE 'web|package')
build build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
ctest_args=(-LE 'real-window|package|memcheck|web')
build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DRUNSLICE_SANITIZE=ON

echo "== build-fuzz"
cmake -S . -B build-fuzz -DRUNSLICE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRUNSLICE_SANITIZE=ON -DRUNSLICE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target line_fuzz
(cd build-fuzz && ctest --output-on-failure -L fuzz)

bash scripts/cross.sh arm64 s390x i386
