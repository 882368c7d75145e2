#!/usr/bin/env bash
# A raid plays the same whatever the camera shows: recorded in a window of any size, or zoomed in
# while it is fought, it replays hash for hash, headless in gridhold-tool and in the game at another
# window size. The army is the kept record's, twenty troops east of shipped enemy base 0: on their
# way in, some of them walk and strike straight toward -z, where a facing read from the screen came
# out one way or the other with the window and the zoom.
set -euo pipefail
game=$1
tool=$2/bin/gridhold-tool
base=$(cd "$(dirname "$0")/../../assets/catalogue/EnemyScenes" && pwd)/dbEnemy0.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

raid_script() {  # NOTCHES DUMP: the raid, its first view dumped to DUMP, zoomed by NOTCHES wheel notches
                 # once the first troop is down
  echo "wait 2"
  echo "tap ui AttackButton"
  echo "wait 2                 # the transition uncovers the enemy base"
  echo "dump $2"
  echo "tap ui SwordManButton"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do
    echo "tap world 4$((i % 3)).5 0 2$((i % 2)).$i"
    echo "wait 0.2"
    if [ "$i" = 0 ] && [ "$1" != 0 ]; then echo "wheel $1              # the pointer rests on the ground"; fi
  done
  echo "tap ui ArcherButton"
  echo "wait 0.1"
  for i in 0 1 2 3 4 5 6 7 8 9; do echo "tap world 4$((i % 3)).5 0 2$((2 + i % 2)).$i"; echo "wait 0.1"; done
  echo "wait 120               # the fight to its end"
  echo "quit"
}

# name                  recorded at  notches  replayed in the game at
while read -r name width height notches replay_width replay_height <&3; do
  case=$work/$name
  mkdir -p "$case"
  raid_script "$notches" "$case/framed.json" > "$case/raid.txt"
  "$game" --headless --seed 11 --fixed-dt 0.0166666675 --width "$width" --height "$height" --data-dir "$case/data" \
      --enemy-base "$base" --script "$case/raid.txt" --dump-state "$case/recorded.json" > "$case/log.txt" 2>&1 \
      || { cat "$case/log.txt"; exit 1; }
  record=$case/data/replays/raid-1.json
  python3 - "$record" "$case/recorded.json" "$width" "$height" "$notches" "$case/framed.json" <<'PY' || { echo "case $name"; exit 1; }
import json, sys
record, dump = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
width, height, notches = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
framed = json.load(open(sys.argv[6]))["render"]["camera"]["orthographicSize"]
assert record["result"] == "Victory" and len(record["taps"]) == 20, (record["result"], len(record["taps"]))
assert dump["render"]["screen"] == [width, height], dump["render"]["screen"]
zoom = dump["render"]["camera"]["orthographicSize"]
assert (zoom < framed) if notches > 0 else (zoom == framed), ("the zoom at the end of the raid", zoom, framed)
PY
  out=$("$tool" replay "$record") || { echo "case $name: $out"; exit 1; }
  grep -q "^result: Victory$" <<<"$out" && grep -q "^state hashes: all [0-9]* matched$" <<<"$out" \
      || { echo "case $name: $out"; exit 1; }
  # In the game, a window of another size: every hash is checked as it plays, a mismatch is logged.
  frames=$(python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['frames'] + 600)" "$record")
  "$game" --headless --width "$replay_width" --height "$replay_height" --data-dir "$case/data" --replay "$record" \
      --frames "$frames" --dump-state "$case/replayed.json" > "$case/replay-log.txt" 2>&1 \
      || { cat "$case/replay-log.txt"; exit 1; }
  if grep -q "Replay:" "$case/replay-log.txt"; then echo "case $name"; cat "$case/replay-log.txt"; exit 1; fi
  python3 - "$case/replayed.json" <<'PY' || { echo "case $name"; exit 1; }
import json, sys
raid = json.load(open(sys.argv[1]))["world"]["raid"]
assert raid["replaying"] is True and (raid["resultsShown"], raid["lastResult"]) == (1, "Victory"), raid
PY
done 3<<'CASES'
default_window        1280 720    0  2400 1080
wide_window           2400 1080   0  1280 720
zoomed_in_the_raid    1280 720    1  800 600
CASES
echo "ok: every record replayed hash for hash"
