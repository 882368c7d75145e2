#!/usr/bin/env bash
# The coin over a ready gold mine belongs to the mine: a tap on the coin collects, exactly as a tap
# on the mine does (100 gold, the clock starts again, nothing selected), though the coin floats
# over the barrack behind the mine, which a tap there would otherwise select. At 1280 x 720 and at
# 2400 x 1080; the run is on a fixed clock, so real time (production) follows game time.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":14,"posZ":28},{"instanceId":5,"itemId":3265,"posX":20,"posZ":20},{"instanceId":6,"itemId":8833,"posX":23,"posZ":23}]}}
JSON
for size in "1280 720" "2400 1080"; do
  set -- $size
  W=$1 H=$2
  run() {
    rm -rf "$work/data"
    "$game" --headless --width "$W" --height "$H" --fixed-dt 0.1 --seed 5 --data-dir "$work/data" \
      --village "$work/village.json" --frames 20000 "$@"
  }
  # Where the coin floats once the mine is ready (75 s after it is placed).
  printf 'wait 80\ndump %s\nquit\n' "$work/ready.json" >"$work/ready.txt"
  run --script "$work/ready.txt"
  read -r nx ny < <(python3 - "$work/ready.json" "$H" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
h = float(sys.argv[2])
items = {i["instanceId"]: i for i in d["render"]["items"]}
mine, barrack = items[5], items[6]
assert next(i for i in d["world"]["items"] if i["instanceId"] == 5)["readyForCollection"], "the mine is ready"
assert mine["collectNote"] is not None, ("the coin shows", mine)
x, y = mine["collectNote"]
bx0, by0, bx1, by1 = barrack["screenBounds"]
assert bx0 <= x <= bx1 and by0 <= y <= by1, ("the coin floats over the barrack", mine["collectNote"], barrack["screenBounds"])
print(round(x), round(h - y))
PY
  )
  printf 'wait 80\ntap %s %s\nwait 0.5\nquit\n' "$nx" "$ny" >"$work/tap.txt"
  run --script "$work/tap.txt" --dump-state "$work/tapped.json"
  python3 - "$work/tapped.json" "$W" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
world = d["world"]
mine = next(i for i in world["items"] if i["instanceId"] == 5)
assert world["resources"]["gold"] == 300, ("the tap on the coin collected 100 gold", world["resources"])
assert mine["readyForCollection"] is False, "collecting starts the clock again"
# The tap counts as one on the mine (the camera's tapped item, as for a tap on the mine itself),
# not on the barrack under the coin; collecting opens no options.
assert d["input"]["selectedInstanceId"] == 5, ("the tap went to the mine, not the barrack", d["input"])
assert "ItemOptionsWindow" not in d["ui"]["windows"], ("collecting selects nothing", d["ui"]["windows"])
print("ok at width %s: the tap on the coin collected" % sys.argv[2])
PY
done
