#!/usr/bin/env bash
# Raid records and drop plans that a hostile file or a careless edit can give the game and the tool:
# nested 100,000 deep, a raid longer than the longest one, a step that never moves the clock, a plan
# time beyond any raid, a simulation limit beyond any raid. Each is refused at once, naming what is
# wrong, by `gridhold --replay`, `gridhold-tool replay` and `gridhold-tool simulate`; none crashes or
# runs on. A raid the game records for longer than the longest raid is kept up to it, and replays.
set -euo pipefail
game=$1
tool=$2/bin/gridhold-tool
record=$(dirname "$0")/../data/replays/victory_base0.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deep() { head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; }
# changed NAME FIELD VALUE: the kept victory record with one top-level field's value replaced by
# VALUE, or by a list nested 100,000 deep for "deep".
changed() {
  python3 - "$record" "$2" "$3" >"$work/$1.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc[sys.argv[2]] = "PLACEHOLDER"
value = "[" * 100000 + "]" * 100000 if sys.argv[3] == "deep" else sys.argv[3]
sys.stdout.write(json.dumps(doc).replace('"PLACEHOLDER"', value))
PY
}
changed deep_taps taps deep
changed endless frames 1000000000000000
changed tiny_step fixedDt 1e-30
deep >"$work/deep_plan.json"
echo '[{"time":1e18,"kind":"Archer","point":[1,1]}]' >"$work/late_plan.json"

# expect STATUS MESSAGE COMMAND...: the command ends within 60 s with STATUS and says MESSAGE on stderr.
expect() {
  local status=$1 message=$2 rc=0
  shift 2
  timeout 60 "$@" >"$work/out" 2>"$work/err" || rc=$?
  [ "$rc" -eq "$status" ] || { echo "expected status $status, got $rc for: $*"; cat "$work/err"; exit 1; }
  grep -qF -- "$message" "$work/err" || { echo "no '$message' for: $*"; cat "$work/err"; exit 1; }
  echo "ok: $* -> $status, $message"
}
replay_in_game=("$game" --headless --data-dir "$work/data" --frames 30 --replay)

nested="it is nested more than 32 levels deep"
expect 1 "$nested" "$tool" replay "$work/deep_taps.json"
expect 1 "$nested" "${replay_in_game[@]}" "$work/deep_taps.json"
expect 2 "$nested" "$tool" simulate --base 0 --plan "$work/deep_plan.json" --runs 1
endless='"frames" is 1000000000000000, more than the longest raid (216000 frames of 0.0166667 s, 3600 s)'
expect 1 "$endless" "$tool" replay "$work/endless.json"
expect 1 "$endless" "${replay_in_game[@]}" "$work/endless.json"
tiny='"fixedDt" must lie in [0.001, 1] seconds, not 1e-30'
expect 1 "$tiny" "$tool" replay "$work/tiny_step.json"
expect 1 "$tiny" "${replay_in_game[@]}" "$work/tiny_step.json"
expect 2 "tap 1: its time (1e+18 s) is too large: a raid lasts at most 3600 s" \
  "$tool" simulate --base 0 --plan "$work/late_plan.json" --runs 1
expect 2 "--limit is at most 3600 seconds (the longest raid), not 1e30" \
  "$tool" simulate --base 0 --plan line --runs 1 --limit 1e30

# A raid left running for longer than the longest raid, on half-second steps: the record stops at
# its 7200th frame as if the player had left there, and plays again to that frame.
cat >"$work/idle_raid.txt" <<'SCRIPT'
wait 2
tap 112 612          # the attack button
wait 3700            # no troop dropped: the raid goes on until the run ends
quit
SCRIPT
timeout 120 "$game" --headless --seed 4 --fixed-dt 0.5 --data-dir "$work/idle" --script "$work/idle_raid.txt" \
  >"$work/idle.log" 2>&1 || { cat "$work/idle.log"; exit 1; }
kept=$work/idle/replays/raid-1.json
[ -f "$kept" ] || { echo "no record of the idle raid"; ls -R "$work/idle"; exit 1; }
grep -qF '"result":"","frames":7200}' "$kept" || { echo "the record does not stop at the longest raid"; tail -c 200 "$kept"; exit 1; }
out=$(timeout 120 "$tool" replay "$kept")
grep -q "^frames: 7200 (3600 s of game time)$" <<<"$out" || { echo "$out"; exit 1; }
echo "ok: an idle raid is recorded for 3600 s and replays"
