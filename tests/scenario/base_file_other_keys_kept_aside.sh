#!/usr/bin/env bash
# A base file that is valid JSON but holds its placements where the game does not read them (under
# SceneData, Items, or a first of two sceneData keys) reads as what it can, and is kept aside as
# db.json.unreadable-1, byte for byte, before the default village (or what was read) is written
# over it. The plain empty village is no such file: it simply gets the default village.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
base="$data/StreamingAssets/db.json"
mine='{"instanceId":7,"itemId":3265,"posX":5,"posZ":5}'
tree='{"instanceId":8,"itemId":5341,"posX":9,"posZ":9}'

# name | the stored text | ids standing afterwards ("default" for the default village) | kept aside?
while IFS='|' read -r name text standing aside; do
  rm -rf "$data" && mkdir -p "$data/StreamingAssets"
  echo -n "$text" >"$base"
  "$game" --headless --frames 60 --seed 2 --data-dir "$data" --dump-state "$work/state.json" 2>"$work/log.txt"
  if [ "$aside" = yes ]; then
    [ "$(cat "$base.unreadable-1")" = "$text" ] || { echo "$name: not kept aside as it was"; exit 1; }
    grep -qF "is kept as $base.unreadable-1" "$work/log.txt" || { echo "$name: no error line"; cat "$work/log.txt"; exit 1; }
  else
    [ ! -e "$base.unreadable-1" ] || { echo "$name: kept aside for nothing"; exit 1; }
  fi
  python3 - "$base" "$work/state.json" "$standing" <<'PY'
import json, sys
stored = [r["instanceId"] for r in json.load(open(sys.argv[1]))["sceneData"]["items"]]
world = [i["instanceId"] for i in json.load(open(sys.argv[2]))["world"]["items"] if i["name"] != "Builder"]
expected = [int(i) for i in sys.argv[3].split(",")] if sys.argv[3] != "default" else None
if expected is None:
    assert len(stored) == 37 and stored[0] == 1 and stored[-1] == 25391, stored
else:
    assert stored == expected, stored
assert world == stored, (world, stored)
PY
  echo "ok: $name"
done <<CASES
placements under SceneData|{"SceneData":{"items":[$mine]}}|default|yes
placements under Items|{"sceneData":{"Items":[$mine]}}|default|yes
placements beside the list|{"sceneData":{"items":[]},"items":[$mine]}|default|yes
a second, empty sceneData|{"sceneData":{"items":[$mine]},"sceneData":{"items":[]}}|default|yes
two sceneData keys, both with placements|{"sceneData":{"items":[$mine]},"sceneData":{"items":[$tree]}}|8|yes
the plain empty village|{ "sceneData" : { "items" : [ ] } }|default|no
a village with an extra key|{"version":2,"sceneData":{"items":[$mine]}}|7|no
CASES
