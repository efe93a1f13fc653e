#!/usr/bin/env bash
# Builds the benchmarks once and runs every one of them against the simulated meter,
# printing one line per figure with its goal beside it, and a summary at the end. The
# run takes about eight minutes (the processor-use figures run for a minute each).
# Exits non-zero when a benchmark failed or a figure missed its goal.
#   bench/run-all.sh            every figure
#   bench/run-all.sh NAME...    only these (e.g. stream read-block), see the list below
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${KAVRIN_BENCH_BUILD:-$here/../build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

# name, what the figure is, its unit, the goal as "<" or "<=" and a bound, the program
# and its arguments.
figures=(
  "read-block|100 reads of the configuration block at 115200 baud|x line time|<|1.10|bench_read_block"
  "sync|a full synchronisation at 9600 baud|x line time|<=|1.15|bench_sync_time"
  "download|a whole flow log through the download dialog at 115200 baud|x line time|<|1.03|bench_download"
  "cli-download|kavrin-cli download of a whole flow log at 115200 baud|x line time|<=|1.03|bench_cli_download"
  "chart-open|a 16129-sample .mlg from Open File to the chart drawn|s|<|0.5|bench_chart_view"
  "chart-zoom|the slowest zoom or pan step on that chart, event to chart drawn|ms|<|16|bench_chart_view zoom"
  "cli-watch|kavrin-cli watch --interval-ms 500, the mean interval between rows|ms|<=|505|bench_cli_watch"
  "live-update|a minute of Update at 1000 ms|% of one core|<|1|bench_live_update_cpu"
  "trend|the trend pane shown over an hour of readings, above it hidden|% of one core|<|1|bench_trend_cpu"
  "reconnect-wait|half a minute of waiting for a lost device|% of one core|<|0.5|bench_reconnect_wait_cpu"
  "stream|a minute of a 115200-baud text stream into the terminal and its .tlg|% of one core|<|2|bench_terminal_stream_cpu"
  "stream-options|the same with the options view on (time stamps) and the trend shown|% of one core|<|2|bench_terminal_stream_cpu --options-view"
)

missed=0
summary=()
for entry in "${figures[@]}"; do
  IFS='|' read -r name what unit relation goal command <<<"$entry"
  if (($#)) && [[ " $* " != *" $name "* ]]; then continue; fi
  read -r -a program <<<"$command"
  echo "== $name: $what"
  if output="$("$build/${program[0]}" "${program[@]:1}" 2>&1)"; then
    figure="${output##*$'\n'}"
    echo "$output" | grep -v -e '^QStandardPaths' -e 'propagateSizeHints' | sed '$d' || true
    if awk -v f="$figure" -v g="$goal" -v r="$relation" 'BEGIN { exit !(r == "<" ? f + 0 < g + 0 : f + 0 <= g + 0) }'; then
      verdict="met"
    else
      verdict="MISSED"
      missed=1
    fi
  else
    figure="failed"
    verdict="FAILED"
    missed=1
    echo "$output" | tail -5
  fi
  line="$(printf '%-15s %8s %-14s goal %s %s   %s' "$name" "$figure" "$unit" "$relation" "$goal" "$verdict")"
  echo "$line"
  summary+=("$line")
done

echo "== every figure"
printf '%s\n' "${summary[@]}"
exit "$missed"
