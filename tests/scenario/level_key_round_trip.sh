#!/usr/bin/env bash
# A building's level is an optional key of its record in the base file. The sandbox plays every
# building at level 1 and writes the keys back as they were when it saves the village; the
# progression rules play the stored level (health from the level table) and an old file without
# the key plays level 1. A level key that is not a whole number is kept as a key the game does not know.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":2496,"posX":10,"posZ":10,"level":3},{"instanceId":3,"itemId":3265,"posX":30,"posZ":10,"level":2,"upgradeEnd":500},{"instanceId":4,"itemId":4856,"posX":30,"posZ":30,"level":"high","note":1}]}}
JSON
cat >"$work/buy.txt" <<'SCRIPT'
wait 3
tap ui ShopButton
wait 0.5
tap ui CategoryItem_OTHER
wait 0.5
tap ui SubCategoryItem_WALL        # the village is saved with the new wall
wait 1
quit
SCRIPT
run() { "$game" --headless --fixed-dt 0.05 --seed 5 --frames 2000 "$@"; }
run --data-dir "$work/sandbox" --rules sandbox --village "$work/village.json" --script "$work/buy.txt" --dump-state "$work/sandbox.json"
run --data-dir "$work/progression" --rules progression --village "$work/village.json" --frames 100 --dump-state "$work/progression.json"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
original = open(os.path.join(work, "village.json")).read().strip()
saved = open(os.path.join(work, "sandbox", "StreamingAssets", "db.json")).read().strip()
tail = "]}}"
assert saved.startswith(original[:-len(tail)] + ","), ("the records, levels and all, are written back as they were", saved)
assert json.loads(saved)["sceneData"]["items"][-1]["itemId"] == 7666
def items(name): return {i["instanceId"]: i for i in json.load(open(os.path.join(work, name + ".json")))["world"]["items"]}
sandbox, progression = items("sandbox"), items("progression")
assert [sandbox[i]["level"] for i in (2, 3, 4)] == [1, 1, 1], "the sandbox plays level 1"
assert sandbox[2]["health"] == 3000 and "upgradeEnd" not in sandbox[3], (sandbox[2], sandbox[3])
assert [progression[i]["level"] for i in (2, 3, 4)] == [3, 2, 1], [progression[i]["level"] for i in (2, 3, 4)]
assert progression[2]["health"] == 4500 and progression[3]["health"] == 750, (progression[2], progression[3])
assert progression[3]["upgradeEnd"] == 500, progression[3]
assert progression[1]["level"] == 1, "a record without the key plays level 1"
print("level key round trip: ok")
PY
