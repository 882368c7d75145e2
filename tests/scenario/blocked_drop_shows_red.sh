#!/usr/bin/env bash
# A building dragged onto a blocked spot shows its red footprint grid, drawn over the buildings
# there (so that neither the building dragged nor the one it stands on hides it), while it stands
# there and after it is dropped there, until it is deselected and goes back; dragged on to a free
# spot it shows green on the ground, and lifted again from there it starts green.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}
JSON
cat >"$work/play.txt" <<SCRIPT
wait 3
tap cell 20 20
wait 0.6
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 25.95 0 20.7
frames 2
dump $work/dragged-blocked.json
frames 1
release world 25.95 0 20.7
wait 0.5
dump $work/dropped-blocked.json
frames 1
tap cell 10 34
wait 0.5
dump $work/deselected.json
frames 1
tap cell 20 20
wait 0.6
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 25.95 0 20.7
frames 2
move world 23.95 0 20.7
frames 2
dump $work/dragged-free.json
frames 1
release world 23.95 0 20.7
wait 0.3
dump $work/dropped-free.json
frames 1
press world 23.5 0 20.5
frames 1
move world 23.75 0 20.5
frames 2
dump $work/lifted-again.json
frames 1
release world 23.75 0 20.5
wait 0.3
quit
SCRIPT
"$game" --headless --fixed-dt 0.05 --seed 5 --data-dir "$work/data" --village "$work/village.json" --script "$work/play.txt"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def hut(name):
    d = json.load(open(os.path.join(work, name + ".json")))
    w = next(i for i in d["world"]["items"] if i["instanceId"] == 1)
    r = next(i for i in d["render"]["items"] if i["instanceId"] == 1)
    return w["position"], r["selection"]
pos, sel = hut("dragged-blocked")
assert pos == [25.0, 0.0, 20.0] and sel["grid"] == "blocked" and sel["gridOverItems"], ("red over the mine while dragged", pos, sel)
pos, sel = hut("dropped-blocked")
assert pos == [25.0, 0.0, 20.0] and sel["grid"] == "blocked" and sel["gridOverItems"], ("red after the drop", pos, sel)
pos, sel = hut("deselected")
assert pos == [20.0, 0.0, 20.0] and sel is None, ("deselected, it went back", pos, sel)
pos, sel = hut("dragged-free")
assert pos == [23.0, 0.0, 20.0] and sel["grid"] == "free" and not sel["gridOverItems"], ("green on the ground", pos, sel)
pos, sel = hut("dropped-free")
assert pos == [23.0, 0.0, 20.0] and sel["grid"] == "hidden", ("dropped on a free spot: no grid", pos, sel)
pos, sel = hut("lifted-again")
assert sel["grid"] == "free" and not sel["gridOverItems"], ("lifted again from a free spot: green", pos, sel)
print("blocked drop ok")
PY
