#!/usr/bin/env bash
# A progression raid with real clicks at 1280 x 720, with the army trained before (12 sword men and
# 8 archers kept in the progress record): the village shows the guide's hint ("Attack an enemy
# village", its arrow over ATTACK) and the trophies; a click on ATTACK raids a ladder base near 60
# trophies with the buttons showing the trained army (12x, 8x); the troops dropped by clicks on the
# ground bring buildings down and the loot counts up under the share destroyed; the result shows
# the loot and the trophies it moved, and the dump at the end has them at home.
# Time limit: 540 s (a raid of about three minutes of game time on a step of 0.1 s; it took 157 s in the
# whole suite on two cores).
source "$(dirname "$0")/lib/common.sh"
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},
{"instanceId":3,"itemId":2728,"posX":18,"posZ":10},{"instanceId":4,"itemId":2496,"posX":20,"posZ":20},
{"instanceId":5,"itemId":9074,"posX":26,"posZ":20},{"instanceId":6,"itemId":2090,"posX":26,"posZ":26}]}}
JSON
mkdir -p "$work/data"
echo '{"amounts":{"gold":900,"elixir":700,"diamonds":50},"army":{"swordMen":12,"archers":8},"trophies":60,"guide":4}' \
    >"$work/data/progress.json"
shots=$out/progression_raid
mkdir -p "$shots"
{
  echo "wait 3 $shots/village.png"
  echo "wait 0.1 $work/village-view.json"
  echo "112 612 3 $shots/raid.png"             # ATTACK
  echo "548 592 0.2 $work/swordmen.json"       # the sword men's button, then the south-west edge
  for i in $(seq 12); do echo "$((440 + 5 * i)) $((400 + 2 * i)) 0.1 $work/s$i.json"; done
  echo "732 592 0.2 $work/archers.json"
  for i in $(seq 8); do echo "$((436 + 5 * i)) $((392 + 2 * i)) 0.1 $work/a$i.json"; done
  echo "wait 25 $shots/looting.png"
  echo "wait 25 $work/looting.json"
  echo "wait 150 $shots/result.png"
  echo "wait 0.1 $work/result.json"
} >"$work/steps.txt"
click_through 1280 720 "$work/game.log" "$work/steps.txt" --fixed-dt 0.1 --seed 2 --data-dir "$work/data" \
    --village "$work/village.json" --rules progression --no-ads
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
def texts(d, window): return next(w["texts"] for w in d["ui"]["openWindows"] if w["name"] == window)
village = texts(load("village-view"), "GameOverlayWindow")
assert "Attack an enemy village" in village and "60" in village, village
raid = load("swordmen")
assert {"12x", "8x"} <= set(texts(raid, "AttackOverlayWindow")), texts(raid, "AttackOverlayWindow")
t = load("a8")["world"]["troops"]
assert (t["swordManExpended"], t["archerExpended"]) == (12, 8), t
looting = load("looting")
loot = looting["world"]["raid"]["loot"]
assert loot["gold"] + loot["elixir"] > 0, ("loot comes in as buildings fall", loot)
result = load("result")
r = result["world"]["raid"]
assert r["lastResult"] in ("Victory", "Defeat") and r["loot"]["gold"] + r["loot"]["elixir"] >= loot["gold"] + loot["elixir"], r
line = next(t for t in texts(result, "ResultWindow") if "trophies" in t)
assert f'+{r["loot"]["gold"]} gold' in line and f'{r["trophies"]:+d} trophies' in line, (line, r)
assert result["world"]["trophies"] == 60 + r["trophies"], result["world"]["trophies"]
print("ok: raided with 12 + 8:", r["lastResult"], "loot", r["loot"], "trophies", r["trophies"])
PY
