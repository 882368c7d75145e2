#!/usr/bin/env bash
# Two gold mines stored overlapping (as an old or edited base file may hold them): tapping the
# first and then the ground must leave both where they stand. An item that was never dragged has
# nowhere else to go back to, so the base file keeps its bytes and the grid its owners.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3265,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":21,"posZ":21}]}}
JSON
cat >"$work/play.txt" <<'SCRIPT'
wait 3
tap cell 20 20        # the corner cell only the first mine covers: select it
wait 0.5
tap cell 10 34        # empty ground: deselect it
wait 0.5
quit
SCRIPT
run() {
    "$game" --headless --fixed-dt 0.0166667 --seed 4 --data-dir "$work/data" --frames 2000 --dump-state "$work/$1" "${@:2}"
}
run before.json --village "$work/village.json" --frames 200
cp "$work/data/StreamingAssets/db.json" "$work/db-before.json"
run after.json --script "$work/play.txt"
cmp "$work/db-before.json" "$work/data/StreamingAssets/db.json" || {
    echo "the base file changed:"; cat "$work/data/StreamingAssets/db.json"; exit 1; }
python3 - "$work/before.json" "$work/after.json" <<'PY'
import json, sys
before, after = (json.load(open(p))["world"] for p in sys.argv[1:3])
positions = {i["instanceId"]: i["position"] for i in after["items"]}
assert positions == {1: [20.0, 0.0, 20.0], 2: [21.0, 0.0, 21.0]}, ("both mines stand where they were", positions)
assert after["grid"]["instanceNodes"] == before["grid"]["instanceNodes"], "the grid keeps its owners"
print("ok: the unmoved mine stayed at", positions[1])
PY
