#!/usr/bin/env bash
# Makes the README's pictures in docs/: the main window during live update and each
# dialog, against the simulated meter (its flow log filled up to 0x1200), on a virtual
# display (Xvfb). Extra arguments go to the simulator (for example --flow 3.5).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" xvfb xauth
"$root/scripts/build.sh"

work="$(mktemp -d /tmp/kavrin-shots.XXXXXX)"
"$build/src/sim/kavrin-meter-sim" --link "$work/meter" --flow-log 1200 "$@" >"$work/meter.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true; wait $sim 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "$work/meter" ] && break; sleep 0.1; done
[ -e "$work/meter" ] || { echo "the simulated meter did not start:"; cat "$work/meter.log"; exit 1; }

# The pictures take the look of a plain desktop, not of the machine's own settings.
export XDG_CONFIG_HOME="$work/config"
xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build/packaging/kavrin-screenshots" "$work/meter" "$root/docs"
