#!/usr/bin/env bash
# A raid played to its end on a fixed clock: the attack button, one sword man dropped west of a small
# base behind its thick wall, nine sword men and ten archers east of it. Every building falls and
# "Victory" is shown exactly once, with the twenty troops used; the walls may stand. The lone sword
# man, still breaking walls when the last building falls, brings one more down, and no second result
# follows.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A gold mine and an elixir storage under a tower's guard, a wall three thick west of them that is
# too long to go around, and a tree.
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(3265, 20, 24), (2090, 24, 20), (4764, 26, 25), (5341, 29, 18)]
items += [(7666, x, z) for x in (15, 16, 17) for z in range(8, 40)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
{
  echo "wait 2"
  echo "tap 112 612          # the attack button"
  echo "wait 2               # the transition uncovers the enemy base"
  echo "tap 548 592          # sword men"
  echo "wait 0.1"
  echo "tap world 12.5 0 24.5  # alone before the wall"
  echo "wait 0.1"
  for i in 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((1 + i % 2)).$i"; echo "wait 0.1"; done
  echo "tap 732 592          # archers"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((3 + i % 2)).$i"; echo "wait 0.1"; done
} > "$work/drops.txt"
{ cat "$work/drops.txt"; echo "wait 90              # the fight"; echo "quit"; } > "$work/play.txt"
run() {  # FRAMES NAME: play until that frame (20 a second) and dump the world to NAME.json
  "$game" --headless --seed 11 --fixed-dt 0.05 --frames "$1" --data-dir "$work/data" --enemy-base "$work/base.json" \
      --script "$work/play.txt" --dump-state "$work/$2.json" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
}
run 100000 end
# The same fight replays exactly: stopped two frames after its result, fewer walls had fallen.
frames=$(python3 -c "import json,sys; print(round(json.load(open(sys.argv[1]))['world']['raid']['lastResultTime'] / 0.05) + 2)" "$work/end.json")
run "$frames" victory
python3 - "$work/end.json" "$work/victory.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
at_victory = json.load(open(sys.argv[2]))["world"]
w, ui = d["world"], d["ui"]
troops = w["troops"]
assert (troops["swordManExpended"], troops["archerExpended"]) == (10, 10), troops
buildings = [i for i in w["items"] if i["name"] not in ("Wall", "SwordMan", "Archer", "ArcherTower")]
assert all(i["destroyed"] for i in buildings), [i["name"] for i in buildings if not i["destroyed"]]
assert (w["raid"]["resultsShown"], w["raid"]["lastResult"]) == (1, "Victory"), w["raid"]
assert ui["windows"].count("ResultWindow") == 1 and "AttackOverlayWindow" not in ui["windows"], ui["windows"]
walls = [i for i in w["items"] if i["name"] == "Wall"]
assert any(i["destroyed"] for i in walls), "the sword men broke through the wall line"
assert any(not i["destroyed"] for i in walls), "the rest of the wall stands"
assert at_victory["raid"]["resultsShown"] == 1, at_victory["raid"]
broken_then = sum(i["destroyed"] for i in at_victory["items"] if i["name"] == "Wall")
assert sum(i["destroyed"] for i in walls) > broken_then, ("no wall fell after the victory", broken_then)
fighters = [i for i in w["items"] if i["name"] in ("SwordMan", "Archer")]
assert all(i["state"] in ("IDLE", "DESTROYED") for i in fighters), [i["state"] for i in fighters]
print("victory once:", troops["diedUnitCount"], "troops fell,", broken_then, "walls broken by then,",
      sum(i["destroyed"] for i in walls), "in the end")
PY
