#!/usr/bin/env bash
# The test command's downloads with the package registry unreachable (a
# dead proxy in the environment), in a tree holding the source as a fresh
# clone has it: with the user's cache filled by an earlier run, the cross
# stage's packages and the browser test's npm packages come from it; with
# an empty cache each stops within a minute, in one line naming what it
# could not fetch, and fails. Then one architecture's cache of its own
# (arm64), as two clones share one: two fills of it at once (online), then
# the tree's cross build from it offline, and again once the cache folder
# has moved; a sysroot of other package versions, one not marked whole and
# a fill cut short are never taken from it.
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
mkdir "$tree"
git -C "$source" ls-files -z | tar -C "$source" --null -T - --ignore-failed-read -cf - | tar -C "$tree" -xf - ||
  { echo "FAIL (offline): could not copy the source's files from $source"; exit 1; }

# expect NAME STATUS(0 or fail) WANTED-OUTPUT COMMAND...: runs it offline, a
# failure within 60 s (a build within $limit s).
expect() {
  local name=$1 want=$2 said=$3; shift 3
  local start=$SECONDS status
  timeout "${limit:-90}" "${offline[@]}" "$@" >"$work/out" 2>"$work/err" </dev/null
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
[ -d "$tree/harness/node_modules/playwright-core" ] || { echo "FAIL (offline): no playwright-core from the cache"; failures=$((failures + 1)); }
rm -rf "$tree/harness/node_modules"
expect "the cross packages, nothing cached" fail "could not fetch Debian's arm64 package lists" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/cross.sh" --fetch-only arm64
expect "the npm packages, nothing cached" fail "could not fetch the browser test's npm packages" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/setup.sh" test

# Two fills of one empty cache at once: one fetches, the other waits for it
# and takes what it fetched; then the tree's build uses it offline.
shared=$work/shared
for run in 1 2; do
  XDG_CACHE_HOME=$shared timeout 300 bash "$tree/scripts/cross.sh" --fetch-only arm64 >"$work/fill$run" 2>&1 </dev/null &
done
statuses=
for run in 1 2; do wait -n; statuses+=" $?"; done
fetched=$(cat "$work/fill1" "$work/fill2" | grep -c "^fetching Debian's arm64 packages")
if [ "$statuses" != " 0 0" ] || [ "$fetched" -ne 1 ]; then
  echo "FAIL (offline): two fills at once: statuses$statuses, $fetched fetched: $(cat "$work/fill1" "$work/fill2" | head -c 600)"
  failures=$((failures + 1))
else
  echo "  two fills of one cache at once: one fetched, the other took its packages"
fi
limit=900 expect "the cross build from the shared cache" 0 "arm64: built and tested" \
  env XDG_CACHE_HOME="$shared" bash "$tree/scripts/cross.sh" arm64

# The cache folder moves (another XDG_CACHE_HOME): the same tree builds
# from the new one.
mv "$shared" "$work/moved"
limit=900 expect "the cross build after the cache moved" 0 "arm64: built and tested" \
  env XDG_CACHE_HOME="$work/moved" bash "$tree/scripts/cross.sh" arm64

# The package lists name another version of one package: the sysroot of the
# old versions is not used, and the new one cannot be fetched.
lists=$work/moved/runslice/cross/arm64/apt/lists
main=$(compgen -G "$lists/*_debian_dists_*_main_binary-arm64_Packages.lz4" | grep -v security | head -n 1)
if [ -z "$main" ]; then
  echo "FAIL (offline): no lz4 package list of Debian's main archive in $lists"
  failures=$((failures + 1))
else
  cp "$main" "$work/main.lz4"
  lz4 -dcq "$main" | awk '/^Package: libgtest-dev$/ {p = 1} p && /^Version:/ {$0 = $0 "+1"; p = 0} {print}' |
    lz4 -1 -q -f - "$main.new" && mv "$main.new" "$main"
  expect "the cross packages of another version" fail "could not fetch Debian's arm64 packages" \
    env XDG_CACHE_HOME="$work/moved" bash "$tree/scripts/cross.sh" --fetch-only arm64
  mv "$work/main.lz4" "$main"
fi

# A sysroot in place without the mark of a whole one (an older version of
# the script filled it there) is not used.
rm -f "$work"/moved/runslice/cross/arm64/sysroot-*/.complete
expect "the cross packages in a sysroot not marked whole" fail "could not fetch Debian's arm64 packages" \
  env XDG_CACHE_HOME="$work/moved" bash "$tree/scripts/cross.sh" --fetch-only arm64

# A fill stopped half-way (killed while it unpacks its second package, as
# when its terminal is closed) leaves nothing the next run takes as whole.
mkdir "$work/bin"
cat >"$work/bin/dpkg-deb" <<END
#!/bin/sh
# The first package unpacked as usual; at the second the test is told, and
# this waits to be killed.
if [ -e "$work/unpacked" ]; then touch "$work/halfway"; exec sleep infinity; fi
touch "$work/unpacked"
exec /usr/bin/dpkg-deb "\$@"
END
chmod +x "$work/bin/dpkg-deb"
PATH=$work/bin:$PATH XDG_CACHE_HOME=$work/cut setsid bash "$tree/scripts/cross.sh" --fetch-only arm64 \
  >"$work/cut.log" 2>&1 </dev/null &
fill=$!
while [ ! -e "$work/halfway" ] && kill -0 "$fill" 2>/dev/null; do sleep 0.05; done
kill -KILL -- "-$fill" 2>/dev/null
wait "$fill" 2>/dev/null
if [ ! -e "$work/halfway" ]; then
  echo "FAIL (offline): the fill to be cut short ended first: $(tail -n 3 "$work/cut.log")"
  failures=$((failures + 1))
else
  expect "the cross packages after a fill cut short" fail "could not fetch Debian's arm64 packages" \
    env XDG_CACHE_HOME="$work/cut" bash "$tree/scripts/cross.sh" --fetch-only arm64
fi
[ "$failures" -eq 0 ] || exit 1
echo "PASS (offline): with the registry unreachable, the cache serves a fresh tree; without it, one line and a failure;" \
  "one cache filled twice at once, moved, updated, unmarked and cut short"
