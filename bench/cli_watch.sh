#!/usr/bin/env bash
# Builds the benchmarks into their own build folder and runs bench_cli_watch:
# kavrin-cli watch at 500 ms against the simulated meter; the last line printed is
# the figure (the mean interval between two rows, in ms).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j5 --target bench_cli_watch kavrin-meter-sim kavrin-cli >/dev/null
"$build/bench_cli_watch"
