#!/usr/bin/env bash
# A base file with a builder hut and a gold mine under the same instance id 1. Both stand: the
# mine, the later record, is given a fresh id and the file is saved once with it, the original
# kept as db.json.repaired-1. Dragging the hut then moves the hut's record only, removing the hut
# takes the hut's record only, and the mine keeps its new id on every later start.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base="$work/data/StreamingAssets/db.json"
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":1,"itemId":3265,"posX":26,"posZ":20}]}}'
echo -n "$village" >"$work/village.json"
cat >"$work/drag.txt" <<'SCRIPT'
wait 3                               # the village stands behind the opening transition
tap cell 20 20                       # select the hut (it covers cells 20..21)
wait 0.5
press world 20.5 0 20.5              # and drag it three cells along x
frames 1
move world 20.75 0 20.5
frames 1
move world 23.95 0 20.7
frames 1
release world 23.95 0 20.7
wait 0.5
quit
SCRIPT
cat >"$work/remove.txt" <<'SCRIPT'
wait 3
tap cell 23 20                       # select the hut where the drag left it
wait 0.6                             # its option buttons pop in
tap ui RemoveButton
wait 0.6
quit
SCRIPT
run() { "$game" --headless --fixed-dt 0.0166667 --seed 5 --data-dir "$work/data" "$@" 2>>"$work/log.txt"; }
# check STATE 'ID,ITEM,X,Z ...': the base file and the world (builders aside) hold exactly these
# placements; MINE stands for the mine's new id.
check() {
  python3 - "$base" "$1" "$2" <<'PY'
import json, sys
saved = [(r["instanceId"], r["itemId"], r["posX"], r["posZ"]) for r in json.load(open(sys.argv[1]))["sceneData"]["items"]]
world = [(i["instanceId"], i["itemId"], int(i["position"][0]), int(i["position"][2]))
         for i in json.load(open(sys.argv[2]))["world"]["items"] if i["name"] != "Builder"]
mine = [r[0] for r in saved if r[1] == 3265]
assert len(mine) == 1 and 10000 <= mine[0] <= 99998, ("the mine is stored once under a fresh id", saved)
expected = [tuple(int(v.replace("MINE", str(mine[0]))) for v in p.split(",")) for p in sys.argv[3].split()]
assert saved == expected, ("base file", saved, expected)
assert world == expected, ("world", world, expected)
print(mine[0])
PY
}

# 1. Loaded and dragged: both stand, the hut's record moves and the mine's stays at 26,20.
run --frames 2000 --village "$work/village.json" --script "$work/drag.txt" --dump-state "$work/state.json"
mine=$(check "$work/state.json" "1,3635,23,20 MINE,3265,26,20")
[ "$(cat "$base.repaired-1")" = "$village" ] || { echo "the original is not kept as db.json.repaired-1"; exit 1; }
grep -qF "The placement instance 1 (item id 3265) repeats an earlier placement's id; it is given instance id $mine" "$work/log.txt" \
  || { echo "no line names the renamed mine"; cat "$work/log.txt"; exit 1; }
grep -qF "already in the world" "$work/log.txt" && { echo "a placement was skipped"; exit 1; }
echo "ok: the hut moved alone; the mine stands as $mine"

# 2. The hut removed: only its record goes.
run --frames 2000 --script "$work/remove.txt" --dump-state "$work/state.json"
[ "$(check "$work/state.json" "MINE,3265,26,20")" = "$mine" ] || { echo "the mine changed its id"; exit 1; }
echo "ok: removing the hut left the mine's record"

# 3. Another start: nothing to mend, nothing kept aside again, the file unchanged.
cp "$base" "$work/before.json"
run --frames 200 --dump-state "$work/state.json"
cmp "$work/before.json" "$base"
check "$work/state.json" "MINE,3265,26,20" >/dev/null
[ ! -e "$base.repaired-2" ] || { echo "kept aside twice"; exit 1; }
echo "ok: the mine keeps $mine"
