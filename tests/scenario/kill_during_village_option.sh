#!/usr/bin/env bash
# --village FILE puts another village in place of the saved one, and the game may be killed at
# any moment while it does: at the moment the saved village is set aside as db.json.replaced-1
# (the driver watches for it) or at a random moment of the start, TRIALS times (60 here, 20 in
# the sanitizer build). After every kill db.json is whole and holds the saved village or the new
# one, never nothing. A village of 20,000 placements makes the replacement take a while.
set -euo pipefail
game=$1
default_trials=60
grep -qs '^GRIDHOLD_SANITIZE:BOOL=ON' "${2:-.}/CMakeCache.txt" && default_trials=20
trials=${TRIALS:-$default_trials}
seed=${SEED:-$$}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "kill during --village: $trials trials, seed $seed"
RANDOM=$seed

saved='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20}]}}'
python3 - "$work/village.json" <<'PY'
import sys
items = ('{"instanceId":%d,"itemId":5341,"posX":%d,"posZ":%d}' % (i + 1, i % 44, i // 44 % 44) for i in range(20000))
open(sys.argv[1], "w").write('{"sceneData":{"items":[' + ",".join(items) + "]}}")
PY

start() {  # start DATA: the replacement, then the first frame's scene
  exec "$game" --headless --frames 0 --data-dir "$1" --village "$work/village.json" 2>/dev/null
}
fresh() {
  mkdir -p "$1/StreamingAssets"
  echo -n "$saved" >"$1/StreamingAssets/db.json"
}

fresh "$work/calibration"
begin=$(date +%s%N)
(start "$work/calibration")
span_us=$(( ($(date +%s%N) - begin) / 1000 ))
cmp -s "$work/village.json" "$work/calibration/StreamingAssets/db.json" || { echo "the village did not replace the saved one"; exit 1; }
echo "an uninterrupted start takes $((span_us / 1000)) ms"

trial() {  # trial N: killed as the saved village goes aside (odd N) or at a random moment (even N)
  local data=$work/trial-$1
  fresh "$data"
  start "$data" &
  local pid=$!
  if (( $1 % 2 )); then
    until [ -e "$data/StreamingAssets/db.json.replaced-1" ] || ! kill -0 "$pid" 2>/dev/null; do :; done
  else
    local delay_us=$(( (RANDOM * 32768 + RANDOM) % (span_us + 1) ))
    sleep "$((delay_us / 1000000)).$(printf '%06d' $((delay_us % 1000000)))"
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
for ((i = 1; i <= trials; i++)); do trial "$i"; done

saved_left=0 replaced=0
for ((i = 1; i <= trials; i++)); do
  base=$work/trial-$i/StreamingAssets/db.json
  if [ "$(cat "$base" 2>/dev/null)" = "$saved" ]; then
    saved_left=$((saved_left + 1))
  elif cmp -s "$work/village.json" "$base"; then
    replaced=$((replaced + 1))
  else
    echo "trial $i: db.json is $( [ -e "$base" ] && echo "neither village ($(head -c 80 "$base"))" || echo missing)"
    ls -l "$work/trial-$i/StreamingAssets"
    exit 1
  fi
done
echo "ok: $trials kills left a whole base file: the saved village in $saved_left, the new one in $replaced"
