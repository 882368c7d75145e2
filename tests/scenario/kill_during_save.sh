#!/usr/bin/env bash
# A phone kills the game without warning, also in the middle of a save. The game keeps moving a
# builder hut to and fro (every drop saves a village of 230 placements) and is killed with SIGKILL
# at a random moment, TRIALS times (300 here, 30 in the sanitizer build, 1,000 by hand:
# TRIALS=1000 SEED=N). After each kill the base file parses and holds the village either before
# or after a complete move, and a temporary file a killed save left behind (db.json.tmp-<16 hex
# digits>) trips nothing: the next start removes it, loads the village, and its next save goes
# through and leaves no temporary file.
set -euo pipefail
game=$1
# The sanitizer build runs several times slower; there a tenth of the trials keeps the run short
# (the build folder, when given, tells which build this is).
default_trials=300
grep -qs '^GRIDHOLD_SANITIZE:BOOL=ON' "${2:-.}/CMakeCache.txt" && default_trials=30
trials=${TRIALS:-$default_trials}
seed=${SEED:-$$}
workers=4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "kill during save: $trials trials, seed $seed (SEED=$seed replays the same kill moments)"
RANDOM=$seed

# The hut at 20,20, a gold mine, and 228 trees filling the south of the grid, so each save takes a while.
python3 - "$work/db.json" <<'PY'
import sys
items = [(1, 3635, 20, 20), (2, 3265, 26, 20)]
items += [(100 + i, 5341, i % 44, 30 + i // 44) for i in range(228)]
text = '{"sceneData":{"items":[' + ",".join(
    '{"instanceId":%d,"itemId":%d,"posX":%d,"posZ":%d}' % r for r in items) + "]}}"
open(sys.argv[1], "w").write(text)
PY
# Selects the hut, then drags it three cells east and back again, 81 times (a whole run leaves
# it at 23,20); and the single moves a restart makes, east from 20,20 and west from 23,20.
python3 - "$work" <<'PY'
import sys
def drags(x, count):
    lines = ["wait 3", "tap cell %d 20" % x, "wait 0.3"]
    for _ in range(count):
        to = 23 if x == 20 else 20
        lines += ["press world %g 0 20.5" % (x + 0.5), "frames 1", "move world %g 0 20.5" % (x + 0.75), "frames 1",
                  "move world %g 0 20.7" % (to + 0.95), "frames 1", "release world %g 0 20.7" % (to + 0.95), "frames 2"]
        x = to
    return "\n".join(lines + ["quit"]) + "\n"
for name, x, count in (("moves", 20, 81), ("east-from-20", 20, 1), ("west-from-23", 23, 1)):
    open("%s/%s.txt" % (sys.argv[1], name), "w").write(drags(x, count))
PY

start() {  # start DATA SCRIPT [ARGS...]
  local data=$1 script=$2
  shift 2
  exec "$game" --headless --fixed-dt 0.1 --seed 3 --data-dir "$data" --script "$script" --frames 100000 "$@" 2>/dev/null
}
fresh() {
  mkdir -p "$1/StreamingAssets"
  cp "$work/db.json" "$1/StreamingAssets/db.json"
}

# One uninterrupted run sets the window in which kills land: from a third of its length (the
# village stands by then) to its end.
fresh "$work/calibration"
begin=$(date +%s%N)
(start "$work/calibration" "$work/moves.txt")
span_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
echo "an uninterrupted run takes $span_ms ms"

trial() {
  local data=$work/trial-$1 delay_ms=$2
  fresh "$data"
  start "$data" "$work/moves.txt" &
  local pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
for ((i = 1; i <= trials; i++)); do
  trial "$i" $(( span_ms / 3 + (RANDOM * 32768 + RANDOM) % (span_ms * 2 / 3 + 1) )) &
  (( i % workers == 0 )) && wait
done
wait

# Every base file parses and is the village before or after a complete move.
python3 - "$work" "$trials" <<'PY'
import json, os, re, sys
work, trials = sys.argv[1], int(sys.argv[2])
initial = json.load(open(os.path.join(work, "db.json")))["sceneData"]["items"]
moved = [dict(r, posX=23) if r["instanceId"] == 1 else r for r in initial]
counts = {"before": 0, "after": 0, "temporary left": 0}
for i in range(1, trials + 1):
    folder = os.path.join(work, "trial-%d" % i, "StreamingAssets")
    text = open(os.path.join(folder, "db.json")).read()
    try:
        items = json.loads(text)["sceneData"]["items"]
    except Exception as e:
        sys.exit("trial %d: the base file does not parse (%s): %r" % (i, e, text[:200]))
    if items not in (initial, moved):
        sys.exit("trial %d: the base file holds a village no complete save wrote" % i)
    counts["after" if items == moved or any(r["posX"] != 20 for r in items if r["instanceId"] == 1) else "before"] += 1
    names = set(os.listdir(folder))
    temporaries = {n for n in names if re.fullmatch(r"db\.json\.tmp-[0-9a-f]{16}", n)}
    counts["temporary left"] += len(temporaries) > 0
    extra = names - {"db.json"} - temporaries
    if extra:
        sys.exit("trial %d: unexpected files %s" % (i, sorted(extra)))
print("%d kills survived: hut at 20,20 in %d, moved to 23,20 in %d; %d left a temporary file"
      % (trials, counts["before"], counts["after"], counts["temporary left"]))
PY

# Where a killed save left its temporary file (and in every 25th trial anyway), the next start
# loads the saved village, moves the hut once and saves cleanly.
temporaries() { ls "$1" | grep -E '^db\.json\.tmp-[0-9a-f]{16}$' || true; }
restarted=0
for ((i = 1; i <= trials; i++)); do
  folder=$work/trial-$i/StreamingAssets
  [ -n "$(temporaries "$folder")" ] || (( i % 25 == 0 )) || continue
  before=$(python3 -c 'import json,sys; print([r["posX"] for r in json.load(open(sys.argv[1]))["sceneData"]["items"] if r["instanceId"]==1][0])' "$folder/db.json")
  if [ "$before" = 20 ]; then script=east-from-20 expected=23; else script=west-from-23 expected=20; fi
  (start "$work/trial-$i" "$work/$script.txt") || { echo "trial $i: the game did not start again after the kill"; exit 1; }
  [ "$(ls "$folder")" = db.json ] || { echo "trial $i: after the restart the folder holds more:"; ls "$folder"; exit 1; }
  grep -qF "\"instanceId\":1,\"itemId\":3635,\"posX\":$expected,\"posZ\":20" "$folder/db.json" ||
    { echo "trial $i: after the restart the hut is not at $expected,20"; exit 1; }
  restarted=$((restarted + 1))
done
echo "ok: $restarted restarts after kills loaded the saved village and saved again cleanly"
