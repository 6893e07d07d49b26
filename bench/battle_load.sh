#!/usr/bin/env bash
# One whole battle on the real processes: the battle server on a level (default 2, 60 start points)
# with N headless clients (default 10) and bots in every other place. Samples the server's CPU time
# and resident memory from /proc while it runs and prints, at its quit: the battle's wall time, the
# server's CPU per battle-second, its peak resident memory, and each client's bytes per second down
# and up (as the client counts them on its link).
#
#   bash bench/battle_load.sh [clients] [level|elimination|competition]   (after a release build in
#                                                                          build/release)
#
# "elimination" and "competition" play the whole battle of content/config/elimination.json (60 places,
# level after level) or competition.json instead of one relax level. PIN_SERVER=CPUS (a taskset list,
# for example 2,3) pins the server to those cores, PIN_CLIENTS=CPUS the clients. PLACES=N plays the relax
# level with N places (half of them winners) instead of its configured count. KEEP=1 keeps the work folder
# (the server's and clients' output and the battle log) and prints where it is.
# The processes get the heap settings of scripts/process_env.sh; an empty GLIBC_TUNABLES= runs them
# without.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
clients="${1:-10}"
level="${2:-2}"
build="${BUILD_DIR:-build/release}"
server="$build/apps/battle_server/battle_server"
client="$build/apps/client/client"
[[ -x "$server" && -x "$client" ]] || { echo "build battle_server and client in $build first" >&2; exit 2; }

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; [[ -n ${KEEP:-} ]] && echo "kept $work" || rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
case "$level" in
  elimination | competition)
    jq --argjson port "$port" '.port = $port | .query_port = $port + 1
       | .battleLogConfig.logPath = "'"$work"'/log"' "content/config/$level.json" >"$work/server.json" ;;
  *)
    jq --argjson id "$level" --argjson port "$port" --argjson places "${PLACES:-0}" \
      '.relaxConfig.useFixLevel = true | .relaxConfig.fixLevel = $id | .port = $port | .query_port = $port + 1
       | .battleLogConfig.logPath = "'"$work"'/log"
       | if $places > 0 then .relaxConfig.relaxLevels |= map(if .levelId == $id
           then .playerNum = $places | .winnerNum = ($places / 2 | floor) else . end) else . end' \
      content/config/server.json >"$work/server.json" ;;
esac
pin_server=()
pin_clients=()
[[ -n "${PIN_SERVER:-}" ]] && pin_server=(taskset -c "$PIN_SERVER")
[[ -n "${PIN_CLIENTS:-}" ]] && pin_clients=(taskset -c "$PIN_CLIENTS")

export CORVID_CONTENT_DIR="$root/content"
source "$root/scripts/process_env.sh"
"${pin_server[@]}" "$server" -serverjson "$work/server.json" >"$work/server.out" 2>&1 &
pid=$!
for _ in $(seq 600); do
  grep -q "open to phones" "$work/server.out" && break
  sleep 0.1
done
for ((i = 1; i <= clients; i++)); do
  "${pin_clients[@]}" "$client" --direct --address 127.0.0.1 --port "$port" --user "$((2000 + i))" \
    --seconds 1800 >"$work/client$i.out" 2>&1 &
done

ticks="$(getconf CLK_TCK)"
start="$(date +%s.%N)"
cpu0="$(awk '{print $14 + $15}' "/proc/$pid/stat")"
cpu="$cpu0"
# Each thread's CPU ticks by thread id (first and last seen), to split the server's CPU by thread name.
declare -A thread_first thread_last thread_name
sample_threads() {
  local tid name ticks
  while read -r tid name ticks; do
    [[ -n "${thread_first[$tid]+x}" ]] || thread_first[$tid]="$ticks"
    thread_last[$tid]="$ticks"
    thread_name[$tid]="$name"
  done < <(awk '{gsub(/[()]/, "", $2); print $1, $2, $14 + $15}' /proc/"$pid"/task/*/stat 2>/dev/null)
}
sample_threads
peak=0
while kill -0 "$pid" 2>/dev/null; do
  if [[ -r "/proc/$pid/stat" ]]; then
    cpu="$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo "$cpu")"
    sample_threads
    rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    ((rss > peak)) && peak="$rss"
  fi
  sleep 0.5
done
end="$(date +%s.%N)"
wait

awk -v c0="$cpu0" -v c1="$cpu" -v t="$ticks" -v s="$start" -v e="$end" -v rss="$peak" -v n="$clients" 'BEGIN {
  wall = e - s; cpu = (c1 - c0) / t
  printf "battle: %.1f s wall, %d clients\n", wall, n
  printf "server CPU: %.2f s, %.1f ms per battle-second (%.1f %% of one core)\n", cpu, 1000 * cpu / wall, 100 * cpu / wall
  printf "server peak resident memory: %.1f MB\n", rss / 1024 }'
# The game loop runs on the process's first thread; threads without a name of their own are "unnamed".
for tid in "${!thread_last[@]}"; do
  name="${thread_name[$tid]}"
  [[ "$tid" == "$pid" ]] && name=main
  [[ "$name" == battle_server ]] && name=unnamed
  echo "$name $((thread_last[$tid] - thread_first[$tid]))"
done | awk -v t="$ticks" -v s="$start" -v e="$end" '{ sum[$1] += $2 }
  END { line = "server CPU by thread (ms per battle-second):"
        for (k in sum) line = line sprintf(" %s %.1f", k, 1000 * sum[k] / t / (e - s))
        print line }'
echo "malloc tunables: ${GLIBC_TUNABLES:-none}"
grep -h "traffic" "$work"/client*.out || echo "no traffic lines from the clients"
# The spread of each figure over the clients (IP kbit/s; the first 10 s of every level), to compare runs.
grep -h "traffic" "$work"/client*.out 2>/dev/null | awk '
  function add(k, v) { n[k]++; s[k] += v; if (!(k in lo) || v < lo[k]) lo[k] = v; if (!(k in hi) || v > hi[k]) hi[k] = v }
  /first 10 s of play/ { for (i = 1; i <= NF; i++) { if ($i ~ /^down=/) add("first 10 s down", substr($i, 6) + 0)
                                                     if ($i ~ /^up=/) add("first 10 s up", substr($i, 4) + 0) } ; next }
  /\(IP down=/ { for (i = 1; i <= NF; i++) { if ($i ~ /^\(IP$/) { add("whole run down", substr($(i + 1), 6) + 0)
                                                                  add("whole run up", substr($(i + 3), 4) + 0) } } }
  END { split("first 10 s down,first 10 s up,whole run down,whole run up", ks, ",")
        for (j = 1; j <= 4; j++) if (n[ks[j]]) printf "%s: %.1f to %.1f kbit/s, mean %.1f (%d clients)\n", ks[j], lo[ks[j]], hi[ks[j]], s[ks[j]] / n[ks[j]], n[ks[j]] }' || true
# The levels the battle played, their frame times during play, and how the battle ended.
grep -hE "level result: |level frame times: |final standings: |the battle is over|decided no loser|ended with no winner" "$work"/log/*.log |
  sed 's/^\[[A-Za-z]*\][0-9: .-]*//' || true
