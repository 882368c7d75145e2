#!/usr/bin/env bash
# Under the progression rules the gold and elixir capacities are the town centre's plus each
# storage's, by level: a village with a town centre and a gold storage holds 2500 gold and 1000
# elixir; collecting stops at the capacity; an elixir storage bought in the shop adds 1500 at once
# (a second gold storage waits for the town centre), a removed storage takes its share away. A village with no town centre yet holds what a first one
# would. The sandbox's storages hold 500 each, whatever stands.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$game" --headless --fixed-dt 0.0166667 --seed 5 --frames 8000 "$@"; }
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":2496,"posX":10,"posZ":10},{"instanceId":3,"itemId":9074,"posX":30,"posZ":10},{"instanceId":4,"itemId":3265,"posX":10,"posZ":30}]}}
JSON
echo '{"amounts":{"gold":2480,"elixir":900,"diamonds":0}}' >"$work/progress.json"
cat >"$work/play.txt" <<SCRIPT
wait 3
dump $work/standing.json
wait 75                               # the mine has produced
tap cell 11 31                        # collects: 100 more would pass the capacity
wait 1
dump $work/collected.json
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
dump $work/shop.json
tap ui SubCategoryItem_ELIXIR_STORAGE # 250 gold
wait 3
dump $work/second.json
tap cell 31 11                        # the first storage
wait 1
tap ui RemoveButton
wait 1
dump $work/removed.json
quit
SCRIPT
mkdir -p "$work/data"
cp "$work/progress.json" "$work/data/progress.json"
run --data-dir "$work/data" --rules progression --village "$work/village.json" --script "$work/play.txt"
run --data-dir "$work/sandbox" --rules sandbox --village "$work/village.json" --frames 200 --dump-state "$work/sandbox.json"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def res(name): return json.load(open(os.path.join(work, name + ".json")))["world"]["resources"]
def caps(name): r = res(name); return r["goldCapacity"], r["elixirCapacity"]
assert caps("standing") == (2500, 1000), caps("standing")
assert res("standing")["gold"] == 2480
assert res("collected")["gold"] == 2500, ("collecting stops at the capacity", res("collected"))
shop = next(w for w in json.load(open(os.path.join(work, "shop.json")))["ui"]["openWindows"] if w["name"] == "ShopWindow")
storage = next(b for b in shop["buttons"] if b["name"] == "SubCategoryItem_GOLD_STORAGE")
assert "Upgrade the town centre" in storage["label"], storage
assert caps("second") == (2500, 2500), ("the bought storage counts at once", caps("second"))
assert res("second")["gold"] == 2500 - 250
assert caps("removed") == (1000, 2500), caps("removed")
assert res("removed")["gold"] == 1000, ("what is held is clamped to the smaller capacity", res("removed"))
assert res("removed")["elixir"] == 900 + 125, ("half the storage's price back", res("removed"))
assert caps("sandbox") == (500, 500), caps("sandbox")
print("capacities follow storages: ok")
PY
