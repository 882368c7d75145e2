#!/usr/bin/env bash
# The first view of the default village under Xvfb at 1280 x 720 (16:9) and 2400 x 1080 (20:9):
# its buildings stand in the middle of the screen, wholly on it and clear of every panel and
# button of the overlay (screen boxes from the dump), at the starting zoom. After the player pans
# away, raids and comes home, the view is framed the same way again. Screenshots go to
# <build>/screenshots/first_view_*.png.
# Time limit: 120 s (it took 31 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

# run NAME WIDTH HEIGHT SCRIPT: the default village on a fresh data folder, the script, the dump.
run() {
    local name=$1 w=$2 h=$3
    on_display "$w" "$h" "$game" --width "$w" --height "$h" --fixed-dt 0.1 \
        --seed 5 --data-dir "$work/$name" --script "$work/$name.txt" --dump-state "$work/$name.json" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
}

check() {
    python3 - "$@" <<'PY'
import json, sys
name, png, dump = sys.argv[1], sys.argv[2], json.load(open(sys.argv[3]))
W, H = dump["render"]["screen"]
panels = dump["ui"]["overlayPanels"]
assert len(panels) == 6, ("three resource panels, the settings, attack and shop buttons", panels)
size = dump["render"]["camera"]["orthographicSize"]
assert abs(size - 10) < 1e-3, ("the starting zoom", size)
small = ("Wall", "Spikes", "Oak Tree", "Palm Tree", "Pine Tree")
buildings = [i for i in dump["render"]["items"] if not i["isCharacter"] and i["name"] not in small]
assert len(buildings) == 2, [i["name"] for i in buildings]
def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
for b in buildings:
    x0, y0, x1, y1 = b["screenBounds"]
    assert 0 <= x0 and x1 <= W and 0 <= y0 and y1 <= H, ("on screen", b["name"], b["screenBounds"], W, H)
    for p in panels:
        assert not overlaps(b["screenBounds"], p), ("under a panel", b["name"], b["screenBounds"], p)
x0 = min(b["screenBounds"][0] for b in buildings); x1 = max(b["screenBounds"][2] for b in buildings)
y0 = min(b["screenBounds"][1] for b in buildings); y1 = max(b["screenBounds"][3] for b in buildings)
middle = ((x0 + x1) / 2, (y0 + y1) / 2)
assert abs(middle[0] - W / 2) < 0.05 * W and abs(middle[1] - H / 2) < 0.08 * H, ("centred", middle, W, H)
print("ok", name, "buildings", [b["screenBounds"] for b in buildings], "in", W, "x", H)
PY
}

for size in "1280 720" "2400 1080"; do
    set -- $size
    name="first_view_${1}x${2}"
    printf 'wait 3\nscreenshot %s\nquit\n' "$out/$name.png" >"$work/$name.txt"
    run "$name" "$1" "$2"
    [ -f "$out/$name.png" ] || { echo "no screenshot for $name"; exit 1; }
    check "$name" "$out/$name.png" "$work/$name.json"
done

# Pan well away, raid (the attack button, bottom left), come home (the home button, same corner):
# one run, its dump in the raid and its picture and dump at home.
{
    echo "wait 3"
    echo "press 640 360"
    for x in 600 560 520 480 440 400 360 320; do printf 'frames 1\nmove %d 300\n' $x; done
    printf 'frames 1\nrelease 320 300\nwait 2\n'
    printf 'tap 110 620\nwait 3\n'
    printf 'screenshot %s\ndump %s\n' "$out/first_view_raid.png" "$work/in_raid.json"
    printf 'tap 110 620\nwait 3\nscreenshot %s\nquit\n' "$out/first_view_after_raid.png"
} >"$work/back_home.txt"
run back_home 1280 720
check back_home "$out/first_view_after_raid.png" "$work/back_home.json"
python3 - "$work/first_view_1280x720.json" "$work/in_raid.json" "$work/back_home.json" <<'PY'
import json, sys
first, raid, back = (json.load(open(p)) for p in sys.argv[1:4])
assert raid["world"]["mode"] == "ATTACK" and back["world"]["mode"] == "NORMAL", (raid["world"]["mode"], back["world"]["mode"])
a, b = first["render"]["camera"]["position"], back["render"]["camera"]["position"]
# The same picture: the camera may stand nearer or farther along its view, nowhere else.
import math
pitch, yaw = (math.radians(v) for v in first["render"]["camera"]["euler"][:2])
f = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
d = [p - q for p, q in zip(a, b)]
along = sum(x * y for x, y in zip(d, f))
assert max(abs(x - along * y) for x, y in zip(d, f)) < 1e-3, ("home again, framed as at the start", a, b)
print("ok: back from the raid at", b)
PY
