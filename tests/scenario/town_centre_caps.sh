#!/usr/bin/env bash
# Under the progression rules the town centre's level caps how many of each kind the village may
# have (the catalogue's table) and how far the rest can be upgraded: at level 1 two gold mines are
# all there may be, the shop's card is greyed with "Upgrade the town centre" and a tap says so and
# buys nothing; at level 2 a third is offered at its price. The sandbox offers it whatever stands.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
village() {
  cat <<JSON
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":2496,"posX":10,"posZ":10,"level":$1},{"instanceId":3,"itemId":3265,"posX":30,"posZ":10},{"instanceId":4,"itemId":3265,"posX":30,"posZ":30}]}}
JSON
}
cat >"$work/shop.txt" <<SCRIPT
wait 3
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
dump DUMP.json
tap ui SubCategoryItem_GOLD_MINE
wait 1
dump DUMP-tapped.json
quit
SCRIPT
play() {  # NAME RULES TOWN-CENTRE-LEVEL
  village "$3" >"$work/$1-village.json"
  sed "s|DUMP|$work/$1|" "$work/shop.txt" >"$work/$1.txt"
  "$game" --headless --fixed-dt 0.05 --seed 5 --frames 2000 --rules "$2" --data-dir "$work/$1-data" \
      --village "$work/$1-village.json" --script "$work/$1.txt"
}
play capped progression 1
play offered progression 2
play sandbox sandbox 1
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
def card(name):
    shop = next(w for w in load(name)["ui"]["openWindows"] if w["name"] == "ShopWindow")
    return next(b["label"] for b in shop["buttons"] if b["name"] == "SubCategoryItem_GOLD_MINE")
def mines(name): return sum(1 for i in load(name)["world"]["items"] if i["itemId"] == 3265)
assert card("capped") == "GOLD MINE 60 Upgrade the town centre", card("capped")
tapped = load("capped-tapped")
assert "Upgrade the town centre" in next(w for w in tapped["ui"]["openWindows"] if w["name"] == "RefusalWindow")["texts"]
assert mines("capped-tapped") == 2, "nothing bought"
assert card("offered") == "GOLD MINE 60", card("offered")
assert mines("offered-tapped") == 3
assert card("sandbox") == "GOLD MINE" and mines("sandbox-tapped") == 3
print("town centre caps: ok")
PY
