#!/usr/bin/env bash
# A kill at any moment of a progression raid, its result included, leaves the progress record
# whole: before the raid (ten sword men, no trophies) or after its complete result (the dead gone,
# the trophies won, the loot's amounts), never a mix. The raid plays headless and is killed with
# SIGKILL at a random moment, TRIALS times (40 here; TRIALS=N SEED=S by hand).
set -euo pipefail
game=$1
trials=${TRIALS:-40}
seed=${SEED:-$$}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "kill during the raid's result: $trials trials, seed $seed"
RANDOM=$seed
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},
{"instanceId":3,"itemId":2728,"posX":18,"posZ":10}]}}
JSON
cat >"$work/base.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":9074,"posX":20,"posZ":30,"loot":{"gold":900,"elixir":0}},
{"instanceId":2,"itemId":2090,"posX":24,"posZ":30},{"instanceId":3,"itemId":1712,"posX":28,"posZ":22}]}}
JSON
before='{"army":{"swordMen":10,"archers":0},"trophies":0}'
{
  echo "wait 3"; echo "tap ui AttackButton"; echo "wait 3"; echo "tap ui SwordManButton"
  for i in $(seq 10); do echo "tap world 2$((i % 4)).5 0 40.5"; echo "wait 0.1"; done
  echo "wait 60"; echo "quit"
} >"$work/raid.txt"
prepare() {  # DATA: the record before the raid
  mkdir -p "$1"; echo "$before" >"$1/progress.json"
}
play() {  # DATA: one raid from there
  exec "$game" --headless --fixed-dt 0.05 --seed 11 --data-dir "$1" --village "$work/village.json" \
      --enemy-base "$work/base.json" --rules progression --frames 5000 --script "$work/raid.txt" >/dev/null 2>&1
}
# The whole raid once, for the record after it and the run's length.
start=$(date +%s%N)
prepare "$work/whole"
( play "$work/whole" )
length_ms=$(( ($(date +%s%N) - start) / 1000000 ))
after=$(cat "$work/whole/progress.json")
[ "$after" != "$before" ] || { echo "the raid changed nothing"; exit 1; }
echo "a whole raid takes $length_ms ms; after it: $after"
for trial in $(seq "$trials"); do
  data=$work/trial-$trial
  prepare "$data"
  ( play "$data" ) & pid=$!
  ms=$(( (RANDOM * 32768 + RANDOM) % (length_ms + 50) ))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  record=$(cat "$data/progress.json")
  if [ "$record" != "$before" ] && [ "$record" != "$after" ]; then
    echo "trial $trial: the record is neither before nor after the raid: $record"; exit 1
  fi
  [ "$record" = "$after" ] && echo after >>"$work/outcomes" || echo before >>"$work/outcomes"
done
echo "ok: $(grep -c after "$work/outcomes" || true) kills after the result, $(grep -c before "$work/outcomes" || true) before it"
