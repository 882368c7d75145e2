#!/usr/bin/env bash
# A careless raid on a fixed clock: the twenty troops trickle in one by one, two seconds apart, at
# the same spot in the middle of four cannons and four towers round a town centre. They fall one
# after another; "Defeat" is shown once, with the twentieth death and not before, and the town
# centre stands.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(2496, 20, 20), (1712, 14, 20), (1712, 26, 20), (1712, 20, 14), (1712, 20, 26),
         (4764, 14, 14), (4764, 26, 26), (4764, 14, 26), (4764, 26, 14)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
{
  echo "wait 2"
  echo "tap 112 612          # the attack button"
  echo "wait 2"
  for i in $(seq 0 19); do
    if [ $((i % 2)) -eq 0 ]; then echo "tap 548 592          # a sword man"; else echo "tap 732 592          # an archer"; fi
    echo "wait 0.1"
    echo "tap world 18.5 0 21"
    echo "wait 2"
  done
  echo "wait 60"
  echo "quit"
} > "$work/play.txt"
run() {  # FRAMES NAME: play until that frame (20 a second) and dump the world to NAME.json
  "$game" --headless --seed 4 --fixed-dt 0.05 --frames "$1" --data-dir "$work/data" --enemy-base "$work/base.json" \
      --script "$work/play.txt" --dump-state "$work/$2.json" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
}
run 100000 end
# The same raid replayed to the frame before its result: nineteen have fallen and nothing is shown.
frames=$(python3 -c "import json,sys; print(round(json.load(open(sys.argv[1]))['world']['raid']['lastResultTime'] / 0.05) - 1)" "$work/end.json")
run "$frames" before
python3 - "$work/end.json" "$work/before.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
before = json.load(open(sys.argv[2]))["world"]
w, ui = d["world"], d["ui"]
assert (w["troops"]["swordManExpended"], w["troops"]["archerExpended"]) == (10, 10), w["troops"]
assert w["troops"]["diedUnitCount"] == 20, w["troops"]
assert (w["raid"]["resultsShown"], w["raid"]["lastResult"]) == (1, "Defeat"), w["raid"]
assert ui["windows"].count("ResultWindow") == 1 and "AttackOverlayWindow" not in ui["windows"], ui["windows"]
standing = [i["name"] for i in w["items"] if i["name"] not in ("SwordMan", "Archer", "ArcherTower") and not i["destroyed"]]
assert "Town Center" in standing, standing
assert before["troops"]["diedUnitCount"] == 19 and before["raid"]["resultsShown"] == 0, (before["troops"], before["raid"])
print("defeat once at %.2f s with the 20th death; standing: %s" % (w["raid"]["lastResultTime"], ", ".join(standing)))
PY
