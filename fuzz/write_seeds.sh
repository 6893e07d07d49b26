#!/usr/bin/env bash
# Rewrites the seeds of the targets that build their own (a seed-writer mode: FUZZ_WRITE_SEEDS names the
# folder, the target writes its seeds with the real writers and ends) into fuzz/corpus/<target>/. Needs
# the fuzz build of scripts/fuzz.sh; other seeds in those folders stay.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
for src in "$root"/fuzz/*_fuzz.cpp; do
  grep -q WriteSeedsIfAsked "$src" || continue
  t="$(basename "$src" .cpp)"
  mkdir -p "$root/fuzz/corpus/$t"
  FUZZ_WRITE_SEEDS="$root/fuzz/corpus/$t" "$build/fuzz/$t"
  echo "seeds: $t ($(ls "$root/fuzz/corpus/$t" | wc -l) files)"
done
