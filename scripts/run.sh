#!/usr/bin/env bash
# Set-up, build and run the dedicated battle server on the default configuration in content/
# (content/config/server.json; options such as -PORT, -QueryPort, -log or -serverjson are passed on).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
build="${BUILD_DIR:-build/release}"
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target battle_server

# The process log goes to the configured folder ("./log" under the repository), or to -log/-LogPath.
logs="$root/log"
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -log|-LogPath) logs="${args[i+1]}" ;;
  esac
done
echo "battle_server: process log in $logs; stop it with Ctrl+C"
export CORVID_CONTENT_DIR="$root/content"
exec "$build/apps/battle_server/battle_server" "$@"
