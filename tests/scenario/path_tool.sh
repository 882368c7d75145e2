#!/usr/bin/env bash
# gridhold-tool path on villages written here: the exact route over open ground, a wall line with one
# gap searched with and without --walls, a building's closed middle, a target off the grid and bad usage.
set -euo pipefail
tool=$2/bin/gridhold-tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# village FILE "ITEM_ID X Z" ...: a base file with those placements, instance ids from 1.
village() {
    local file=$1; shift
    python3 - "$file" "$@" <<'PY'
import json, sys
items = [dict(zip(("itemId", "posX", "posZ"), map(int, p.split()))) for p in sys.argv[2:]]
for i, item in enumerate(items, 1):
    item["instanceId"] = i
items = [{k: item[k] for k in ("instanceId", "itemId", "posX", "posZ")} for item in items]
open(sys.argv[1], "w").write(json.dumps({"sceneData": {"items": items}}, separators=(",", ":")))
PY
}
WALL=7666 TREE=5341 MINE=3265

# route FILE FROM TO [--walls]: the exit status (0 found, 1 none); the route goes to $work/out.
route() {
    local status=0
    "$tool" path --village "$1" --from "$2" --to "$3" ${4:-} >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -le 1 ] || { echo "path exited with $status: $(cat "$work/err")" >&2; exit 1; }
    echo "$status"
}

village "$work/open.json" "$TREE 0 0"
out=$("$tool" path --village "$work/open.json" --from 10,10 --to 20,14)
[ "$out" = "[[11,10],[12,10],[13,11],[14,11],[15,12],[16,12],[17,13],[18,13],[19,14],[20,14]]" ] || {
    echo "open ground route: $out" >&2; exit 1; }

walls=()
for z in $(seq 0 43); do [ "$z" -eq 30 ] || walls+=("$WALL 20 $z"); done
village "$work/walls.json" "${walls[@]}" "$MINE 30 5"
"$tool" path --village "$work/walls.json" --from 15,10 --to 25,10 --walls > "$work/around.json"
"$tool" path --village "$work/walls.json" --from 15,10 --to 25,10 > "$work/through.json"
[ "$(route "$work/walls.json" 15,10 31,6)" = 1 ] || { echo "the mine's middle cell was reached" >&2; exit 1; }
[ "$(route "$work/walls.json" 15,10 30,5)" = 0 ] || { echo "the mine's corner was not reached" >&2; exit 1; }
[ "$(route "$work/walls.json" 15,10 31,6 --walls)" = 0 ] || { echo "with --walls only walls block" >&2; exit 1; }

python3 - "$work/around.json" "$work/through.json" "$work/walls.json" <<'PY'
import json, sys
around, through = (json.load(open(p)) for p in sys.argv[1:3])
walls = {(i["posX"], i["posZ"]) for i in json.load(open(sys.argv[3]))["sceneData"]["items"] if i["itemId"] == 7666}
def check_steps(route, start):
    x, z = start
    for nx, nz in route:
        assert max(abs(nx - x), abs(nz - z)) == 1, (x, z, nx, nz)
        x, z = nx, nz
    assert (x, z) == (25, 10), route[-1]
for route in (around, through):
    check_steps(route, (15, 10))
assert not walls & {tuple(c) for c in around}, "the route around the walls crosses a wall"
assert [20, 30] in around, "the route around the walls does not use the gap"
assert through == [[x, 10] for x in range(16, 26)], through
print("path tool: around the wall line in %d cells, through it in %d" % (len(around), len(through)))
PY

[ "$(route "$work/open.json" 10,10 44,10)" = 1 ] && [ "$(cat "$work/err")" = "[error] The target point is out of the grid!" ] || {
    echo "off-grid target: $(cat "$work/err")" >&2; exit 1; }
[ "$("$tool" path --village "$work/open.json" --from 10,10 --to 44,10 2>/dev/null || true)" = "[]" ]

set +e
"$tool" path --village "$work/open.json" --from 10,10 > /dev/null 2>&1
[ $? -eq 2 ] || { echo "a missing --to was not refused" >&2; exit 1; }
"$tool" path --village "$work/missing.json" --from 1,1 --to 2,2 > /dev/null 2>&1
[ $? -eq 1 ] || { echo "a missing village file was not refused" >&2; exit 1; }
"$tool" path --village "$work/open.json" --from one,1 --to 2,2 > /dev/null 2>&1
[ $? -eq 2 ] || { echo "a bad point was not refused" >&2; exit 1; }
