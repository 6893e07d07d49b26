#!/usr/bin/env bash
# The whole suite, several runs in a row, on a loaded machine: stress-ng keeps every core busy while CTest
# runs twice as many tests at once as there are cores. Stops at the first run with a failure.
#   RUNS=5 (default) BUILD_KIND / BUILD_DIR as for scripts/test.sh; the build must exist.
#   WHOLE=1 also runs every test program whole (all its tests in one process), as a developer does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-build/${BUILD_KIND:-release}}"
runs="${RUNS:-5}"
cores="$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
stress-ng --cpu "$cores" --timeout 4h --quiet &
load=$!
trap 'kill $load 2>/dev/null || true' EXIT
for run in $(seq 1 "$runs"); do
  echo "loaded run $run of $runs"
  ctest --test-dir "$build" -j "$((2 * cores))" --timeout 600 --output-on-failure
  if [ "${WHOLE:-0}" = 1 ]; then
    while IFS= read -r program; do
      echo "whole: $program"
      CORVID_SOURCE_DIR="$root" "$program" --gtest_brief=1
    done < <(find "$build" -name '*_test' -type f -executable | sort)
  fi
done
