#!/usr/bin/env bash
# The screens under Xvfb, each captured in <build>/screenshots: the village overlay at 1280 x 720
# and at 2400 x 1080 (a phone) and the raid overlay (the busy-builders notice, reached through the
# shop, is in ui_economy.sh; the result windows, reached by playing a raid, in raid_battle.sh).
# Each run's state dump says which windows are open; sampled pixels say the pictures are drawn
# where the layout puts them (at the UI scale of the window: 720 units tall).
# Time limit: 200 s (it took 49 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

# run NAME WIDTH HEIGHT [SCRIPT LINES...]: starts the game on a fixed step (DT, 0.1 s by default),
# lets the scene settle (SETTLE seconds, 2 by default), runs the script lines, takes the screenshot
# NAME.png and writes the dump NAME.json.
# With VILLAGE set, that village is played in a data folder of its own.
run() {
    local name=$1 w=$2 h=$3 data=$work/data; shift 3
    local village=()
    [ -n "${VILLAGE:-}" ] && { data=$work/data-$name; village=(--village "$VILLAGE"); }
    { echo "wait ${SETTLE:-2}"; printf '%s\n' "$@"; echo "screenshot $out/$name.png"; echo "quit"; } > "$work/$name.txt"
    on_display "$w" "$h" "$game" --width "$w" --height "$h" --fixed-dt "${DT:-0.1}" --data-dir "$data" \
        "${village[@]}" --seed 5 --script "$work/$name.txt" --dump-state "$work/$name.json" > "$work/$name.log" 2>&1 ||
        { cat "$work/$name.log"; exit 1; }
    [ -f "$out/$name.png" ] || { echo "no screenshot for $name"; cat "$work/$name.log"; exit 1; }
}

# check NAME PYTHON-EXPRESSIONS...: each expression holds for the dump (d) and the picture (rgb(x, y, w, h)
# is the mean colour of a box given in UI units from the top-left, scaled to the window).
check() {
    local name=$1; shift
    python3 - "$work/$name.json" "$out/$name.png" "$@" <<'PY'
import json, subprocess, sys
dump, png, checks = sys.argv[1], sys.argv[2], sys.argv[3:]
d = json.load(open(dump))
size = subprocess.check_output(["identify", "-format", "%w %h", png]).decode().split()
W, H = int(size[0]), int(size[1])
s = H / 720.0
def rgb(x, y, w, h, right=False, bottom=False):
    px = W - (x + w) * s if right else x * s
    py = H - (y + h) * s if bottom else y * s
    box = "%dx%d+%d+%d" % (max(1, w * s), max(1, h * s), px, py)
    out = subprocess.check_output(["convert", png, "-crop", box, "-resize", "1x1!", "-format",
                                   "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"]).decode()
    return tuple(int(v) for v in out.split())
ui = d["ui"]
for c in checks:
    if not eval(c):
        print("FAILED:", c, "| windows:", ui["windows"], "| size:", W, H)
        sys.exit(1)
print("ok", png)
PY
}

for size in "1280 720" "2400 1080"; do
    set -- $size
    name="ui_village_${1}x${2}"
    run "$name" "$1" "$2"
    check "$name" \
        "ui['windows'] == ['SceneEnteringWindow', 'GameOverlayWindow']" \
        "[ui['resourcePanels'][k]['label'] for k in ('gold', 'elixir', 'diamond')] == ['200', '150', '300']" \
        "ui['musicPlaying'] and ui['soundSources'] == 1" \
        "(lambda c: c[0] > 200 and c[1] > 150 and c[2] < 120)(rgb(300, 36, 30, 16, right=True))" \
        "(lambda c: c[0] > 180 and c[1] < 140)(rgb(40, 150, 20, 20, bottom=True))" \
        "(lambda c: c[0] > 200 and c[1] > 120 and c[2] < 130)(rgb(60, 150, 20, 20, right=True, bottom=True))"
done

# Gold mines from edge to edge around a yard with three walls. A tap on the elixir panel selects none of the
# mines under it; the middle wall, dragged two cells on, is drawn under the finger.
python3 - >"$work/mines.json" <<'PY'
import json
items = [{"instanceId": 1 + i * 14 + j, "itemId": 3265, "posX": 3 * i, "posZ": 3 * j}
         for i in range(14) for j in range(14) if not (6 <= i <= 8 and 6 <= j <= 8)]
items += [{"instanceId": 300 + x, "itemId": 7666, "posX": x, "posZ": 22} for x in (21, 22, 23)]
print(json.dumps({"sceneData": {"items": items}}))
PY
for size in "1280 720" "2400 1080"; do
    set -- $size
    s=$(python3 -c "print($2 / 720)")
    read -r px py < <(python3 -c "print(round($1 - 189 * $s), round(135 * $s))")  # the elixir bar's middle
    # One run: the tap on the panel (its picture and dump), then the drag.
    VILLAGE=$work/mines.json run "ui_drag_wall_${1}x${2}" "$1" "$2" "tap $px $py" "wait 0.5" \
        "screenshot $out/ui_panel_tap_${1}x${2}.png" "dump $work/ui_panel_tap_${1}x${2}.json" "frames 1" \
        "tap cell 22 22" "wait 0.6" \
        "press world 22.5 0 22.5" "frames 1" "move world 22.5 0 22.75" "frames 1" "move world 22.7 0 24.95" "frames 3"
    check "ui_panel_tap_${1}x${2}" "d['input']['selectedInstanceId'] is None" \
        "ui['windows'] == ['SceneEnteringWindow', 'GameOverlayWindow']"
    check "ui_drag_wall_${1}x${2}" \
        "[i['position'] for i in d['world']['items'] if i['instanceId'] == 322] == [[22.0, 0.0, 24.0]]" \
        "[i['screenBounds'] is not None for i in d['render']['items'] if i['instanceId'] == 322] == [True]"
done

# The first frame drawn is the opening transition's cover, not the empty ground: the sky, the title ribbon.
SETTLE=0 DT=0.0166667 run ui_transition_1280x720 1280 720
check ui_transition_1280x720 "ui['windows'][0] == 'SceneEnteringWindow'" \
    "(lambda c: c[2] > 180 and c[2] > c[0])(rgb(40, 40, 60, 60))" \
    "(lambda c: c[2] > c[0] and c[0] < 140)(rgb(520, 300, 20, 10))"

# The raid overlay: the attack button (bottom-left) leads there through the transition.
run ui_raid_1280x720 1280 720 "tap 112 612" "wait 2"
check ui_raid_1280x720 \
    "ui['windows'] == ['SceneEnteringWindow', 'AttackOverlayWindow'] and d['world']['mode'] == 'ATTACK'" \
    "not ui['musicPlaying'] and ui['soundSources'] == 0" \
    "(lambda c: c[0] > 200 and c[1] > 130 and c[2] < 120)(rgb(478, 560, 10, 20))" \
    "(lambda c: c[1] > 150 and c[0] < 150)(rgb(175, 100, 10, 20, right=True, bottom=True))"

echo "ui screens ok"
