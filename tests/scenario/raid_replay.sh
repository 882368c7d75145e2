#!/usr/bin/env bash
# A raid is recorded and watched again: played to its victory on a fixed clock, it lands in the data
# folder's replays/ (the oldest records go beyond twenty); the result window's Replay button plays it
# again in the game with the "Replay" label and no next button, to the same result; gridhold-tool
# replay plays the record headless with every state hash matching. A record whose hash, base or format
# version is not the recorded one is refused with a clear message, and the refused file stays.
set -euo pipefail
game=$1
tool=$2/bin/gridhold-tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A gold mine and an elixir storage under a tower's guard, and a tree.
python3 - "$work/base.json" <<'PY'
import json, sys
items = [(3265, 20, 24), (2090, 24, 20), (4764, 26, 25), (5341, 29, 18)]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
# Twenty-five older records: the five oldest make room.
mkdir -p "$work/data/replays"
for n in $(seq 1 25); do echo '{}' > "$work/data/replays/raid-$n.json"; done
{
  echo "wait 2"
  echo "tap 112 612            # the attack button"
  echo "wait 2                 # the transition uncovers the enemy base"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((1 + i % 2)).$i"; echo "wait 0.1"; done
  echo "tap 732 592            # archers"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 3$((i % 3)).5 0 1$((3 + i % 2)).$i"; echo "wait 0.1"; done
  echo "wait 60                # the fight to its victory"
  echo "tap ui ReplayButton    # watch it again"
  echo "wait 4                 # the replay is under way"
  echo "tap world 5.5 0 5.5    # the player's tap drops nothing in a replay"
  echo "wait 60                # the replay to its victory"
  echo "quit"
} > "$work/play.txt"
run() {  # DATA FRAMES NAME: play until that frame (20 a second) and dump the world to NAME.json
  "$game" --headless --seed 11 --fixed-dt 0.05 --frames "$2" --data-dir "$1" --enemy-base "$work/base.json" \
      --script "$work/play.txt" --dump-state "$work/$3.json" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
}
run "$work/data" 100000 end
run "$work/data2" 1405 during  # just after the tap in the replay
ls "$work/data/replays" | sort -V > "$work/kept.txt"
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
kept = open(work + "/kept.txt").read().split()
assert kept == ["raid-%d.json" % n for n in range(7, 27)], kept  # twenty: five old ones gone, the replay not recorded
record = json.load(open(work + "/data/replays/raid-26.json"))
assert record["formatVersion"] == 1 and record["result"] == "Victory", record["result"]
assert record["enemyBase"]["file"].endswith("base.json") and len(record["taps"]) == 20, record["enemyBase"]
assert [h["frame"] for h in record["hashes"][:3]] == [0, 60, 120] and record["hashes"][-1]["frame"] == record["frames"]
during = json.load(open(work + "/during.json"))
assert during["world"]["raid"]["replaying"] is True, during["world"]["raid"]
overlay = next(w for w in during["ui"]["openWindows"] if w["name"] == "AttackOverlayWindow")
assert "Replay" in json.dumps(overlay["texts"]) and "NextButton" not in json.dumps(overlay["buttons"]), overlay
troops = [i for i in during["world"]["items"] if i["name"] in ("SwordMan", "Archer")]
assert all(abs(i["position"][0] - 5.5) > 0.5 or abs(i["position"][2] - 5.5) > 0.5 for i in troops), "a tap dropped a troop"
end = json.load(open(work + "/end.json"))["world"]["raid"]
assert (end["raidsStarted"], end["resultsShown"], end["lastResult"]) == (2, 2, "Victory"), end
assert end["replaying"] is True
PY

# Played headless, the record matches hash for hash.
record=$work/data/replays/raid-26.json
"$tool" replay "$record" > "$work/out.txt"
grep -q "^result: Victory" "$work/out.txt" && grep -q "^state hashes: all [0-9]* matched" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }

# expect_refused FILE TEXT: the tool and the game both refuse FILE, saying TEXT, and leave it be.
expect_refused() {
  if "$tool" replay "$1" > "$work/out.txt" 2>&1; then echo "the tool played $1"; exit 1; fi
  grep -q "$2" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
  if "$game" --headless --data-dir "$work/data" --replay "$1" --frames 10 > "$work/out.txt" 2>&1; then echo "the game played $1"; exit 1; fi
  grep -q "$2" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
  test -f "$1"
}
# A state hash that differs: the tool names its frame.
python3 - "$record" "$work/tampered.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1])); r["hashes"][2]["hash"] = "0" * 16
json.dump(r, open(sys.argv[2], "w"))
PY
if "$tool" replay "$work/tampered.json" > "$work/out.txt"; then echo "a changed hash matched"; exit 1; fi
grep -q "differs on frame 120" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
# The format version of a later game; then a record that is no JSON at all.
sed 's/"formatVersion":1/"formatVersion":7/' "$record" > "$work/data/replays/raid-27.json"
expect_refused "$work/data/replays/raid-27.json" "unknown format version 7"
echo '{"formatVersion":1,' > "$work/data/replays/raid-28.json"
expect_refused "$work/data/replays/raid-28.json" "not a raid record"
# The enemy base changed since the recording: the tree moved one cell.
sed -i 's/"posX":29,"posZ":18/"posX":30,"posZ":18/' "$work/base.json"
expect_refused "$record" "has changed since the raid was recorded"
