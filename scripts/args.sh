# Sourced by the scripts as they read their command line: a bad argument or
# option value is refused in one line on standard error, with status 2,
# before anything is installed or built. Needs `usage` from the script.
refuse() {
  echo "$(basename "$0"): $1; $(head -n 1 <<<"$usage")" >&2
  exit 2
}
# option_value OPTION "$@": the value after OPTION, refused if there is none.
option_value() {
  [ $# -ge 2 ] && [ -n "$2" ] || refuse "$1 needs a value"
  printf '%s' "$2"
}
# whole NAME VALUE [LOW [HIGH]]: a whole number within the bounds.
whole() {
  [[ $2 =~ ^[0-9]+$ ]] && [ "${#2}" -le 9 ] && [ "$2" -ge "${3:-0}" ] && { [ -z "${4:-}" ] || [ "$2" -le "$4" ]; } ||
    refuse "$1 must be a whole number${3:+ from $3}${4:+ to $4}, not '$2'"
}
# seconds NAME VALUE: a number of seconds above 0.
seconds() {
  [[ $2 =~ ^[0-9]+([.][0-9]+)?$ ]] && [[ $2 =~ [1-9] ]] || refuse "$1 must be a number of seconds above 0, not '$2'"
}
