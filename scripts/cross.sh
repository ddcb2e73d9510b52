#!/usr/bin/env bash
# Builds the drawer's tests and the loop's scripted tests for another
# architecture and runs them: arm64 (64-bit) and s390x (64-bit, big-endian)
# with Debian's cross compilers under qemu-user, i386 (32-bit) with Clang,
# natively. Debian's SDL 1.2 and GoogleTest for the architecture, and the
# libraries they need at run time, are fetched with apt-get download (a
# private package index, so nothing of this machine's own is installed or
# changed) and unpacked into a sysroot, kept in the user's cache folder
# ($XDG_CACHE_HOME, by default ~/.cache, in runslice/cross/ARCH) under the
# packages' versions: a later run, from any clone, fetches nothing new, and
# runs with the package registry unreachable. With no registry and nothing
# cached it stops, saying what it could not fetch.
#
# usage: cross.sh [--fetch-only] ARCH...   (arm64, s390x, i386; default: all three)
set -euo pipefail
usage="usage: $0 [--fetch-only] [arm64|s390x|i386]..."
. "$(dirname "$0")/args.sh"
fetch_only=
[ "${1:-}" = --fetch-only ] && { fetch_only=1; shift; }
for a in "$@"; do
  case $a in
    arm64|s390x|i386) ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown architecture '$a'" ;;
  esac
done
[ $# -gt 0 ] || set -- arm64 s390x i386
cd "$(dirname "$0")/.."
bash scripts/setup.sh cross
top=$(pwd)

# Debian's packages for `arch`, unpacked into a sysroot of the cache, named
# `sysroot` on return: SDL's and GoogleTest's headers and link libraries,
# and everything SDL and the tests load. Each fetch is retried and timed.
# Every clone of every user shares the cache, so each architecture's is
# locked while it is read or filled (one waits for another), and a sysroot
# is filled in a folder of its own and moved into place only when whole:
# one in place is never changed again.
cache=${XDG_CACHE_HOME:-$HOME/.cache}/runslice/cross
make_sysroot() {
  local arch=$1 base=$cache/$1 lock
  mkdir -p "$base"
  exec {lock}>"$base/lock"
  flock -n "$lock" || { echo "$arch: waiting while another run fills $base"; flock "$lock"; }
  fill_sysroot "$arch" "$base"
  exec {lock}>&-
}
fill_sysroot() {
  local arch=$1 base=$2
  local apt=$base/apt
  rm -rf "$base"/fill-* "$base"/debs-*  # left by a run that was stopped: no other fills now
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  [ -e "$apt/status" ] || : >"$apt/status"
  local opts=(-o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" -o "Dir::State::Lists=$apt/lists"
              -o "Dir::Cache=$apt/cache" -o "Dir::State::Status=$apt/status" -o Debug::NoLocking=1
              -o APT::Sandbox::User=root -o Acquire::Retries=2 -o Acquire::http::Timeout=10
              -o Acquire::https::Timeout=10)
  # apt-get update says "W: Failed to fetch" and still succeeds when the
  # registry does not answer: the log tells.
  timeout 40 apt-get "${opts[@]}" update -qq >"$base/update.log" 2>&1 || echo "E: timed out or failed" >>"$base/update.log"
  if grep -q '^[WE]: ' "$base/update.log"; then
    compgen -G "$apt/lists/*_Packages*" >/dev/null ||
      { echo "cross.sh: could not fetch Debian's $arch package lists, and none are cached in $apt:" \
             "$(grep -m1 '^[WE]: ' "$base/update.log" | cut -c4- | cut -c1-160)" >&2; return 1; }
    echo "$arch: the package registry did not answer: the lists fetched before are used"
  fi
  # The run-time closure of SDL and the C++ library, one of each choice
  # (elogind's library is the other choice for systemd's), at the versions
  # the lists name: the sysroot's key.
  local packages
  packages=$(apt-cache "${opts[@]}" depends --recurse --no-recommends --no-suggests --no-conflicts \
               --no-breaks --no-replaces --no-enhances libsdl1.2debian libc6 libstdc++6 |
             grep -v '^ \|^<' | grep -vx libelogind0 | sort -u; echo libsdl1.2-dev; echo libgtest-dev)
  local versions key
  versions=$(apt-cache "${opts[@]}" show --no-all-versions $packages | awk '/^Package:/ {p=$2} /^Version:/ {print p "=" $2}')
  key=$(sha256sum <<<"$versions" | cut -c1-16)
  sysroot=$base/sysroot-$key
  [ -e "$sysroot/.complete" ] && { echo "$arch: Debian's packages from the cache, $sysroot"; return 0; }
  echo "fetching Debian's $arch packages for the tests"
  rm -rf "$sysroot"  # unmarked: cut short by an earlier version of this script
  local fill
  fill=$(mktemp -d "$base/fill-XXXXXX")
  mkdir "$fill/debs" "$fill/sysroot"
  if ! (cd "$fill/debs" && timeout 300 apt-get "${opts[@]}" download -qq $versions >"$base/download.log" 2>&1); then
    echo "cross.sh: could not fetch Debian's $arch packages: $(grep -m1 '^[WE]: ' "$base/download.log" | cut -c4- |
         cut -c1-160)" >&2
    rm -rf "$fill"
    return 1
  fi
  for deb in "$fill"/debs/*.deb; do dpkg-deb -x "$deb" "$fill/sysroot"; done
  touch "$fill/sysroot/.complete"
  mv -T "$fill/sysroot" "$sysroot"
  rm -rf "$fill"
}

for arch in "$@"; do
  echo "== build-cross/$arch"
  make_sysroot "$arch"
  [ -z "$fetch_only" ] || continue
  start=$SECONDS
  build=build-cross/$arch/build
  # A build made with another sysroot (its packages updated, the cache
  # moved) keeps that one's paths in its cache: configured afresh.
  fresh=()
  configured=$(sed -n 's/^RUNSLICE_SYSROOT:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  if [ -n "$configured" ] && [ "$configured" != "$sysroot" ]; then
    echo "$arch: configured afresh for $sysroot (was $configured)"
    fresh=(--fresh)
  fi
  cmake "${fresh[@]}" -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/cross.cmake" \
    -DRUNSLICE_ARCH="$arch" -DRUNSLICE_SYSROOT="$sysroot" \
    -DCMAKE_BUILD_TYPE=Release -DRUNSLICE_WERROR=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)")
  echo "$arch: built and tested in $(( SECONDS - start )) s"
done
