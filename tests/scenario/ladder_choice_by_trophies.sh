#!/usr/bin/env bash
# Under the progression rules a player of 130 trophies (the ladder's step 5) raids bases near his
# step: attack and four "next"s each land on a shipped ladder base from 13 to 17, never the same
# base twice in a row, and a raid that deployed nothing moves no trophies. The sandbox keeps
# drawing among its ten bases.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "wait 3"; echo "tap ui AttackButton"; echo "wait 3"; echo "dump $work/raid-0.json"
  for i in 1 2 3 4; do echo "tap ui NextButton"; echo "wait 3"; echo "dump $work/raid-$i.json"; done
  echo "tap ui HomeButton"; echo "wait 3"; echo "quit"
} >"$work/next.txt"
for rules in progression sandbox; do
  mkdir -p "$work/data-$rules"
  echo '{"army":{"swordMen":0,"archers":0},"trophies":130}' >"$work/data-$rules/progress.json"
  "$game" --headless --fixed-dt 0.05 --seed 5 --data-dir "$work/data-$rules" --rules "$rules" --frames 5000 \
      --script "$work/next.txt" --dump-state "$work/home-$rules.json" >"$work/$rules.log" 2>&1 || { cat "$work/$rules.log"; exit 1; }
  mkdir -p "$work/$rules"; mv "$work"/raid-*.json "$work/$rules/"
done
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
def bases(rules): return [json.load(open(f"{work}/{rules}/raid-{i}.json"))["world"]["raid"]["lastEnemyBase"] for i in range(5)]
ladder = bases("progression")
assert all(13 <= b <= 17 for b in ladder), ("bases near step 5 of the ladder", ladder)
assert all(a != b for a, b in zip(ladder, ladder[1:])), ("never the same base twice in a row", ladder)
overlay = next(w for w in json.load(open(f"{work}/progression/raid-0.json"))["ui"]["openWindows"] if w["name"] == "AttackOverlayWindow")
assert overlay["texts"].count("0x") == 2, ("no troops trained: the raid only looks", overlay["texts"])
home = json.load(open(f"{work}/home-progression.json"))["world"]
assert home["trophies"] == 130, ("a raid that deployed nothing moves no trophies", home["trophies"])
sandbox = bases("sandbox")
assert all(0 <= b <= 9 for b in sandbox), sandbox
print("ok: ladder", ladder, "sandbox", sandbox)
PY
