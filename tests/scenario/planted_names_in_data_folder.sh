#!/usr/bin/env bash
# Something put in the data folder while the game was away — a link or a folder where the game
# once put its temporary files, a link in place of the settings — neither blocks a save nor leads
# it out of the folder. The player drags the builder hut three cells: the base file has it at its
# new cell and stays a file, the settings are the game's own file, and the file a link pointed at
# is untouched.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}'
cat >"$work/play.txt" <<'SCRIPT'
wait 3                               # the village stands
tap cell 20 20                       # select the hut
wait 0.5
press world 20.5 0 20.5              # drag it three cells east and drop it
frames 1
move world 20.75 0 20.5
frames 1
move world 23.95 0 20.7
frames 1
release world 23.95 0 20.7
wait 0.5
quit
SCRIPT

# name | what is planted in the data folder (run in it)
while IFS='|' read -r name plant; do
  data=$work/$name/data outside=$work/$name/outside
  mkdir -p "$data/StreamingAssets" "$outside"
  echo -n "$village" >"$data/StreamingAssets/db.json"
  echo -n "the player's own file" >"$outside/notes.txt"
  (cd "$data" && eval "$plant")
  outside_before=$(cd "$outside" && find . -type f -exec md5sum {} + | sort)
  "$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$data" --frames 2000 --script "$work/play.txt" \
    2>"$work/$name/err" || { echo "$name: the run failed"; cat "$work/$name/err"; exit 1; }
  base=$data/StreamingAssets/db.json
  [ -f "$base" ] && [ ! -L "$base" ] || { echo "$name: the base file is no longer a file of its own"; exit 1; }
  grep -qF '"instanceId":1,"itemId":3635,"posX":23,"posZ":20' "$base" ||
    { echo "$name: the move was not saved"; cat "$base"; cat "$work/$name/err"; exit 1; }
  [ -f "$data/settings.json" ] && [ ! -L "$data/settings.json" ] || { echo "$name: the settings are no file of their own"; exit 1; }
  [ "$(cd "$outside" && find . -type f -exec md5sum {} + | sort)" = "$outside_before" ] ||
    { echo "$name: files outside the data folder were written:"; ls -l "$outside"; exit 1; }
  ! grep -q "Cannot save" "$work/$name/err" || { echo "$name: a save failed"; cat "$work/$name/err"; exit 1; }
  echo "ok: $name: the hut is saved at 23,20 and nothing outside was touched"
done <<'CASES'
link-at-old-base-temporary|ln -s ../../outside/notes.txt StreamingAssets/db.json.tmp
folder-at-old-base-temporary|mkdir -p StreamingAssets/db.json.tmp/inside
link-at-old-settings-temporary|ln -s ../outside/notes.txt settings.json.tmp
folder-at-old-settings-temporary|mkdir settings.json.tmp
link-in-place-of-settings|echo '{"MUSIC_ON":0}' >../outside/settings.json; ln -s ../outside/settings.json settings.json
CASES
