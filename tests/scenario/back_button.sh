#!/usr/bin/env bash
# The Escape key (the back button on a phone) closes the top window: the information window
# first, then the item options, which deselects the barrack (a press on it then pans instead of
# dragging it). With no window open it does nothing: the game goes on and a tap still selects.
# While the finger holds a dragged building, back waits: the building is put down where it is let go.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":18,"posZ":18},{"instanceId":2,"itemId":8833,"posX":23,"posZ":22}]}}
JSON
cat >"$work/info.txt" <<'SCRIPT'
wait 3
tap cell 24 23        # select the barrack: four option buttons
wait 0.6
tap 445 640           # its info button
wait 0.6
back                  # closes the information window only
wait 0.5
SCRIPT
cat >"$work/options.txt" <<'SCRIPT'
back                  # closes the options: the barrack is deselected
wait 0.5
press world 24.5 0 23.5   # a press on it now pans the view instead of dragging it
frames 1
move world 26.5 0 23.5
frames 1
release world 26.5 0 23.5
wait 0.5
SCRIPT
cat >"$work/nothing.txt" <<'SCRIPT'
wait 3
back                  # nothing is open: nothing happens
wait 0.5
back
wait 0.5
tap cell 18 18        # the game is still running: the hut is selected
wait 0.5
SCRIPT
cat >"$work/held.txt" <<'SCRIPT'
wait 3
tap cell 24 23
wait 0.6
press world 24.5 0 23.5   # drag the selected barrack
frames 1
move world 24.75 0 23.5
frames 1
move world 26.2 0 23.7
frames 1
back                      # while it is held
frames 2
move world 27.95 0 23.7   # on to (26, 22)
frames 1
release world 27.95 0 23.7
wait 0.5
SCRIPT
run() {
    rm -rf "$work/data"
    { cat "${@/#/$work/}"; echo quit; } >"$work/play.txt"
    "$game" --headless --fixed-dt 0.0166667 --seed 7 --data-dir "$work/data" --frames 2000 \
        --village "$work/village.json" --script "$work/play.txt" --dump-state "$work/state.json"
}
check() {
    python3 - "$work/state.json" "$@" <<'PY'
import json, sys
state, selected, windows = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3].split(",")
selected = None if selected == "none" else int(selected)
assert state["ui"]["windows"] == ["SceneEnteringWindow", "GameOverlayWindow"] + [w for w in windows if w], state["ui"]
assert state["input"]["selectedInstanceId"] == selected, state["input"]
barrack = next(i for i in state["world"]["items"] if i["instanceId"] == 2)
assert barrack["position"] == [23.0, 0.0, 22.0], ("the barrack never moves", barrack["position"])
print("ok: windows", state["ui"]["windows"], "selected", selected)
PY
}
run info.txt
check 2 ItemOptionsWindow
run info.txt options.txt
check none ""
run nothing.txt
check 1 ItemOptionsWindow
run held.txt
python3 - "$work/state.json" "$work/data/StreamingAssets/db.json" <<'PY'
import json, sys
state, saved = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
barrack = next(i for i in state["world"]["items"] if i["instanceId"] == 2)
assert barrack["position"] == [26.0, 0.0, 22.0], ("put down where it was let go", barrack["position"])
assert {r["instanceId"]: (r["posX"], r["posZ"]) for r in saved["sceneData"]["items"]}[2] == (26, 22), saved
cells = state["world"]["grid"]["instanceNodes"]
owner = state["world"]["grid"]["instanceSymbols"]
taken = {(x, z) for x in range(44) for z in range(44) if cells[x][z] != "." and owner[cells[x][z]] == 2}
assert taken == {(x, z) for x in range(26, 29) for z in range(22, 25)}, ("the grid holds it once, at its new cell", sorted(taken))
assert "ItemOptionsWindow" in state["ui"]["windows"], ("still selected", state["ui"])
print("ok: back waited for the drop; barrack at", barrack["position"])
PY
