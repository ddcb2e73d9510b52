#!/usr/bin/env bash
# What ships, as a user or packager gets it: `cmake --install` into a fresh
# prefix, the desktop entry through desktop-file-validate, and `cpack -G DEB`:
# the package's name, version, files and Depends, and the unpacked program
# run on SDL's dummy video driver until SIGTERM, which must give status 0.
#
# usage: package_test.sh BUILD-DIR VERSION
set -uo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (package): $*"; exit 1; }

# Install: the program and its menu entry, nothing more.
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
installed=$(cd "$work/prefix" && find . -type f | sort)
[ "$installed" = $'./bin/runslice\n./share/applications/runslice.desktop' ] ||
  fail "installed files: $installed"
[ -x "$work/prefix/bin/runslice" ] || fail "bin/runslice is not executable"
entry="$work/prefix/share/applications/runslice.desktop"
hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
for key in Name Comment Exec Categories; do grep -q "^$key=." "$entry" || fail "the entry has no $key"; done
grep -qx 'Exec=runslice' "$entry" || fail "the entry does not run runslice: $(grep ^Exec "$entry")"
grep -qx 'Terminal=false' "$entry" || fail "the entry does not say Terminal=false"

# Package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >cpack.log 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/deb" -maxdepth 1 -name '*.deb')
[ "$(echo "$deb" | wc -l)" -eq 1 ] && [ -n "$deb" ] || fail "cpack made: ${deb:-no .deb}"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "runslice_${version}_$arch.deb" ] || fail "package file is $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = runslice ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
[ "$files" = $'./usr/bin/runslice\n./usr/share/applications/runslice.desktop' ] ||
  fail "package files: $files"

# Depends: the packages that own the libraries the binary needs, no others,
# and among them classic SDL 1.2's runtime.
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package has no Depends"
dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/runslice"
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
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the unpacked program ended on its own: $(cat "$work/stdout")"
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 5 s after SIGTERM"; }
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "PASS (package): $(basename "$deb"); Depends: $depends"
