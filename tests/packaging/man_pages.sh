#!/usr/bin/env bash
# Each program's manual page lists every option its --help names (for kavrin-cli,
# the options of each subcommand too), and names the other programs of the package
# in SEE ALSO.
#   man_pages.sh MAN_DIR TERMINAL METER_SIM COMPORT CLI
set -uo pipefail
. "$(dirname "$0")/common.sh"
man_dir=$1; shift
programs=("$@")
export XDG_CONFIG_HOME=$(mktemp -d); trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

# The long options a help text names, one a line.
options_of() { grep -oE -- '(^|[ ,])--[a-z][a-z0-9-]*' <<<"$1" | sed 's/^[ ,]//' | sort -u; }

for program in "${programs[@]}"; do
  name=$(basename "$program")
  page="$man_dir/$name.1"
  [ -f "$page" ] || fail "no manual page $page"
  # The page as its reader sees the options: "\-" is a hyphen.
  text=$(sed 's/\\-/-/g' "$page")
  help=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --help 2>&1)
  if [ "$name" = kavrin-cli ]; then
    for subcommand in $(sed -n '/^Subcommands:/,/^$/p' <<<"$help" | awk 'NR > 1 && NF {print $1}'); do
      help+=$'\n'$("$program" "$subcommand" --help 2>&1)
    done
  fi
  while read -r option; do
    [ -n "$option" ] || continue
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" || fail "man $name does not list $option"
  done < <(options_of "$help")

  see_also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$page")
  for other in "${programs[@]}"; do
    other=$(basename "$other")
    [ "$other" = "$name" ] && continue
    grep -q -- "$other" <<<"$see_also" || fail "man $name: SEE ALSO does not name $other"
  done
done
echo "manual pages list every option"
