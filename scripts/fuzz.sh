#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang 14 in build/fuzz and runs each one for a short time over
# its checked-in seed corpus (fuzz/corpus/<target>/), side by side. FUZZ_SECONDS sets the time per
# target (20 s in CI; FUZZ_SECONDS=600 for a deep run); each target's output is in build/fuzz/fuzz-logs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

build="${FUZZ_BUILD_DIR:-build/fuzz}"
seconds="${FUZZ_SECONDS:-20}"

cmake -G Ninja -S . -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCORVID_SANITIZE=ON -DCORVID_FUZZ=ON -DCORVID_BENCH=OFF >/dev/null

targets=()
for src in fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export build seconds
logs="$build/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"
# The targets are independent and each runs one process: they run side by side, a core each. New
# inputs go to the build folder; the checked-in seeds are only read. Every target runs even when
# another found something.
# A feature counts as rare only until it was hit twice (libFuzzer's default is 255): with hundreds of
# message kinds behind one target, thousands of features stay below 255 for minutes, and scanning that
# list on every hit took most of the time (the backend-message target ran a sixth as fast).
run_target() {
  t="$1"
  work="$build/corpus/$t"
  mkdir -p "$work" "fuzz/corpus/$t"
  if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -entropic_feature_frequency_threshold=2 \
    -artifact_prefix="$build/$t-" "$work" "fuzz/corpus/$t" >"$build/fuzz-logs/$t.log" 2>&1; then
    echo "fuzz: $t passed"
  else
    echo "fuzz: $t FAILED" >&2
    tail -n 40 "$build/fuzz-logs/$t.log" >&2
    touch "$build/fuzz-logs/$t.failed"
  fi
}
export -f run_target
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_target "$1"' _ {}
failed=()
for t in "${targets[@]}"; do
  if [ -f "$logs/$t.failed" ]; then failed+=("$t"); fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]} (inputs in $build/, logs in $logs/)" >&2
  exit 1
fi
