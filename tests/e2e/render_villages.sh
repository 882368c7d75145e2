#!/usr/bin/env bash
# The real window under Xvfb draws the default village and a showcase village (every kind of
# building once, plus a joined line of walls). Each item must show where the camera puts it: the
# pixels of its quads differ from bare ground at the same spot. The world must take no more draw
# calls than page changes in drawing order, and only a handful for the showcase. Screenshots are
# kept in <build>/screenshots/.
# Time limit: 120 s (it took 28 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

# Bare ground: a single tree in the far corner, which the starting view does not show.
echo '{"sceneData":{"items":[{"instanceId":1,"itemId":5341,"posX":43,"posZ":43}]}}' > "$work/bare.json"

python3 - "$work/showcase.json" <<'PY'
import json, sys
# Every building, decoration and tree once, in rows around the grid centre (22, 22).
kinds = [  # item id, x, z
    (2496, 12, 12), (2728, 17, 12), (8833, 22, 12), (6677, 26, 12), (6871, 30, 12),
    (3265, 12, 17), (4856, 16, 17), (9074, 20, 17), (2090, 24, 17), (3336, 28, 17), (4011, 32, 17),
    (1712, 12, 21), (4764, 16, 21), (3635, 20, 21), (4797, 23, 21), (3171, 26, 21), (5007, 29, 21),
    (2949, 31, 21), (1251, 32, 22), (5341, 33, 21),
]
walls = [(x, 26) for x in range(12, 25)] + [(24, z) for z in range(27, 30)]
items = [{"instanceId": 100 + i, "itemId": k, "posX": x, "posZ": z} for i, (k, x, z) in enumerate(kinds)]
items += [{"instanceId": 200 + i, "itemId": 7666, "posX": x, "posZ": z} for i, (x, z) in enumerate(walls)]
json.dump({"sceneData": {"items": items}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY

render() {  # name, extra options...
    local name=$1; shift
    on_display 1280 720 "$game" --frames 30 --fixed-dt 0.05 --seed 7 \
        --data-dir "$work/data-$name" --screenshot "$out/$name.png" --dump-state "$work/$name.json" --stats "$@" \
        > "$work/$name.out"
    convert "$out/$name.png" -depth 8 "rgb:$work/$name.rgb"
}
render render_bare --village "$work/bare.json"
render render_default_village
render render_showcase_village --village "$work/showcase.json"
render render_showcase_unbatched --village "$work/showcase.json" --unbatched
grep -q "frame stats: draw calls" "$work/render_showcase_village.out"

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
W, H = 1280, 720

def pixels(name):
    return open(os.path.join(work, name + ".rgb"), "rb").read()

bare = pixels("render_bare")

def differing_share(shot, box):
    """Share of the pixels inside box (bottom-left origin) that differ clearly from bare ground."""
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    x0, x1 = max(0, x0), min(W, x1)
    y0, y1 = max(0, y0), min(H, y1)
    if x1 - x0 < 2 or y1 - y0 < 2:
        return None
    differ = total = 0
    for y in range(y0, y1, 2):
        row = (H - 1 - y) * W * 3  # PNG rows run from the top
        for x in range(x0, x1, 2):
            i = row + x * 3
            total += 1
            differ += max(abs(shot[i + c] - bare[i + c]) for c in range(3)) > 40
    return differ / total

def check(name, min_items):
    state = json.load(open(os.path.join(work, name + ".json")))
    render = state["render"]
    shot = pixels(name)
    checked = missing = 0
    for item in render["items"]:
        cx, cy = item["screenCentre"]
        if item["screenBounds"] is None or not (40 < cx < W - 40 and 40 < cy < H - 40):
            continue  # outside the starting view
        share = differing_share(shot, item["screenBounds"])
        if share is None:
            continue
        checked += 1
        if share < 0.04:
            missing += 1
            print(f"{name}: {item['name']} #{item['instanceId']} at {cx:.0f},{cy:.0f} looks like bare ground ({share:.3f})")
    stats = render["stats"]
    print(f"{name}: {checked} items checked on screen; {stats}")
    assert missing == 0, f"{missing} items not drawn where the camera shows them"
    assert checked >= min_items, f"only {checked} items on screen"
    assert stats["worldDrawCalls"] <= stats["pageRuns"], "more draw calls than page changes in drawing order"
    return render

render_default = check("render_default_village", 5)
showcase = check("render_showcase_village", 40)
names = {item["name"] for item in showcase["items"]}
for key in ("Town Center", "BuilderHut", "Gold Mine", "Elixir Collector", "Gold Storage", "Elixir Storage",
            "Gem Mine", "Windmill", "Barrack", "ArmyCamp", "Cannon", "Tower", "Boat", "Wall", "Spikes", "Statue",
            "Gold Statue", "Monument", "Oak Tree", "Palm Tree", "Pine Tree", "SwordMan", "Archer", "Builder",
            "ArcherTower"):
    assert key in names, f"the showcase lacks {key}"
stats = showcase["stats"]
assert stats["worldDrawCalls"] < 10, f"the showcase takes {stats['worldDrawCalls']} draw calls"
unbatched = json.load(open(os.path.join(work, "render_showcase_unbatched.json")))["render"]["stats"]
assert unbatched["worldDrawCalls"] == unbatched["worldQuads"], unbatched
# Regrouping quads into fewer draw calls must not change the picture.
batched_shot, unbatched_shot = pixels("render_showcase_village"), pixels("render_showcase_unbatched")
changed = sum(1 for i in range(0, len(batched_shot), 3)
              if max(abs(batched_shot[i + c] - unbatched_shot[i + c]) for c in range(3)) > 2)
assert changed == 0, f"{changed} pixels differ between the batched and the unbatched picture"
print(f"showcase: {stats['worldDrawCalls']} world draw calls for {stats['worldQuads']} quads "
      f"({stats['pageRuns']} page runs in drawing order; {unbatched['worldDrawCalls']} unbatched)")
PY
echo "render villages ok"
