#!/usr/bin/env bash
# Installs the Debian packages that are missing for `demo` (build and run) or
# `test` (also the tests, the window test, the benchmark and the memory check).
set -euo pipefail

demo=(g++ cmake make pkg-config libsdl1.2-dev)
test=("${demo[@]}" libgtest-dev libbenchmark-dev libsdl-gfx1.2-dev libsdl1.2-compat
      libx11-dev xvfb xauth xdotool x11-apps x11-utils imagemagick valgrind)

case "${1:-demo}" in
  demo) wanted=("${demo[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 [demo|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
