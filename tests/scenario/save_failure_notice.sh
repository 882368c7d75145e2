#!/usr/bin/env bash
# The data folder cannot be written: a purchase and then a move both fail to save. The player sees
# "Your village could not be saved" once for the run of failures, every change tries again, and the
# base file on disk stays exactly as it was. Once the folder can be written again the next change
# is saved and no notice shows.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/data/StreamingAssets" "$work/out"
base="$work/data/StreamingAssets/db.json"
# A mine far off, so that the first view, centred between the two, leaves the hut clear of the
# notice in the middle of the screen.
village='{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":14,"posZ":20},{"instanceId":2,"itemId":3265,"posX":32,"posZ":2}]}}'
echo -n "$village" >"$base"
cat >"$work/out/move.txt" <<'SCRIPT'
wait 3                               # the village stands and the purchase has been made
tap cell 14 20                       # select the hut
wait 0.5
press world 14.5 0 20.5              # and drag it three cells along x
frames 1
move world 14.75 0 20.5
frames 1
move world 17.95 0 20.7
frames 1
release world 17.95 0 20.7
wait 0.5
quit
SCRIPT
# Root writes through any mode bits, so as root the game runs as nobody, for whom they hold.
player=()
if [ "$(id -u)" -eq 0 ]; then
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534 "$work/out" "$work/data"
fi
run() {
  "${player[@]}" "$game" --headless --fixed-dt 0.0166667 --seed 3 --frames 2000 --data-dir "$work/data" \
    --script "$work/out/move.txt" --dump-state "$work/out/state.json" "$@" 2>"$work/out/log.txt"
}
notices() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["ui"]["windows"].count("SaveFailedWindow"))' "$work/out/state.json"; }

chmod 555 "$work/data/StreamingAssets"
run --buy 3265@10,10
[ "$(cat "$base")" = "$village" ] || { echo "the base file changed: $(cat "$base")"; exit 1; }
failures=$(grep -c "Cannot save the village" "$work/out/log.txt" || true)
[ "$failures" -eq 2 ] || { echo "expected the purchase and the move to try to save, saw $failures"; cat "$work/out/log.txt"; exit 1; }
[ "$(notices)" -eq 1 ] || { echo "expected one notice, saw $(notices)"; exit 1; }
echo "ok: two failed saves, one notice, the base file untouched"

chmod 755 "$work/data/StreamingAssets"
run
[ "$(cat "$base")" = '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":17,"posZ":20},{"instanceId":2,"itemId":3265,"posX":32,"posZ":2}]}}' ] \
  || { echo "the move was not saved: $(cat "$base")"; exit 1; }
[ "$(notices)" -eq 0 ] || { echo "a notice although the village was saved"; exit 1; }
echo "ok: with the folder writable again the move is saved without a notice"
