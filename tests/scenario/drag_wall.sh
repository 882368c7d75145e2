#!/usr/bin/env bash
# A player drags the middle wall of three. While it is held it stays in sight (a wall is all
# segment, no ground patch to hide) and the walls either side of its old cell, and the held wall
# itself, stand alone. Dropped on a gold mine
# it is refused and waits there; a tap on the ground sends it back, and the three join again.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":7666,"posX":20,"posZ":24},{"instanceId":2,"itemId":7666,"posX":21,"posZ":24},{"instanceId":3,"itemId":7666,"posX":22,"posZ":24},{"instanceId":4,"itemId":3265,"posX":24,"posZ":24}]}}
JSON
cat >"$work/lift.txt" <<'SCRIPT'
wait 3
tap cell 21 24               # select the middle wall
wait 0.5
press world 21.5 0 24.5      # and drag it: the drag begins a quarter unit on
frames 1
move world 21.75 0 24.5
frames 1
move world 23.95 0 24.7      # held over the free cell (23, 24)
frames 2
quit
SCRIPT
cat >"$work/refused.txt" <<'SCRIPT'
wait 3
tap cell 21 24
wait 0.5
press world 21.5 0 24.5
frames 1
move world 21.75 0 24.5
frames 1
move world 25.95 0 24.7      # onto the gold mine at 24..26
frames 1
release world 25.95 0 24.7    # refused: it waits there in red
wait 0.5
tap cell 10 34               # empty ground: back to (21, 24)
wait 0.5
quit
SCRIPT
run() {
    "$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 2000 \
        --village "$work/village.json" --script "$work/$1" --dump-state "$work/state.json"
}
check() {
    python3 - "$work/state.json" "$work/data/StreamingAssets/db.json" "$@" <<'PY'
import json, sys
state, saved = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
phase, expected_frames = sys.argv[3], [int(f) for f in sys.argv[4].split(",")]
render = {i["instanceId"]: i for i in state["render"]["items"]}
world = {i["instanceId"]: i["position"] for i in state["world"]["items"]}
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in saved["sceneData"]["items"]}
frames = [render[i]["frame"] for i in (1, 2, 3)]
assert saved[2] == (21, 24), ("the base file keeps the wall at home", saved[2])
if phase == "held":
    assert world[2] == [23.0, 0.0, 24.0], ("the wall follows the finger", world[2])
    assert render[2]["screenBounds"] is not None, ("the dragged wall is drawn", render[2])
    assert frames == expected_frames, ("it stands alone where it is held, and its neighbours too", frames)
else:
    assert world[2] == [21.0, 0.0, 24.0], ("back where it stood", world[2])
    assert state["world"]["grid"]["instanceNodes"][21][24] != ".", "and in the grid again"
    assert frames == expected_frames, ("the three walls join again", frames)
print("ok:", phase, "frames", frames, "wall 2 at", world[2])
PY
}
run lift.txt
check held 0,0,0
run refused.txt
check home 1,1,0
