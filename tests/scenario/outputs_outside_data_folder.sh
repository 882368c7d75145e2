#!/usr/bin/env bash
# --dump-state and --screenshot, and a --script's screenshots and dumps, write where they say,
# never into the data folder: pointed at the base file, the settings or any other path inside it
# (however it is named: a path that climbs back in, a link from outside, the data folder given
# through a link), the run is refused at once with status 2 and a clear error, before anything is
# written there.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data/StreamingAssets" "$work/elsewhere"
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20}]}}'
echo -n "$village" >"$data/StreamingAssets/db.json"
echo '{"MUSIC_ON":0}' >"$data/settings.json"
ln -s "$data/StreamingAssets/db.json" "$work/link.json"
ln -s "$data/StreamingAssets" "$work/assets-link"
ln -s "$data" "$work/data-link"
before=$(cd "$data" && find . -printf '%p %s\n' | sort)

# name | --data-dir | the output option | its path
while IFS='|' read -r name folder option path; do
  # A screenshot needs a window; without a display a run that got past the check stops there.
  [ "$option" = --screenshot ] && window=() || window=(--headless)
  set +e
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" "${window[@]}" --frames 5 --data-dir "$folder" \
    "$option" "$path" 2>&1); rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "$name: expected status 2, got $rc: $out"; exit 1; }
  grep -qF -- "$option $path is inside the data folder $folder: the game writes only its own files there" <<<"$out" ||
    { echo "$name: $out"; exit 1; }
  [ "$(cd "$data" && find . -printf '%p %s\n' | sort)" = "$before" ] || { echo "$name: the data folder changed"; exit 1; }
  [ "$(cat "$data/StreamingAssets/db.json")" = "$village" ] || { echo "$name: the village changed"; exit 1; }
  echo "ok: $name refused"
done <<CASES
the dump over the base file|$data|--dump-state|$data/StreamingAssets/db.json
the dump over the settings|$data|--dump-state|$data/settings.json
the dump as a new file of the folder|$data|--dump-state|$data/replays/state.json
the dump by a path that climbs back in|$data|--dump-state|$work/elsewhere/../data/StreamingAssets/db.json
the dump through a link from outside|$data|--dump-state|$work/link.json
the dump into a linked folder|$data|--dump-state|$work/assets-link/db.json
the data folder given through a link|$work/data-link|--dump-state|$data/StreamingAssets/db.json
the screenshot over the base file|$data|--screenshot|$data/StreamingAssets/db.json
the screenshot through a link from outside|$data|--screenshot|$work/link.json
CASES

# A script's pictures and dumps are refused the same way, naming the line.
for verb in dump screenshot; do
  printf 'wait 1\n%s %s\nquit\n' "$verb" "$work/link.json" >"$work/$verb.txt"
  set +e
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" --headless --data-dir "$data" --script "$work/$verb.txt" 2>&1); rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "script $verb: expected status 2, got $rc: $out"; exit 1; }
  grep -qF -- "$work/$verb.txt line 2: $verb $work/link.json is inside the data folder $data" <<<"$out" ||
    { echo "script $verb: $out"; exit 1; }
  [ "$(cat "$data/StreamingAssets/db.json")" = "$village" ] || { echo "script $verb: the village changed"; exit 1; }
  echo "ok: a script's $verb into the data folder refused"
done

# Beside the data folder (a name that merely starts like it) the dump is written.
"$game" --headless --frames 5 --data-dir "$data" --dump-state "$work/data-state.json" 2>/dev/null
python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/data-state.json"
echo "ok: a dump beside the data folder is written"
