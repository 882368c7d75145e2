#!/usr/bin/env bash
# --buy buys as the shop does: the new gold mine is appended to the base file under its fresh
# instance id, and the next start builds it there again.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base="$work/data/StreamingAssets/db.json"
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20}]}}'
echo -n "$village" >"$work/village.json"
run() { "$game" --headless --fixed-dt 0.0166667 --frames 90 --data-dir "$work/data" "$@"; }

run --seed 5 --village "$work/village.json" --buy 3265@10,10 --dump-state "$work/state.json"
mine=$(python3 - "$base" "$work/state.json" "$village" <<'PY'
import json, sys
text, village = open(sys.argv[1]).read(), sys.argv[3]
prefix = village[:-3] + ',{"instanceId":'
assert text.startswith(prefix) and text.endswith(',"itemId":3265,"posX":10,"posZ":10}]}}'), text
mine = int(text[len(prefix):].split(",")[0])
assert 10000 <= mine <= 99998, mine
world = {i["instanceId"]: i for i in json.load(open(sys.argv[2]))["world"]["items"]}
assert world[mine]["itemId"] == 3265 and world[mine]["position"] == [10, 0, 10], world.get(mine)
print(mine)
PY
)
cp "$base" "$work/bought.json"
run --seed 6 --dump-state "$work/state.json"
cmp "$work/bought.json" "$base"
python3 - "$work/state.json" "$mine" <<'PY'
import json, sys
mines = [(i["instanceId"], i["position"]) for i in json.load(open(sys.argv[1]))["world"]["items"] if i["itemId"] == 3265]
assert mines == [(int(sys.argv[2]), [10, 0, 10])], mines
PY
echo "ok: the bought gold mine $mine is saved and stands again at the next start"
