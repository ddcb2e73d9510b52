# shellcheck shell=bash
# Sourced by the measuring scripts: `compat_dir BUILD-DIR` prints where the
# SDL2-backed SDL 1.2 runtime is, as the build found it, or fails.
compat_dir() {
  local dir
  dir=$(sed -n 's/^RUNSLICE_COMPAT_DIR:PATH=//p' "$1/CMakeCache.txt")
  [ -e "$dir/libSDL-1.2.so.0" ] || { echo "$(basename "$0"): the build in $1 found no SDL2-backed runtime" >&2; exit 1; }
  printf '%s' "$dir"
}
