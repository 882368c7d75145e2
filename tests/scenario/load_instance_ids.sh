#!/usr/bin/env bash
# Instance ids while a village loads. A builder made for the hut draws a fresh id; it must not be
# the id of a building stored further down the list, or that building would be skipped as already
# in the world. A stored id that is not a proper one (-1, 0, past the top of the range) is replaced
# by one fresh id, written back once, and the building is never doubled, however often the game starts
# and the building moves.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check VILLAGE_FILE STATE 'ID,ITEM,X,Z ...': the world holds exactly these placements (plus
# builders) and the grid's instance map covers exactly their footprints.
check_world() {
  python3 - "$@" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))["world"]
expected = [tuple(map(int, p.split(","))) for p in sys.argv[2].split()]
sizes = {3635: 2, 9074: 3, 5341: 1}
placed = [(i["instanceId"], i["itemId"], int(i["position"][0]), int(i["position"][2]))
          for i in state["items"] if i["name"] != "Builder"]
assert placed == expected, ("placements in the world", placed, expected)
builders = [i["instanceId"] for i in state["items"] if i["name"] == "Builder"]
assert all(10000 <= b <= 99998 and b not in [p[0] for p in expected] for b in builders), builders
owner = state["grid"]["instanceSymbols"]
covered = {(x, z): owner[c] for x, row in enumerate(state["grid"]["instanceNodes"]) for z, c in enumerate(row) if c != "."}
cells = {(x, z): iid for iid, item, px, pz in expected
         for x in range(px, px + sizes[item]) for z in range(pz, pz + sizes[item])}
assert covered == cells, "the grid's instance map differs from the placements"
PY
}
run() { "$game" --headless --fixed-dt 0.0166667 --data-dir "$work/data" "$@"; }
base="$work/data/StreamingAssets/db.json"

# 1. With seed 4 the hut's builder draws 58063 first: the gold storage that holds it must still stand.
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":58063,"itemId":9074,"posX":30,"posZ":30}]}}'
echo -n "$village" >"$work/village.json"
run --seed 4 --frames 30 --village "$work/village.json" --dump-state "$work/state.json"
check_world "$work/state.json" "1,3635,20,20 58063,9074,30,30"
[ "$(cat "$base")" = "$village" ] || { echo "loading rewrote the base file: $(cat "$base")"; exit 1; }
echo "ok: the gold storage 58063 stands beside the hut's builder"

# 2. Stray ids: each gets one fresh id in the range, in place in the list, and keeps it.
cat >"$work/drag.txt" <<'SCRIPT'
wait 3                               # the village stands behind the opening transition
tap cell 20 20                       # select the hut
wait 0.5
press world 20.5 0 20.5              # and drag it three cells along x
frames 1
move world 20.75 0 20.5
frames 1
move world 23.95 0 20.7
frames 1
release world 23.95 0 20.7
wait 0.5
quit
SCRIPT
for stray in -1 0 99999 2147483647; do
  rm -rf "$work/data"
  echo -n '{"sceneData":{"items":[{"instanceId":5,"itemId":5341,"posX":10,"posZ":10},{"instanceId":'"$stray"',"itemId":3635,"posX":20,"posZ":20}]}}' >"$work/village.json"
  run --seed 9 --frames 30 --village "$work/village.json" --dump-state "$work/state.json"
  fresh=$(python3 - "$base" "$stray" <<'PY'
import json, re, sys
text = open(sys.argv[1]).read()
m = re.fullmatch(r'\{"sceneData":\{"items":\[\{"instanceId":5,"itemId":5341,"posX":10,"posZ":10\},'
                 r'\{"instanceId":(\d+),"itemId":3635,"posX":20,"posZ":20\}\]\}\}', text)
assert m, ("the hut is stored once, in place, under a new id", sys.argv[2], text)
fresh = int(m.group(1))
assert 10000 <= fresh <= 99998, fresh
print(fresh)
PY
)
  check_world "$work/state.json" "5,5341,10,10 $fresh,3635,20,20"
  cp "$base" "$work/after-first.json"
  run --seed 10 --frames 30 --dump-state "$work/state.json"
  cmp "$work/after-first.json" "$base"
  check_world "$work/state.json" "5,5341,10,10 $fresh,3635,20,20"
  echo "ok: instance id $stray became $fresh once"
done
# A hut that was a stray moves under its new id: still one record, one hut, after another start.
run --seed 11 --frames 2000 --script "$work/drag.txt"
run --seed 12 --frames 30 --dump-state "$work/state.json"
grep -qx '{"sceneData":{"items":\[{"instanceId":5,"itemId":5341,"posX":10,"posZ":10},{"instanceId":'"$fresh"',"itemId":3635,"posX":23,"posZ":20}\]}}' "$base" \
  || { echo "the moved hut is not one record at 23,20: $(cat "$base")"; exit 1; }
check_world "$work/state.json" "5,5341,10,10 $fresh,3635,23,20"
echo "ok: the moved hut is one record under $fresh"
