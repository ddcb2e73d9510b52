#!/usr/bin/env bash
# What ships, as a user or packager gets it: `cmake --install` into a fresh
# prefix, its menu entry, metadata and manual page through their validators;
# the uninstall after each order of steps a user may take; and
# `cpack -G DEB` in a build of its own (cpack's pre-install step builds
# the tree it runs in, and other tests run from this one meanwhile), dated
# by a packager's SOURCE_DATE_EPOCH: the program's package's name, version, files and
# Depends, Debian's lintian with no tag at all, the binary hardened and
# stripped, and the unpacked program run on SDL's dummy video driver until
# SIGTERM, which must give status 0; the library's -dev package's name,
# files, Depends and lintian, and a C program built from it unpacked.
#
# usage: package_test.sh BUILD-DIR VERSION SOURCE-DIR
set -uo pipefail
build=$1 version=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (package): $*"; exit 1; }

# Install: the program, its menu entry and icons, metadata, manual page,
# licence and changelog.
id=io.github.runslice.runslice
shipped=(bin/runslice share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/runslice.6.gz
         share/doc/runslice/copyright share/doc/runslice/changelog.gz)
for size in 128 16 256 32 48 64; do shipped+=("share/icons/hicolor/${size}x$size/apps/$id.png"); done
# The library (tests/installed_test.sh tries it).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
dev=(include/runslice.h share/doc/librunslice-dev/copyright share/doc/librunslice-dev/changelog.gz
     "$libdir/cmake/runslice/runslice-config.cmake" "$libdir/cmake/runslice/runslice-config-version.cmake")
for series in sdl12 sdl2; do
  dev+=("$libdir/librunslice-$series.a" "$libdir/pkgconfig/runslice-$series.pc"
        "$libdir/cmake/runslice/runslice-$series.cmake" "$libdir/cmake/runslice/runslice-$series-release.cmake")
