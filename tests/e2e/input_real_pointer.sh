#!/usr/bin/env bash
# Real X pointer events (xdotool) in the real window under Xvfb: a click selects the builder hut,
# a press on it dragged three cells to the right moves it there (saved to the base file), and
# wheel clicks zoom in. Escape then closes the hut's options (deselecting it), and a second Escape
# with nothing open leaves the game running. The game is stopped with SIGTERM, which the window
# turns into a quit, so it writes its state dump. A screenshot of the screen at the end goes to <build>/screenshots/.
source "$(dirname "$0")/lib/common.sh"
echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20}]}}' >"$work/village.json"

start_display 1280 720
DISPLAY=$display "$game" --seed 5 --data-dir "$work/data" --village "$work/village.json" \
    --dump-state "$work/state.json" >"$work/run.log" 2>&1 &
gpid=$!

# Window pixels of a ground point seen from the starting camera (grid centre, 36 pixels a unit).
pixel() {
    python3 -c "
import sys
x, z = float(sys.argv[1]) - 22, float(sys.argv[2]) - 22
print(round(640 + 36 * 0.70711 * (x - z)), round(360 - 36 * 0.35355 * (x + z)))" "$1" "$2"
}
for _ in $(seq 200); do x search --name Gridhold >/dev/null 2>&1 && break; sleep 0.1; done
sleep 3  # the village is built behind the opening transition
read -r hx hy < <(pixel 21 21)
x mousemove "$hx" "$hy" click 1
sleep 0.7
x mousedown 1
# The drag begins at the first report a quarter unit off the press point, and the hut keeps that
# offset to the pointer; the pointer then goes on to 3.3 cells right of where the drag began.
for point in "21.25 21.25" "22 21.4" "22.8 21.5" "23.6 21.55" "24.55 21.55"; do
    read -r px py < <(pixel $point)
    x mousemove "$px" "$py"
    sleep 0.1
done
sleep 0.3
x mouseup 1
sleep 0.7
x mousemove 400 300 click --repeat 4 --delay 60 4
sleep 1
DISPLAY=$display import -window root "$out/input_real_pointer.png"
x key Escape
sleep 0.7
x key Escape
sleep 0.7
kill -0 "$gpid" || { echo "Escape with no window open ended the game"; cat "$work/run.log"; exit 1; }
DISPLAY=$display import -window root "$out/input_real_pointer_escape.png"
stop_game
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
state = json.load(open(os.path.join(work, "state.json")))
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in
         json.load(open(os.path.join(work, "data", "StreamingAssets", "db.json")))["sceneData"]["items"]}
hut = next(i for i in state["world"]["items"] if i["instanceId"] == 1)
assert hut["position"] == [23.0, 0.0, 20.0], ("dragged three cells along x", hut["position"])
assert saved[1] == (23, 20), ("and saved there", saved[1])
assert state["input"]["selectedInstanceId"] is None, ("Escape deselected the hut", state["input"])
assert state["ui"]["windows"] == ["SceneEnteringWindow", "GameOverlayWindow"], ("and closed its options", state["ui"])
size = state["render"]["camera"]["orthographicSize"]
assert size < 9.5, ("four wheel clicks away from the player zoom in", size)
print("real pointer ok: hut at", hut["position"], "size", round(size, 2))
PY
