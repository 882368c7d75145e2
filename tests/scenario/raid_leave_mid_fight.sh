#!/usr/bin/env bash
# Leaving a raid in the middle of a fight, with the next button and with the home button: the new
# base or the village comes up untouched, nothing of the old fight goes on (no hits, no deaths
# counted, no result), and as many timed sequences run as after leaving a raid where nobody fought.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(2496, 20, 20), (1712, 14, 20), (1712, 26, 20), (4764, 14, 26), (4764, 26, 14), (9074, 20, 26)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
# play NAME BUTTON DROPS [AFTER]: attack, drop DROPS troops under the defences, fight 4 s, press
# BUTTON, wait AFTER seconds (4 by default).
play() {
  {
    echo "wait 2"
    echo "tap 112 612          # the attack button"
    echo "wait 2"
    for i in $(seq 1 "$3"); do echo "tap world 18.5 0 21"; echo "wait 0.1"; done
    echo "wait 4"
    echo "tap $2"
    echo "wait ${4:-4}"
    echo "quit"
  } > "$work/$1.txt"
  "$game" --headless --seed 9 --fixed-dt 0.05 --data-dir "$work/data-$1" --enemy-base "$work/base.json" \
      --script "$work/$1.txt" --dump-state "$work/$1.json" > "$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }
}
play next-fight "1171 621" 10
play next-calm "1171 621" 0
play home-fight "109 621" 10
play home-calm "109 621" 0
play home-at-the-switch "109 621" 10 0.5
python3 - "$work" <<'PY'
import json, sys
load = lambda name: json.load(open("%s/%s.json" % (sys.argv[1], name)))
for way, mode in (("next", "ATTACK"), ("home", "NORMAL")):
    fight, calm = load(way + "-fight"), load(way + "-calm")
    w = fight["world"]
    assert w["mode"] == mode, (way, w["mode"])
    assert w["raid"]["resultsShown"] == 0, (way, w["raid"])
    # The next raid starts its count afresh; at home the count stays where the old world left it at
    # the switch (it runs on under the cover until then).
    left_at = (0, 0) if way == "next" else (10, load("home-at-the-switch")["world"]["troops"]["diedUnitCount"])
    assert (w["troops"]["swordManExpended"], w["troops"]["diedUnitCount"]) == left_at, (way, w["troops"], left_at)
    calm_health = {i["instanceId"]: i["health"] for i in calm["world"]["items"]}
    hurt = [i["name"] for i in w["items"] if i["destroyed"] or i["health"] != calm_health.get(i["instanceId"], i["health"])]
    assert not hurt, (way, "hit after leaving", hurt)
    assert fight["runningSequences"] == calm["runningSequences"], (way, fight["runningSequences"], calm["runningSequences"])
    print(way, "mid-fight:", mode, "untouched,", fight["runningSequences"], "sequences as after a calm raid")
PY
