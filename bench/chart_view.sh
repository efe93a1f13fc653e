#!/usr/bin/env bash
# Builds the benchmarks into their own build folder and runs bench_chart_view on a
# generated 16129-sample flow log, headless; the last line printed is the figure
# (seconds from Open File to the chart drawn).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j5 --target bench_chart_view >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench_chart_view"
