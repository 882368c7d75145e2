#!/usr/bin/env bash
# What the game does not know in a base file survives a save: keys of a record or of the file that a
# newer game may have written are written back, and a record missing a field the game needs reads
# as what it can, with one error line naming the record and the field, and the file as it was kept
# as db.json.repaired-1 before the first save changes it. A folder in the base file's place is kept
# aside as an unreadable file is, and the village saves again.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
base="$data/StreamingAssets/db.json"
# drag X Z: select the hut at cell (X, Z) and drag it three cells along x.
drag() {
  cat <<SCRIPT
wait 3                               # the village stands behind the opening transition
tap cell $1 $2                       # select the hut
wait 0.5
press world $1.5 0 $2.5              # and drag it three cells along x
frames 1
move world $1.75 0 $2.5
frames 1
move world $(($1 + 3)).95 0 $2.7
frames 1
release world $(($1 + 3)).95 0 $2.7
wait 0.5
quit
SCRIPT
}
drag 20 20 >"$work/drag.txt"
run() { "$game" --headless --fixed-dt 0.0166667 --seed 6 --data-dir "$data" "$@" 2>"$work/log.txt"; }
hut='"instanceId":1,"itemId":3635'

# name | the stored file | the file after the hut's drag from 20,20 to 23,20 | the error line at start ("" for none)
while IFS='|' read -r name stored saved problem; do
  rm -rf "$data" && mkdir -p "$data/StreamingAssets"
  echo -n "$stored" >"$base"
  run --frames 2000 --script "$work/drag.txt"
  [ "$(cat "$base")" = "$saved" ] || { echo "$name: saved as $(cat "$base")"; exit 1; }
  if [ -n "$problem" ]; then
    [ "$(grep -c '^\[error\]' "$work/log.txt")" = 1 ] || { echo "$name: not one error line"; cat "$work/log.txt"; exit 1; }
    grep -qxF "[error] The base file $base: $problem; the file is kept aside as it is before the first save that changes it" "$work/log.txt" \
      || { echo "$name: no line names the record and the field"; cat "$work/log.txt"; exit 1; }
    [ "$(cat "$base.repaired-1")" = "$stored" ] || { echo "$name: not kept aside as it was"; exit 1; }
  else
    ! grep -q '^\[error\]' "$work/log.txt" || { echo "$name: an error for nothing"; cat "$work/log.txt"; exit 1; }
    [ ! -e "$base.repaired-1" ] || { echo "$name: kept aside for nothing"; exit 1; }
  fi
  echo "ok: $name"
done <<CASES
an old file looks the same|{"sceneData":{"items":[{$hut,"posX":20,"posZ":20}]}}|{"sceneData":{"items":[{$hut,"posX":23,"posZ":20}]}}|
keys of a newer game|{"version":3,"sceneData":{"items":[{$hut,"posX":20,"posZ":20,"level":2,"skin":{"name":"stone"}}],"layout":[1,2]}}|{"sceneData":{"items":[{$hut,"posX":23,"posZ":20,"level":2,"skin":{"name":"stone"}}],"layout":[1,2]},"version":3}|
a misspelled posX|{"sceneData":{"items":[{$hut,"posX":20,"posZ":20},{"instanceId":5,"itemId":5341,"posx":30,"posZ":12}]}}|{"sceneData":{"items":[{$hut,"posX":23,"posZ":20},{"instanceId":5,"itemId":5341,"posX":0,"posZ":12,"posx":30}]}}|placement 2 (instance 5, item id 5341) has no posX; it reads as 0
a record without posZ|{"sceneData":{"items":[{"instanceId":5,"itemId":5341,"posX":30},{$hut,"posX":20,"posZ":20}]}}|{"sceneData":{"items":[{"instanceId":5,"itemId":5341,"posX":30,"posZ":0},{$hut,"posX":23,"posZ":20}]}}|placement 1 (instance 5, item id 5341) has no posZ; it reads as 0
CASES

# A folder named db.json: kept aside with what it holds, the village starts afresh and saves.
rm -rf "$data" && mkdir -p "$base" && echo -n "the player's" >"$base/inside.txt"
drag 37 19 >"$work/drag-default.txt"  # the default village's first hut
run --frames 2000 --script "$work/drag-default.txt"
[ "$(cat "$base.unreadable-1/inside.txt")" = "the player's" ] || { echo "the folder is not kept aside"; exit 1; }
grep -qF "[error] The base file $base cannot be read (it is not a regular file); it is kept as $base.unreadable-1" "$work/log.txt" \
  || { echo "no line says the folder went aside"; cat "$work/log.txt"; exit 1; }
run --frames 200 --dump-state "$work/state.json"
python3 - "$base" "$work/state.json" <<'PY'
import json, sys
saved = {r["instanceId"]: (r["posX"], r["posZ"]) for r in json.load(open(sys.argv[1]))["sceneData"]["items"]}
world = {i["instanceId"]: tuple(i["position"]) for i in json.load(open(sys.argv[2]))["world"]["items"]}
assert len(saved) == 37 and saved[1] == (40, 19), ("the default village with the hut moved", saved.get(1))
assert world[1] == (40.0, 0.0, 19.0), ("the next start shows the saved village", world[1])
PY
[ ! -e "$base.unreadable-2" ] || { echo "the saved village was kept aside again"; exit 1; }
echo "ok: a folder named db.json goes aside and the village saves"
