#!/usr/bin/env bash
# The camera glides to show the player what a click did, in the real window under Xvfb with real
# X pointer events (xdotool), at 1280 x 720 and 2400 x 1080. A gold mine bought in the shop (its
# cell the shop's random free one): once the glide is over the mine and the builder sent to it are
# on the screen and clear of every panel, and the mine's arrows pulse once and go, nothing
# selected. A barrack dragged down under where the option buttons come, then clicked: the buttons
# stay along the bottom and the barrack glides up just clear of them. Screenshots go to
# <build>/screenshots/; the state dumps are checked.
# Time limit: 630 s (it took 172 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
checks="$work/checks.py"
cat >"$checks" <<'PY'
import json, sys
def load(path):
    return json.load(open(path))
def item(d, iid):
    return next(i for i in d["render"]["items"] if i["instanceId"] == iid)
def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
def shown_clear(d, iid, rects):
    w, h = d["render"]["screen"]
    b = item(d, iid)["screenBounds"]
    return b[0] >= 0 and b[1] >= 0 and b[2] <= w and b[3] <= h and not any(overlaps(b, r) for r in rects)
PY
for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1 H=$2 tag="$1x$2"
    Wu=$(python3 -c "print($W * 720 / $H)")

    # A purchase: the shop button, RESOURCES, GOLD MINE.
    echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":8,"posZ":8},{"instanceId":2,"itemId":8833,"posX":11,"posZ":6}]}}' \
        >"$work/village.json"
    {
        echo "wait 2 $work/up.json"
        echo "$(ui "$(python3 -c "print($Wu - 112)")" 614) 0.5 $work/shop.json"
        echo "$(ui 1170 396) 0.5 $work/resources.json"
        echo "$(ui 727 396) 0.05 $work/marked-0.json"             # bought: the glide, then the pulse
        for i in $(seq 1 14); do echo "wait 0.1 $work/marked-$i.json"; done
        echo "wait 0.05 $out/purchase_marked_$tag.png"
        echo "wait 1.5 $out/purchase_after_$tag.png"
        echo "wait 0.05 $work/after.json"
    } >"$work/buy-steps.txt"
    rm -rf "$work/data"
    click_through "$W" "$H" "$work/buy.log" "$work/buy-steps.txt" --seed 3 --fixed-dt 0.1 --data-dir "$work/data" \
        --village "$work/village.json"
    python3 - "$checks" "$work" <<'PY'
import os, sys
exec(open(sys.argv[1]).read())
work = sys.argv[2]
dumps = [load(os.path.join(work, "marked-%d.json" % i)) for i in range(15)]
after = load(os.path.join(work, "after.json"))
mine = next(i for i in dumps[0]["world"]["items"] if i["name"] == "Gold Mine")["instanceId"]
builder = next(i for i in dumps[0]["world"]["items"] if i["name"] == "Builder")["instanceId"]
marked = dumps[-1]  # the glide (half a second) is over
panels = marked["render"]["panels"]
assert shown_clear(marked, mine, panels), ("the new mine is in view, clear of the panels", item(marked, mine)["screenBounds"], panels)
assert shown_clear(marked, builder, panels), ("and so is its builder", item(marked, builder)["screenBounds"])
pulses = [(item(d, mine)["selection"] or {}).get("pulse", 1) for d in dumps]
assert max(pulses) > 1.2 and any((item(d, mine)["selection"] or {}).get("marked") for d in dumps), ("the mine's arrows pulse", pulses)
assert item(after, mine)["selection"] is None and after["input"]["selectedInstanceId"] is None, "the mark went, nothing selected"
print("purchase shown:", item(marked, mine)["screenBounds"])
PY

    # The barrack dragged down under the option buttons' place, then clicked.
    echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":26,"posZ":26},{"instanceId":2,"itemId":8833,"posX":16,"posZ":16}]}}' \
        >"$work/village.json"
    x0=$((W / 2)) y0=300 pan=$((H / 7))
    {
        echo "wait 2"; echo "dump $work/up.json"
        for i in 1 2 3 4 5 6 7 8 9 10; do echo "until pointer $x0 $((y0 + pan * i / 10))"; echo "frames 1"; echo "dump $work/pan-$i.json"; done
        echo "frames 3"; echo "dump $work/rested.json"
        echo "until released 1"; echo "wait 0.5"; echo "dump $work/panned.json"
        echo "until released 2"; echo "wait 1"; echo "screenshot $out/options_clear_$tag.png"; echo "dump $work/selected.json"
        echo "quit"
    } >"$work/pan.txt"
    rm -f "$work"/pan-*.json "$work"/{up,rested,panned,selected}.json
    rm -rf "$work/data"
    play "$W" "$H" "$work/pan.log" --seed 5 --fixed-dt 0.1 --data-dir "$work/data" --village "$work/village.json" \
        --script "$work/pan.txt"
    wait_for_file "$work/up.json" "$work/pan.log"
    x mousemove "$x0" "$y0" mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        x mousemove "$x0" $((y0 + pan * i / 10))
        wait_for_file "$work/pan-$i.json" "$work/pan.log"
    done
    wait_for_file "$work/rested.json" "$work/pan.log"
    x mouseup 1
    wait_for_file "$work/panned.json" "$work/pan.log"
    read -r bx by < <(python3 -c "
import json, sys
b = next(i for i in json.load(open(sys.argv[1]))['render']['items'] if i['instanceId'] == 2)['screenCentre']
print(round(b[0]), round($H - b[1]))" "$work/panned.json")
    click "$bx" "$by"
    end_game "$work/pan.log"
    python3 - "$checks" "$work" <<'PY'
import os, sys
exec(open(sys.argv[1]).read())
work = sys.argv[2]
panned, selected = load(os.path.join(work, "panned.json")), load(os.path.join(work, "selected.json"))
row = selected["render"]["optionButtons"]
assert selected["input"]["selectedInstanceId"] == 2 and row, ("the barrack is selected", selected["input"])
assert overlaps(item(panned, 2)["screenBounds"], row), ("dragged down, the barrack stood where the buttons came", item(panned, 2)["screenBounds"], row)
after = item(selected, 2)["screenBounds"]
assert not overlaps(after, row) and after[1] - row[3] <= 0.03 * selected["render"]["screen"][1], ("just clear of the buttons", after, row)
print("barrack clear of the buttons:", after, row)
PY
done
