#!/usr/bin/env bash
# The raid kept with the tests, played again in the real window under Xvfb with --replay: the raid
# overlay shows the "Replay" label and the home button but no next button, the recorded taps drop
# the army, and the window's frames match the recording's state hashes (no mismatch is logged).
# Screenshot: <build>/screenshots/raid_replay.png.
# Time limit: 180 s (it took 38 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
record=$(dirname "$0")/../data/replays/victory_base0.json
printf 'wait 8\nscreenshot %s\nquit\n' "$out/raid_replay.png" > "$work/watch.txt"
on_display 1280 720 "$game" --data-dir "$work/data" --replay "$record" --script "$work/watch.txt" \
    --dump-state "$work/dump.json" > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
[ -f "$out/raid_replay.png" ] || { echo "no screenshot"; exit 1; }
if grep -q "Replay:" "$work/log.txt"; then cat "$work/log.txt"; exit 1; fi
python3 - "$work/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["world"]["raid"]["replaying"] is True, d["world"]["raid"]
overlay = next(w for w in d["ui"]["openWindows"] if w["name"] == "AttackOverlayWindow")
buttons = [b["name"] for b in overlay["buttons"]]
assert "Replay" in json.dumps(overlay["texts"]) and "HomeButton" in buttons and "NextButton" not in buttons, overlay
troops = [i for i in d["world"]["items"] if i["name"] in ("SwordMan", "Archer")]
assert len(troops) == 20, len(troops)  # the whole recorded army is down by now
PY
echo "ok replay in the window"
