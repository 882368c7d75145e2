#!/usr/bin/env bash
# The game runs headless for 120 frames on an empty data folder and dumps a sane world.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --frames 120 --fixed-dt 0.0166667 --seed 1 --data-dir "$work/data" --dump-state "$work/state.json"
python3 - "$work/state.json" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["frame"] == 120, state["frame"]
assert abs(state["time"] - 2.0) < 1e-3, state["time"]
assert state["platform"] == "null"
names = [r["name"] for r in state["sceneGraph"]["roots"]]
order = ["Main", "DataBaseManager", "CameraManager", "GroundManager", "UIManager", "SoundManager", "SceneManager"]
assert [n for n in names if n in order] == order, names
print("headless smoke ok:", len(names), "roots")
PY
# A bad option is refused with status 2 and the usage.
set +e
out=$("$game" --frames nope 2>&1); rc=$?
set -e
[ "$rc" -eq 2 ] || { echo "expected status 2, got $rc"; exit 1; }
grep -q "usage: gridhold" <<<"$out"
