#!/usr/bin/env bash
# Every script reads its command line before it does anything: a bad one is
# refused in one line on standard error, nothing on standard output, status
# 2, and nothing installed, built or run; a good one, the bounds of a range
# included, is taken, and the script goes on to its first tool. The tools
# it would call are stand-ins here that note being called.
#
# usage: scripts_test.sh SCRIPTS-DIR
set -uo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir "$work/bin"
for tool in cmake ctest apt-get sudo npm node dpkg-query taskset xvfb-run Xvfb; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
# shellcheck disable=SC2034  # the table's arguments name it
last_cpu=$(( $(nproc --all) - 1 ))

# refused or taken | script | its arguments, as the shell reads them
while IFS='|' read -r expected script args; do
  expected=${expected// /} script=${script// /}
  argv=()
  eval "argv=($args)"
  rm -f "$work/called"
  PATH="$work/bin:$PATH" bash "$scripts/$script" "${argv[@]}" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  what="$script ${args# }"
  problem=
  if [ "$expected" = refused ]; then
    [ "$status" -eq 2 ] || problem="status $status"
    [ "$(wc -l <"$work/err")" -eq 1 ] || problem+="${problem:+, }$(wc -l <"$work/err") lines on standard error"
    [ "$(head -c $(( ${#script} + 2 )) "$work/err")" = "$script: " ] || problem+="${problem:+, }not prefixed '$script: '"
    [ -s "$work/out" ] && problem+="${problem:+, }printed on standard output"
    [ -e "$work/called" ] && problem+="${problem:+, }ran $(head -n 1 "$work/called")"
  else
    [ "$status" -ne 2 ] || problem="status 2"
    [ -e "$work/called" ] || problem+="${problem:+, }ran nothing"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL (scripts): $what: $expected, yet $problem: $(head -c 300 "$work/err")"
    failures=$((failures + 1))
  fi
done <<'TABLE'
refused | web.sh            | --port
refused | web.sh            | --port abc
refused | web.sh            | --port 65536
refused | web.sh            | --port -1
refused | web.sh            | --build
refused | web.sh            | --serve
refused | web.sh            | --build ""
refused | web.sh            | --port ""
taken   | web.sh            | --port 65535
taken   | web.sh            | --port 0
refused | close-latency.sh  | --seconds abc
refused | close-latency.sh  | --seconds
refused | close-latency.sh  | --rounds 0
refused | close-latency.sh  | --rounds 2.5
refused | quit-at-start.sh  | --runs 0
refused | quit-at-start.sh  | --runs abc
refused | quit-at-start.sh  | --up-to 0
refused | quit-at-start.sh  | --up-to 1000
refused | quit-at-start.sh  | --up-to
refused | quit-at-start.sh  | extra
refused | web-frame-rate.sh | --seconds abc
refused | web-frame-rate.sh | --seconds 0
refused | bench.sh          | --cpu abc
refused | bench.sh          | --cpu 100000
refused | bench.sh          | --cpu
refused | bench.sh          | --benchmark_filter=x extra
refused | bench.sh          | --cpu $(( last_cpu + 1 ))
taken   | bench.sh          | --cpu "$last_cpu"
taken   | bench.sh          | --cpu 0
refused | bench.sh          | --docs --compat
refused | bench.sh          | --docs --benchmark_filter=fan
refused | cross.sh          | mips
refused | setup.sh          | nosuch
refused | setup.sh          | demo web
refused | test.sh           | extra
refused | demo.sh           | extra
refused | demo.sh           | ""
refused | demo.sh           | --help extra
refused | pictures.sh       | extra
refused | frame-rate.sh     | extra
refused | slices-latency.sh | extra
refused | fuzz.sh           | 20
refused | fuzz.sh           | --seconds
refused | fuzz.sh           | --seconds abc
refused | fuzz.sh           | --seconds 0
refused | fuzz.sh           | --seconds 20 30
TABLE

# The scripts that run the demo on both SDL 1.2 runtimes install both: with
# nothing installed, the packages they ask apt-get for, as root or through
# sudo (whose install here fails, so that nothing after it runs).
mkdir "$work/bare"
for tool in apt-get sudo; do
  command=$([ "$tool" = sudo ] || echo "apt-get ")
  printf '#!/bin/sh\necho "%s$*" >>"%s/called"\ncase " $* " in *" install "*) exit 1 ;; esac\n' "$command" "$work" \
    >"$work/bare/$tool"
  chmod +x "$work/bare/$tool"
done
for script in frame-rate.sh close-latency.sh quit-at-start.sh; do
  rm -f "$work/called"
  PATH="$work/bare:$work/bin:$PATH" bash "$scripts/$script" >/dev/null 2>&1 </dev/null
  grep -q '^apt-get install .* libsdl1\.2-compat\( \|$\)' "$work/called" 2>/dev/null || {
    echo "FAIL (scripts): $script runs the SDL2-backed runtime without installing it (libsdl1.2-compat):" \
      "$(grep -m1 'install' "$work/called" 2>/dev/null | head -c 300)"
    failures=$((failures + 1))
  }
done

# The test command's account of its stages: a copy of it whose stages are
# stand-ins (setup.sh, and cmake --workflow answering for each preset as
# the row says), with the cross builds skipped. A stage that fails, with
# failed tests, before any, or after its tests passed, fails the run, and
# the summary says so in that stage's row and its last line. A run that
# passes checked the downloads in a network namespace of their own, where
# this user may make one (the offline stage's stand-in notes its own).
#   pass N: N tests pass   fail F N: F of N fail   break: no tests, status 2
#   partial N: N tests pass, then status 1
mkdir -p "$work/tree/scripts" "$work/tree/tests"
cp "$scripts/test.sh" "$scripts/args.sh" "$work/tree/scripts/"
cat >"$work/tree/scripts/setup.sh" <<'END'
[ "${SETUP:-pass}" = pass ] || { echo "E: setup failed"; exit 1; }
END
printf 'readlink /proc/self/ns/net >"%s/offline-ns"\n' "$work" >"$work/tree/tests/offline_test.sh"
own_ns=$(readlink /proc/self/ns/net)
namespaces=$(unshare -n true 2>/dev/null && echo yes)
cat >"$work/bin/cmake" <<'END'
#!/bin/bash
# cmake --workflow --preset NAME: as the variable named for the preset says
eval "set -- ${!3}"
case $1 in
  pass) echo "100% tests passed, 0 tests failed out of $2" ;;
  fail) echo "50% tests passed, $2 tests failed out of $3"; exit 8 ;;
  break) echo "error: the build broke"; exit 2 ;;
  partial) echo "100% tests passed, 0 tests failed out of $2"; exit 1 ;;
