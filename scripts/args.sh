# shellcheck shell=bash
# shellcheck disable=SC2154  # usage: the sourcing script's
# Sourced by the scripts as they read their command line: a bad argument or
# option value is refused in one line on standard error, with status 2,
# before anything is installed or built. Every message starts with the
# script's name. Needs `usage` from the script.
me=$(basename "$0")
refuse() {
  echo "$me: $1; $(head -n 1 <<<"$usage")" >&2
  exit 2
}
# fail MESSAGE: a failure after the command line was taken, status 1.
fail() {
  echo "$me: $*" >&2
  exit 1
}
# no_arguments "$@": for a script that takes none; -h or --help shows usage.
no_arguments() {
  [ $# -eq 0 ] && return 0
  [ $# -eq 1 ] || refuse "unknown argument '$2'"
  case $1 in
    -h|--help) echo "$usage"; exit 0 ;;
    *) refuse "unknown argument '$1'" ;;
  esac
}
# option_value OPTION "$@": the value after OPTION, refused if there is none
# or it is empty.
option_value() {
  if [ $# -lt 2 ] || [ -z "$2" ]; then refuse "$1 needs a value"; fi
  printf '%s' "$2"
}
# whole NAME VALUE [LOW [HIGH]]: a whole number within the bounds, both
# taken.
whole() {
  if ! [[ $2 =~ ^[0-9]+$ ]] || [ "${#2}" -gt 9 ] || [ "$2" -lt "${3:-0}" ] || { [ -n "${4:-}" ] && [ "$2" -gt "$4" ]; }; then
    refuse "$1 must be a whole number${3:+ from $3}${4:+ to $4}, not '$2'"
  fi
}
# seconds NAME VALUE: a number of seconds above 0.
seconds() {
  if ! [[ $2 =~ ^[0-9]+([.][0-9]+)?$ && $2 =~ [1-9] ]]; then
    refuse "$1 must be a number of seconds above 0, not '$2'"
  fi
}
