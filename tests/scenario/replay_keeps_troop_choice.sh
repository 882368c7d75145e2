#!/usr/bin/env bash
# Watching a replay leaves the player's troop choice as it was. The player drops sword men, then
# archers, then chooses sword men again before the victory; the replay of that raid ends on an
# archer. Back home and on the next raid, sword men are still chosen and a tap drops one.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A gold mine and an elixir storage under a tower's guard, and a tree.
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(3265, 20, 24), (2090, 24, 20), (4764, 26, 25), (5341, 29, 18)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
{
  echo "wait 2"
  echo "tap ui AttackButton"
  echo "wait 2                 # the transition uncovers the enemy base"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((1 + i % 2)).$i"; echo "wait 0.1"; done
  echo "tap ui ArcherButton"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((3 + i % 2)).$i"; echo "wait 0.1"; done
  echo "tap ui SwordManButton  # chosen again, none dropped"
  echo "wait 50                # the fight to its victory"
  echo "dump $work/result.json"
  echo "tap ui ReplayButton"
  echo "wait 50                # the replay to its victory, its archers last"
  echo "dump $work/replayed.json"
  echo "tap ui ReturnHomeButton"
  echo "wait 3"
  echo "tap ui AttackButton"
  echo "wait 3                 # the next raid"
  echo "dump $work/next.json"
  echo "tap world 30.5 0 12.5"
  echo "wait 0.5"
  echo "dump $work/dropped.json"
  echo "quit"
} > "$work/play.txt"
"$game" --headless --seed 11 --fixed-dt 0.05 --data-dir "$work/data" --enemy-base "$work/base.json" \
    --script "$work/play.txt" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
result, replayed, nxt, dropped = (json.load(open("%s/%s.json" % (work, n)))["world"] for n in ("result", "replayed", "next", "dropped"))
assert result["raid"]["lastResult"] == "Victory" and result["troops"]["selectedUnit"] == "SwordMan", result["troops"]
assert replayed["raid"]["replaying"] and replayed["raid"]["resultsShown"] == 2, replayed["raid"]
assert (nxt["mode"], nxt["raid"]["replaying"], nxt["troops"]["selectedUnit"]) == ("ATTACK", False, "SwordMan"), nxt["troops"]
troops = dropped["troops"]
assert (troops["swordManExpended"], troops["archerExpended"]) == (1, 0), troops
print("ok: the choice outlived the replay", troops)
PY
