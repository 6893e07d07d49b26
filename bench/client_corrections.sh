#!/usr/bin/env bash
# Headless clients' corrections and CPU on a real battle: the battle server on a relax level (default 1)
# with N headless clients (default 4) and bots in the other places, optionally behind a poor link
# (bench/lossy_link.py: DELAY_MS each way, LOSS of the datagrams each way). Prints each client's
# corrections line and its CPU over its race (from its "game start" line to its "level over" line, from
# /proc/<pid>/stat) as a share of one core.
#
#   bash bench/client_corrections.sh [clients] [level]          (after a release build in build/release)
#   DELAY_MS=50 LOSS=0.05 bash bench/client_corrections.sh 4 1   (100 ms round trip, 5 % loss)
#
# PIN_CLIENTS=CPUS pins the clients to those cores (a taskset list); CLIENT_ARGS adds client options;
# PLACES=N plays the level with N places (N = clients: no bots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
clients="${1:-4}"
level="${2:-1}"
build="${BUILD_DIR:-build/release}"
server="$build/apps/battle_server/battle_server"
client="$build/apps/client/client"
[[ -x "$server" && -x "$client" ]] || { echo "build battle_server and client in $build first" >&2; exit 2; }

work="$(mktemp -d)"
# KEEP=DIR keeps the processes' output there.
trap 'kill $(jobs -p) 2>/dev/null || true; if [[ -n "${KEEP:-}" ]]; then mkdir -p "$KEEP"; cp -r "$work"/. "$KEEP"/; fi; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
jq --argjson id "$level" --argjson port "$port" --argjson places "${PLACES:-0}" \
  '.relaxConfig.useFixLevel = true | .relaxConfig.fixLevel = $id | .port = $port | .query_port = $port + 1
   | .battleLogConfig.logPath = "'"$work"'/log"
   | if $places > 0 then .relaxConfig.relaxLevels |= map(if .levelId == $id
       then .playerNum = $places | .winnerNum = ($places / 2 | floor) else . end) else . end' \
  content/config/server.json >"$work/server.json"
export CORVID_CONTENT_DIR="$root/content"
source "$root/scripts/process_env.sh"
"$server" -serverjson "$work/server.json" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 600); do
  grep -q "open to phones" "$work/server.out" && break
  sleep 0.1
done
client_port="$port"
if [[ -n "${DELAY_MS:-}${LOSS:-}" ]]; then
  client_port=$((port + 2))
  python3 bench/lossy_link.py "$client_port" "$port" --delay-ms "${DELAY_MS:-0}" --loss "${LOSS:-0}" \
    >"$work/link.out" 2>&1 &
  link_pid=$!
  for _ in $(seq 100); do
    grep -q "lossy link ready" "$work/link.out" && break
    sleep 0.1
  done
fi
pin=()
[[ -n "${PIN_CLIENTS:-}" ]] && pin=(taskset -c "$PIN_CLIENTS")
pids=()
for ((i = 1; i <= clients; i++)); do
  # shellcheck disable=SC2086
  "${pin[@]}" "$client" --direct --address 127.0.0.1 --port "$client_port" --user "$((3000 + i))" \
    --seconds 600 ${CLIENT_ARGS:-} >"$work/client$i.out" 2>&1 &
  pids+=($!)
done

ticks="$(getconf CLK_TCK)"
declare -A start_cpu start_at end_cpu end_at last_cpu last_at
launched="$(date +%s.%N)"
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo ""; }
while kill -0 "$server_pid" 2>/dev/null; do
  for ((i = 1; i <= clients; i++)); do
    pid="${pids[$((i - 1))]}"
    now_cpu="$(cpu_of "$pid")"
    if [[ -n "$now_cpu" ]]; then
      last_cpu[$i]="$now_cpu"
      last_at[$i]="$(date +%s.%N)"
    fi
    if [[ -z "${start_at[$i]:-}" ]] && grep -q ": game start" "$work/client$i.out"; then
      start_cpu[$i]="$(cpu_of "$pid")"
      start_at[$i]="$(date +%s.%N)"
    fi
    if [[ -n "${start_at[$i]:-}" && -z "${end_at[$i]:-}" ]] && grep -q ": level over" "$work/client$i.out"; then
      end_cpu[$i]="$(cpu_of "$pid")"
      end_at[$i]="$(date +%s.%N)"
    fi
  done
  sleep 0.2
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
[[ -n "${link_pid:-}" ]] && { kill "$link_pid" 2>/dev/null || true; wait "$link_pid" || true; cat "$work/link.out"; }

for ((i = 1; i <= clients; i++)); do
  grep -hE ": corrections |: traffic " "$work/client$i.out" || tail -n 3 "$work/client$i.out"
  if [[ -n "${end_at[$i]:-}" && -n "${start_cpu[$i]}" && -n "${end_cpu[$i]}" ]]; then
    awk -v c0="${start_cpu[$i]}" -v c1="${end_cpu[$i]}" -v t="$ticks" -v s="${start_at[$i]}" \
      -v e="${end_at[$i]}" -v n="$((3000 + i))" \
      'BEGIN { printf "client %d: race CPU %.2f s over %.1f s (%.1f %% of one core)\n", n, (c1 - c0) / t, e - s, 100 * (c1 - c0) / t / (e - s) }'
  else
    echo "client $((3000 + i)): no race measured"
  fi
  awk -v c="${last_cpu[$i]:-0}" -v t="$ticks" -v s="$launched" -v e="${last_at[$i]:-$launched}" -v n="$((3000 + i))" \
    'BEGIN { printf "client %d: whole run CPU %.2f s over %.1f s (%.1f %% of one core)\n", n, c / t, e - s, 100 * c / t / (e - s + 1e-9) }'
done
