#!/usr/bin/env bash
# A player taps a ready gold mine (which collects it and selects nothing), then presses on it and
# drags it onto the builder hut and lets go: the mine goes back to where it stood, on the grid, and
# the base file keeps it there. It used to stay over the hut for good, off the grid.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}
JSON
cat >"$work/play.txt" <<'SCRIPT'
wait 80                              # the mine fills (ready 75 s after the village stands)
tap cell 27 21                       # collect: 100 gold, the selection stays empty
wait 0.5
press world 27.5 0 21.5              # then straight onto the hut at 20..21
frames 1
move world 27.25 0 21.5
frames 1
move world 24 0 21.5
frames 1
move world 20.95 0 20.7
frames 1
release world 20.95 0 20.7
wait 0.5
quit
SCRIPT
"$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 8000 \
  --village "$work/village.json" --script "$work/play.txt" --dump-state "$work/state.json"
python3 - "$work/data/StreamingAssets/db.json" "$work/state.json" <<'PY'
import json, sys
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in json.load(open(sys.argv[1]))["sceneData"]["items"]}
state = json.load(open(sys.argv[2]))
world = {i["instanceId"]: tuple(i["position"]) for i in state["world"]["items"]}
assert state["world"]["resources"]["gold"] == 300, ("the tap collected", state["world"]["resources"])
assert world[2] == (26.0, 0.0, 20.0), ("the mine is back where it stood", world[2])
assert saved[2] == (26, 20), ("the base file keeps the mine", saved[2])
print("ok: the collected mine stands at", world[2])
PY
