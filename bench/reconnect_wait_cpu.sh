#!/usr/bin/env bash
# Builds the benchmarks into their own build folder and runs bench_reconnect_wait_cpu against
# the simulated meter; the last line printed is the figure (% of one core while waiting).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j6 --target bench_reconnect_wait_cpu kavrin-meter-sim >/dev/null
"$build/bench_reconnect_wait_cpu"
