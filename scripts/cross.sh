#!/usr/bin/env bash
# Builds the drawer's tests and the loop's scripted tests for another
# architecture and runs them: arm64 and s390x (64-bit, big-endian) with
# Debian's cross compilers under qemu-user, i386 (32-bit) with Clang,
# natively. Debian's SDL 1.2 and GoogleTest for the architecture, and the
# libraries they need at run time, are fetched with apt-get download (a
# private package index in build-cross/ARCH/apt, so nothing of this
# machine's own is installed or changed) and unpacked into
# build-cross/ARCH/sysroot.
#
# usage: cross.sh ARCH...   (arm64, s390x, i386; default: all three)
set -euo pipefail
usage="usage: $0 [arm64|s390x|i386]..."
. "$(dirname "$0")/args.sh"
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

# Debian's packages for `arch`, unpacked into `root`: SDL's and GoogleTest's
# headers and link libraries, and everything SDL and the tests load.
make_sysroot() {
  local arch=$1 base=$top/build-cross/$1
  local apt=$base/apt root=$base/sysroot
  [ -e "$root/.complete" ] && return 0
  rm -rf "$apt" "$root"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/debs" "$root"
  : >"$apt/status"
  local opts=(-o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" -o "Dir::State::Lists=$apt/lists"
              -o "Dir::Cache=$apt/cache" -o "Dir::State::Status=$apt/status" -o Debug::NoLocking=1
              -o APT::Sandbox::User=root)
  echo "fetching Debian's $arch packages for the tests"
  apt-get "${opts[@]}" update -qq
  # The run-time closure of SDL and the C++ library, one of each choice
  # (elogind's library is the other choice for systemd's).
  local runtime
  runtime=$(apt-cache "${opts[@]}" depends --recurse --no-recommends --no-suggests --no-conflicts \
              --no-breaks --no-replaces --no-enhances libsdl1.2debian libc6 libstdc++6 |
            grep -v '^ \|^<' | grep -vx libelogind0 | sort -u)
  (cd "$apt/debs" && apt-get "${opts[@]}" download -qq $runtime libsdl1.2-dev libgtest-dev)
  for deb in "$apt/debs"/*.deb; do dpkg-deb -x "$deb" "$root"; done
  touch "$root/.complete"
}

for arch in "$@"; do
  echo "== build-cross/$arch"
  make_sysroot "$arch"
  start=$SECONDS
  cmake -S . -B "build-cross/$arch/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/cross.cmake" \
    -DRUNSLICE_ARCH="$arch" -DRUNSLICE_SYSROOT="$top/build-cross/$arch/sysroot" \
    -DCMAKE_BUILD_TYPE=Release -DRUNSLICE_WERROR=ON >/dev/null
  cmake --build "build-cross/$arch/build" -j "$(nproc)"
  (cd "build-cross/$arch/build" && ctest --output-on-failure -j "$(nproc)")
  echo "$arch: built and tested in $(( SECONDS - start )) s"
done
