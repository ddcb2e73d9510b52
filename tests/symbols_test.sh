#!/usr/bin/env bash
# Each archive of the library defines one global symbol, runslice_line: the
# drawer's own names are internal, so no program's names can take their
# place. nm of the toolchain that built them, so that a cross build checks
# its own archives.
#
# usage: symbols_test.sh NM ARCHIVE...
set -uo pipefail
nm=$1
shift
status=0
for archive in "$@"; do
  # Defined global symbols only: "address type name", one a line, beside
  # the members' names and blank lines.
  if ! symbols=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 { print $3 }' | sort -u); then
    echo "FAIL: $nm could not read $archive"
    status=1
    continue
  fi
  if [ "$symbols" = runslice_line ]; then
    echo "ok: $archive defines runslice_line alone"
  else
    echo "FAIL: $archive defines other global symbols than runslice_line:"
    grep -vx runslice_line <<<"$symbols" | sed 's/^/  /'
    status=1
  fi
done
exit "$status"
