#!/usr/bin/env bash
# A player opens the shop, picks RESOURCES and then GOLD MINE: the base file gains exactly that one
# record, the free builder walks out and builds it, and once it has produced a unit a tap collects
# 100 gold without selecting the mine; the next tap selects it. A second player without a free
# builder gets the busy notice instead, nothing is added and the shop still closes. Dragged, the row
# of tiles scrolls.
# The run is on a fixed clock, so real time (production) follows game time.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10}]}}
JSON
cat >"$work/buy.txt" <<'SCRIPT'
wait 3                               # the village is built behind the opening transition
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES        # partly scrolled out of view: the visible part is tapped
wait 0.5
tap ui SubCategoryItem_GOLD_MINE     # bought: the shop closes
wait 0.5
SCRIPT
run() {
  "$game" --headless --fixed-dt 0.0166667 --seed 7 --data-dir "$work/data" --frames 20000 "$@"
}

# The village as stored before anything is bought.
run --village "$work/village.json" --frames 10
cp "$work/data/StreamingAssets/db.json" "$work/before.json"

# First the purchase alone, to learn where the mine went (the same seed puts it there again).
rm -rf "$work/data"
{ cat "$work/buy.txt"; echo quit; } >"$work/buy-only.txt"
run --village "$work/village.json" --script "$work/buy-only.txt" --dump-state "$work/bought.json"
python3 - "$work/before.json" "$work/data/StreamingAssets/db.json" "$work/bought.json" <<'PY'
import json, sys
before, after = open(sys.argv[1], "rb").read().rstrip(), open(sys.argv[2], "rb").read()
d = json.load(open(sys.argv[3]))
tail = b"]}}"
assert before.endswith(tail) and after.startswith(before[:-len(tail)]), ("the old records are kept byte for byte", before, after)
added = json.loads(b"[" + after[len(before) - len(tail) + 1:-len(tail)] + b"]")
assert len(added) == 1 and added[0]["itemId"] == 3265, ("exactly one gold mine record", added)
assert d["ui"]["windows"] == ["SceneEnteringWindow", "GameOverlayWindow"], ("the shop closed", d["ui"]["windows"])
mine = [i for i in d["world"]["items"] if i["itemId"] == 3265]
assert len(mine) == 1 and mine[0]["instanceId"] == added[0]["instanceId"]
assert mine[0]["readyForCollection"] is False and mine[0]["product"] == "gold"
print("ok: bought", added[0])
PY
cell=$(python3 -c "import json,sys; r=json.loads(open(sys.argv[1]).read())['sceneData']['items'][-1]; print(r['posX']+1, r['posZ']+1)" "$work/data/StreamingAssets/db.json")

# The whole session: buy, let the builder work and the mine fill (75 s for the first unit), collect, select.
rm -rf "$work/data"
cat "$work/buy.txt" - >"$work/play.txt" <<SCRIPT
wait 80                              # built after 30 s; the first unit after 75 s
tap cell $cell                       # ready: collects, the selection stays empty
wait 0.5
SCRIPT
{ cat "$work/play.txt"; echo quit; } >"$work/collect.txt"
run --village "$work/village.json" --script "$work/collect.txt" --dump-state "$work/collected.json"
{ cat "$work/play.txt"; echo "tap cell $cell"; echo "wait 0.5"; echo quit; } >"$work/select.txt"
rm -rf "$work/data"
run --village "$work/village.json" --script "$work/select.txt" --dump-state "$work/selected.json"
python3 - "$work/collected.json" "$work/selected.json" <<'PY'
import json, sys
collected, selected = (json.load(open(f)) for f in sys.argv[1:3])
world = collected["world"]
assert world["resources"]["gold"] == 300 and world["resources"]["elixir"] == 150, world["resources"]
mine = next(i for i in world["items"] if i["itemId"] == 3265)
assert mine["readyForCollection"] is False, "collecting starts the clock again"
assert "ItemOptionsWindow" not in collected["ui"]["windows"], ("collecting selects nothing", collected["ui"]["windows"])
builder = next(i for i in world["items"] if i["name"] == "Builder")
assert builder["state"] in ("IDLE", "WALK"), ("the builder has finished", builder["state"])
assert "ItemOptionsWindow" in selected["ui"]["windows"], ("a tap on a mine that is not ready selects it", selected["ui"]["windows"])
print("ok: collected 100 gold; the next tap selects the mine")
PY

# The row scrolls: a finger drags it to the left and TREASURE, hidden at first, comes into view.
cat >"$work/scroll.txt" <<'SCRIPT'
wait 3
tap ui ShopButton
wait 0.5
drag ui CategoryItem_OTHER ui CategoryItem_ARMY 6
wait 1
tap ui CategoryItem_TREASURE
wait 0.5
quit
SCRIPT
rm -rf "$work/data"
run --village "$work/village.json" --script "$work/scroll.txt" --dump-state "$work/scrolled.json"
python3 - "$work/scrolled.json" <<'PY'
import json, sys
shop = next(w for w in json.load(open(sys.argv[1]))["ui"]["openWindows"] if w["name"] == "ShopWindow")
assert [b["label"] for b in shop["buttons"] if b["name"].startswith("SubCategoryItem")] == ["GEMS"], shop
assert any(b["name"] == "BackButton" for b in shop["buttons"]), "the back button shows with a category's kinds"
print("ok: scrolled to TREASURE")
PY

# No builder hut, so no free builder: the busy notice, nothing added, the shop closed, the file untouched.
cat >"$work/no-hut.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":2,"itemId":8833,"posX":10,"posZ":10}]}}
JSON
rm -rf "$work/data"
run --village "$work/no-hut.json" --frames 10
cp "$work/data/StreamingAssets/db.json" "$work/before.json"
run --script "$work/buy-only.txt" --dump-state "$work/busy.json"
cmp "$work/before.json" "$work/data/StreamingAssets/db.json"
python3 - "$work/busy.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["ui"]["windows"][-1] == "BuildersBusyWindow" and "ShopWindow" not in d["ui"]["windows"], d["ui"]["windows"]
notice = d["ui"]["openWindows"][-1]
assert "All builders are busy!" in notice["texts"], notice
assert not [i for i in d["world"]["items"] if i["itemId"] == 3265], "nothing was added"
print("ok: busy notice, nothing added")
PY
