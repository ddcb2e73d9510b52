#!/usr/bin/env bash
# Installs the Debian packages that are missing for a profile:
#   demo      build and run the program
#   pictures  also Xvfb, xdotool, ImageMagick and the SDL2-backed runtime:
#             the demo's window on an Xvfb of its own, on both runtimes
#   web       the web build: Emscripten (with its own SDL 1.2) and Chromium
#   cross     the cross builds: Debian's cross compilers for arm64, s390x
#             and i386 (the last for Clang's use), and qemu-user
#   bench     the benchmark, its peers and the instruction counts, both
#             SDL 1.2 runtimes; nothing from npm
#   test      everything the tests need: both compilers, the tests, the
#             window tests, the benchmark, the memory check, the packaging
#             checks, the browser test and the cross builds
# As root it runs apt-get itself, otherwise through sudo; with neither it
# prints the command to run and exits 1.
set -euo pipefail
usage="usage: $0 [demo|pictures|web|cross|bench|test]"

demo=(g++ cmake make pkg-config libsdl1.2-dev)
pictures=("${demo[@]}" libx11-dev xvfb xauth xdotool x11-apps x11-utils imagemagick libsdl1.2-compat)
web=(cmake make emscripten chromium pandoc fonts-lmodern python3-fonttools python3-brotli)
cross=(cmake make clang g++-aarch64-linux-gnu g++-s390x-linux-gnu g++-i686-linux-gnu qemu-user)
bench=("${demo[@]}" libbenchmark-dev libsdl-gfx1.2-dev libsdl1.2-compat libsdl2-dev libsdl2-gfx-dev libagg-dev
       libcairo2-dev valgrind python3 util-linux)
test=("${pictures[@]}" "${web[@]}" "${cross[@]}" "${bench[@]}" weston clang libgtest-dev desktop-file-utils
      dpkg-dev file lintian appstream devscripts groff-base man-db shellcheck lz4)

. "$(dirname "$0")/args.sh"
[ $# -le 1 ] || refuse "unknown argument '$2'"
profile=${1:-demo}
case $profile in
  demo) wanted=("${demo[@]}") ;;
  pictures) wanted=("${pictures[@]}") ;;
  web) wanted=("${web[@]}") ;;
  cross) wanted=("${cross[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  test) wanted=("${test[@]}") ;;
  -h|--help) echo "$usage"; exit 0 ;;
  *) refuse "unknown profile '$profile'" ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The browser tests and tools drive Chromium with Playwright, from npm:
# Debian's npm unless the machine has one already.
browser_test=$(cd "$(dirname "$0")/../harness" && pwd)
if [ "$profile" = test ] && ! command -v npm >/dev/null; then missing+=(npm); fi

# npm's downloads are kept in the user's cache folder, so that a later
# clone installs them with the registry unreachable.
npm_install() {
  # npm ls fails when a package of the lock is missing or at another version.
  [ "$profile" = test ] && ! npm ls --prefix "$browser_test" >/dev/null 2>&1 || return 0
  echo "Installing the browser test's npm packages (harness/package-lock.json)"
  npm ci --prefix "$browser_test" --cache "${XDG_CACHE_HOME:-$HOME/.cache}/runslice/npm" --prefer-offline \
    --fetch-retries=2 --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=5000 --fetch-timeout=15000 --no-fund --no-audit --loglevel=error >"$browser_test/.npm-ci.log" 2>&1 ||
    { echo "$me: could not fetch the browser test's npm packages: $(grep -m1 -i 'err' "$browser_test/.npm-ci.log" |
           cut -c1-160)" >&2; exit 1; }
  rm -f "$browser_test/.npm-ci.log"
}
if [ ${#missing[@]} -eq 0 ]; then npm_install; exit 0; fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$me: these packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then run this again:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
npm_install
