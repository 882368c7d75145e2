#!/usr/bin/env bash
# The village overlay owns the pointer wherever it is drawn. On a village of gold mines from edge
# to edge, taps on the gold, elixir and diamond panels (bar and icon) select nothing, and a press
# that begins on the shop button and slides off it onto the village neither pans nor taps. The
# control run shows that the same taps beside the panels select a mine and the same slide from
# the ground pans.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - >"$work/village.json" <<'PY'
import json
mines = [{"instanceId": 1 + i * 14 + j, "itemId": 3265, "posX": 3 * i, "posZ": 3 * j} for i in range(14) for j in range(14)]
print(json.dumps({"sceneData": {"items": mines}}))
PY
# The panels stand at the top right, 330 x 62 pixels, 80 apart; the shop button at the bottom right.
# The first view frames the whole field of mines at the widest framing zoom (28); eleven wheel
# notches about the middle of the screen bring it back near the usual zoom (28 / 1.1^11, 9.8), so
# mines lie under the panels.
cat >"$work/overlay.txt" <<SCRIPT
wait 3
move 640 360
frames 1
wheel 11
wait 0.5
tap 1050 55           # the gold bar
wait 0.3
tap 1050 135          # the elixir bar
wait 0.3
tap 1219 135          # the elixir icon at its right end
wait 0.3
tap 1050 215          # the diamond bar
wait 0.3
press 1168 614        # on the shop button, then off it and across the village
$(for x in 1120 1060 1000 940 880 820 760 700; do printf 'frames 1\nmove %d 600\n' $x; done)
frames 1
release 700 600
wait 1                # long enough for a glide to show
quit
SCRIPT
cat >"$work/control.txt" <<SCRIPT
wait 3
move 640 360
frames 1
wheel 11
wait 0.5
tap 880 135           # beside the elixir panel: a mine
wait 0.3
press 1000 400        # the same slide from the ground (another mine) pans
$(for x in 960 900 840 780 720 660 600 540; do printf 'frames 1\nmove %d 390\n' $x; done)
frames 1
release 540 390
wait 1
quit
SCRIPT
run() {
    rm -rf "$work/data"
    "$game" --headless --fixed-dt 0.0166667 --seed 6 --data-dir "$work/data" --frames 2000 \
        --village "$work/village.json" --dump-state "$work/$1.json" "${@:2}"
}
printf 'wait 3\nmove 640 360\nframes 1\nwheel 11\nwait 2\nquit\n' >"$work/still.txt"
run still --script "$work/still.txt"
run overlay --script "$work/overlay.txt"
run control --script "$work/control.txt"
python3 - "$work" <<'PY'
import json, os, sys
state = {n: json.load(open(os.path.join(sys.argv[1], n + ".json"))) for n in ("still", "overlay", "control")}
camera = {n: s["render"]["camera"]["position"] for n, s in state.items()}
moved = lambda n: sum((a - b) ** 2 for a, b in zip(camera[n], camera["still"])) ** 0.5
overlay, control = state["overlay"], state["control"]
assert control["input"]["selectedInstanceId"] is not None, ("mines lie under the panels' row", control["input"])
assert moved("control") > 5, ("a slide from the ground pans", moved("control"))
assert overlay["input"]["selectedInstanceId"] is None, ("a tap on a panel selected a mine", overlay["input"])
assert "ItemOptionsWindow" not in overlay["ui"]["windows"], overlay["ui"]["windows"]
assert moved("overlay") < 1e-4, ("a press that began on the shop button panned", camera["overlay"], camera["still"])
assert "ShopWindow" not in overlay["ui"]["windows"], ("released off the button: no shop", overlay["ui"]["windows"])
print("ok: the overlay kept the pointer; control panned", round(moved("control"), 2), "and selected",
      control["input"]["selectedInstanceId"])
PY
