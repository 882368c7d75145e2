#!/usr/bin/env bash
# A building bought in the shop still lands on the shop's random free cell, but then the camera
# glides (over several frames, not in one jump) until the new building and the builder sent to it
# are on the screen and clear of every panel of the village overlay, and the new building is
# marked once: its selection arrows show and pulse (they grow and shrink back: not colour alone),
# then go, without selecting it. At 1280 x 720 and 2400 x 1080, with a seed whose free cell lies
# out of sight or under the overlay at the moment of purchase, and one (1280 x 720, seed 19) whose
# mine lands in sight but with its build progress bar under the diamonds' counter.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":8,"posZ":8},{"instanceId":2,"itemId":8833,"posX":11,"posZ":6}]}}
JSON
# Seeds whose free cell lies out of sight or under the overlay at each size.
samples=30
for size in "1280 720 3" "2400 1080 1" "1280 720 19"; do
  set -- $size
  W=$1 H=$2 seed=$3
  {
    echo "wait 3"
    echo "tap ui ShopButton"; echo "wait 0.5"
    echo "tap ui CategoryItem_RESOURCES"; echo "wait 0.5"
    echo "dump $work/before.json"; echo "frames 1"
    echo "tap ui SubCategoryItem_GOLD_MINE"       # bought as the button is released, on the next frame
    echo "frames 1"; echo "dump $work/t0.json"
    for i in $(seq 1 $samples); do echo "wait 0.1"; echo "dump $work/t$i.json"; done
    echo "frames 1"; echo "quit"
  } >"$work/play.txt"
  rm -rf "$work/data"
  "$game" --headless --width "$W" --height "$H" --fixed-dt 0.05 --seed "$seed" --data-dir "$work/data" \
    --village "$work/village.json" --script "$work/play.txt"
  python3 - "$work" "$W" "$H" "$samples" <<'PY'
import json, os, sys
work, w, h, samples = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
dumps = [json.load(open(os.path.join(work, "t%d.json" % i))) for i in range(0, samples + 1)]
before = json.load(open(os.path.join(work, "before.json")))
old = {i["instanceId"] for i in before["world"]["items"]}
mine = next(i for i in dumps[0]["world"]["items"] if i["name"] == "Gold Mine" and i["instanceId"] not in old)
builder = next(i for i in dumps[0]["world"]["items"] if i["name"] == "Builder")
def render(d, iid):
    return next(i for i in d["render"]["items"] if i["instanceId"] == iid)
def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
def clear(d, iid):
    b = render(d, iid)["screenBounds"]
    inside = b[0] >= 0 and b[1] >= 0 and b[2] <= w and b[3] <= h
    return inside and not any(overlaps(b, p) for p in d["render"]["panels"])
def bar_clear(d):  # the middle of the mine's build progress bar, in sight and under no panel
    b = render(d, mine["instanceId"])["progressBar"]
    return b is not None and 0 <= b[0] <= w and 0 <= b[1] <= h and not any(
        p[0] <= b[0] <= p[2] and p[1] <= b[1] <= p[3] for p in d["render"]["panels"])
first = dumps[0]
assert not (clear(first, mine["instanceId"]) and clear(first, builder["instanceId"]) and bar_clear(first)), (
    "at the purchase the mine, its builder or its progress bar is out of sight or under a panel (else this test shows nothing)",
    render(first, mine["instanceId"])["screenBounds"], first["render"]["panels"])
cams = [d["render"]["camera"]["position"] for d in dumps]
moving = [i for i in range(1, len(dumps)) if cams[i] != cams[i - 1]]
assert len(moving) >= 3, ("a glide over several samples, not a jump", moving)
settled = dumps[moving[-1] + 1] if moving[-1] + 1 < len(dumps) else dumps[-1]
assert clear(settled, mine["instanceId"]), ("the new mine is in view and clear of every panel",
    render(settled, mine["instanceId"])["screenBounds"], settled["render"]["panels"])
assert clear(settled, builder["instanceId"]), ("and so is its builder", render(settled, builder["instanceId"])["screenBounds"])
assert bar_clear(settled), ("its build progress bar stands clear of the panels too",
                           render(settled, mine["instanceId"])["progressBar"], settled["render"]["panels"])
pulses = [(render(d, mine["instanceId"])["selection"] or {}).get("pulse") for d in dumps]
marked = [bool((render(d, mine["instanceId"])["selection"] or {}).get("marked")) for d in dumps]
assert any(marked), "the new mine is marked"
assert max(p or 1 for p in pulses) >= 1.2, ("its arrows pulse", pulses)
assert render(dumps[-1], mine["instanceId"])["selection"] is None, ("then the mark goes", pulses)
for d in dumps:
    assert d["input"]["selectedInstanceId"] is None and "ItemOptionsWindow" not in d["ui"]["windows"], "nothing is selected"
print("purchase in view ok: glide over %d samples, pulse up to %.2f" % (len(moving), max(p or 1 for p in pulses)))
PY
done
