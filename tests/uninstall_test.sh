#!/usr/bin/env bash
# The uninstall removes exactly what its installs put in place, whatever
# the folders are called and whatever happened meanwhile: prefixes with
# letters beyond ASCII, `;`, brackets, spaces and the record's own escape
# characters, each beside a user's file named like the prefix up to its
# first unusual character; a prefix with a line break, refused before
# anything is installed; a relative DESTDIR; an install that fails
# half-way; two installs at once, and one while another holds the
# records; records never replayed by a later uninstall; a ~/.local/share
# that is a symbolic link; a folder of the install replaced by a link out;
# an installed file edited since.
#
# usage: uninstall_test.sh BUILD-DIR [CASE...]   (every case by default)
set -uo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL (uninstall): $case: $*"; failures=$((failures + 1)); }
records=$build/install-records
# What an install from this build puts in place: counted once, in a prefix
# of its own.
cmake --install "$build" --prefix "$work/count" >/dev/null || { echo "FAIL (uninstall): cmake --install failed"; exit 1; }
shipped=$(cd "$work/count" && find . -type f | sed 's|^\./||' | sort)
DESTDIR='' cmake --build "$build" --target uninstall >/dev/null 2>&1
[ ! -e "$work/count" ] || { echo "FAIL (uninstall): the uninstall left $work/count"; exit 1; }

