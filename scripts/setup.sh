#!/usr/bin/env bash
# Installs the Debian packages that are missing for `demo` (build and run),
# `pictures` (also Xvfb and ImageMagick for the README's screenshot) or `test`
# (also both compilers, the tests, the window tests, the benchmark, the memory
# check and the packaging checks).
set -euo pipefail

demo=(g++ cmake make pkg-config libsdl1.2-dev)
pictures=("${demo[@]}" libx11-dev xvfb xauth xdotool x11-apps x11-utils imagemagick)
test=("${pictures[@]}" clang libgtest-dev libbenchmark-dev libsdl-gfx1.2-dev libsdl1.2-compat
      valgrind desktop-file-utils dpkg-dev file)

case "${1:-demo}" in
  demo) wanted=("${demo[@]}") ;;
  pictures) wanted=("${pictures[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 [demo|pictures|test]" >&2; exit 2 ;;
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
