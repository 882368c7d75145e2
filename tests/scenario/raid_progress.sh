#!/usr/bin/env bash
# What a raid shows of its progress, read from the state dump and from the screen's texts: the share
# of the enemy's buildings destroyed (walls not counted: two stand to the end) and the time since
# the raid began, on the raid overlay while it lasts and on the result window with the troops used.
# The time runs on the raid's own frames and stops with the result.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A gold mine and an elixir storage under a tower's guard, a tree, and two walls out of the way.
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(3265, 20, 24), (2090, 24, 20), (4764, 26, 25), (5341, 29, 18), (7666, 5, 5), (7666, 6, 5)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
{
  echo "wait 2"
  echo "tap ui AttackButton"
  echo "wait 2                 # the transition uncovers the enemy base"
  echo "dump $work/start.json"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((1 + i % 2)).$i"; echo "wait 0.1"; done
  echo "tap ui ArcherButton"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((3 + i % 2)).$i"; echo "wait 0.1"; done
  echo "wait 10                # the fight under way"
  echo "dump $work/fight.json"
  echo "wait 50                # to its victory"
  echo "dump $work/result.json"
  echo "wait 3                 # the result stays up"
  echo "dump $work/later.json"
  echo "quit"
} > "$work/play.txt"
"$game" --headless --seed 11 --fixed-dt 0.05 --data-dir "$work/data" --enemy-base "$work/base.json" \
    --script "$work/play.txt" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
start, fight, result, later = (json.load(open("%s/%s.json" % (work, n))) for n in ("start", "fight", "result", "later"))
def clock(seconds):
    return "%d:%02d" % (int(seconds) // 60, int(seconds) % 60)
def texts(dump, window):
    return next(w for w in dump["ui"]["openWindows"] if w["name"] == window)["texts"]
def progress(dump):
    raid = dump["world"]["raid"]
    buildings = [i for i in dump["world"]["items"] if i["name"] not in ("Wall", "SwordMan", "Archer", "ArcherTower")]
    fallen = sum(i["destroyed"] for i in buildings)
    assert (raid["buildings"], raid["buildingsDestroyed"]) == (len(buildings), fallen), (raid, len(buildings), fallen)
    assert raid["destroyedPercent"] == 100 * fallen // len(buildings), raid
    return raid
# The raid begins at the transition's switch point, within the 2 s before the first dump.
first = progress(start)
assert (first["buildings"], first["destroyedPercent"]) == (4, 0), first
assert 0 < first["elapsedSeconds"] < 2, first
shown = texts(start, "AttackOverlayWindow")
assert "0%" in shown and clock(first["elapsedSeconds"]) in shown, shown
mid = progress(fight)
assert 0 < mid["buildingsDestroyed"] < 4, ("a fight part won", mid)
# The raid's time keeps step with the game's own (a raid frame is a step of the fixed 0.05 s).
assert abs((mid["elapsedSeconds"] - first["elapsedSeconds"]) - (fight["time"] - start["time"])) < 0.01, (first, mid)
shown = texts(fight, "AttackOverlayWindow")
assert "%d%%" % mid["destroyedPercent"] in shown and clock(mid["elapsedSeconds"]) in shown, shown
# The walls still stand at the victory, which is every building.
end = progress(result)
assert result["world"]["raid"]["lastResult"] == "Victory" and end["destroyedPercent"] == 100, end
assert all(not i["destroyed"] for i in result["world"]["items"] if i["name"] == "Wall")
assert progress(later)["elapsedSeconds"] == end["elapsedSeconds"], ("the clock stopped with the result", end, later["world"]["raid"])
shown = texts(result, "ResultWindow")
assert "100% destroyed" in shown and clock(end["elapsedSeconds"]) in shown and shown.count("10") == 2, shown
print("ok: raid progress", first, mid, end)
PY
