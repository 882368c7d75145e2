#!/usr/bin/env bash
# --village FILE on a data folder that already holds the player's village. FILE is read and checked
# first: a file that is not a village (broken JSON, a folder, /dev/null, a missing file, placements
# under another key) ends the run with a clear error and leaves the saved village as it was; a
# village replaces it, and the old base file is kept as db.json.replaced-N.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
base="$data/StreamingAssets/db.json"
mkdir -p "$data/StreamingAssets"
saved='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}'
echo -n "$saved" >"$base"
echo -n '{"sceneData":{"items":[{"instanceId":1' >"$work/broken.json"
echo -n '{"SceneData":{"items":[{"instanceId":7,"itemId":3265,"posX":5,"posZ":5}]}}' >"$work/other-key.json"
mkdir "$work/folder.json"

# name | FILE | what the error says after "--village: "
while IFS='|' read -r name file says; do
  set +e
  out=$("$game" --headless --frames 5 --data-dir "$data" --village "$file" 2>&1); rc=$?
  set -e
  [ "$rc" -eq 1 ] || { echo "$name: expected status 1, got $rc"; exit 1; }
  grep -qF -- "--village: $says; the saved village is unchanged" <<<"$out" || { echo "$name: $out"; exit 1; }
  [ "$(cat "$base")" = "$saved" ] || { echo "$name: the saved village changed: $(cat "$base")"; exit 1; }
  ! ls "$data/StreamingAssets" | grep -q replaced || { echo "$name: kept a copy although nothing was replaced"; exit 1; }
  echo "ok: $name refused"
done <<CASES
broken JSON|$work/broken.json|$work/broken.json is not a village (it is not valid JSON)
a folder|$work/folder.json|cannot read the village $work/folder.json (it is not a regular file)
/dev/null|/dev/null|cannot read the village /dev/null (it is not a regular file)
a missing file|$work/missing.json|cannot read the village $work/missing.json (it cannot be opened: No such file or directory)
placements under another key|$work/other-key.json|$work/other-key.json is not a village (it holds no placements under sceneData.items)
CASES

# A real village replaces the saved one, which is kept aside; a second one keeps the first aside too.
first='{"sceneData":{"items":[{"instanceId":4,"itemId":5341,"posX":3,"posZ":3}]}}'
second='{"sceneData":{"items":[{"instanceId":9,"itemId":5341,"posX":8,"posZ":8}]}}'
echo -n "$first" >"$work/first.json"
echo -n "$second" >"$work/second.json"
"$game" --headless --frames 60 --data-dir "$data" --village "$work/first.json" --dump-state "$work/state.json" 2>/dev/null
[ "$(cat "$base")" = "$first" ] && [ "$(cat "$base.replaced-1")" = "$saved" ]
python3 -c 'import json,sys; assert [i["instanceId"] for i in json.load(open(sys.argv[1]))["world"]["items"]] == [4]' "$work/state.json"
"$game" --headless --frames 5 --data-dir "$data" --village "$work/second.json" 2>/dev/null
[ "$(cat "$base")" = "$second" ] && [ "$(cat "$base.replaced-1")" = "$saved" ] && [ "$(cat "$base.replaced-2")" = "$first" ]
echo "ok: each village replaced the saved one and kept it aside"
