#!/usr/bin/env bash
# The ways a project takes the library in besides an install prefix, each
# from a fresh build folder, one named case a row (`parent_test.sh BUILD
# SOURCE CASE` runs one):
#   library-alone  this project, only the library targets built, then the
#                  `dev` component installed: exactly the library's files;
#   sdl2-only      this project on a machine without SDL 1.2's development
#                  files (find_package(SDL) finds no SDL.h: its folder is
#                  ignored, CMAKE_IGNORE_PATH): it says in one line what it
#                  leaves out, builds the SDL2 library and example and
#                  nothing of the demo, installs the SDL2 library's files and
#                  uninstalls them;
#   sdl12-only     this project without SDL2's development files (the
#                  folders of its CMake package ignored): it says in one line
#                  what it leaves out, builds the demo, and cpack makes the
#                  program's package alone and says it made no
#                  librunslice-dev;
#   subdirectory   tests/installed/parent, a user's project, with
#   fetch          add_subdirectory, or FetchContent from a local archive of
#                  the sources: it must configure beside targets named as
#                  the demo's, see only runslice_* targets and no CPack or
#                  CTest, build and run ../draw.c on both series, link the
#                  SDL2 archive into a shared object built without PIE (as a
#                  compiler that does not default to it builds), which
#                  exports runslice_line and its own names only, and
#                  install nothing of runslice;
#   subdirectory-install  the same with RUNSLICE_INSTALL=ON: the parent's
#                  install holds the library's files besides its own.
#
# usage: parent_test.sh BUILD-DIR SOURCE-DIR [CASE]
set -uo pipefail
build=$1 source=$2 only=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (parent, $case): $*"; exit 1; }
lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
parent=$source/tests/installed/parent

# library_files SERIES...: what an install of the library holds for them.
library_files() {
  local series
  echo include/runslice.h
  echo "$lib/cmake/runslice/runslice-config.cmake"
  echo "$lib/cmake/runslice/runslice-config-version.cmake"
  for series in "$@"; do
    echo "$lib/librunslice-$series.a"
    echo "$lib/pkgconfig/runslice-$series.pc"
    echo "$lib/cmake/runslice/runslice-$series.cmake"
    echo "$lib/cmake/runslice/runslice-$series-release.cmake"
  done
}
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
# expect_files PREFIX FILE...: the prefix holds exactly these files.
expect_files() {
  local prefix=$1
  shift
  [ "$(files_in "$prefix")" = "$(printf '%s\n' "$@" | sort)" ] ||
    fail "installed: $(diff <(printf '%s\n' "$@" | sort) <(files_in "$prefix") | grep '^[<>]' | tr '\n' ' ')"
}
# step LOG COMMAND...: runs it, failing with the log's end.
step() {
  local log=$work/$1
  shift
  "$@" >"$log" 2>&1 || fail "$* failed: $(tail -n 15 "$log")"
}
# run PROGRAM...: it succeeds.
run() { "$@" >"$work/run.log" 2>&1 || fail "$1: $(cat "$work/run.log")"; }

library_alone() {
  step configure.log cmake -S "$source" -B "$work/b" -DBUILD_TESTING=OFF
  step build.log cmake --build "$work/b" --target runslice_sdl12 runslice_sdl2
  step install.log cmake --install "$work/b" --prefix "$work/p" --component dev
  mapfile -t want < <(library_files sdl12 sdl2)
  expect_files "$work/p" "${want[@]}" share/doc/librunslice-dev/copyright share/doc/librunslice-dev/changelog.gz
}

sdl2_only() {
  step configure.log cmake -S "$source" -B "$work/b" -DCMAKE_IGNORE_PATH=/usr/include/SDL
  grep -q 'Could NOT find SDL (missing: SDL_INCLUDE_DIR)' "$work/configure.log" ||
    fail "SDL 1.2 was found all the same: $(grep -i sdl "$work/configure.log")"
  said=$(grep -c -- '-- SDL 1.2 not found (libsdl1.2-dev): building the SDL2 library and its example only, not the demo' \
         "$work/configure.log")
  [ "$said" = 1 ] || fail "it does not say once what it leaves out: $(cat "$work/configure.log")"
  step build.log cmake --build "$work/b"
  [ -x "$work/b/examples/lines_sdl2" ] || fail "no SDL2 example built"
  made=$(cd "$work/b" && find . -type f \( -name '*.a' -o -perm -u+x \) ! -path './CMakeFiles/*' | sort | tr '\n' ' ')
  [ "$made" = "./examples/lines_sdl2 ./raster/librunslice-sdl2.a " ] || fail "built: $made"
  step install.log cmake --install "$work/b" --prefix "$work/p"
  mapfile -t want < <(library_files sdl2)
  expect_files "$work/p" "${want[@]}"
  step uninstall.log cmake --build "$work/b" --target uninstall
  [ -e "$work/p" ] && fail "the uninstall left: $(files_in "$work/p" | tr '\n' ' ')"
}

