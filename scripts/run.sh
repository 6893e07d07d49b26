#!/usr/bin/env bash
# Set-up, build and run the dedicated battle server with its embedded default configuration.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
build="${BUILD_DIR:-build/release}"
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target battle_server
exec "$build/apps/battle_server/battle_server" "$@"
