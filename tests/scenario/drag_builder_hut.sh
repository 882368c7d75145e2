#!/usr/bin/env bash
# A player selects a builder hut with a tap, drags it three cells and drops it: the base file has
# it at its new cell. Dragged onto a gold mine and dropped there, nothing is saved; a tap on the
# ground deselects it and it goes back to its last spot, which the base file keeps.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}
JSON
cat >"$work/play.txt" <<'SCRIPT'
wait 3                               # the village is built behind the opening transition
tap cell 20 20                       # select the hut (it covers cells 20..21)
wait 0.5
# Press on the selected hut; the drag begins a quarter unit on (the hut keeps that offset to the
# pointer), then the pointer goes three cells further along x and lets go.
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 22.2 0 20.5
frames 1
move world 23.95 0 20.7               # a finger never runs exactly along a cell line
frames 1
release world 23.95 0 20.7
wait 0.5
quit
SCRIPT
cat >"$work/blocked.txt" <<'SCRIPT'
wait 3
tap cell 23 20                       # the hut, where the first run left it
wait 0.5
press world 23.5 0 20.5              # then onto the gold mine at 26..28
frames 1
move world 23.75 0 20.5
frames 1
move world 26.95 0 20.7
frames 1
release world 26.95 0 20.7
wait 0.5
SCRIPT
cat >"$work/deselect.txt" <<'SCRIPT'
tap cell 10 34                       # empty ground: deselects the hut
wait 0.5
quit
SCRIPT
run() {
  "$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 2000 "$@"
}
check() {
  python3 - "$work/data/StreamingAssets/db.json" "$work/state.json" "$@" <<'PY'
import json, sys
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in json.load(open(sys.argv[1]))["sceneData"]["items"]}
world = {i["instanceId"]: tuple(i["position"]) for i in json.load(open(sys.argv[2]))["world"]["items"]}
hut_saved, hut_world = tuple(map(int, sys.argv[3].split(","))), tuple(map(float, sys.argv[4].split(",")))
assert saved[1] == hut_saved, ("hut in the base file", saved[1], hut_saved)
assert world[1] == hut_world, ("hut in the world", world[1], hut_world)
assert saved[2] == (26, 20) and world[2] == (26.0, 0.0, 20.0), ("the gold mine never moves", saved[2], world[2])
print("ok: hut saved at", saved[1], "standing at", world[1])
PY
}

run --village "$work/village.json" --script "$work/play.txt" --dump-state "$work/state.json"
check 23,20 23,0,20

# A new run on the saved village: dropped on the mine, the hut waits there and nothing is written.
{ cat "$work/blocked.txt"; echo quit; } >"$work/blocked-only.txt"
run --script "$work/blocked-only.txt" --dump-state "$work/state.json"
check 23,20 26,0,20

# The same again, then a tap on the ground: the hut goes back to its last spot and stays saved there.
cat "$work/blocked.txt" "$work/deselect.txt" >"$work/blocked-then-deselect.txt"
run --script "$work/blocked-then-deselect.txt" --dump-state "$work/state.json"
check 23,20 23,0,20
