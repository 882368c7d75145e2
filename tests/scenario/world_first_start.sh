#!/usr/bin/env bash
# A first start on an empty data folder: the base file holds the default village byte for byte,
# and the dumped world has its 37 placements in file order, a builder after each hut, no troops
# (the village has no army camp) and grid maps that match the placements.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 60 --seed 7 --data-dir "$work/data" --dump-state "$work/s.json"

python3 - "$work/data/StreamingAssets/db.json" "$work/s.json" <<'PY'
import json, sys
base_text = open(sys.argv[1], encoding="utf-8").read()
default = [(1,3635,37,19),(86916,5341,42,39),(86917,3635,32,12),(77332,5341,31,40),(21622,5341,33,41),
           (27640,5341,35,41),(49978,5341,40,39),(17499,5341,43,30),(80451,5341,40,35),(85859,5341,32,39),
           (58342,1251,30,40),(67801,5341,30,41),(41858,5341,34,40),(31873,5341,33,39),(37453,5341,36,39),
           (63226,5341,35,39),(26527,5341,37,41),(51181,5341,38,39),(58088,5341,39,37),(50036,5341,42,37),
           (15387,5341,42,35),(47032,5341,41,34),(66832,5341,43,33),(17459,5341,39,41),(75306,5341,43,32),
           (38803,5341,43,28),(77374,5341,29,42),(47941,5341,28,41),(62227,5341,28,39),(43477,5341,38,35),
           (45500,5341,42,26),(20055,5341,38,33),(31352,5341,30,38),(80700,5341,32,38),(66682,5341,31,37),
           (92946,5341,27,41),(25391,5341,24,40)]
expected = '{"sceneData":{"items":[' + ",".join(
    '{"instanceId":%d,"itemId":%d,"posX":%d,"posZ":%d}' % p for p in default) + "]}}"
assert base_text == expected, "base file differs:\n" + base_text

world = json.load(open(sys.argv[2]))["world"]
assert world["mode"] == "NORMAL", world["mode"]
assert world["resources"] == {"gold": 200, "elixir": 150, "diamond": 300, "goldCapacity": 500,
                              "elixirCapacity": 500}, world["resources"]
items = world["items"]
placed = [i for i in items if i["itemId"] != 3823]
builders = [i for i in items if i["itemId"] == 3823]
assert [(i["instanceId"], i["itemId"], int(i["position"][0]), int(i["position"][2])) for i in placed] == default
assert len(builders) == 2 and len(items) == 39, len(items)
assert not [i for i in items if i["itemId"] in (6704, 5492)], "troops without an army camp"
by_id = {i["instanceId"]: i for i in items}
for index, item in enumerate(items):
    assert item["owned"] and not item["destroyed"], item
    # Builders may already be on their way back to their hut's door; everything else stands idle.
    assert item["state"] in (("IDLE", "WALK") if item["itemId"] == 3823 else ("IDLE",)), item
    if item["itemId"] == 3635:
        builder = items[index + 1]
        assert builder["itemId"] == 3823 and item["connected"] == [builder["instanceId"]], (item, builder)
        assert builder["connected"] == [item["instanceId"]], builder
        assert 10000 <= builder["instanceId"] <= 99998
        # It waits on the side of its hut that faces the camera (the -x and -z sides and the corner
        # between them); in these frames it only walks from one such cell to another.
        x, _, z = builder["position"]
        hx, _, hz = item["position"]
        assert hx - 1.5 <= x <= hx + 1.5 and hz - 1.5 <= z <= hz + 1.5, (item, builder)
        assert x < hx or z < hz, ("the builder waits behind its hut", item, builder)

grid = world["grid"]
rows, symbols = grid["instanceNodes"], grid["instanceSymbols"]
assert len(rows) == 44 and all(len(r) == 44 for r in rows)
owner = {}
for sym, iid in symbols.items():
    owner[sym] = iid
covered = {}
for x, row in enumerate(rows):
    for z, c in enumerate(row):
        if c != ".":
            covered[(x, z)] = owner[c]
expected_cells = {}
for iid, item_id, px, pz in default:
    n = 2 if item_id == 3635 else 1
    for x in range(px, px + n):
        for z in range(pz, pz + n):
            expected_cells[(x, z)] = iid
assert covered == expected_cells, "instance map differs from the placements"
blocked = {(x, z) for x, row in enumerate(grid["pathNodesWithoutWall"]) for z, c in enumerate(row) if c == "#"}
assert blocked == set(expected_cells), "huts and trees block all their cells, nothing else does"
assert all(r == "." * 44 for r in grid["pathNodesWithWall"]), "no walls, nothing blocks"
print("world first start ok:", len(items), "items")
PY

# A second start reads the village back and writes nothing new.
cp "$work/data/StreamingAssets/db.json" "$work/before.json"
"$game" --headless --frames 60 --seed 8 --data-dir "$work/data" --dump-state "$work/s2.json"
cmp "$work/before.json" "$work/data/StreamingAssets/db.json"
python3 - "$work/s2.json" <<'PY'
import json, sys
items = json.load(open(sys.argv[1]))["world"]["items"]
assert len(items) == 39, len(items)
print("second start ok")
PY