tree() { (cd "$1" && find . | sort); }
# install PREFIX: cmake --install, its output in $work/install.log.
install() { cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1; }
# uninstall [DESTDIR]: the target, its output in $work/uninstall.log.
uninstall() { DESTDIR=${1:-} cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; }
removed() { sed -n 's/^-- Removing: \(.*[^/]\)$/\1/p' "$work/uninstall.log" | sort; }
# the installed files in PREFIX, as the uninstall names them
under() { while read -r f; do printf '%s/%s\n' "$1" "$f"; done <<<"$shipped" | sort; }
# no record of an install into this test's folders is left
no_records() { ! grep -qF "$work/" "$records"/*.txt 2>/dev/null; }

# NAME | the prefix, under a folder of the user's that holds one file, named
# like the prefix up to its first unusual character
names=$(cat <<'TABLE'
letters   | Bücher/runslice
accent    | café/p
semicolon | a;b/p
bracket   | a[b/p
closing   | a]b/p
spaces    | two words/p
escape    | per%3Bcent|bar/p
TABLE
)
unusual() {
  local name prefix user root
  while IFS='|' read -r name prefix; do
    name=${name// /} prefix=${prefix# }
    case=$name
    user=$(LC_ALL=C sed 's/[^A-Za-z].*//' <<<"$prefix")
    root=$work/$name
    mkdir "$root" && echo "the user's" >"$root/$user"
    before=$(tree "$root")
    install "$root/$prefix" || { fail "cmake --install into '$prefix' failed: $(tail -n 3 "$work/install.log")"; continue; }
    [ "$(cd "$root/$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$shipped" ] ||
      fail "the install into '$prefix' put other files in place"
    uninstall || { fail "the uninstall from '$prefix' failed: $(tail -n 3 "$work/uninstall.log")"; continue; }
    [ "$(removed)" = "$(under "$root/$prefix")" ] || fail "from '$prefix' it removed: $(removed | head -c 600)"
    [ "$(tree "$root")" = "$before" ] || fail "after the uninstall from '$prefix': $(tree "$root" | tr '\n' ' ' | head -c 600)"
    [ "$(cat "$root/$user" 2>/dev/null)" = "the user's" ] || fail "the user's file $user is gone"
    no_records || fail "a record is left: $(grep -lF "$work/" "$records"/*.txt)"
  done <<<"$names"
}
unusual_names() { while IFS='|' read -r name _; do echo "${name// /}"; done <<<"$names"; }

# A line break in the prefix: refused before anything is installed, no
# record begun.
line_break() {
  mkdir "$work/break"
  install "$work/break/one
two" && fail "an install into a prefix with a line break succeeded"
  grep -q "line break" "$work/install.log" || fail "the refusal does not say why: $(tail -n 3 "$work/install.log")"
  [ "$(tree "$work/break")" = . ] || fail "it installed: $(tree "$work/break" | tr '\n' ' ')"
  no_records || fail "a record was begun: $(grep -lF "$work/" "$records"/*.txt)"
}

# DESTDIR=stage, from a folder of the user's: recorded as that folder's
# stage; the uninstall, which runs in the build folder, refuses the
# relative name (saying the folder it meant) and removes nothing; given
# the folder, it removes everything.
relative_destdir() {
  mkdir "$work/cwd"
  (cd "$work/cwd" && DESTDIR=stage cmake --install "$build" --prefix /opt/runslice >"$work/install.log" 2>&1) ||
    { fail "the install with DESTDIR=stage failed: $(tail -n 3 "$work/install.log")"; return; }
  [ "$(cd "$work/cwd/stage/opt/runslice" && find . -type f | sed 's|^\./||' | sort)" = "$shipped" ] ||
    fail "DESTDIR=stage did not install into stage/"
  uninstall stage && fail "the uninstall with a relative DESTDIR succeeded, from the build folder"
  grep -q "$work/cwd/stage" "$work/uninstall.log" || fail "the refusal does not name $work/cwd/stage: $(tail -n 4 "$work/uninstall.log")"
  [ "$(cd "$work/cwd/stage/opt/runslice" && find . -type f | wc -l)" -eq "$(wc -l <<<"$shipped")" ] ||
    fail "the refused uninstall removed files"
  uninstall "$work/cwd/stage" || { fail "the uninstall with DESTDIR=$work/cwd/stage failed: $(tail -n 3 "$work/uninstall.log")"; return; }
  [ "$(tree "$work/cwd")" = . ] || fail "after the uninstall, cwd/ holds: $(tree "$work/cwd" | tr '\n' ' ')"
}

# The user's file stands where the install wants a folder (share/man): the
# install fails half-way; the uninstall removes what it had put in place,
# and the user's file stays.
failed_install() {
  local prefix=$work/failing/p
  mkdir -p "$prefix/share" && echo "the user's" >"$prefix/share/man"
  before=$(tree "$work/failing")
  install "$prefix" && { fail "the install over share/man, a file, succeeded"; return; }
  placed=$(cd "$prefix" && find . -type f ! -path ./share/man | sed "s|^\.|$prefix|" | sort)
  [ -n "$placed" ] || { fail "the failing install put nothing in place: the case shows nothing"; return; }
  uninstall || { fail "the uninstall after a failed install failed: $(tail -n 3 "$work/uninstall.log")"; return; }
  [ "$(removed)" = "$placed" ] || fail "it removed $(removed | wc -l) files of the $(wc -l <<<"$placed") put in place"
  [ "$(tree "$work/failing")" = "$before" ] || fail "left: $(diff <(echo "$before") <(tree "$work/failing") | tr '\n' ' ')"
}

# Two installs into one prefix at once, three times: each succeeds, and the
# uninstall leaves the folder as it was. Then one while the test holds the
# records' lock: it waits for it (the kernel lists it waiting), and goes on
# when the lock is let go.
at_once() {
  local prefix=$work/twice/p round a b
  mkdir "$work/twice" && echo "the user's" >"$work/twice/p-notes"
  before=$(tree "$work/twice")
  for round in 1 2 3; do
    cmake --install "$build" --prefix "$prefix" >"$work/a.log" 2>&1 & a=$!
    cmake --install "$build" --prefix "$prefix" >"$work/b.log" 2>&1 & b=$!
    wait "$a" || fail "round $round: the first install failed: $(grep -m1 -A2 Error "$work/a.log")"
    wait "$b" || fail "round $round: the second install failed: $(grep -m1 -A2 Error "$work/b.log")"
    uninstall || { fail "round $round: the uninstall failed: $(tail -n 3 "$work/uninstall.log")"; return; }
    grep -q "changed file" "$work/uninstall.log" && fail "round $round: a file was recorded as neither install left it"
    [ "$(tree "$work/twice")" = "$before" ] || fail "round $round left: $(diff <(echo "$before") <(tree "$work/twice") | tr '\n' ' ')"
  done
  mkdir -p "$records"
  cat >"$work/hold.cmake" <<END
file(LOCK "$records/lock" GUARD PROCESS)
file(WRITE "$work/held" "")
while(NOT EXISTS "$work/release")
  execute_process(COMMAND sleep 0.05)
endwhile()
END
  cmake -P "$work/hold.cmake" & local holder=$!
  while [ ! -e "$work/held" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.05; done
  cmake --install "$build" --prefix "$prefix" >"$work/a.log" 2>&1 & a=$!
  # Waiting: a "->" line of /proc/locks with its process; or it ended.
  while kill -0 "$a" 2>/dev/null && ! grep -q -- "-> POSIX *ADVISORY *WRITE $a " /proc/locks; do sleep 0.05; done
  kill -0 "$a" 2>/dev/null || fail "an install ran to its end while the records were locked"
  [ -e "$prefix" ] && fail "an install waiting for the lock had begun: $(tree "$prefix" | head -n 3 | tr '\n' ' ')"
  touch "$work/release"
  wait "$holder"
  wait "$a" || fail "the install that waited failed: $(tail -n 3 "$work/a.log")"
  uninstall || fail "the uninstall failed: $(tail -n 3 "$work/uninstall.log")"
  [ "$(tree "$work/twice")" = "$before" ] || fail "the waiting install's uninstall left: $(tree "$work/twice" | tr '\n' ' ')"
}

# Install into P, uninstall, the user puts a file of an installed name into
# P; install into Q, uninstall: P's record is not replayed.
replay() {
  local p=$work/replay/P q=$work/replay/Q
  mkdir "$work/replay"
  install "$p" && uninstall || { fail "installing into P and uninstalling failed"; return; }
  mkdir -p "$p/bin" && echo "the user's" >"$p/bin/runslice"
  install "$q" && uninstall || { fail "installing into Q and uninstalling failed"; return; }
  [ "$(cat "$p/bin/runslice" 2>/dev/null)" = "the user's" ] || fail "the user's P/bin/runslice is gone"
  [ "$(removed)" = "$(under "$q")" ] || fail "the second uninstall removed: $(removed | grep -v "^$q/" | head -n 3)"
}

# ~/.local/share is a symbolic link to a folder holding an empty folder the
# install also uses, and an empty one of its own: both stay.
linked_share() {
  local home=$work/linked/home
  mkdir -p "$home/.local" "$work/linked/data/share/icons/hicolor/48x48/apps" "$work/linked/data/share/applications"
  ln -s ../../data/share "$home/.local/share"
  before=$(tree "$work/linked")
  install "$home/.local" && uninstall || { fail "installing into a home whose share is a link failed: $(tail -n 3 "$work/uninstall.log")"; return; }
  [ "$(tree "$work/linked")" = "$before" ] ||
    fail "after the uninstall: $(diff <(echo "$before") <(tree "$work/linked") | tr '\n' ' ')"
}

# After the install, share/doc (which it made) is replaced by a link to a
# folder of the user's holding files of the same names: the uninstall
# removes the rest, warns, and leaves the user's files.
link_out() {
  local prefix=$work/out/p
  mkdir -p "$work/out/users/runslice"
  echo "the user's" >"$work/out/users/runslice/copyright"
  install "$prefix" || { fail "the install failed"; return; }
  rm -r "$prefix/share/doc" && ln -s ../../users "$prefix/share/doc"
  uninstall || { fail "the uninstall failed: $(tail -n 3 "$work/uninstall.log")"; return; }
  [ "$(cat "$work/out/users/runslice/copyright" 2>/dev/null)" = "the user's" ] ||
    fail "the user's copyright, reached through the link, is gone"
  grep -qF "$work/out/users/runslice" "$work/uninstall.log" || fail "no warning names the link's new target"
  [ "$(removed | grep -c /share/doc/)" -eq 0 ] || fail "it removed through the link: $(removed | grep /share/doc/)"
}

# An installed file edited since: removed, and said to be changed; the rest
# as usual.
edited() {
  local prefix=$work/edited/p entry
  install "$prefix" || { fail "the install failed"; return; }
  entry=$prefix/share/applications/io.github.runslice.runslice.desktop
  echo "# the user's line" >>"$entry"
  uninstall || { fail "the uninstall failed: $(tail -n 3 "$work/uninstall.log")"; return; }
  grep -qx -- "-- Removing a changed file (not as installed): $entry" "$work/uninstall.log" ||
    fail "the edited entry was not said to be changed: $(grep -F "$entry" "$work/uninstall.log")"
  [ -e "$entry" ] && fail "the edited entry is still there"
  [ "$(removed | wc -l)" -eq $(( $(wc -l <<<"$shipped") - 1 )) ] || fail "it said of $(removed | wc -l) files they were as installed"
  [ -e "$work/edited" ] && fail "left: $(tree "$work/edited" | tr '\n' ' ')"
}

others=(line_break relative_destdir failed_install at_once replay linked_share link_out edited)
cases=("$@")
[ ${#cases[@]} -gt 0 ] || mapfile -t cases < <(unusual_names; printf '%s\n' "${others[@]}")
for case in "${cases[@]}"; do
  if grep -qx "$case" <(unusual_names); then
    names=$(grep "^$case *|" <<<"$names") unusual
  elif printf '%s\n' "${others[@]}" | grep -qx "$case"; then
    "$case"
  else
    fail "no such case"
  fi
  # Whatever a case left recorded is undone, so that the next starts clean.
  uninstall || true
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS (uninstall): ${cases[*]}"
