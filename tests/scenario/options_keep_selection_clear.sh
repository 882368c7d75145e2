#!/usr/bin/env bash
# The option buttons (Info, Upgrade, Train, Remove) stay where the window puts them, along the
# bottom, and the camera glides just enough that the selected building stands clear of them: a
# barrack panned down under the row is selected at 1280 x 720 and at 2400 x 1080; once the glide
# is over the barrack's picture is above the row, a little gap between them, moved straight up,
# and the buttons are where they are for a building that needs no glide. A building that stands
# clear of the row does not move the camera.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":26,"posZ":26},{"instanceId":2,"itemId":8833,"posX":16,"posZ":16}]}}
JSON
for size in "1280 720" "2400 1080"; do
  set -- $size
  W=$1 H=$2
  x=$((W / 2)) pan=$((H / 7))
  {
    echo "wait 3"
    # The ground dragged down by H / 7 pixels; the pointer rests before the release, so nothing glides on.
    echo "press $x 300"
    for i in 1 2 3 4 5 6 7 8 9 10; do echo "frames 1"; echo "move $x $((300 + pan * i / 10))"; done
    echo "frames 3"; echo "release $x $((300 + pan))"
    echo "wait 0.5"; echo "dump $work/panned.json"; echo "frames 1"
    echo "tap cell 17 17"                           # the barrack
    echo "frames 2"; echo "dump $work/gliding.json"; echo "frames 1"
    echo "wait 1.5"; echo "dump $work/selected.json"; echo "frames 1"
    echo "tap cell 27 27"                           # the hut, high on the screen
    echo "wait 1.5"; echo "dump $work/hut.json"; echo "frames 1"
    echo "quit"
  } >"$work/play.txt"
  rm -rf "$work/data"
  "$game" --headless --width "$W" --height "$H" --fixed-dt 0.05 --seed 5 --data-dir "$work/data" \
    --village "$work/village.json" --script "$work/play.txt"
  python3 - "$work" "$H" <<'PY'
import json, os, sys
work, h = sys.argv[1], float(sys.argv[2])
def load(name):
    return json.load(open(os.path.join(work, name + ".json")))
def bounds(d, iid):
    return next(i for i in d["render"]["items"] if i["instanceId"] == iid)["screenBounds"]
def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
panned, gliding, selected, hut = (load(n) for n in ("panned", "gliding", "selected", "hut"))
row = selected["render"]["optionButtons"]
assert row is not None and selected["input"]["selectedInstanceId"] == 2, ("the barrack is selected", selected["input"])
before, after = bounds(panned, 2), bounds(selected, 2)
assert overlaps(before, row), ("panned down, the barrack stood under the row", before, row)
assert not overlaps(after, row), ("the barrack stands clear of the buttons", after, row)
gap = after[1] - row[3]
assert 0 <= gap <= 0.03 * h, ("just enough: a small gap above the row", gap)
assert abs(after[0] - before[0]) < 1, ("moved straight up", before, after)
mid = bounds(gliding, 2)
assert before[1] < mid[1] < after[1], ("a glide, not a jump", before[1], mid[1], after[1])
for p in selected["render"]["panels"]:
    assert not overlaps(after, p), ("and clear of the overlay's panels", after, p)
assert hut["render"]["optionButtons"] == row, ("the buttons stay where the window puts them", row, hut["render"]["optionButtons"])
assert hut["render"]["camera"] == selected["render"]["camera"], "the hut stands clear: the camera stays"
print("options clear ok: gap", round(gap, 1), "px")
PY
done
