#!/usr/bin/env bash
# Builds the terminal, starts the simulated meter on a pseudo-terminal, binds Com1 to
# it and starts the terminal. The run keeps its settings in a folder of its own, so
# the operator's own settings are not touched. Extra arguments go to the simulator
# (for example --rs485 or --baud 115200).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"

demo="$(mktemp -d /tmp/kavrin-demo.XXXXXX)"
# The build's own lines go to a log: the operator sees its progress in tens of per
# cent on one line, and the end of the log should the build fail.
log="$demo/build.log"
printf 'Building (log: %s):' "$log"
if ! "$root/scripts/build.sh" 2>&1 | tee "$log" | awk '
    match($0, /^\[ *[0-9]+%\]/) {
      step = int(substr($0, RSTART + 1, RLENGTH - 3) / 10) * 10
      if (step > shown) { shown = step; printf " %d%%", step; fflush() }
    }'; then
  echo
  tail -n 30 "$log"
  rm -rf "$demo"
  exit 1
fi
echo " done"
export XDG_CONFIG_HOME="$demo/config"
mkdir -p "$XDG_CONFIG_HOME"

"$build/src/sim/kavrin-meter-sim" --link "$demo/meter" "$@" >"$demo/meter.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; wait $sim 2>/dev/null || true; rm -rf "$demo"' EXIT
for _ in $(seq 50); do [ -e "$demo/meter" ] && break; sleep 0.1; done
[ -e "$demo/meter" ] || { echo "the simulated meter did not start:"; cat "$demo/meter.log"; exit 1; }

"$build/src/cli/kavrin-comport" 1 "$demo/meter"
printf '[Properties]\nCommPort=1\n' >>"$XDG_CONFIG_HOME/Kavrin Terminal/Kavrin Terminal.ini"
echo "Simulated meter on $(readlink "$demo/meter") (Com1); settings in $XDG_CONFIG_HOME"
"$build/src/app/kavrin-terminal"
