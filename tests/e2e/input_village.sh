#!/usr/bin/env bash
# Playing with the pointer in the real window under Xvfb, the events fed by a script exactly as
# the window feeds them: select a builder hut, drag it over a gold mine (red footprint) and on to a
# free spot (green), drop it, tap the ground, pan the view, zoom with the wheel about the pointer
# (on the barrack's middle, which stays under it), select a barrack
# (four option buttons) and open its information window. Screenshots of each step go to
# <build>/screenshots/; the state dump and the base file must show what the pictures show.
# Time limit: 90 s (it took 18 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20},{"instanceId":3,"itemId":8833,"posX":18,"posZ":25},{"instanceId":4,"itemId":7666,"posX":24,"posZ":26},{"instanceId":5,"itemId":7666,"posX":25,"posZ":26}]}}
JSON
# Every screenshot is followed by a frame, so that the next commands land in the frame after it.
cat >"$work/play.txt" <<SCRIPT
wait 3
dump $work/first.json
tap cell 20 20
wait 0.6
screenshot $out/input_selected.png
frames 1
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 25.95 0 20.7
frames 2
screenshot $out/input_drag_blocked.png
frames 1
move world 23.95 0 20.7
frames 2
screenshot $out/input_drag_free.png
frames 1
release world 23.95 0 20.7
wait 0.3
tap cell 10 34
wait 0.5
press 500 470
$(for x in 520 540 560 580 600 620 640 660 680 700; do printf 'frames 1\nmove %d 470\n' $x; done)
frames 3
release 700 470
wait 0.5
screenshot $out/input_pan.png
frames 1
move cell 19 26
frames 1
dump $work/before-zoom.json
frames 1
wheel 2
frames 1
wheel 2
frames 1
wheel 2
wait 0.5
dump $work/zoomed.json
screenshot $out/input_zoom.png
frames 1
tap cell 19 26
wait 0.6
screenshot $out/input_options.png
frames 1
tap 445 640
wait 0.6
screenshot $out/input_info.png
frames 1
quit
SCRIPT
on_display 1280 720 "$game" --fixed-dt 0.05 --seed 5 --data-dir "$work/data" --village "$work/village.json" \
    --script "$work/play.txt" --dump-state "$work/state.json" >"$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
python3 - "$work" "$out" <<'PY'
import json, os, struct, sys
work, out = sys.argv[1:3]
state = json.load(open(os.path.join(work, "state.json")))
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in
         json.load(open(os.path.join(work, "data", "StreamingAssets", "db.json")))["sceneData"]["items"]}
world = {i["instanceId"]: i["position"] for i in state["world"]["items"]}
camera = state["render"]["camera"]
assert world[1] == [23.0, 0.0, 20.0] and saved[1] == (23, 20), ("the hut was dropped on (23, 20)", world[1], saved[1])
assert saved[2] == (26, 20), saved[2]
start = json.load(open(os.path.join(work, "first.json")))["render"]["camera"]["position"]
panned = json.load(open(os.path.join(work, "before-zoom.json")))["render"]["camera"]["position"]
moved = sum((a - b) ** 2 for a, b in zip(panned, start)) ** 0.5
# 20 pixels a frame at 36 pixels per unit: the pan begins on the second step (past 1 unit) and
# follows the last 160 pixels; the pointer rests before the release, so nothing glides on.
assert abs(moved - 160 / 36) < 0.05, ("the pan moved the camera", panned, moved)
assert abs(camera["orthographicSize"] - 10 / 1.1 ** 6) < 1e-3, ("three frames of two wheel notches: 10 / 1.1^6", camera)
def barrack(name):
    return next(i for i in json.load(open(os.path.join(work, name)))["render"]["items"] if i["instanceId"] == 3)
before, zoomed = barrack("before-zoom.json")["screenCentre"], barrack("zoomed.json")["screenCentre"]
assert abs(before[0] - zoomed[0]) < 0.5 and abs(before[1] - zoomed[1]) < 0.5, ("the zoom kept the barrack under the pointer", before, zoomed)
assert state["input"]["selectedInstanceId"] == 3, ("the barrack is selected", state["input"])
windows = state["ui"]["windows"]
assert "ItemOptionsWindow" in windows and windows[-1] == "InfoWindow", windows
for name in ["selected", "drag_blocked", "drag_free", "pan", "zoom", "options", "info"]:
    data = open(os.path.join(out, "input_%s.png" % name), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (1280, 720), name
print("input village ok: hut at", world[1], "camera moved", round(moved, 2), "zoom", camera["orthographicSize"])
PY
