#!/usr/bin/env bash
# A base file whose records take every fresh instance id (10000 to 99998, kinds the catalogue lacks)
# once hung the game: the hut's builder, or in a raid the first troop, drew ids for ever. Now the
# game says no id is free and adds nothing, the village and the raid go on, and the battle
# simulator finishes its raid.
set -euo pipefail
game=$1; build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/full.json" <<'PY'
import json, sys
items = [{"instanceId": 1, "itemId": 3635, "posX": 20, "posZ": 20}]
items += [{"instanceId": i, "itemId": 4242, "posX": 0, "posZ": 0} for i in range(10000, 99999)]
json.dump({"sceneData": {"items": items}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
# Each run is stopped after two minutes: a hang fails the test instead of holding it.
run() { timeout 120 "$game" --headless --seed 7 --fixed-dt 0.05 --data-dir "$work/data" "$@" 2>"$work/log.txt"; }
said() { grep -qxF "[error] No instance id is free for a new $1; it is not added" "$work/log.txt" || { echo "no line for the $1"; exit 1; }; }

# 1. The village: the hut stands without its builder.
run --frames 100 --village "$work/full.json" --dump-state "$work/village.json"
said Builder
python3 - "$work/village.json" <<'PY'
import json, sys
names = [i["name"] for i in json.load(open(sys.argv[1]))["world"]["items"]]
assert names == ["BuilderHut"], names
PY
cmp "$work/full.json" "$work/data/StreamingAssets/db.json"
echo "ok: the village stands and keeps every record"

# 2. The same file as the enemy base: the attack button, then a sword man's drop.
cat >"$work/raid.txt" <<'SCRIPT'
wait 2
tap 112 612                          # the attack button
wait 2
tap 548 592                          # choose sword men
wait 0.1
tap world 10.5 0 10.5                # and drop one
wait 1
quit
SCRIPT
rm -rf "$work/data"
run --frames 2000 --enemy-base "$work/full.json" --script "$work/raid.txt" --dump-state "$work/raid.json"
said SwordMan
python3 - "$work/raid.json" <<'PY'
import json, sys
w = json.load(open(sys.argv[1]))["world"]
assert w["mode"] == "ATTACK", w["mode"]
assert w["troops"]["swordManExpended"] == 0, ("the troop is not spent", w["troops"])
assert [i["name"] for i in w["items"]] == ["BuilderHut"], [i["name"] for i in w["items"]]
PY
echo "ok: the raid drops nothing and goes on"

# 3. The battle simulator on that base comes to the end of its time.
timeout 120 "$build/bin/gridhold-tool" simulate --base "$work/full.json" --plan spread --runs 1 --limit 5 --json \
  >"$work/sim.json" 2>"$work/sim-log.txt"
python3 - "$work/sim.json" <<'PY'
import json, sys
raid = json.load(open(sys.argv[1]))["raids"][0]
assert raid["result"] == "Unfinished" and raid["troopsLost"] == 0, raid
PY
echo "ok: the simulated raid ends"
