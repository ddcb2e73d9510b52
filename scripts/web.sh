#!/usr/bin/env bash
# The demo in a web browser: sets up what is missing, builds the program
# with Emscripten (the CMake preset "web", in build-web/), and serves the
# page on 127.0.0.1 until Ctrl-C, printing its address.
#
# usage: web.sh [--port N]      build and serve (default: a free port)
#        web.sh --build DIR     only build, into DIR: index.html beside its
#                               .js and .wasm, for any static web host
set -euo pipefail
usage="usage: $0 [--port N] | --build DIR"
port=0 out=
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=${2:?$usage}; shift 2 ;;
    --build) out=${2:?$usage}; shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) echo "$0: unknown argument '$1'"$'\n'"$usage" >&2; exit 2 ;;
  esac
done
case $port in
  ''|*[!0-9]*) echo "$0: the port must be a number from 0 to 65535, not '$port'" >&2; exit 1 ;;
esac
[ "$port" -le 65535 ] || { echo "$0: the port must be a number from 0 to 65535, not '$port'" >&2; exit 1; }
here=$(pwd)
cd "$(dirname "$0")/.."
bash scripts/setup.sh web
# Debian's emscripten finds its JavaScript modules (acorn among them) there,
# whichever node runs it.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" >&2

if [ -n "$out" ]; then
  case $out in /*) ;; *) out=$here/$out ;; esac
  mkdir -p "$out"
  cp -R build-web/site/. "$out"/
  echo "built the page in $out"
  exit 0
fi
exec node web/serve.mjs build-web/site "$port"