esac
END
chmod +x "$work/bin/cmake"
# case | setup | gcc | clang | sanitize | fuzz | status | the stage that fails: passed failed note | last line
while IFS='|' read -r name setup gcc clang sanitize fuzz want row last; do
  name=$(xargs <<<"$name") want=${want// /}
  read -r stage passed fails note <<<"$row"
  PATH="$work/bin:$PATH" RUNSLICE_CROSS=skip SETUP=${setup// /} gcc="$gcc" clang="$clang" sanitize="$sanitize" fuzz="$fuzz" \
    bash "$work/tree/scripts/test.sh" >"$work/out" 2>&1 </dev/null
  status=$?
  summary=$(sed -n '/^== summary$/,$p' "$work/out")
  problem=
  [ "$status" -eq "$want" ] || problem="status $status"
  [ "$(tail -n 1 <<<"$summary")" = "${last# }" ] || problem+="${problem:+, }its last line: $(tail -n 1 <<<"$summary")"
  got=$(awk -v s="$stage" '$1 == s {out = $2 " " $3; for (i = 6; i <= NF; i++) out = out " " $i; print out}' <<<"$summary")
  [ "$got" = "$passed $fails${note:+ $note}" ] || problem+="${problem:+, }its $stage row: '$got', not '$passed $fails${note:+ $note}'"
  if [ "$want" -eq 0 ] && [ -n "$namespaces" ] && [ "$(cat "$work/offline-ns" 2>/dev/null)" = "$own_ns" ]; then
    problem+="${problem:+, }the offline stage ran with this machine's network"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL (scripts): test.sh, $name: $problem: $(head -c 600 <<<"$summary")"
    failures=$((failures + 1))
  fi
done <<'TABLE'
every stage passes | pass | pass 5   | pass 4   | pass 3     | pass 1    | 0 | build-clang 4 0            | every stage passed
tests fail         | pass | pass 5   | fail 2 4 | pass 3     | pass 1    | 1 | build-clang 2 2            | FAILED: see the stages above
a build breaks     | pass | pass 5   | pass 4   | break      | pass 1    | 1 | build-sanitize 0 1         | FAILED: see the stages above
fails after tests  | pass | pass 5   | pass 4   | pass 3     | partial 1 | 1 | build-fuzz 1 0 failed (status 1) before its tests ended | FAILED: see the stages above
setup fails        | fail | pass 5   | pass 4   | pass 3     | pass 1    | 1 | setup 0 1                  | FAILED: see the stages above
TABLE

[ "$failures" -eq 0 ] || exit 1
echo "PASS (scripts): every bad command line refused in one line, status 2, before anything ran; every good one" \
  "taken; both runtimes installed by the scripts that run them; the test command's summary counts each failed" \
  "stage and fails"
