#!/usr/bin/env bash
# Whatever the command line points the game at, it answers at once with a clear error instead of
# blocking, running out of memory or pretending: folders, FIFOs and endless devices as the script
# or the village, a state dump into a folder, a screenshot without a window, a purchase at a cell
# near 2^31. A base file that is a symbolic link stays one after a save.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
mkdir "$work/folder"
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":26,"posZ":20}]}}
JSON

# Runs the game headless for a few frames; fails the test if it takes longer than 20 s.
play() {
  timeout 20 "$game" --headless --fixed-dt 0.1 --seed 1 --data-dir "$work/data" --frames 40 "$@"
}
# expect STATUS MESSAGE ARGS...: the run ends with STATUS and says MESSAGE on stderr.
expect() {
  local status=$1 message=$2 rc=0
  shift 2
  play "$@" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$status" ] || { echo "expected status $status, got $rc for: $*"; cat "$work/err"; exit 1; }
  grep -qF -- "$message" "$work/err" || { echo "no '$message' for: $*"; cat "$work/err"; exit 1; }
  echo "ok: $* -> $status, $message"
}

expect 1 "cannot read the script $work/folder (it is not a regular file)" --script "$work/folder"
expect 1 "cannot read the script $work/fifo (it is not a regular file)" --script "$work/fifo"
expect 1 "cannot read the script /dev/zero (it is not a regular file)" --script /dev/zero
expect 1 "cannot read the village $work/fifo (it is not a regular file)" --village "$work/fifo"
expect 1 "cannot read the village /dev/zero (it is not a regular file)" --village /dev/zero
head -c 5000000 /dev/zero | tr '\0' '#' >"$work/long.txt"
expect 1 "cannot read the script $work/long.txt (it is larger than 4194304 bytes)" --script "$work/long.txt"
printf 'drag 1 1 2 2 2000000000\n' >"$work/drag.txt"
expect 1 "line 1: a drag takes at most 36000 steps, not 2000000000" --script "$work/drag.txt"
expect 2 "--screenshot needs a window: a headless run draws nothing" --screenshot "$work/shot.png"

# A dump that cannot be written fails the run and leaves no temporary file.
expect 1 "Cannot write the state dump $work/folder" --dump-state "$work/folder"
[ ! -e "$work/folder.tmp" ] || { echo "the failed dump left $work/folder.tmp"; exit 1; }

# A purchase at a cell near the integer limit buys nothing; the village is untouched.
expect 0 "Skipped instance" --village "$work/village.json" --buy "3265@2147483647,0"
grep -qF -- "--buy 3265: nothing was bought" "$work/err"

# The player keeps the village elsewhere and links it in: a save replaces the linked file, not the link.
rm -rf "$work/data"
mkdir -p "$work/data/StreamingAssets" "$work/cloud"
cp "$work/village.json" "$work/cloud/village.json"
ln -s "$work/cloud/village.json" "$work/data/StreamingAssets/db.json"
cat >"$work/move.txt" <<'SCRIPT'
wait 3
tap cell 20 20
wait 0.5
press world 20.5 0 20.5
frames 1
move world 20.75 0 20.5
frames 1
move world 23.95 0 20.7
frames 1
release world 23.95 0 20.7
wait 0.5
quit
SCRIPT
timeout 20 "$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 2000 --script "$work/move.txt"
[ -L "$work/data/StreamingAssets/db.json" ] || { echo "the save replaced the link by a file"; exit 1; }
grep -qF '"instanceId":1,"itemId":3635,"posX":23,"posZ":20' "$work/cloud/village.json" ||
  { echo "the linked village did not get the move"; cat "$work/cloud/village.json"; exit 1; }
echo "ok: the linked village has the hut at 23,20 and the link stays"

# A FIFO as the settings file is set aside at once rather than waited on.
rm -rf "$work/data"
mkdir -p "$work/data"
mkfifo "$work/data/settings.json"
expect 0 "settings.json cannot be read (it is not a regular file); it is kept as $work/data/settings.json.unreadable-1"
[ -p "$work/data/settings.json.unreadable-1" ] || { echo "the FIFO was not kept aside"; exit 1; }
