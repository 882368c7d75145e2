#!/usr/bin/env bash
# A data folder the game cannot write — mounted read-only, or a tiny disk that is full — inside
# this test's own mount namespace: the game starts and plays, logs one clear error for each save
# that fails, keeps the village in memory (the hut stands where it was dropped) and never
# replaces the base file with a partial one, nor leaves a temporary file. Skipped (status 77)
# where the machine does not allow a private mount namespace.
set -euo pipefail
game=$1
if [ "${IN_PRIVATE_MOUNTS:-}" != 1 ]; then
  if ! unshare --user --map-root-user --mount true 2>/dev/null && ! unshare --mount true 2>/dev/null; then
    echo "SKIP: unshare cannot make a private mount namespace here (needs user namespaces or CAP_SYS_ADMIN)"
    exit 77
  fi
  flags=(--mount)
  unshare --mount true 2>/dev/null || flags=(--user --map-root-user --mount)
  exec env IN_PRIVATE_MOUNTS=1 unshare "${flags[@]}" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'umount "$work/readonly" "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
# The hut, a gold mine and 228 trees: a base file of about 14 KB.
python3 - "$work/db.json" <<'PY'
import sys
items = [(1, 3635, 20, 20), (2, 3265, 26, 20)] + [(100 + i, 5341, i % 44, 30 + i // 44) for i in range(228)]
open(sys.argv[1], "w").write('{"sceneData":{"items":[' + ",".join(
    '{"instanceId":%d,"itemId":%d,"posX":%d,"posZ":%d}' % r for r in items) + "]}}")
PY
# Two moves of the hut, each dropped: two saves.
cat >"$work/play.txt" <<'SCRIPT'
wait 3
tap cell 20 20
wait 0.3
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 23.95 0 20.7
frames 1
release world 23.95 0 20.7
frames 2
press world 23.5 0 20.5
frames 1
move world 23.75 0 20.5
frames 1
move world 24.95 0 14.7
frames 1
release world 24.95 0 14.7
wait 0.5
quit
SCRIPT

play() {  # play DATA: the game on that folder; its errors in DATA.err, its world in DATA.state.json
  "$game" --headless --fixed-dt 0.1 --seed 3 --data-dir "$1" --frames 2000 --script "$work/play.txt" \
    --dump-state "$1.state.json" 2>"$1.err"
}
check() {  # check DATA REASON: two failed saves, the file untouched, the village moved in memory
  local data=$1 reason=$2
  local errors
  errors=$(grep -c "^\[error\] Cannot save the village to $data/StreamingAssets/db.json (.*$reason.*); it is kept in memory$" "$data.err" || true)
  [ "$errors" -eq 2 ] || { echo "expected one error for each of the two saves, found $errors"; cat "$data.err"; exit 1; }
  # The settings (the consent, the rating prompt's counts) fail alike, said once for the run.
  [ "$(grep -c '^\[error\] Cannot save the settings' "$data.err")" -le 1 ] || { echo "settings failures repeated:"; cat "$data.err"; exit 1; }
  [ "$(grep -v 'Cannot save the settings' "$data.err" | grep -c '^\[error\]')" -eq 2 ] || { echo "other errors were logged:"; cat "$data.err"; exit 1; }
  cmp -s "$work/db.json" "$data/StreamingAssets/db.json" || { echo "the base file changed"; exit 1; }
  [ "$(ls "$data/StreamingAssets")" = db.json ] || { echo "files left behind:"; ls -la "$data/StreamingAssets"; exit 1; }
  python3 - "$data.state.json" <<'PY'
import json, sys
world = {i["instanceId"]: tuple(i["position"]) for i in json.load(open(sys.argv[1]))["world"]["items"]}
assert world[1] == (24.0, 0.0, 14.0), ("the hut stands where it was dropped last", world[1])
PY
  echo "ok: $(basename "$data"): two saves failed with one clear error each ($reason); the file is intact; the hut stands at 24,14"
}

# A read-only data folder.
mkdir -p "$work/readonly/StreamingAssets"
cp "$work/db.json" "$work/readonly/StreamingAssets/db.json"
mount --bind "$work/readonly" "$work/readonly"
mount -o remount,bind,ro "$work/readonly"
play "$work/readonly"
check "$work/readonly" "Read-only file system"

# A disk with room for the base file but not for a second copy beside it.
mkdir -p "$work/full"
mount -t tmpfs -o size=24k tmpfs "$work/full"
mkdir -p "$work/full/StreamingAssets"
cp "$work/db.json" "$work/full/StreamingAssets/db.json"
head -c 4096 /dev/zero >"$work/full/filler" 2>/dev/null || true
play "$work/full"
rm -f "$work/full/filler"
check "$work/full" "No space left on device"
