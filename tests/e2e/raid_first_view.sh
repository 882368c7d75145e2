#!/usr/bin/env bash
# The raid's first view under Xvfb at 1280 x 720 (16:9) and 2400 x 1080 (20:9): every building,
# wall and tree of the enemy base stands wholly on the screen, below the title ribbon and its hint
# and above the troop, home and next buttons (screen boxes and the raid overlay's controls from
# the dump). A replay of the kept raid (at 1280 x 720) is framed the same way, and its drops (the recorded army,
# landed by the time of the picture) stand on the screen clear of the controls too. The progress
# corner shows the share destroyed and the time that the state dump gives.
# The hint stands on its dark plate. Screenshots go to <build>/screenshots/raid_first_view_*.png.
# Time limit: 330 s (it took 89 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
record=$(dirname "$0")/../data/replays/victory_base0.json

# run NAME WIDTH HEIGHT GAME-ARGUMENTS...: the game on a fresh data folder with the script NAME.txt.
run() {
    local name=$1 w=$2 h=$3
    shift 3
    on_display "$w" "$h" "$game" --width "$w" --height "$h" --fixed-dt 0.1 --seed 5 --data-dir "$work/$name" \
        --script "$work/$name.txt" "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
    [ -f "$out/$name.png" ] || { echo "no screenshot for $name"; exit 1; }
}

check() {  # NAME DUMP [SCREENSHOT, outside a replay]
    python3 - "$@" <<'PY'
import json, sys
name, dump = sys.argv[1], json.load(open(sys.argv[2]))
assert dump["world"]["mode"] == "ATTACK", dump["world"]["mode"]
W, H = dump["render"]["screen"]
panels = dump["ui"]["overlayPanels"]
# The ribbon, its hint or the replay label, the two troop buttons, their mark, home (and next).
assert len(panels) >= 6, ("the raid overlay's controls", panels)
replaying = dump["world"]["raid"]["replaying"]
def overlaps(a, b, rounding=0.01):
    return a[0] < b[2] - rounding and b[0] < a[2] - rounding and a[1] < b[3] - rounding and b[1] < a[3] - rounding
def inside(box):
    return 0 <= box[0] and box[2] <= W and 0 <= box[1] and box[3] <= H
items = dump["render"]["items"]
base = [i for i in items if not i["isCharacter"]]
assert len(base) >= 10, len(base)
for b in base:
    assert inside(b["screenBounds"]), ("off the screen", b["name"], b["screenBounds"], W, H)
    for p in panels:
        assert not overlaps(b["screenBounds"], p), ("under a control", b["name"], b["screenBounds"], p)
troops = [i for i in items if i["name"] in ("SwordMan", "Archer")]
if replaying:
    assert len(troops) == 20, len(troops)
    for t in troops:
        x, y = t["screenCentre"]
        assert 0 <= x <= W and 0 <= y <= H, ("a drop off the screen", t["screenCentre"])
        assert not any(p[0] <= x <= p[2] and p[1] <= y <= p[3] for p in panels), ("a drop under a control", t["screenCentre"])
# The raid's progress in its corner, as the state has it.
raid = dump["world"]["raid"]
shown = next(w for w in dump["ui"]["openWindows"] if w["name"] == "AttackOverlayWindow")["texts"]
seconds = int(raid["elapsedSeconds"])
assert "%d%%" % raid["destroyedPercent"] in shown and "%d:%02d" % (seconds // 60, seconds % 60) in shown, (raid, shown)
# The hint stands on its dark plate: above and below its letters, nothing of the world shows through.
if not replaying:
    import subprocess
    shot = subprocess.run(["convert", sys.argv[3], "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    s = H / 720
    for uy in (103, 135):  # the plate's rows just inside its top and bottom edges (its box: 100 to 138 units down)
        row = [shot[(int(uy * s) * W + x) * 3:(int(uy * s) * W + x) * 3 + 3] for x in range(int(W / 2 - 280 * s), int(W / 2 + 280 * s))]
        bright = [p for p in row if max(p) > 90]
        assert not bright, ("the world shows through the hint's plate", uy, bright[:3])
print("ok", name, len(base), "base items clear of", len(panels), "controls at zoom", dump["render"]["camera"]["orthographicSize"])
PY
}

for size in "1280 720" "2400 1080"; do
    set -- $size
    name="raid_first_view_${1}x${2}"
    printf 'wait 2\ntap ui AttackButton\nwait 3\nscreenshot %s\ndump %s\nquit\n' "$out/$name.png" "$work/$name.json" >"$work/$name.txt"
    run "$name" "$1" "$2"
    check "$name" "$work/$name.json" "$out/$name.png"
done
# The kept raid played again (on its own step of 1/60 s, so at one size): its last drop comes on
# its fifth second, after the opening transition.
name="raid_first_view_replay_1280x720"
printf 'wait 8\nscreenshot %s\ndump %s\nquit\n' "$out/$name.png" "$work/$name.json" >"$work/$name.txt"
run "$name" 1280 720 --replay "$record"
check "$name" "$work/$name.json"
