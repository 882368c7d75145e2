#!/usr/bin/env bash
# A player removes the middle wall of three and a gold mine through the item options: both leave
# the base file, their cells are free and walkable at once (no new start needed), and the wall on
# the left stops joining toward the removed one.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":7666,"posX":20,"posZ":24},{"instanceId":2,"itemId":7666,"posX":21,"posZ":24},{"instanceId":3,"itemId":7666,"posX":22,"posZ":24},{"instanceId":4,"itemId":3265,"posX":22,"posZ":19}]}}
JSON
# The options of a wall or a mine are three buttons in a row at the bottom: info, upgrade, remove.
cat >"$work/play.txt" <<'SCRIPT'
wait 3                # the village is built behind the opening transition
tap world 21.5 1 24.5 # select the middle wall (the middle of its top, clear of the wall in front)
wait 0.6              # its option buttons pop in
tap 770 640           # remove
wait 0.6
tap world 23.5 3 20.5 # select the gold mine
wait 0.6
tap 770 640           # remove
wait 0.6
quit
SCRIPT
"$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 2000 \
    --village "$work/village.json" --script "$work/play.txt" --dump-state "$work/state.json"
python3 - "$work/data/StreamingAssets/db.json" "$work/state.json" <<'PY'
import json, sys
saved = {r["instanceId"] for r in json.load(open(sys.argv[1]))["sceneData"]["items"]}
state = json.load(open(sys.argv[2]))
grid = state["world"]["grid"]
assert saved == {1, 3}, ("the wall and the mine left the base file", saved)
assert {i["instanceId"] for i in state["world"]["items"]} == {1, 3}, "and the world"
cells = [(21, 24)] + [(x, z) for x in range(22, 25) for z in range(19, 22)]
for x, z in cells:
    assert grid["instanceNodes"][x][z] == ".", ("a removed item's cell is free", (x, z), grid["instanceNodes"][x])
    assert grid["pathNodesWithWall"][x][z] == "." and grid["pathNodesWithoutWall"][x][z] == ".", ("and walkable", (x, z))
frames = {i["instanceId"]: i["frame"] for i in state["render"]["items"]}
assert frames[1] == 0 and frames[3] == 0, ("the walls either side stand alone now", frames)
print("ok: removed items free their cells; the walls left show", frames[1], frames[3])
PY