sdl12_only() {
  step configure.log cmake -S "$source" -B "$work/b" -DBUILD_TESTING=OFF -DCMAKE_IGNORE_PATH="/usr/$lib/cmake/SDL2;/$lib/cmake/SDL2"
  said=$(grep -c -- '-- SDL2 not found (libsdl2-dev): building no SDL2 library, SDL2 example or librunslice-dev package' \
         "$work/configure.log")
  [ "$said" = 1 ] || fail "it does not say once what it leaves out: $(cat "$work/configure.log")"
  step build.log cmake --build "$work/b"
  [ -x "$work/b/runslice" ] && [ -x "$work/b/examples/lines_sdl12" ] || fail "no demo or SDL 1.2 example built"
  [ -e "$work/b/raster/librunslice-sdl2.a" ] && fail "an SDL2 library was built without SDL2"
  (cd "$work/b" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || fail "cpack failed: $(tail -n 15 "$work/cpack.log")"
  grep -q 'librunslice-dev not made: this build found no SDL2 (libsdl2-dev)' "$work/cpack.log" ||
    fail "cpack does not say it made no librunslice-dev: $(cat "$work/cpack.log")"
  made=$(cd "$work/deb" && find . -maxdepth 1 -name '*.deb' | sed 's|^\./||; s|_.*||' | sort | tr '\n' ' ')
  [ "$made" = "runslice " ] || fail "cpack made: $made"
}

# from_parent [CMAKE-ARGUMENT...]: the parent configured, built and run;
# its install in $work/p.
from_parent() {
  step configure.log cmake -S "$parent" -B "$work/b" -DCMAKE_C_FLAGS=-fno-pie -DCMAKE_CXX_FLAGS=-fno-pie \
    -DCMAKE_EXE_LINKER_FLAGS=-no-pie -DCMAKE_BUILD_TYPE=Release "$@"
  step build.log cmake --build "$work/b"
  for series in sdl12 sdl2; do run "$work/b/draw_$series"; done
  run "$work/b/use_shared"
  exported=$(nm -D --defined-only "$work/b/libuser_lines.so" | awk '{print $3}' |
             grep -vx '_init\|_fini\|_edata\|_end\|__bss_start' | sort | tr '\n' ' ')
  [ "$exported" = "runslice_line user_lines_diagonal " ] || fail "the user's shared object exports: $exported"
  step install.log cmake --install "$work/b" --prefix "$work/p"
}

subdirectory() {
  from_parent -DRUNSLICE_SOURCE="$source"
  expect_files "$work/p" bin/draw_sdl2
}

fetch() {
  # The sources as a release archive holds them: the tracked and the new
  # files, none of a build.
  (cd "$source" && git ls-files -co --exclude-standard -z | while read -r -d '' f; do [ ! -e "$f" ] || printf '%s\0' "$f"; done |
     tar --null -T - --transform 's|^|runslice/|' -czf "$work/runslice.tar.gz") ||
    fail "could not archive the sources"
  from_parent -DRUNSLICE_URL="file://$work/runslice.tar.gz"
  [ -f "$work/b/_deps/runslice-src/raster/runslice.h" ] || fail "FetchContent did not unpack the archive"
  expect_files "$work/p" bin/draw_sdl2
}

subdirectory_install() {
  from_parent -DRUNSLICE_SOURCE="$source" -DRUNSLICE_INSTALL=ON
  lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$work/b/CMakeCache.txt")  # the parent's
  mapfile -t want < <(library_files sdl12 sdl2)
  expect_files "$work/p" bin/draw_sdl2 "${want[@]}"
}

ran=0
for case in library-alone sdl2-only sdl12-only subdirectory fetch subdirectory-install; do
  [ -z "$only" ] || [ "$only" = "$case" ] || continue
  rm -rf "${work:?}"/*
  "${case//-/_}"
  echo "ok: $case"
  ran=$((ran + 1))
done
case=${only:-all}
[ "$ran" -gt 0 ] || fail "no case named $only"
echo "PASS (parent)"
