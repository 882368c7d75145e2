#!/usr/bin/env bash
# Under the progression rules the amounts a player holds are kept across starts in a progress
# record of their own (the base file keeps its format), restored once the village stands and
# clamped to its capacities; a first start gets the starting amounts, and a record that cannot be
# read is kept aside. The sandbox starts afresh at 200 / 150 / 300 every time, and keeps no record.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$game" --headless --fixed-dt 0.0166667 --seed 5 --frames 4000 "$@"; }
cat >"$work/buy.txt" <<'SCRIPT'
wait 3
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
tap ui SubCategoryItem_GOLD_MINE    # 60 elixir
wait 1
quit
SCRIPT
amounts() { python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['world']['resources']; print(r['gold'], r['elixir'], r['diamond'], r['goldCapacity'], r['elixirCapacity'])" "$1"; }

run --data-dir "$work/p" --rules progression --frames 10 --dump-state "$work/first.json"
[ "$(amounts "$work/first.json")" = "200 150 300 1000 1000" ] || { echo "a first start: $(amounts "$work/first.json")"; exit 1; }
run --data-dir "$work/p" --rules progression --script "$work/buy.txt"
cp "$work/p/StreamingAssets/db.json" "$work/db-after-buy.json"
run --data-dir "$work/p" --rules progression --frames 200 --dump-state "$work/restarted.json"
[ "$(amounts "$work/restarted.json")" = "200 90 300 1000 1000" ] || { echo "kept: $(amounts "$work/restarted.json")"; exit 1; }
python3 - "$work/p/progress.json" "$work/db-after-buy.json" <<'PY'
import json, sys
assert json.load(open(sys.argv[1]))["amounts"] == {"gold": 200, "elixir": 90, "diamonds": 300}
assert set(json.load(open(sys.argv[2]))) == {"sceneData"}, "the base file keeps its format"
PY

# More than the village holds is clamped to its capacities; keys of a newer game stay.
echo '{"amounts":{"gold":5000,"elixir":20,"diamonds":7},"trophies":12}' >"$work/p/progress.json"
run --data-dir "$work/p" --rules progression --frames 200 --dump-state "$work/clamped.json"
[ "$(amounts "$work/clamped.json")" = "1000 20 7 1000 1000" ] || { echo "clamped: $(amounts "$work/clamped.json")"; exit 1; }

# The sandbox on the same folder starts afresh and leaves the record alone.
cp "$work/p/progress.json" "$work/record-before-sandbox.json"
run --data-dir "$work/p" --rules sandbox --script "$work/buy.txt" --dump-state "$work/sandbox.json"
[ "$(amounts "$work/sandbox.json")" = "200 150 300 500 500" ] || { echo "sandbox: $(amounts "$work/sandbox.json")"; exit 1; }
cmp "$work/p/progress.json" "$work/record-before-sandbox.json"
run --data-dir "$work/s" --rules sandbox --script "$work/buy.txt"
[ ! -e "$work/s/progress.json" ]

# Progress made after the clamp is saved with the newer game's keys kept.
sed 's/SubCategoryItem_GOLD_MINE    # 60 elixir/SubCategoryItem_ELIXIR_COLLECTOR  # 60 gold/' "$work/buy.txt" >"$work/collector.txt"
run --data-dir "$work/p" --rules progression --script "$work/collector.txt"
python3 - "$work/p/progress.json" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
assert record["amounts"]["gold"] == 1000 - 60 and record["trophies"] == 12, record
PY

# A record that is not one: kept aside, the starting amounts apply.
echo '{"amounts":{"gold":-5}}' >"$work/p/progress.json"
run --data-dir "$work/p" --rules progression --frames 200 --dump-state "$work/broken.json" 2>"$work/broken.log"
[ "$(amounts "$work/broken.json")" = "200 150 300 1000 1000" ] || { echo "broken: $(amounts "$work/broken.json")"; exit 1; }
ls "$work/p" | grep -q '^progress.json.unreadable-' || { ls "$work/p"; exit 1; }
echo "kept amounts: ok"
