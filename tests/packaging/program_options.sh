#!/usr/bin/env bash
# The programs' command lines: --help and --version answer and exit 0, a
# mistyped option prints the usage on standard error and exits with status 2. The
# terminal answers them without a display: it is run with none here, so a window
# system reached before the options are read would end it at once.
#   program_options.sh TERMINAL METER_SIM COMPORT VERSION CLI GATEWAY
set -uo pipefail
. "$(dirname "$0")/common.sh"
terminal=$1 sim=$2 comport=$3 version=$4 cli=$5 gateway=$6
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

# run PROGRAM ARGS...: status in $rc, output in $work/out and $work/err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" >"$work/out" 2>"$work/err"
  rc=$?
}
expect() { # STATUS STREAM PATTERN WHAT
  [ "$rc" -eq "$1" ] || fail "$4: status $rc, not $1; stderr: $(cat "$work/err")"
  grep -qE -- "$3" "$work/$2" || fail "$4: no '$3' in std$2: $(cat "$work/$2")"
}

for program in "$terminal" "$sim" "$comport" "$cli" "$gateway"; do
  name=$(basename "$program")
  for option in --help -h; do
    run "$program" $option
    expect 0 out "^Usage: .*$name" "$name $option"
  done
  for option in --version -v; do
    run "$program" $option
    expect 0 out . "$name $option"
  done
  run "$program" --bogus
  expect 2 err "Unknown option 'bogus'" "$name --bogus"
  expect 2 err "^Usage: .*$name" "$name --bogus"
  [ -s "$work/out" ] && fail "$name --bogus wrote to stdout: $(cat "$work/out")"
done

run "$terminal" --version
[ "$(cat "$work/out")" = "Kavrin Terminal $version" ] || fail "terminal --version: $(cat "$work/out")"
for program in "$sim" "$comport" "$cli" "$gateway"; do
  run "$program" --version
  [ "$(cat "$work/out")" = "$(basename "$program") $version" ] || fail "$program --version: $(cat "$work/out")"
done
run "$terminal" --help
expect 0 out "--device PATH +Use the serial device PATH as Com1" "terminal --help"
# Qt's own window-system options are the application object's, never refused.
run "$terminal" -platform offscreen -style Fusion --version
expect 0 out "^Kavrin Terminal $version$" "terminal -platform offscreen --version"
# --set-service-code reads the code from standard input and stores its hash only;
# it needs no display, and the code shows nowhere.
ini="$XDG_CONFIG_HOME/Kavrin Terminal/Kavrin Terminal.ini"
run "$terminal" --set-service-code <<<"Kx7qZ"
expect 0 err "service access code is changed" "terminal --set-service-code"
grep -q '^AccessCode=sha256:' "$ini" || fail "--set-service-code stored no hash: $(cat "$ini")"
grep -q Kx7qZ "$ini" "$work/out" "$work/err" && fail "--set-service-code let the code show"
run "$terminal" --set-service-code <<<"Kx7q"
expect 1 err "exactly 5 characters" "terminal --set-service-code with four characters"
grep -q Kx7q "$work/out" "$work/err" && fail "a refused code was shown"
touch "$work/plain-file"
run "$terminal" --device "$work/plain-file"
expect 2 err "Not a serial device: $work/plain-file" "terminal --device to a plain file"
# kavrin-comport's own usage mistakes are refused the same way, and bind nothing.
run "$comport" --list 3
expect 2 err "^Usage: " "comport --list 3"
[ -e "$XDG_CONFIG_HOME/Kavrin Terminal/Kavrin Terminal.ini" ] &&
  grep -q '^Com' "$XDG_CONFIG_HOME/Kavrin Terminal/Kavrin Terminal.ini" && fail "comport bound a port on a refused line"
echo "command lines hold"
