#!/usr/bin/env bash
# Under the progression rules the shop prices each kind with its resource and the player pays when
# the purchase is placed: a gold mine costs 60 elixir of the 150 a new player holds. A kind that
# cannot be afforded shows its price crossed out, and a tap on it says "Not enough elixir", buys
# nothing and leaves the shop open. Removing the mine gives half its price back. The sandbox sells
# the same mine for nothing, its shop cards without a price.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/shop.txt" <<SCRIPT
wait 3                              # the default village stands behind the opening transition
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
dump $work/cards.json
tap ui SubCategoryItem_GOLD_MINE    # 60 elixir: bought, the shop closes
wait 3                              # the camera shows the builder walking out
dump $work/bought.json
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
dump $work/short.json
drag ui SubCategoryItem_GOLD_STORAGE ui SubCategoryItem_ELIXIR_COLLECTOR 6
wait 0.5
tap ui SubCategoryItem_GOLD_STORAGE # 250 elixir, 90 held: refused
wait 0.5
dump $work/refused.json
quit
SCRIPT
run() { "$game" --headless --fixed-dt 0.0166667 --seed 5 --frames 4000 "$@"; }
run --data-dir "$work/data" --rules progression --script "$work/shop.txt"
cp "$work/data/StreamingAssets/db.json" "$work/db-progression.json"
mine=$(python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['sceneData']['items'][-1]; print(r['posX']+1, r['posZ']+1)" "$work/db-progression.json")

# Back in the village the player selects the mine and removes it.
cat >"$work/remove.txt" <<SCRIPT
wait 3
tap cell $mine
wait 1
tap ui RemoveButton
wait 1
dump $work/removed.json
quit
SCRIPT
run --data-dir "$work/data" --rules progression --script "$work/remove.txt"
mkdir -p "$work/sandbox"
sed -e "s|$work/|$work/sandbox/|g" "$work/shop.txt" >"$work/sandbox-shop.txt"
run --data-dir "$work/sandbox/data" --rules sandbox --script "$work/sandbox-shop.txt"

python3 - "$work" "$work/db-progression.json" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
def window(dump, name): return next(w for w in dump["ui"]["openWindows"] if w["name"] == name)
def card(dump, kind): return next(b for b in window(dump, "ShopWindow")["buttons"] if b["name"] == "SubCategoryItem_" + kind)
def find(node, name):
    if node["name"] == name: return node
    for child in node["children"]:
        found = find(child, name)
        if found: return found
def cross(dump, kind):
    tile = next(t for t in (find(r, "SubCategoryItem_" + kind) for r in dump["sceneGraph"]["roots"]) if t)
    return find(find(find(tile, "Price"), "Icon"), "Cross")["active"]

cards = load("cards")
assert cards["world"]["resources"]["elixir"] == 150
assert card(cards, "GOLD_MINE")["label"] == "GOLD MINE 60", card(cards, "GOLD_MINE")
assert not cross(cards, "GOLD_MINE") and cross(cards, "GOLD_STORAGE"), "only what cannot be afforded is crossed out"

bought = load("bought")
r = bought["world"]["resources"]
assert (r["gold"], r["elixir"]) == (200, 90), ("60 elixir paid at placement", r)
assert "ShopWindow" not in bought["ui"]["windows"]
mines = [i for i in bought["world"]["items"] if i["itemId"] == 3265]
assert len(mines) == 1
db = json.load(open(sys.argv[2]))
assert db["sceneData"]["items"][-1]["itemId"] == 3265, "the purchase is saved"

short = load("short")
assert cross(short, "GOLD_MINE") is False and cross(short, "ELIXIR_COLLECTOR") is False

refused = load("refused")
assert refused["ui"]["windows"][-1] == "RefusalWindow" and "ShopWindow" in refused["ui"]["windows"], refused["ui"]["windows"]
assert "Not enough elixir" in window(refused, "RefusalWindow")["texts"]
assert refused["world"]["resources"]["elixir"] == 90
assert [i["itemId"] for i in refused["world"]["items"]].count(9074) == 0, "nothing bought"

removed = load("removed")
assert removed["world"]["resources"]["elixir"] == 90 + 30, ("half the price back", removed["world"]["resources"])
assert not [i for i in removed["world"]["items"] if i["itemId"] == 3265]

sandbox = json.load(open(os.path.join(work, "sandbox", "bought.json")))
assert sandbox["world"]["rules"] == "sandbox" and sandbox["world"]["resources"]["elixir"] == 150, sandbox["world"]["resources"]
sandbox_cards = json.load(open(os.path.join(work, "sandbox", "cards.json")))
assert card(sandbox_cards, "GOLD_MINE")["label"] == "GOLD MINE", "the sandbox shows no price"
print("progression prices: ok")
PY
