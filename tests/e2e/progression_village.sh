#!/usr/bin/env bash
# The progression rules in the real window under Xvfb with real X pointer events, at 1280 x 720 and
# 2400 x 1080: a first-time player accepts the consent and gets the choice of rules over the village,
# clicks Progression; the shop prices the resources (the gold storage crossed out, the gold mine greyed
# with "Upgrade the town centre" as two stand already); a click on the storage says "Not enough elixir";
# the notice and the shop are closed; the town centre is selected, its next level's price stands
# over the Upgrade button, and a click starts the upgrade with the builder walking out to it. Each
# click waits for the picture or dump the game writes once it has seen the click before.
# Screenshots go to <build>/screenshots/progression_*.png; the dumps are checked.
# Time limit: 270 s (it took 13 s on three cores run alone, 76 s in the whole suite on two cores).
source "$(dirname "$0")/lib/common.sh"
bare=$build/bin/gridhold   # no policy accepted beforehand: the first start's consent and choice
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":28,"posZ":14},{"instanceId":2,"itemId":2496,"posX":18,"posZ":18},{"instanceId":3,"itemId":3265,"posX":24,"posZ":26},{"instanceId":4,"itemId":3265,"posX":12,"posZ":26}]}}'

for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1; H=$2; tag="${W}x${H}"
    Wu=$(python3 -c "print($W * 720 / $H)")
    at() { ui "$(python3 -c "print($Wu / 2 + $1)")" "$2"; }  # UI units from the screen's middle column
    rm -f "$work"/*.json "$work"/*.png "$out"/progression_*_"$tag".png  # files of an earlier run or size
    echo "$village" >"$work/village.json"
    # Where the town centre stands on the first view, from a headless run of the same start.
    rm -rf "$work/probe"
    "$game" --headless --width "$W" --height "$H" --seed 5 --data-dir "$work/probe" --village "$work/village.json" \
        --rules progression --frames 80 --dump-state "$work/probe.json" >/dev/null 2>&1
    centre=$(python3 -c "
import json, sys
item = next(i for i in json.load(open(sys.argv[1]))['render']['items'] if i['instanceId'] == 2)
print(round(item['screenCentre'][0]), round($H - item['screenCentre'][1]))" "$work/probe.json")
    rm -rf "$work/data"; mkdir -p "$work/data"
    echo '{"amounts":{"gold":400,"elixir":150,"diamonds":300}}' >"$work/data/progress.json"
    cat >"$work/play.txt" <<SCRIPT
wait 0.5
screenshot $work/consent.png
until released 1
wait 0.2
until released 2
until ui ProgressionChoice
wait 3                       # the opening transition has gone
screenshot $out/progression_choice_$tag.png
until released 3
wait 1
dump $work/chosen.json
until released 4
wait 0.5
dump $work/shop-open.json
until released 5
wait 0.6
screenshot $out/progression_shop_$tag.png
until released 6
wait 0.5
screenshot $out/progression_not_enough_$tag.png
until released 7
wait 0.5
dump $work/notice-closed.json
until released 8
wait 0.8
dump $work/closed.json
until released 9
wait 1
screenshot $out/progression_upgrade_offer_$tag.png
until released 10
wait 2
screenshot $out/progression_upgrading_$tag.png
dump $work/upgrading.json
quit
SCRIPT
    game=$bare play "$W" "$H" "$work/run.log" --fixed-dt 0.1 --seed 5 --no-ads --data-dir "$work/data" \
        --village "$work/village.json" --script "$work/play.txt"
    wait_for_file "$work/consent.png" "$work/run.log"
    click $(at -290 430)                                   # tick "I have read and accept the Privacy Policy"
    click $(at 262 539)                                    # ACCEPT
    wait_for_file "$out/progression_choice_$tag.png" "$work/run.log"
    click $(at 235 350)                                    # PROGRESSION
    wait_for_file "$work/chosen.json" "$work/run.log"
    click $(ui "$(python3 -c "print($Wu - 112)")" 614)     # the shop button
    wait_for_file "$work/shop-open.json" "$work/run.log"
    click $(ui 1170 396)                                   # RESOURCES, the fifth tile
    wait_for_file "$out/progression_shop_$tag.png" "$work/run.log"
    click $(ui 993 396)                                    # GOLD STORAGE: 250 elixir, 150 held
    wait_for_file "$out/progression_not_enough_$tag.png" "$work/run.log"
    click $(at 305 315)                                    # the notice's close control
    wait_for_file "$work/notice-closed.json" "$work/run.log"
    click $(ui "$(python3 -c "print($Wu - 55)")" 133)      # the shop's
    wait_for_file "$work/closed.json" "$work/run.log"
    click $centre                                          # the town centre: its options
    wait_for_file "$out/progression_upgrade_offer_$tag.png" "$work/run.log"
    click $(at 0 640)                                      # Upgrade, the middle one of three
    end_game "$work/run.log"
    python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
assert load("chosen")["world"]["rules"] == "progression"
closed = load("closed")
assert closed["ui"]["windows"][-1] == "GameOverlayWindow", closed["ui"]["windows"]
assert closed["world"]["resources"]["elixir"] == 150, "nothing bought"
up = load("upgrading")
centre = next(i for i in up["world"]["items"] if i["instanceId"] == 2)
assert "upgradeEnd" in centre and up["world"]["resources"]["gold"] == 100, (centre, up["world"]["resources"])
assert any(i.get("building") == 2 for i in up["world"]["items"]), "the builder works at the town centre"
print("progression village ok")
PY
done
