#!/usr/bin/env bash
# The library as another program's build gets it: the `dev` component
# installed into a fresh prefix, exactly its files; then tests/installed/draw.c
# built from that prefix alone, as C and as C++, on both SDL series, through
# pkg-config and through CMake's find_package, each run once; the C programs
# link as C, without C++'s runtime. pkg-config's files give the project's
# version, and under /usr (a package's staged install) say prefix=/usr, so
# that pkg-config leaves its system folders out of the flags;
# find_package(runslice VERSION COMPONENTS) takes what it should and
# refuses the rest, a table of cases. The renderer path (a streaming
# texture's locked pixels drawn on) runs on SDL2's dummy video driver. Last,
# examples/ built the same way and run on SDL's dummy video driver (SDL2's
# saves each frame it shows) until SIGTERM.
#
# usage: installed_test.sh BUILD-DIR SOURCE-DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3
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
  said=$(pkg-config --modversion "runslice-$series")
  [ "$said" = "$version" ] || fail "pkg-config says runslice-$series is version $said, the project $version"
done
DESTDIR=$work/stage cmake --install "$build" --prefix /usr --component dev >/dev/null ||
  fail "the staged install into /usr failed"
for series in sdl12 sdl2; do
  pc=$work/stage/usr/$lib/pkgconfig/runslice-$series.pc
  grep -qx 'prefix=/usr' "$pc" || fail "installed under /usr, runslice-$series.pc says $(grep '^prefix=' "$pc")"
  flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs "runslice-$series")
  [[ " $flags " != *" -L"* && " $flags " != *" -I/usr/include "* ]] ||
    fail "under /usr, pkg-config gives runslice-$series's system folders: $flags"
done
DESTDIR=$work/stage cmake --build "$build" --target uninstall >/dev/null || fail "the staged install's uninstall failed"

# find_package(runslice ARGUMENTS): found or not, and the targets imported.
IFS=. read -r major minor _ <<<"$version"
all="runslice::sdl12 runslice::sdl2"
finds=(
  "this version|$version|TRUE $all"
  "exactly this one|$version EXACT|TRUE $all"
  "an older minor|$major.0|TRUE $all"
  "the next minor|$major.$((minor + 1))|FALSE "
  "the next major|$((major + 1))|FALSE "
  "the previous major|$((major - 1)).9|FALSE "
  "one series|$version COMPONENTS sdl2|TRUE runslice::sdl2"
  "an unknown series|COMPONENTS bogus|FALSE "
  "an unknown series besides|COMPONENTS sdl12 bogus|FALSE "
  "an unknown optional series|COMPONENTS sdl2 OPTIONAL_COMPONENTS bogus|TRUE runslice::sdl2"
)
for row in "${finds[@]}"; do
  IFS='|' read -r name request want <<<"$row"
  cmake -S "$source/tests/installed/find" -B "$work/find" -U runslice_DIR -DCMAKE_PREFIX_PATH="$prefix" \
    "-DREQUEST=${request// /;}" >"$work/find.log" 2>&1 || fail "find_package, $name: $(tail -n 20 "$work/find.log")"
  got=$(cat "$work/find/found.txt")
  [ "$got" = "$want" ] || fail "find_package(runslice $request), $name: found '$got', not '$want'"
done

{ cmake -S "$source/tests/installed" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" &&
  cmake --build "$work/cmake"; } >"$work/cmake.log" 2>&1 || fail "the CMake build: $(tail -n 20 "$work/cmake.log")"
for series in sdl12 sdl2; do
  [ $series = sdl12 ] && major=1 || major=2
  as_c "the C program on $series" "$work/cmake" "draw_c_$series"
  run "cmake.c.$series" "$major" "$work/cmake/draw_c_$series"
  run "cmake.c++.$series" "$major" "$work/cmake/draw_cxx_$series"
done
as_c "the renderer path" "$work/cmake" renderer
SDL_VIDEODRIVER=dummy "$work/cmake/renderer" >"$work/renderer.out" 2>&1 ||
  fail "the renderer path: $(cat "$work/renderer.out")"

# The examples: each ends with status 0 at SIGTERM; the SDL2 one's first
# frame, saved by the dummy driver, holds the star: the line heading right
# from the centre in its first colour, the corner between lines black.
{ cmake -S "$source/examples" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" &&
  cmake --build "$work/example"; } >"$work/example.log" 2>&1 || fail "building the examples: $(tail -n 20 "$work/example.log")"
. "$(dirname "$0")/handler.sh"
for series in sdl12 sdl2; do
  as_c "the $series example" "$work/example" "lines_$series"
  rm -rf "$work/frames" && mkdir "$work/frames"
  (cd "$work/frames" && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 exec "$work/example/lines_$series") 2>"$work/example.err" &
  pid=$!
  wait_for_handler "$pid"
  for _ in $(seq 500); do
    [ $series = sdl12 ] || [ -n "$(ls "$work/frames")" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the $series example still runs 5 s after SIGTERM"; }
  wait "$pid"; status=$?
  [ "$status" -eq 0 ] || fail "the $series example ended with status $status: $(cat "$work/example.err")"
done
frame=$(find "$work/frames" -name '*.bmp' | sort | head -n 1)
[ -n "$frame" ] || fail "the SDL2 example showed no frame"
pixels=$(convert "$frame" -format '%w %h %[pixel:p{400,200}] %[pixel:p{1,1}]' info:)
[ "$pixels" = "640 400 srgb(255,64,160) srgb(0,0,0)" ] || fail "the SDL2 example's first frame: $pixels"
echo "PASS (installed): $(printf '%s ' "${shipped[@]}")"
