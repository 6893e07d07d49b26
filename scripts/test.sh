#!/usr/bin/env bash
# Set-up, configure, build and run every test.
#   BUILD_KIND=release (default): optimised with assertions.  BUILD_KIND=asan: ASan+UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

kind="${BUILD_KIND:-release}"
build="${BUILD_DIR:-build/$kind}"
args=(-G Ninja -S . -B "$build" -DCORVID_ASSERTIONS=ON)
case "$kind" in
  release) args+=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVID_SANITIZE=ON -DCORVID_BENCH=OFF) ;;
  *) echo "unknown BUILD_KIND $kind" >&2; exit 2 ;;
esac
if [ "${CI:-}" = "true" ]; then args+=(-DCORVID_WERROR=ON); fi

cmake "${args[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Twice as many tests as cores: the process tests play their battles in real time at a tenth of a core
# each, and counted as a core apiece they kept the unit tests waiting behind them.
ctest --test-dir "$build" -j "$((2 * $(nproc)))" --output-on-failure --timeout 300
