#!/usr/bin/env bash
# The demo in a web browser: sets up what is missing, builds the program
# with Emscripten (the CMake preset "web", in build-web/), and serves the
# page on 127.0.0.1 until Ctrl-C, printing its address.
#
# usage: web.sh [--port N]      build and serve (default: a free port)
#        web.sh --build DIR     only build, into DIR: the pages and their
#                               scripts (the WebAssembly inside them), for
#                               any static web host or opened from disk
set -euo pipefail
usage="usage: $0 [--port N] | --build DIR"
. "$(dirname "$0")/args.sh"
port=0 out=
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=$(option_value "$@"); whole --port "$port" 0 65535; shift 2 ;;
    --build) out=$(option_value "$@"); shift 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
here=$(pwd)
cd "$(dirname "$0")/.."
bash scripts/setup.sh web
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
