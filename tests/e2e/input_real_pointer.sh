#!/usr/bin/env bash
# Real X pointer events (xdotool) in the real window under Xvfb: a click selects the builder hut,
# a press on it dragged three cells to the right moves it there (saved to the base file), and
# wheel clicks zoom in, every click by the same factor: four slow ones, then a burst of six that
# reaches the game in a frame or two, none of them lost. Escape then closes the hut's options (deselecting it), and a second Escape
# with nothing open leaves the game running until its script quits. Screenshots after each Escape
# go to <build>/screenshots/.
# Time limit: 90 s (it took 20 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20}]}}' >"$work/village.json"

# Window pixels of a ground point seen from the starting camera (grid centre, 36 pixels a unit).
pixel() {
    python3 -c "
import sys
x, z = float(sys.argv[1]) - 22, float(sys.argv[2]) - 22
print(round(640 + 36 * 0.70711 * (x - z)), round(360 - 36 * 0.35355 * (x + z)))" "$1" "$2"
}
read -r hx hy < <(pixel 21 21)
# The drag begins at the first report a quarter unit off the press point, and the hut keeps that
# offset to the pointer; the pointer then goes on to 3.3 cells right of where the drag began. Each
# point must reach the game on a frame of its own: the game says when it has seen each one.
drag=("21.25 21.25" "22 21.4" "22.8 21.5" "23.6 21.55" "24.55 21.55")
{
    echo "wait 2"; echo "dump $work/ready.json"             # the village stands
    echo "until released 1"; echo "wait 0.7"; echo "dump $work/selected.json"
    for i in "${!drag[@]}"; do
        read -r px py < <(pixel ${drag[$i]})
        echo "until pointer $px $py"; echo "frames 1"; echo "dump $work/moved-$i.json"
    done
    echo "until released 2"; echo "wait 0.7"; echo "dump $work/dropped.json"
    echo "until back 1"; echo "wait 0.7"; echo "screenshot $out/input_real_pointer.png"
    echo "until back 2"; echo "wait 0.7"; echo "screenshot $out/input_real_pointer_escape.png"
    echo "quit"
} >"$work/play.txt"
rm -f "$out"/input_real_pointer*.png
play 1280 720 "$work/run.log" --seed 5 --fixed-dt 0.05 --data-dir "$work/data" --village "$work/village.json" \
    --script "$work/play.txt" --dump-state "$work/state.json"
wait_for_file "$work/ready.json" "$work/run.log"
click "$hx" "$hy"
wait_for_file "$work/selected.json" "$work/run.log"
x mousedown 1
for i in "${!drag[@]}"; do
    x mousemove $(pixel ${drag[$i]})
    wait_for_file "$work/moved-$i.json" "$work/run.log"
done
x mouseup 1
wait_for_file "$work/dropped.json" "$work/run.log"
x mousemove 400 300 click --repeat 4 --delay 60 4   # four wheel clicks away from the player
x click --repeat 6 --delay 1 5                       # a quick burst of six toward the player
x key Escape                                         # closes the hut's options
wait_for_file "$out/input_real_pointer.png" "$work/run.log"
x key Escape                                         # nothing open: the game goes on
end_game "$work/run.log"
[ -f "$out/input_real_pointer_escape.png" ] || { echo "Escape with no window open ended the game"; cat "$work/run.log"; exit 1; }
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
assert abs(size - 10 * 1.1 ** 2) < 1e-3, ("four clicks in and six quick ones out: 10 x 1.1^2, every click counted", size)
print("real pointer ok: hut at", hut["position"], "size", round(size, 2))
PY
