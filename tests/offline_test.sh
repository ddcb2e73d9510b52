#!/usr/bin/env bash
# The test command's downloads with the package registry unreachable (a
# dead proxy in the environment), in a tree holding the scripts and the
# browser test's lock as a fresh clone has them: with the user's cache
# filled by an earlier run, the cross stage's packages and the browser
# test's npm packages come from it; with an empty cache each stops within
# a minute, in one line naming what it could not fetch, and fails.
#
# usage: offline_test.sh SOURCE-DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
dead=http://127.0.0.1:9
offline=(env http_proxy=$dead https_proxy=$dead HTTP_PROXY=$dead HTTPS_PROXY=$dead npm_config_proxy=$dead
         npm_config_https_proxy=$dead)
tree=$work/tree
mkdir -p "$tree/tests/web"
cp -R "$source/scripts" "$tree/"
cp "$source/tests/web/package.json" "$source/tests/web/package-lock.json" "$tree/tests/web/"

# expect NAME STATUS(0 or fail) WANTED-OUTPUT COMMAND...: runs it offline, within 60 s.
expect() {
  local name=$1 want=$2 said=$3; shift 3
  local start=$SECONDS status
  timeout 90 "${offline[@]}" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  local took=$(( SECONDS - start )) problem=
  if [ "$want" = 0 ]; then
    [ "$status" -eq 0 ] || problem="status $status: $(tail -n 2 "$work/err")"
    grep -q "$said" "$work/out" || problem+="${problem:+; }it did not say '$said'"
  else
    [ "$status" -ne 0 ] || problem="status 0"
    [ "$took" -le 60 ] || problem+="${problem:+; }it took $took s"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "$said" "$work/err" ||
      problem+="${problem:+; }it said: $(head -c 400 "$work/err")"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL (offline): $name: $problem"
    failures=$((failures + 1))
  else
    echo "  $name: as expected, $took s"
  fi
}

expect "the cross packages from the cache" 0 "from the cache" bash "$tree/scripts/cross.sh" --fetch-only arm64 s390x i386
expect "the npm packages from the cache" 0 "Installing the browser test's npm packages" bash "$tree/scripts/setup.sh" test
[ -d "$tree/tests/web/node_modules/playwright-core" ] || { echo "FAIL (offline): no playwright-core from the cache"; failures=$((failures + 1)); }
rm -rf "$tree/tests/web/node_modules"
expect "the cross packages, nothing cached" fail "could not fetch Debian's arm64 package lists" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/cross.sh" --fetch-only arm64
expect "the npm packages, nothing cached" fail "could not fetch the browser test's npm packages" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/setup.sh" test
[ "$failures" -eq 0 ] || exit 1
echo "PASS (offline): with the registry unreachable, the cache serves a fresh tree; without it, one line and a failure"
