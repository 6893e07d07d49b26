#!/usr/bin/env bash
# Set-up, build and play one battle: the dedicated battle server on the default configuration in
# content/ (content/config/server.json, a relax race whose places bots fill), optionally with headless
# clients, until the server quits after game over; then the result tables from its process log.
#
#   bash scripts/run.sh [-mode relax|elimination|competition] [-level ID] [-clients N] [-pictures DIR]
#                       [server options: -PORT, -QueryPort, -log, -serverjson]
#
# -mode elimination plays content/config/elimination.json (60 places: a race, then survival, team and
# final levels while more than one winner remains), -mode competition content/config/competition.json
# (teams along a list of three team levels); the script prints each level's table and the final
# standings. -level applies to relax battles only.
#   bash scripts/run.sh -tutorial [-progress N] [-pictures DIR]
#
# With -pictures DIR each client writes pictures of its battle screen into DIR; their paths are printed
# at the end. -tutorial plays the tutorial level instead: the headless host (build/release/apps/host/host)
# is the battle's authority and its only player, its pilot plays through the screen's touches, and the
# script prints the host's lines (each step report, each saved progress, the finish report) until game
# over. -progress N resumes at room N (0 to 4) as a returning player would.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

level=""
mode=relax
clients=0
tutorial=0
progress=0
pictures=""
config="content/config/server.json"
port=7777
logs="$root/log"
pass=()
while (($#)); do
  case "$1" in
    -tutorial)
      tutorial=1
      shift
      continue ;;
    -progress)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "run.sh: -progress needs a number" >&2; exit 2; }
      progress="$2"
      shift 2
      continue ;;
    -mode)
      [[ $# -ge 2 && "$2" =~ ^(relax|elimination|competition)$ ]] ||
        { echo "run.sh: -mode needs relax, elimination or competition" >&2; exit 2; }
      mode="$2"
      shift 2
      continue ;;
    -level|-clients)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "run.sh: $1 needs a number" >&2; exit 2; }
      if [[ "$1" == -level ]]; then level="$2"; else clients="$2"; fi
      shift 2
      continue ;;
    -pictures)
      [[ $# -ge 2 && -n "$2" ]] || { echo "run.sh: -pictures needs a folder" >&2; exit 2; }
      mkdir -p "$2"
      pictures="$(cd "$2" && pwd)"
      shift 2
      continue ;;
    -serverjson) [[ $# -ge 2 ]] && config="$2" ;;
    -PORT|-Port) [[ $# -ge 2 ]] && port="$2" ;;
    -log|-LogPath) [[ $# -ge 2 ]] && logs="$2" ;;
  esac
  pass+=("$1")
  shift
done

case "$mode" in
  elimination) config="content/config/elimination.json" ;;
  competition) config="content/config/competition.json" ;;
esac
if [[ "$mode" != relax ]]; then
  [[ -n "$level" ]] && { echo "run.sh: -level picks a relax level; -mode $mode plays its own levels" >&2; exit 2; }
  # An explicit -serverjson wins over the mode's configuration.
  [[ " ${pass[*]} " == *" -serverjson "* ]] || pass=(-serverjson "$config" "${pass[@]}")
fi

bash scripts/setup.sh
build="${BUILD_DIR:-build/release}"
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null

if ((tutorial)); then
  cmake --build "$build" -j "$(nproc)" --target host content_assets
  export CORVID_CONTENT_DIR="$root/content"
  picture_args=()
  [[ -n "$pictures" ]] && picture_args=(--pictures "$pictures")
  out="$(mktemp)"
  trap 'rm -f "$out"' EXIT
  echo "host: the tutorial from room $progress; the host's lines follow"
  status=0
  "$build/apps/host/host" --user 1001 --progress "$progress" "${picture_args[@]}" >"$out" 2>&1 || status=$?
  grep -E "^host " "$out" | grep -v " pilot room=" || true
  if ((status != 0)); then
    echo "--- the host ended with $status; the end of its output:"
    tail -n 20 "$out"
  fi
  exit "$status"
fi

targets=(battle_server)
((clients > 0)) && targets+=(client)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d)"
server_pid=""
client_pids=()
cleanup() {
  for pid in "${client_pids[@]}" $server_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A chosen level: a copy of the configuration that fixes it.
if [[ -n "$level" ]]; then
  jq --argjson id "$level" '.relaxConfig.useFixLevel = true | .relaxConfig.fixLevel = $id' "$config" \
    >"$work/server.json"
  pass=(-serverjson "$work/server.json" "${pass[@]}")
fi

source "$root/scripts/process_env.sh"
export CORVID_CONTENT_DIR="$root/content"
echo "battle_server: process log in $logs; stop it with Ctrl+C"
"$build/apps/battle_server/battle_server" "${pass[@]}" >"$work/server.out" 2>&1 &
server_pid=$!
tail -n +1 -f "$work/server.out" --pid "$server_pid" &

if ((clients > 0)); then
  for _ in $(seq 600); do
    grep -q "open to phones" "$work/server.out" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  picture_args=()
  [[ -n "$pictures" ]] && picture_args=(--pictures "$pictures")
  for ((i = 1; i <= clients; i++)); do
    "$build/apps/client/client" --direct --address 127.0.0.1 --port "$port" --user "$((1000 + i))" \
      --seconds 1800 "${picture_args[@]}" >"$work/client$i.out" 2>&1 &
    client_pids+=($!)
  done
fi

status=0
wait "$server_pid" || status=$?
server_pid=""
for pid in "${client_pids[@]}"; do wait "$pid" || true; done
client_pids=()
sleep 0.2

for ((i = 1; i <= clients; i++)); do
  echo "--- client $((1000 + i))"
  grep -E "^client " "$work/client$i.out" || tail -n 5 "$work/client$i.out"
done

if [[ -n "$pictures" ]]; then
  echo "--- pictures"
  found=0
  for ((i = 1; i <= clients; i++)); do
    while read -r path; do echo "$path"; found=1; done < <(sed -n 's/^client [^:]*: picture \(.*\)$/\1/p' "$work/client$i.out")
  done
  ((found)) || echo "no pictures were written"
fi

# The result tables the server wrote into its process log at each level over, and the final standings.
log_file="$(sed -n 's/.*process log: \(.*\.log\).*/\1/p' "$work/server.out" | head -n 1)"
if [[ -n "$log_file" && -f "$log_file" ]]; then
  echo "--- results ($log_file)"
  awk '/level result: |final standings: /{print; table=1; next} table && /^  [0-9]+ |^  team /{print; next} {table=0}' \
    "$log_file" | sed 's/^\[[A-Za-z]*\][0-9: .-]*//' | grep . || echo "no level result in the log"
  grep -E "decided no loser|ended with no winner" "$log_file" | sed 's/^\[[A-Za-z]*\][0-9: .-]*//' || true
fi
exit "$status"
