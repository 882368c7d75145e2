#!/usr/bin/env bash
# The economy in the real window under Xvfb with real X pointer events (xdotool), at 1280 x 720 and
# at 2400 x 1080 (a phone): the training window of the barrack with three archers queued, the
# shop's categories, the RESOURCES kinds, a gold mine bought, the busy notice when the only builder
# is at work, and on a fixed clock a gold mine whose collect note shows, collected with a click.
# Each click waits for the picture or dump the game writes once it has seen the click before.
# Screenshots go to <build>/screenshots/; the state dumps are checked.
# Time limit: 690 s (it took 189 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
# Window pixels (top-left origin) of a placement's centre on the first view, which frames the
# village: a headless run of the same start (the village file in $work, the window's size) tells.
on_screen() {  # INSTANCE_ID [EXTRA GAME ARGUMENTS]
    local id=$1; shift
    rm -rf "$work/probe"
    "$game" --headless --width "$W" --height "$H" --seed 5 --data-dir "$work/probe" --village "$work/village.json" \
        --frames 80 --dump-state "$work/probe.json" "$@" >/dev/null 2>&1
    python3 -c "
import json, sys
item = next(i for i in json.load(open(sys.argv[1]))['render']['items'] if i['instanceId'] == int(sys.argv[2]))
print(round(item['screenCentre'][0]), round($H - item['screenCentre'][1]))" "$work/probe.json" "$id"
}
# One step of the click list: the click's window pixels, then the game seconds and file after it.
step() { echo "$1 $2 $3"; }

for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1; H=$2; tag="${W}x${H}"
    Wu=$(python3 -c "print($W * 720 / $H)")
    echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":28,"posZ":14},{"instanceId":2,"itemId":8833,"posX":16,"posZ":16},{"instanceId":3,"itemId":2728,"posX":17,"posZ":24}]}}' \
        >"$work/village.json"
    rm -rf "$work/data"
    barrack=$(on_screen 2)
    {
        echo "wait 2 $work/village-up.json"                               # behind the opening transition
        # The barrack first, where the first view shows it: a purchase glides the view to the new building.
        step "$barrack" 0.5 "$work/options.json"                          # the barrack: its options pop in
        step "$(ui "$(python3 -c "print($Wu / 2 + 65)")" 640)" 0.5 "$work/train.json"         # Train
        for n in 1 2 3; do                                                # three archers
            step "$(ui "$(python3 -c "print($Wu / 2 - 132)")" 400)" 0.3 "$work/archer-$n.json"
        done
        echo "wait 0.5 $out/economy_training_$tag.png"
        step "$(ui "$(python3 -c "print($Wu / 2 + 436)")" 114)" 0.5 "$work/closed.json"        # close the training window
        step "$(ui "$(python3 -c "print($Wu - 112)")" 614)" 0.5 "$out/economy_shop_$tag.png"   # the shop button
        step "$(ui 1170 396)" 0.5 "$out/economy_resources_$tag.png"       # RESOURCES, the fifth tile
        step "$(ui 727 396)" 0.6 "$work/bought.json"                      # GOLD MINE: bought, the shop closes
        step "$(ui "$(python3 -c "print($Wu - 112)")" 614)" 0.6 "$work/shop-again.json"        # the shop again: RESOURCES, GOLD STORAGE
        step "$(ui 1170 396)" 0.6 "$work/resources-again.json"
        step "$(ui 993 396)" 0.5 "$out/economy_busy_$tag.png"             # the only builder is at work
    } >"$work/shop-steps.txt"
    click_through "$W" "$H" "$work/shop.log" "$work/shop-steps.txt" --seed 5 --fixed-dt 0.1 --data-dir "$work/data" \
        --village "$work/village.json" --dump-state "$work/shop.json"
    python3 - "$work/shop.json" "$work/data/StreamingAssets/db.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
saved = [r["itemId"] for r in json.load(open(sys.argv[2]))["sceneData"]["items"]]
assert saved.count(3265) == 1 and 9074 not in saved, ("one gold mine bought, no storage", saved)
assert d["ui"]["windows"][-1] == "BuildersBusyWindow" and "ShopWindow" not in d["ui"]["windows"], d["ui"]["windows"]
barrack = next(i for i in d["world"]["items"] if i["name"] == "Barrack")
trained = len([i for i in d["world"]["items"] if i["name"] == "Archer"]) - 10
assert barrack["trainingQueue"] == [5492] * (3 - trained), ("three archers queued", barrack["trainingQueue"], trained)
assert d["world"]["resources"]["elixir"] == 120, d["world"]["resources"]
print("shop and training ok:", d["ui"]["windows"])
PY

    # A mine on a fixed clock (real time follows game time): its note after 75 s, then a real click.
    echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":28,"posZ":14},{"instanceId":5,"itemId":3265,"posX":20,"posZ":20}]}}' \
        >"$work/village.json"
    rm -rf "$work/data"
    read -r mine_x mine_y < <(on_screen 5 --fixed-dt 1)
    {
        echo "wait 80 $out/economy_ready_mine_$tag.png"
        step "$mine_x $mine_y" 1 "$out/economy_collected_$tag.png"        # collects: the gold flies, the note goes
    } >"$work/mine-steps.txt"
    click_through "$W" "$H" "$work/ready.log" "$work/mine-steps.txt" --seed 5 --fixed-dt 1 --data-dir "$work/data" \
        --village "$work/village.json" --dump-state "$work/ready.json"
    python3 - "$work/ready.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
mine = next(i for i in d["world"]["items"] if i["name"] == "Gold Mine")
# Exactly one collection; on this fast clock the mine may have filled again since.
assert d["world"]["resources"]["gold"] == 300, ("a click collected 100 gold", d["world"]["resources"], mine)
assert "ItemOptionsWindow" not in d["ui"]["windows"], ("collecting selects nothing", d["ui"]["windows"])
print("ready mine collected")
PY
done
echo "economy screens ok"
