#!/usr/bin/env bash
# A new progression village is led through its first game, one line of hint and an arrow at a
# time: buy a gold mine, collect, build a barrack and an army camp, train, attack, upgrade. A barrack bought out of
# turn does not move the hint on (it counts once its turn comes); a restart goes on where the
# player was; the settings panel's SKIP ends the hints, and they never come back. A returning
# player (a progress record from before the guide) and the sandbox see none. The arrow over a new
# building stands above its build progress bar, not on it.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":3635,"posX":34,"posZ":4}]}}
JSON
data=$work/data
mkdir -p "$data"
echo '{"amounts":{"gold":1000,"elixir":1000,"diamonds":0},"guide":0}' >"$data/progress.json"
village=(--village "$work/village.json")  # the first start's; later starts load the saved village
run() {  # SCRIPT DUMP [DATA [RULES]]
  "$game" --headless --fixed-dt 0.05 --seed 4 --data-dir "${3:-$data}" "${village[@]}" \
      --rules "${4:-progression}" --frames 20000 --script "$work/$1.txt" --dump-state "$work/$2.json" \
      >"$work/$2.log" 2>&1 || { cat "$work/$2.log"; exit 1; }
}
cat >"$work/shop.txt" <<EOS
wait 3
dump $work/first.json
tap ui ShopButton
wait 0.5
tap ui CategoryItem_ARMY
wait 0.5
tap ui SubCategoryItem_BARRACK
wait 1
dump $work/barrack-first.json
tap ui ShopButton
wait 0.5
tap ui CategoryItem_RESOURCES
wait 0.5
tap ui SubCategoryItem_GOLD_MINE
wait 1
quit
EOS
run shop bought
village=()
# The bought buildings' cells, from the saved village.
read -r mine barrack < <(python3 - "$data" <<'PY'
import json, sys
items = json.load(open(sys.argv[1] + "/StreamingAssets/db.json"))["sceneData"]["items"]
cell = lambda kind: next(f'{i["posX"] + 1} {i["posZ"] + 1}' for i in items if i["itemId"] == kind)
print(cell(3265).replace(" ", ","), cell(8833).replace(" ", ","))
PY
)
cat >"$work/play.txt" <<EOS
wait 100
tap cell ${mine/,/ }
wait 1
dump $work/collected.json
tap ui ShopButton
wait 0.5
tap ui CategoryItem_ARMY
wait 0.5
tap ui SubCategoryItem_CAMP
wait 60
dump $work/camp.json
tap cell ${barrack/,/ }
wait 0.5
tap ui TrainButton
wait 0.5
tap ui TrainSwordManButton
wait 0.5
dump $work/trained.json
back
wait 0.5
tap ui AttackButton
wait 3
dump $work/attacking.json
tap ui HomeButton
wait 3
tap ui SettingsButton
wait 0.5
dump $work/settings.json
tap ui SkipHintsButton
wait 0.5
dump $work/skipped.json
quit
EOS
run play played
cp "$data/progress.json" "$work/after-skip.json"
printf 'wait 3\nquit\n' >"$work/look.txt"
run look restarted
mkdir -p "$work/returning"
echo '{"amounts":{"gold":500,"elixir":500,"diamonds":0}}' >"$work/returning/progress.json"
village=(--village "$work/village.json")
run look returning "$work/returning"
run look sandbox "$work/sandbox" sandbox
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
def step(name): return load(name)["world"]["guide"]["step"]
def overlay_texts(name):
    return next(w["texts"] for w in load(name)["ui"]["openWindows"] if w["name"] == "GameOverlayWindow")
assert step("first") == "BuyGoldMine" and "Buy a gold mine in the shop" in overlay_texts("first"), overlay_texts("first")
assert step("barrack-first") == "BuyGoldMine", "a barrack bought out of turn does not count"
assert step("bought") == "Collect", step("bought")
bought = load("bought")
bar = next(i["progressBar"] for i in bought["render"]["items"] if i["name"] == "Gold Mine")
covering = [r for r in bought["ui"]["overlayPanels"] if r[0] <= bar[0] <= r[2] and r[1] <= bar[1] <= r[3]]
assert bar and not covering, ("the guide's arrow over the new mine stands above its build progress bar", bar, covering)
assert json.load(open(f"{work}/data/progress.json"))["guide"] in (1, 6)  # saved as it moved on
assert step("collected") == "BuildBarrack", ("the barrack alone is not the step", step("collected"))
assert "Build a barrack and an army camp from the shop" in overlay_texts("collected")
assert step("camp") == "Train" and "Tap the barrack and train a troop" in overlay_texts("camp"), step("camp")
assert step("trained") == "Attack", step("trained")
assert step("attacking") == "Upgrade", step("attacking")
assert "Tap a building and upgrade it" in overlay_texts("settings"), "back home, the last step's hint"
settings = load("settings")["ui"]
assert "SkipHintsButton" in json.dumps(settings["openWindows"]), "the settings panel offers the skip"
assert step("skipped") == "Done" and "Tap a building and upgrade it" not in overlay_texts("skipped")
assert json.load(open(f"{work}/after-skip.json"))["guide"] == 6
for name in ("restarted", "returning", "sandbox"):
    assert step(name) == "Done", (name, step(name))
    assert not any("gold mine" in t or "barrack" in t for t in overlay_texts(name)), (name, overlay_texts(name))
print("ok: the guide led through five steps, was skipped, and stays away")
PY
