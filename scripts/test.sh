#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest,
# headless.
#   bash scripts/test.sh              build/ (or $BUILD_DIR)
#   bash scripts/test.sh --sanitize   build-sanitize/ (or $BUILD_DIR), every program
#                                     under AddressSanitizer and UndefinedBehaviorSanitizer;
#                                     a finding fails the test that made it
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
"$root/scripts/install-deps.sh"
if ((sanitize)); then
  build="${BUILD_DIR:-$root/build-sanitize}"
  BUILD_DIR="$build" "$root/scripts/build.sh" -DKAVRIN_SANITIZE=ON
  # Leaks count as findings too.
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="${BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
