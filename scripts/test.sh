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
# The test builds keep line tables only (-g1): a failure's or a finding's stack trace
# still names every file and line, and the build takes a quarter less time and half
# the disk. The sanitizer build is optimised at -O1, as the sanitizers advise: their
# findings are the same, and it compiles in half the time of -O2.
if ((sanitize)); then
  build="${BUILD_DIR:-$root/build-sanitize}"
  BUILD_DIR="$build" "$root/scripts/build.sh" -DKAVRIN_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  # Leaks count as findings too.
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="${BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
