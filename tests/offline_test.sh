#!/usr/bin/env bash
# The test command's downloads with the package registry unreachable (a
# dead proxy in the environment), in a tree holding the source as a fresh
# clone has it: with the user's cache filled by an earlier run, the cross
# stage's packages and the browser test's npm packages come from it; with
# an empty cache each stops within a minute, in one line naming what it
# could not fetch, and fails. Then one architecture's cache of its own
# (arm64), as two clones share one, filled from a local copy of what the
# user's cache holds (a stand-in apt-get serves its package lists, and its
# sysroot as a package), so that no step needs the network: two fills of
# it at once, then the tree's cross build from it offline, and again once
# the cache folder has moved; a sysroot of other package versions, one not
# marked whole and a fill cut short are never taken from it, and a sysroot
# not marked whole is made afresh.
#
# usage: offline_test.sh SOURCE-DIR [npm]   (npm: the npm packages' cases alone)
set -uo pipefail
source=$1 only=${2:-}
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

expect "the npm packages from the cache" 0 "Installing the browser test's npm packages" bash "$tree/scripts/setup.sh" test
[ -d "$tree/harness/node_modules/playwright-core" ] || { echo "FAIL (offline): no playwright-core from the cache"; failures=$((failures + 1)); }
rm -rf "$tree/harness/node_modules"
expect "the npm packages, nothing cached" fail "could not fetch the browser test's npm packages" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/setup.sh" test
if [ "$only" = npm ]; then
  [ "$failures" -eq 0 ] || exit 1
  echo "PASS (offline): with the registry unreachable, the npm packages from the cache; without it, one line and a failure"
  exit 0
fi
expect "the cross packages from the cache" 0 "from the cache" bash "$tree/scripts/cross.sh" --fetch-only arm64 s390x i386
cached=$(sed -n "s/^arm64: Debian's packages from the cache, //p" "$work/out")
expect "the cross packages, nothing cached" fail "could not fetch Debian's arm64 package lists" \
  env XDG_CACHE_HOME="$work/empty" bash "$tree/scripts/cross.sh" --fetch-only arm64

# The local copy of the user's arm64 cache, and an apt-get that serves it
# as cross.sh calls it: `update` copies the package lists into its
# Dir::State::Lists; `download`, into the folder it runs in, one package
# holding the cached sysroot and an empty one (so that a fill has a second
# package to unpack). With FILLS, update first waits until one of those
# logs says its fill is waiting for this one.
registry=$work/registry
mkdir -p "$registry/root/DEBIAN" "$registry/empty/DEBIAN"
if [ ! -e "$cached/.complete" ]; then
  echo "FAIL (offline): the user's cache holds no whole arm64 sysroot (${cached:-none named}): nothing to copy"
  exit 1
fi
cp -a "$(dirname "$cached")/apt/lists" "$registry/lists" && rm -rf "$registry/lists/partial" "$registry/lists/lock"
cp -a "$cached/." "$registry/root/" && rm -f "$registry/root/.complete"
for package in root empty; do
  printf 'Package: cached-%s\nVersion: 1\nArchitecture: arm64\nMaintainer: offline test <offline@localhost>\nDescription: %s\n' \
    "$package" "the cached sysroot" >"$registry/$package/DEBIAN/control"
done
dpkg-deb -Znone --root-owner-group --build "$registry/root" "$registry/1-sysroot.deb" >/dev/null &&
  dpkg-deb -Znone --root-owner-group --build "$registry/empty" "$registry/2-empty.deb" >/dev/null ||
  { echo "FAIL (offline): could not make the local copy's packages"; exit 1; }
mkdir "$registry/bin"
cat >"$registry/bin/apt-get" <<END
#!/bin/bash
lists= command=
while [ \$# -gt 0 ]; do
  case \$1 in
    -o) [[ \$2 == Dir::State::Lists=* ]] && lists=\${2#*=}; shift 2 ;;
    update|download) command=\$1; shift ;;
    *) shift ;;
  esac
done
case \$command in
  update)
    if [ -n "\${FILLS:-}" ]; then
      # shellcheck disable=SC2086  # the logs' names, a word each
      until grep -qs "waiting while another run fills" \$FILLS; do sleep 0.05; done
    fi
    cp "$registry"/lists/* "\$lists/" ;;
  download) cp "$registry"/1-sysroot.deb "$registry"/2-empty.deb . ;;
  *) echo "E: the stand-in serves update and download, not: \$*" >&2; exit 100 ;;
esac
END
chmod +x "$registry/bin/apt-get"
served=(env "PATH=$registry/bin:$PATH")

# Two fills of one empty cache at once: one fetches, the other waits for it
# (the fetching one goes on only once the other says so) and takes what it
# fetched; then the tree's build uses it offline.
shared=$work/shared
for run in 1 2; do
  XDG_CACHE_HOME=$shared FILLS="$work/fill1 $work/fill2" timeout 300 "${served[@]}" bash "$tree/scripts/cross.sh" \
    --fetch-only arm64 >"$work/fill$run" 2>&1 </dev/null &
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
# the script filled it there, half-way) is not used: offline the fill
# fails; with the registry, the sysroot is made afresh, whole and marked.
sysroot=$(compgen -G "$work/moved/runslice/cross/arm64/sysroot-*" | head -n 1)
rm -f "$sysroot/.complete" && touch "$sysroot/half-made"
expect "the cross packages in a sysroot not marked whole" fail "could not fetch Debian's arm64 packages" \
  env XDG_CACHE_HOME="$work/moved" bash "$tree/scripts/cross.sh" --fetch-only arm64
expect "a sysroot not marked whole, made afresh" 0 "fetching Debian's arm64 packages" \
  env XDG_CACHE_HOME="$work/moved" "${served[@]}" bash "$tree/scripts/cross.sh" --fetch-only arm64
if [ ! -e "$sysroot/.complete" ] || [ -e "$sysroot/half-made" ] || [ ! -e "$sysroot/usr/include/SDL/SDL.h" ]; then
  echo "FAIL (offline): the sysroot made afresh: $(ls -A "$sysroot" | tr '\n' ' ')"
  failures=$((failures + 1))
fi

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
PATH=$work/bin:$registry/bin:$PATH XDG_CACHE_HOME=$work/cut setsid bash "$tree/scripts/cross.sh" --fetch-only arm64 \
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
  "one cache filled twice at once from a local copy, moved, updated, unmarked, made afresh and cut short"
