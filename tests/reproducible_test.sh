#!/usr/bin/env bash
# One commit packs to the same bytes wherever it is built: two clones of
# the source's last commit, in folders of different names, each built and
# packed as the README says (no SOURCE_DATE_EPOCH), the second at least a
# second after the first, give the same .deb files, byte for byte, their
# files dated at that commit.
#
# usage: reproducible_test.sh SOURCE-DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (reproducible): $*"; exit 1; }
git -C "$source" rev-parse HEAD >/dev/null 2>&1 || fail "$source is not a git checkout"

pack() {  # pack FOLDER: clone, build, cpack; prints each package's sha256 and name
  git clone -q "$source" "$work/$1" || fail "could not clone $source"
  (cd "$work/$1" && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/$1.log" 2>&1 &&
   cmake --build build -j "$(nproc)" >>"$work/$1.log" 2>&1 && cd build && cpack -G DEB >>"$work/$1.log" 2>&1) ||
    fail "building or packing in $1 failed: $(tail -n 5 "$work/$1.log")"
  (cd "$work/$1/build" && sha256sum ./*.deb)
}
first=$(pack one)
second_from=$(( $(date +%s) + 1 ))
while [ "$(date +%s)" -lt "$second_from" ]; do sleep 0.05; done
second=$(pack a-second-folder)
[ "$(echo "$first" | wc -l)" -eq 2 ] || fail "cpack made: $first"
[ "$first" = "$second" ] || fail "two clones packed differently: $first; and $second"
committed=$(TZ=UTC date -d "@$(git -C "$source" log -1 --format=%ct)" '+%F %T')
for deb in "$work"/one/build/*.deb; do
  dates=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
  [ "$dates" = "$committed" ] || fail "$(basename "$deb")'s files are dated $dates, not at the last commit, $committed"
done
echo "PASS (reproducible): from two clones, $(echo "$first" | tr '\n' ' ')"
