#!/usr/bin/env bash
# The designed enemy bases 1 to 9 as fights: the whole army dropped together at the north edge wins
# most of them; the same twenty troops trickled in one every three seconds, in turn at the north and
# east edges, lose several. Each raid runs headless on a fixed clock to its result (all come within five and a half minutes of game time).
set -euo pipefail
game=$1; build=$2
# Eighteen whole raids take half a minute each in the sanitizers' debug build: this checks the
# balance of the fights, which that build does not change, so it runs in the others only.
if grep -q '^GRIDHOLD_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "skipped in the sanitizer build"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
assets=$(dirname "$game")/../assets/EnemyScenes
drop() {  # UNIT X Z: choose the troop kind, then tap the ground
  if [ "$1" -eq 0 ]; then echo "tap 548 592"; else echo "tap 732 592"; fi
  echo "wait 0.1"; echo "tap world $2 0 $3"
}
{
  echo "wait 2"; echo "tap 112 612"; echo "wait 2"
  rows=(42.2 42.6 43.0 43.4)
  for i in $(seq 0 19); do drop $((i / 10)) $((16 + i % 5)).5 "${rows[i / 5]}"; echo "wait 0.1"; done
  echo "wait 330"; echo "quit"
} > "$work/together.txt"
{
  echo "wait 2"; echo "tap 112 612"; echo "wait 2"
  for i in $(seq 0 19); do
    if [ $((i % 2)) -eq 0 ]; then drop 0 20 41.5; else drop 1 41.5 20; fi
    echo "wait 3"
  done
  echo "wait 330"; echo "quit"
} > "$work/trickled.txt"
for n in 1 2 3 4 5 6 7 8 9; do
  for way in together trickled; do echo "$n $way"; done
done | xargs -P 2 -n 2 sh -c '"$0" --headless --seed 3 --fixed-dt 0.05 --data-dir "'"$work"'/data-$1-$2" \
    --enemy-base "'"$assets"'/dbEnemy$1.json" --script "'"$work"'/$2.txt" --dump-state "'"$work"'/$1-$2.json" \
    > "'"$work"'/$1-$2.log" 2>&1' "$game"
python3 - "$work" <<'PY'
import json, sys
results = {"together": [], "trickled": []}
for n in range(1, 10):
    for way in results:
        w = json.load(open("%s/%d-%s.json" % (sys.argv[1], n, way)))["world"]
        t = w["troops"]
        assert (t["swordManExpended"], t["archerExpended"]) == (10, 10), ("base %d %s: every tap drops a troop" % (n, way), t)
        results[way].append(w["raid"]["lastResult"] or "none")
print("together:", " ".join(results["together"]))
print("trickled:", " ".join(results["trickled"]))
assert results["together"].count("Victory") >= 7, "a well-played raid wins most bases"
assert results["trickled"].count("Victory") <= 6, "a careless raid loses several"
PY
