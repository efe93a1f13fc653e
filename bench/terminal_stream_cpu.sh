#!/usr/bin/env bash
# Builds the benchmarks into their own build folder and runs bench_terminal_stream_cpu against the
# simulated meter twice: the terminal as it opens, then with its options view on (and the trend
# shown). Each run's figure is printed with its name; the last line is the larger of the two.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target bench_terminal_stream_cpu kavrin-meter-sim >/dev/null
plain="$("$build/bench_terminal_stream_cpu")"
echo "$plain" | sed '$d'
plain="${plain##*$'\n'}"
echo "options view off: $plain % of one core"
options="$("$build/bench_terminal_stream_cpu" --options-view)"
echo "$options" | sed '$d'
options="${options##*$'\n'}"
echo "options view on: $options % of one core"
awk -v a="$plain" -v b="$options" 'BEGIN { print (a > b ? a : b) }'
