#!/usr/bin/env bash
# The raid half of the progression rules, played: a barrack and one army camp (twenty places)
# train twenty sword men and refuse the twenty-first with a reason (one notice however many taps); after a restart the raid's
# buttons show the twenty trained ("20x") and no archers ("0x"), a twenty-first tap deploys nothing; a cannon kills some,
# the storages fall and their loot counts into the raid; at home the dead are gone, the survivors
# stand by the camp, the loot is added up to the storages' capacity with a note for the rest, and
# the victory's three stars win trophies. All of it is in the progress record at once. The same
# village under the sandbox keeps its fixed army and gains nothing.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},
{"instanceId":3,"itemId":2728,"posX":18,"posZ":10}]}}
JSON
# A gold storage whose record names 900 gold (more than fits), an elixir storage holding its
# default and a cannon that guards them.
cat >"$work/base.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":9074,"posX":20,"posZ":30,"loot":{"gold":900,"elixir":0}},
{"instanceId":2,"itemId":2090,"posX":24,"posZ":30},{"instanceId":3,"itemId":1712,"posX":28,"posZ":22}]}}
JSON
{
  echo "wait 3"; echo "tap cell 11 11"; echo "wait 0.5"; echo "tap ui TrainButton"; echo "wait 0.5"
  for i in $(seq 23); do echo "tap ui TrainSwordManButton"; echo "frames 2"; done
  echo "wait 0.5"; echo "dump $work/queued.json"; echo "wait 210"; echo "quit"
} >"$work/train.txt"
{
  echo "wait 3"; echo "tap ui AttackButton"; echo "wait 3"; echo "dump $work/raid-start.json"
  echo "tap ui SwordManButton"
  for i in $(seq 21); do echo "tap world 2$((i % 4)).5 0 40.5"; echo "wait 0.1"; done
  echo "wait 1"; echo "dump $work/deployed.json"; echo "wait 120"; echo "dump $work/result.json"
  echo "tap ui ReturnHomeButton"; echo "wait 4"; echo "quit"
} >"$work/raid.txt"
run() {  # RULES SCRIPT DUMP; a first start holds 400 elixir, enough for twenty sword men
  [ -e "$work/data-$1" ] || { mkdir -p "$work/data-$1"
    echo '{"amounts":{"gold":200,"elixir":400,"diamonds":0}}' >"$work/data-$1/progress.json"; }
  "$game" --headless --fixed-dt 0.05 --seed 11 --data-dir "$work/data-$1" --village "$work/village.json" \
      --enemy-base "$work/base.json" --rules "$1" --frames 20000 --script "$work/$2.txt" \
      --dump-state "$work/$3.json" >"$work/$3.log" 2>&1 || { cat "$work/$3.log"; exit 1; }
}
run progression train trained
cp "$work/queued.json" "$work/progression-queued.json"
cp "$work/data-progression/progress.json" "$work/progress-trained.json"
run progression raid home
for dump in raid-start deployed result; do cp "$work/$dump.json" "$work/progression-$dump.json"; done
run sandbox train sandbox-trained
run sandbox raid sandbox-home
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
load = lambda name: json.load(open(f"{work}/{name}.json"))
def window(d, name): return next(w for w in d["ui"]["openWindows"] if w["name"] == name)
def village_troops(d): return sum(1 for i in d["world"]["items"] if i["name"] == "SwordMan" and not i["destroyed"])

queued, trained = load("progression-queued"), load("trained")
assert queued["world"]["troops"]["queued"] == 20 and queued["world"]["resources"]["elixir"] == 200, queued["world"]
assert "The army camps are full" in window(queued, "RefusalWindow")["texts"], queued["ui"]["windows"]
assert queued["ui"]["windows"].count("RefusalWindow") == 1, ("three refused taps, one notice", queued["ui"]["windows"])
assert "Troops 20 / 20" in window(queued, "TrainTroopsWindow")["texts"], window(queued, "TrainTroopsWindow")["texts"]
assert trained["world"]["troops"]["trained"] == {"swordMen": 20, "archers": 0}, trained["world"]["troops"]
assert json.load(open(f"{work}/progress-trained.json"))["army"] == {"swordMen": 20, "archers": 0}

start, deployed, result = (load("progression-" + name) for name in ("raid-start", "deployed", "result"))
home = load("home")
overlay = window(start, "AttackOverlayWindow")["texts"]
assert "20x" in overlay and "0x" in overlay, ("the buttons show the trained army", overlay)
t = deployed["world"]["troops"]
assert (t["swordManExpended"], t["archerExpended"]) == (20, 0), ("exactly the trained troops", t)
assert sum(1 for i in deployed["world"]["items"] if i["name"] == "SwordMan") == 20, "the twenty-first tap deploys nothing"
raid = result["world"]["raid"]
assert raid["lastResult"] == "Victory" and raid["stars"] == 3, raid
assert raid["loot"] == {"gold": 900, "elixir": 150}, ("the stored and the default loot", raid["loot"])
lost = raid["lost"]["swordMen"]
assert 0 < lost < 20, ("the cannon kills some, not all", raid["lost"])
assert "+900 gold   +150 elixir   +30 trophies" in window(result, "ResultWindow")["texts"], window(result, "ResultWindow")

w = home["world"]
assert w["mode"] == "NORMAL" and w["trophies"] == 30, (w["mode"], w["trophies"])
assert w["troops"]["trained"] == {"swordMen": 20 - lost, "archers": 0}, ("the dead are gone", w["troops"])
assert village_troops(home) == 20 - lost, ("the survivors stand at home", village_troops(home))
held = start["world"]["resources"]
gold_fits = held["goldCapacity"] - held["gold"]
assert 0 < gold_fits < 900 and held["elixir"] + 150 <= held["elixirCapacity"], held
assert (w["resources"]["gold"], w["resources"]["elixir"]) == (held["goldCapacity"], held["elixir"] + 150), \
    ("the gold clamped to the storages, all the elixir", held, w["resources"])
note = f"Storages full: {900 - gold_fits} gold left behind"
assert note in window(home, "RefusalWindow")["texts"], window(home, "RefusalWindow")["texts"]
assert "30" in window(home, "GameOverlayWindow")["texts"], "the overlay shows the trophies"
record = json.load(open(f"{work}/data-progression/progress.json"))
assert record["army"] == {"swordMen": 20 - lost, "archers": 0} and record["trophies"] == 30, record
assert record["amounts"]["gold"] == w["resources"]["gold"] and record["amounts"]["elixir"] == w["resources"]["elixir"], record

s_trained, s_home = load("sandbox-trained"), load("sandbox-home")
st = s_trained["world"]["troops"]
assert st["capacity"] is None and st["trained"] == {"swordMen": 0, "archers": 0}, st
refusal = next(w for w in s_trained["ui"]["openWindows"] if w["name"] == "RefusalWindow")
assert refusal["texts"] == ["Not enough elixir"], ("the sandbox's camps take any number: 15 of 23 taps spend its 150 elixir",
                                                   refusal["texts"])
assert s_home["world"]["trophies"] == 0 and s_home["world"]["raid"]["loot"] == {"gold": 0, "elixir": 0}, s_home["world"]["raid"]
assert s_home["world"]["resources"]["gold"] == 200, ("the sandbox's raids bring nothing", s_home["world"]["resources"])
assert "RefusalWindow" not in s_home["ui"]["windows"] and village_troops(s_home) == 10, "the fixed army of ten stands at home"
print("ok: trained", 20, "lost", lost, "loot clamped, trophies", w["trophies"])
PY
