#!/usr/bin/env bash
# The library as another program's build gets it: the `dev` component
# installed into a fresh prefix, exactly its files; then tests/installed/draw.c
# built from that prefix alone, as C and as C++, on both SDL series, through
# pkg-config and through CMake's find_package, each run once; the C programs
# link as C, without C++'s runtime. Last, examples/ built the same way and run on SDL's
# dummy video driver, which saves each frame it shows, until SIGTERM.
#
# usage: installed_test.sh BUILD-DIR SOURCE-DIR
set -uo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (installed): $*"; exit 1; }
prefix=$work/prefix
lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

cmake --install "$build" --prefix "$prefix" --component dev >/dev/null || fail "cmake --install --component dev failed"
shipped=(include/runslice.h share/doc/librunslice-dev/copyright share/doc/librunslice-dev/changelog.gz)
for series in sdl12 sdl2; do
  shipped+=("$lib/librunslice-$series.a" "$lib/pkgconfig/runslice-$series.pc"
            "$lib/cmake/runslice/runslice-$series.cmake" "$lib/cmake/runslice/runslice-$series-release.cmake")
done
shipped+=("$lib/cmake/runslice/runslice-config.cmake" "$lib/cmake/runslice/runslice-config-version.cmake")
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(printf '%s\n' "${shipped[@]}" | sort)" ] || fail "installed files: $installed"

# run NAME SDL-VERSION PROGRAM: it prints its surface beside the expected
# one and the SDL it was built against, and succeeds.
run() {
  "$3" >"$work/$1.out" 2>&1 || fail "$1: $(cat "$work/$1.out")"
  tail -n 1 "$work/$1.out" | grep -q "^SDL $2\.[0-9]*: ok$" || fail "$1 is not on SDL $2: $(cat "$work/$1.out")"
}
# as_c NAME BUILD-DIR TARGET: CMake links the target with the C compiler
# alone, as for any C program, not with C++'s driver and runtime.
as_c() {
  local command
  command=$(cat "$2/CMakeFiles/$3.dir/link.txt")
  [[ $command == "$(sed -n 's/^CMAKE_C_COMPILER:[A-Z]*=//p' "$2/CMakeCache.txt") "* ]] ||
    fail "CMake links $1 as: $command"
}
draw=$source/tests/installed/draw.c
export PKG_CONFIG_PATH=$prefix/$lib/pkgconfig
for series in sdl12 sdl2; do
  [ $series = sdl12 ] && major=1 || major=2
  flags=$(pkg-config --cflags --libs "runslice-$series") || fail "pkg-config does not find runslice-$series"
  # shellcheck disable=SC2086  # the flags are words
  gcc -std=c99 -Wall -Wextra -Werror "$draw" $flags -o "$work/c_$series" 2>"$work/cc.log" ||
    fail "gcc with pkg-config's runslice-$series: $(cat "$work/cc.log")"
  # shellcheck disable=SC2086
  g++ -x c++ -Wall -Wextra -Werror "$draw" $flags -o "$work/cxx_$series" 2>"$work/cc.log" ||
    fail "g++ with pkg-config's runslice-$series: $(cat "$work/cc.log")"
  run "pkg-config.c.$series" "$major" "$work/c_$series"
  run "pkg-config.c++.$series" "$major" "$work/cxx_$series"
done

{ cmake -S "$source/tests/installed" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build "$work/cmake"; } >"$work/cmake.log" 2>&1 || fail "the CMake build: $(tail -n 20 "$work/cmake.log")"
for series in sdl12 sdl2; do
  [ $series = sdl12 ] && major=1 || major=2
  as_c "the C program on $series" "$work/cmake" "draw_c_$series"
  run "cmake.c.$series" "$major" "$work/cmake/draw_c_$series"
  run "cmake.c++.$series" "$major" "$work/cmake/draw_cxx_$series"
done

# The example: its first frame, saved by the dummy driver, holds the star:
# the line heading right from the centre in its first colour, the corner
# between lines black.
{ cmake -S "$source/examples" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" &&
  cmake --build "$work/example"; } >"$work/example.log" 2>&1 || fail "building the example: $(tail -n 20 "$work/example.log")"
as_c "the example" "$work/example" lines
mkdir "$work/frames"
(cd "$work/frames" && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 exec "$work/example/lines") 2>"$work/example.err" &
pid=$!
. "$(dirname "$0")/handler.sh"
wait_for_handler "$pid"
for _ in $(seq 500); do
  [ -n "$(ls "$work/frames")" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the example still runs 5 s after SIGTERM"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "the example ended with status $status: $(cat "$work/example.err")"
frame=$(find "$work/frames" -name '*.bmp' | sort | head -n 1)
[ -n "$frame" ] || fail "the example showed no frame"
pixels=$(convert "$frame" -format '%w %h %[pixel:p{400,200}] %[pixel:p{1,1}]' info:)
[ "$pixels" = "640 400 srgb(255,64,160) srgb(0,0,0)" ] || fail "the example's first frame: $pixels"
echo "PASS (installed): $(printf '%s ' "${shipped[@]}")"
