#!/usr/bin/env bash
# Builds the terminal, starts the simulated meter on a pseudo-terminal, binds Com1 to
# it and starts the terminal. The run keeps its settings in a folder of its own, so
# the operator's own settings are not touched. Extra arguments go to the simulator
# (for example --rs485 or --baud 115200).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

demo="$(mktemp -d /tmp/kavrin-demo.XXXXXX)"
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
