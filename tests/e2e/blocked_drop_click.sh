#!/usr/bin/env bash
# Real X pointer events (xdotool) at 1280 x 720 and 2400 x 1080: a click selects the builder hut, a
# press on it dragged onto the gold mine beside it shows the red footprint hatched over both
# buildings while it is held there, and still after it is dropped there; a click on the ground
# puts it back. The screenshots (in <build>/screenshots/) are read: across the hut's footprint the
# hatch's red stripes alternate with what lies under them, so the blocked spot reads without colour.
# Time limit: 300 s (it took 85 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}' \
    >"$work/village.json"
for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1 H=$2 tag="$1x$2"
    # The first view frames the village: a headless run of the same start says where the hut's middle is.
    rm -rf "$work/probe"
    "$game" --headless --width "$W" --height "$H" --seed 5 --fixed-dt 0.05 --data-dir "$work/probe" \
        --village "$work/village.json" --frames 60 --dump-state "$work/probe.json" >/dev/null 2>&1
    read -r cx cy k < <(python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))['render']
hut = next(i for i in d['items'] if i['instanceId'] == 1)
print(hut['screenCentre'][0], $H - hut['screenCentre'][1], $H / (2 * d['camera']['orthographicSize']))" "$work/probe.json")
    # Window pixels of a ground point, from the hut's middle (21, 21) on that view.
    pixel() { python3 -c "
x, z = float('$1') - 21, float('$2') - 21
print(round($cx + $k * 0.70711 * (x - z)), round($cy - $k * 0.35355 * (x + z)))"; }
    drag=("21.25 21.25" "23 21.4" "25 21.5" "26.45 21.7")   # the hut ends on cells 25-26, over the mine
    {
        echo "wait 2"; echo "dump $work/ready.json"
        echo "until released 1"; echo "wait 0.7"; echo "dump $work/selected.json"
        for i in "${!drag[@]}"; do
            read -r px py < <(pixel ${drag[$i]})
            echo "until pointer $px $py"; echo "frames 1"; echo "dump $work/moved-$i.json"
        done
        echo "wait 0.3"; echo "screenshot $out/blocked_held_$tag.png"
        echo "until released 2"; echo "wait 0.5"; echo "screenshot $out/blocked_dropped_$tag.png"
        echo "dump $work/dropped.json"
        echo "until released 3"; echo "wait 0.7"; echo "dump $work/back.json"
        echo "quit"
    } >"$work/play.txt"
    rm -f "$out"/blocked_*_"$tag".png "$work"/moved-*.json "$work"/{ready,selected,dropped,back,state}.json
    rm -rf "$work/data"
    play "$W" "$H" "$work/run.log" --seed 5 --fixed-dt 0.05 --data-dir "$work/data" --village "$work/village.json" \
        --script "$work/play.txt" --dump-state "$work/state.json"
    wait_for_file "$work/ready.json" "$work/run.log"
    click $(pixel 21 21)
    wait_for_file "$work/selected.json" "$work/run.log"
    x mousedown 1
    for i in "${!drag[@]}"; do
        x mousemove $(pixel ${drag[$i]})
        wait_for_file "$work/moved-$i.json" "$work/run.log"
    done
    wait_for_file "$out/blocked_held_$tag.png" "$work/run.log"
    x mouseup 1
    wait_for_file "$work/dropped.json" "$work/run.log"
    click $(pixel 14 28)                                      # the ground: deselected, it goes back
    end_game "$work/run.log"
    python3 - "$work" "$out" "$tag" <<'PY'
import json, os, subprocess, sys
work, out, tag = sys.argv[1:4]

def read_png(path):
    """The RGB rows of a picture, top row first (ImageMagick decodes it)."""
    size = subprocess.check_output(["identify", "-format", "%w %h", path]).split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.check_output(["convert", path, "-depth", "8", "rgb:-"])
    return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]

def stripes(rows, y, x0, x1):
    """Red runs across row y between x0 and x1: the hatch's stripes."""
    red = [r > 150 and g < 100 and b < 100 for r, g, b in rows[y][x0:x1]]
    return sum(1 for i in range(1, len(red)) if red[i] and not red[i - 1])

def load(name):
    return json.load(open(os.path.join(work, name)))

for shot, dump in (("held", "moved-3.json"), ("dropped", "dropped.json")):
    d = load(dump)
    hut = next(i for i in d["render"]["items"] if i["instanceId"] == 1)
    assert next(i for i in d["world"]["items"] if i["instanceId"] == 1)["position"] == [25.0, 0.0, 20.0], hut
    assert hut["selection"]["grid"] == "blocked", (shot, hut["selection"])
    rows = read_png(os.path.join(out, "blocked_%s_%s.png" % (shot, tag)))
    h = len(rows)
    x0, y0, x1, y1 = hut["screenBounds"]
    cx, cy = hut["screenCentre"]
    # Across the footprint's middle (the picture's box is wider than the footprint's diamond).
    counted = stripes(rows, round(h - cy), round(x0), round(x1))
    assert counted >= 3, ("%s: the hatch shows across the hut over the mine" % shot, counted)
    print("%s %s: %d red stripes across the hut" % (tag, shot, counted))
back = load("back.json")
assert next(i for i in back["world"]["items"] if i["instanceId"] == 1)["position"] == [20.0, 0.0, 20.0], "deselected, it went back"
PY
done
