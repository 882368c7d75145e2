#!/usr/bin/env bash
# A player selects the barrack, opens troop training from its options and queues three archers:
# 30 elixir go, the window shows one "3x" entry with the countdown. Twelve seconds an archer
# later three new archers stand around the army camp nearest the barrack, not the far one, the
# queue is empty and the window's row with it. A queue wider than its well scrolls, and a merged
# entry's remove button takes off the last troop it stands for. With the elixir spent, one more
# archer is refused with "Not enough elixir" and the queue stays as it was.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},
{"instanceId":3,"itemId":2728,"posX":18,"posZ":10},{"instanceId":4,"itemId":2728,"posX":36,"posZ":36}]}}
JSON
cat >"$work/queue.txt" <<'SCRIPT'
wait 3                               # the village is built behind the opening transition
tap cell 11 11                       # select the barrack: its options pop in
wait 0.5
tap ui TrainButton
wait 0.5
tap ui TrainArcherButton
frames 2
tap ui TrainArcherButton
frames 2
tap ui TrainArcherButton
wait 0.5
SCRIPT
run() {
  rm -rf "$work/data"
  "$game" --headless --fixed-dt 0.0166667 --seed 11 --data-dir "$work/data" --village "$work/village.json" \
      --frames 20000 "$@"
}
{ cat "$work/queue.txt"; echo quit; } >"$work/queued.txt"
run --script "$work/queued.txt" --dump-state "$work/queued.json"
{ cat "$work/queue.txt"; echo "wait 50"; echo quit; } >"$work/trained.txt"
run --script "$work/trained.txt" --dump-state "$work/trained.json"
{ cat "$work/queue.txt"; for _ in $(seq 13); do echo "tap ui TrainArcherButton"; echo "frames 2"; done; echo "wait 0.5"; echo quit; } \
    >"$work/spent.txt"  # 12 archers at 10 elixir spend the 120 left; the 13th is one too many
run --script "$work/spent.txt" --dump-state "$work/spent.json"
python3 - "$work/queued.json" "$work/trained.json" "$work/spent.json" <<'PY'
import json, math, sys
queued, trained, spent = (json.load(open(f)) for f in sys.argv[1:4])
def barrack(d): return next(i for i in d["world"]["items"] if i["name"] == "Barrack")
def window(d): return next(w for w in d["ui"]["openWindows"] if w["name"] == "TrainTroopsWindow")
assert queued["world"]["resources"]["elixir"] == 120, queued["world"]["resources"]
assert barrack(queued)["trainingQueue"] == [5492] * 3, barrack(queued)
texts = window(queued)["texts"]
assert "3x" in texts and any(t.endswith("s") and "m " in t for t in texts), texts
assert "120" in texts, ("the window's elixir panel shows what is left", texts)
assert [b["name"] for b in window(queued)["buttons"] if b["name"].startswith("RemoveTroop")] == ["RemoveTroopButton_0"]

archers = lambda d: {i["instanceId"]: i for i in d["world"]["items"] if i["name"] == "Archer"}
new = [a for iid, a in archers(trained).items() if iid not in archers(queued)]
assert len(new) == 3, ("three archers trained", len(new))
camps = [i for i in trained["world"]["items"] if i["name"] == "ArmyCamp"]
near = next(c for c in camps if c["instanceId"] == 3)
def distance(a, c): return math.dist((a["position"][0], a["position"][2]), (c["position"][0] + 2, c["position"][2] + 2))
for a in new:
    assert distance(a, near) < 6, ("a trained archer wanders around the nearest camp", a["position"])
assert barrack(trained)["trainingQueue"] == [], barrack(trained)
assert "3x" not in window(trained)["texts"] and not [b for b in window(trained)["buttons"] if b["name"].startswith("RemoveTroop")]
assert spent["world"]["resources"]["elixir"] == 0, spent["world"]["resources"]
assert barrack(spent)["trainingQueue"] == [5492] * 15, ("the refused archer is not queued", barrack(spent)["trainingQueue"])
refusal = next(w for w in spent["ui"]["openWindows"] if w["name"] == "RefusalWindow")
assert "Not enough elixir" in refusal["texts"], refusal["texts"]
print("ok: three archers at the camp", [a["position"] for a in new])
PY

# Sword man, archer, sword man and two archers make four entries (the archers merged), wider than the
# queue's well: a drag scrolls the row, and the last entry's remove button takes the last troop off
# the queue, and only that one.
cat >"$work/scroll.txt" <<'SCRIPT'
wait 3
tap cell 11 11
wait 0.5
tap ui TrainButton
wait 0.5
tap ui TrainSwordManButton
frames 2
tap ui TrainArcherButton
frames 2
tap ui TrainSwordManButton
frames 2
tap ui TrainArcherButton
frames 2
tap ui TrainArcherButton
wait 0.5
drag ui TrainingQueueTroopItem_2 ui TrainingQueueTroopItem_0 6
wait 1
tap ui RemoveTroopButton_3           # the fourth entry, "2x" archers: its last element goes
wait 0.5
quit
SCRIPT
run --script "$work/scroll.txt" --dump-state "$work/scrolled.json"
python3 - "$work/scrolled.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
barrack = next(i for i in d["world"]["items"] if i["name"] == "Barrack")
assert barrack["trainingQueue"] == [6704, 5492, 6704, 5492], barrack["trainingQueue"]
assert d["world"]["resources"]["elixir"] == 100, ("nothing is refunded", d["world"]["resources"])
print("ok: scrolled the queue and removed its last troop")
PY
