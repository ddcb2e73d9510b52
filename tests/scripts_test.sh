#!/usr/bin/env bash
# Every script refuses a bad command line as it reads it: one line on
# standard error, nothing on standard output, status 2, and nothing
# installed, built or run (the tools it would call are stand-ins here that
# note being called).
#
# usage: scripts_test.sh SCRIPTS-DIR
set -uo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir "$work/bin"
for tool in cmake ctest apt-get npm node dpkg-query taskset xvfb-run Xvfb; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

# script | its arguments
while IFS='|' read -r script args; do
  script=${script// /}
  read -r -a argv <<<"$args"
  rm -f "$work/called"
  PATH="$work/bin:$PATH" bash "$scripts/$script" "${argv[@]}" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  what="$script ${args# }"
  problem=
  [ "$status" -eq 2 ] || problem="status $status"
  [ "$(wc -l <"$work/err")" -eq 1 ] || problem+="${problem:+, }$(wc -l <"$work/err") lines on standard error"
  [ -s "$work/out" ] && problem+="${problem:+, }printed on standard output"
  [ -e "$work/called" ] && problem+="${problem:+, }ran $(head -n 1 "$work/called")"
  if [ -n "$problem" ]; then
    echo "FAIL (scripts): $what: $problem: $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  fi
done <<'TABLE'
web.sh            | --port
web.sh            | --port abc
web.sh            | --port 65536
web.sh            | --port -1
web.sh            | --build
web.sh            | --serve
close-latency.sh  | --seconds abc
close-latency.sh  | --seconds
close-latency.sh  | --rounds 0
close-latency.sh  | --rounds 2.5
web-frame-rate.sh | --seconds abc
web-frame-rate.sh | --seconds 0
bench.sh          | --cpu abc
bench.sh          | --cpu 100000
bench.sh          | --cpu
bench.sh          | --benchmark_filter=x extra
fuzz.sh           | 20 30
fuzz.sh           | abc
fuzz.sh           | 0
cross.sh          | mips
setup.sh          | nosuch
setup.sh          | demo web
test.sh           | extra
demo.sh           | extra
pictures.sh       | extra
frame-rate.sh     | extra
slices-latency.sh | extra
bench-table.sh    | extra
TABLE
[ "$failures" -eq 0 ] || exit 1
echo "PASS (scripts): every bad command line refused in one line, status 2, before anything ran"