done
list() { printf '%s\n' "$@" | sort; }
# The prefix does not exist yet, nor does the folder above it, in an empty
# folder of the user's.
mkdir "$work/apps"
prefix=$work/apps/new/runslice
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$installed" = "$(list "${shipped[@]}" "${dev[@]}")" ] || fail "installed files: $installed"
[ -x "$prefix/bin/runslice" ] || fail "bin/runslice is not executable"
entry="$prefix/share/applications/$id.desktop"
hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
for key in Name Comment Exec Categories; do grep -q "^$key=." "$entry" || fail "the entry has no $key"; done
grep -qx 'Exec=runslice' "$entry" || fail "the entry does not run runslice: $(grep ^Exec "$entry")"
grep -qx 'Terminal=false' "$entry" || fail "the entry does not say Terminal=false"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id: $(grep ^Icon "$entry")"
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "the ${size}px icon is $(file -b "$icon")"
done
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
hints=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $hints"
grep -q 'issues\|E:\|W:\|I:\|P:' <<<"$hints" && fail "appstreamcli validate: $hints"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
page="$prefix/share/man/man6/runslice.6.gz"
hints=$(zcat "$page" | groff -ww -z -man 2>&1; MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$hints" ] || fail "the manual page: $hints"
for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' DIAGNOSTICS ENVIRONMENT 'SEE ALSO'; do
  zgrep -qx "\.SH $section" "$page" || fail "the manual page has no $section"
done

# The uninstall removes what the installs made and nothing else, whatever
# came between. tree FOLDER: every path under it, one a line.
tree() { (cd "$1" && find . | sort); }
uninstall() {  # uninstall [DESTDIR [BUILD]]: the target, checked to succeed
  DESTDIR=${1:-} cmake --build "${2:-$build}" --target uninstall >"$work/uninstall.log" 2>&1 ||
    fail "the uninstall target failed: $(tail -n 3 "$work/uninstall.log")"
}
# Into the new prefix, twice over: the folder it was made in stays, empty.
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install a second time failed"
uninstall
[ "$(tree "$work/apps")" = . ] || fail "after the uninstall from a new prefix, apps/ (there before, empty) holds: $(tree "$work/apps" 2>&1 | tr "\n" " ")"

# Into a home, then the package made: the home is left as it was, with its
# empty ~/.local/bin, an empty directory deep in the tree the install also
# uses, another program's menu entry, and a hidden file put into a
# directory the install made; and nothing outside the prefix is named.
# (That last guards this machine's own files: were the package installed
# here, a faulty uninstall could remove them.)
dpkg-query -W -f='${Status}' runslice 2>/dev/null | grep -q ' installed$' &&
  fail "the runslice package is installed on this machine: its files would be at risk; remove it to run this test"
home=$work/home
mkdir -p "$home/.local/bin" "$home/.local/share/icons/hicolor/48x48/apps" "$home/.local/share/applications/other"
echo other >"$home/.local/share/applications/other/keep.desktop"
before=$(tree "$home")
cmake --install "$build" --prefix "$home/.local" >/dev/null || fail "cmake --install into a home failed"
echo mine >"$home/.local/share/doc/runslice/.notes"
own=$work/build
{ cmake -S "$source" -B "$own" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF && cmake --build "$own" -j 2; } \
  >"$work/build.log" 2>&1 || fail "the package's own build failed: $(tail -n 5 "$work/build.log")"
(cd "$own" && SOURCE_DATE_EPOCH=1234567890 cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
grep -lsx "destdir $work/deb/.*" "$build"/install-records/*.txt &&
  fail "cpack installed from the tests' build, which its pre-install step rebuilds while other tests run from it"
record=$(grep -lx "prefix $home/.local" "$build"/install-records/*.txt) || fail "no install record for ~/.local"
outside=$(sed -n 's/^file [0-9a-f]* /file /; /^\(file\|made\|real\) /p' "$record" | grep -v "^[a-z]* $home/\.local/")
[ -z "$outside" ] || fail "the install record names paths outside ~/.local: $outside"
# cpack's own staged install, undone as any other (and its record with it).
staged=$(grep -hx "destdir $work/deb/.*" "$own"/install-records/*.txt | cut -c9- | sort -u)
[ -n "$staged" ] || fail "no install record for cpack's staged install"
while read -r destdir; do uninstall "$destdir" "$own"; done <<<"$staged"
uninstall
removed=$(sed -n 's/^-- Removing: //p' "$work/uninstall.log")
grep -v "^$home/\.local/" <<<"$removed" && fail "the uninstall removed paths outside ~/.local"
[ "$(grep -vc '/$' <<<"$removed")" -eq $(( ${#shipped[@]} + ${#dev[@]} )) ] || fail "the uninstall removed: $removed"
want=$(printf '%s\n' "$before" ./.local/share/doc ./.local/share/doc/runslice ./.local/share/doc/runslice/.notes | sort)
[ "$(tree "$home")" = "$want" ] || fail "after the uninstall from a home: $(diff <(echo "$want") <(tree "$home") | tr '\n' ' ')"

# A staged install (DESTDIR) over a live one into the same prefix: the
# staged uninstall removes the staged files only, the live one the rest.
mkdir "$work/stage"
cmake --install "$build" --prefix "$work/live" >/dev/null || fail "cmake --install into live/ failed"
DESTDIR=$work/stage cmake --install "$build" --prefix "$work/live" >/dev/null || fail "the staged install failed"
uninstall "$work/stage"
[ "$(tree "$work/stage")" = . ] || fail "after the staged uninstall, stage/ holds: $(tree "$work/stage" | tr '\n' ' ')"
[ "$(find "$work/live" -type f | wc -l)" -eq $(( ${#shipped[@]} + ${#dev[@]} )) ] || fail "the staged uninstall removed live files"
uninstall
[ -e "$work/live" ] && fail "after the uninstall, live/ holds: $(tree "$work/live" | tr '\n' ' ')"

# Package: made above, with SOURCE_DATE_EPOCH set, so every file in it is
# dated then.
arch=$(dpkg --print-architecture)
made=$(cd "$work/deb" && find . -maxdepth 1 -name '*.deb' | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$made" = "librunslice-dev_${version}_$arch.deb runslice_${version}_$arch.deb " ] || fail "cpack made: ${made:-no .deb}"
deb=$work/deb/runslice_${version}_$arch.deb
[ "$(dpkg-deb -f "$deb" Package)" = runslice ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
dated() { dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u; }
dates=$(dated "$deb")
[ "$dates" = "2009-02-13 23:31:30" ] || fail "with SOURCE_DATE_EPOCH=1234567890 the package's files are dated $dates"
# Without SOURCE_DATE_EPOCH, the package's own choice: the last commit of
# this source, or without git the newest release in CHANGELOG.md, at 00:00
# UTC. (The reproducible test packs the last commit; this, the files as
# they stand.)
release=$(sed -n 's/^## [^ ]* (\([0-9-]*\))$/\1/p' "$source/CHANGELOG.md" | head -n 1)
choices=("no git|$release 00:00:00|GIT_DIR=$work/no-git")
committed=$(git -C "$source" log -1 --format=%ct 2>/dev/null) &&
  choices+=("the last commit|$(TZ=UTC date -d "@$committed" '+%F %T')|LC_ALL=C")
for choice in "${choices[@]}"; do
  IFS='|' read -r what want setting <<<"$choice"
  (cd "$own" && env -u SOURCE_DATE_EPOCH "$setting" cpack -G DEB -B "$work/deb-date" >"$work/cpack.log" 2>&1) ||
    fail "cpack ($what) failed: $(tail -n 3 "$work/cpack.log")"
  dates=$(dated "$work/deb-date/runslice_${version}_$arch.deb")
  [ "$dates" = "$want" ] || fail "without SOURCE_DATE_EPOCH ($what) the package's files are dated $dates, not $want"
  rm -rf "$work/deb-date"
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort)
[ "$files" = "$(list "${shipped[@]}")" ] ||
  fail "package files: $files"

# Debian's own checker, every tag down to the pedantic ones shown; any
# error, warning or information tag fails.
lintian_clean() {
  lintian --fail-on error,warning,info --display-info --pedantic "$1" >"$work/lintian" 2>&1
  local status=$? tags
  tags=$(grep -v '^running with root privileges' "$work/lintian")
  if [ "$status" -ne 0 ] || [ -n "$tags" ]; then fail "lintian on $(basename "$1") (status $status): $tags"; fi
}
lintian_clean "$deb"

# Depends: the packages that own the libraries the binary needs, no others,
# and among them classic SDL 1.2's runtime.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package has no Depends"
dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/runslice"
hardening=$(hardening-check --nocfprotection "$program") || fail "hardening-check: $hardening"
file -b "$program" | grep -q ', stripped' || fail "the packaged binary is not stripped: $(file -b "$program")"
owners=$(ldd "$program" | awk '$3 ~ /^\// {print $3}' | while read -r lib; do
  dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib"
done | cut -d: -f1 | sort -u)
echo "$owners" | grep -qx libsdl1.2debian || fail "the binary does not use libsdl1.2debian: $owners"
for name in $(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | sort -u); do
  echo "$owners" | grep -qx "$name" || fail "Depends names $name, which owns none of the binary's libraries: $depends"
done
echo "$depends" | grep -q 'libsdl1.2debian' || fail "Depends does not name libsdl1.2debian: $depends"

# The unpacked program runs, and a quit request ends it with status 0.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" >"$work/stdout" 2>/dev/null &
pid=$!
. "$(dirname "$0")/handler.sh"
wait_for_handler "$pid"
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 5 s after SIGTERM"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"

# The -dev package: the library's files, the SDL development packages its
# pkg-config and CMake files name, lintian; and, unpacked, a C program that
# builds from it through pkg-config and runs.
devdeb=$work/deb/librunslice-dev_${version}_$arch.deb
[ "$(dpkg-deb -f "$devdeb" Section)" = libdevel ] || fail "the -dev package's Section: $(dpkg-deb -f "$devdeb" Section)"
files=$(dpkg-deb -c "$devdeb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort)
[ "$files" = "$(list "${dev[@]}")" ] || fail "the -dev package's files: $files"
devdepends=$(dpkg-deb -f "$devdeb" Depends)
[ "$devdepends" = "libsdl1.2-dev, libsdl2-dev" ] || fail "the -dev package's Depends: $devdepends"
lintian_clean "$devdeb"
dpkg-deb -x "$devdeb" "$work/devroot"
mkdir "$work/devpc"
for series in sdl12 sdl2; do
  pc=$work/devroot/usr/$libdir/pkgconfig/runslice-$series.pc
  grep -qx 'prefix=/usr' "$pc" || fail "the -dev package's runslice-$series.pc says $(grep '^prefix=' "$pc")"
  sed "s|^prefix=/usr\$|prefix=$work/devroot/usr|" "$pc" >"$work/devpc/runslice-$series.pc"  # unpacked, not installed
  # shellcheck disable=SC2046  # the flags are words
  gcc -Werror "$(dirname "$0")/installed/draw.c" -o "$work/draw_$series" \
    $(PKG_CONFIG_PATH="$work/devpc" pkg-config --cflags --libs "runslice-$series") 2>"$work/cc.log" ||
    fail "a C program does not build from the unpacked -dev package ($series): $(cat "$work/cc.log")"
  "$work/draw_$series" >"$work/draw.out" || fail "the program built from the -dev package ($series): $(cat "$work/draw.out")"
done
echo "PASS (package): $(basename "$deb"), Depends: $depends; $(basename "$devdeb"), Depends: $devdepends"
