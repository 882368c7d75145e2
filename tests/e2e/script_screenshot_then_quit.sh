#!/usr/bin/env bash
# A --script whose screenshot is followed at once by quit still writes the picture, of the village
# as it stands, before the window closes.
# Time limit: 60 s (it took 5 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
shot="$out/script_screenshot_then_quit.png"
rm -f "$shot"
cat >"$work/play.txt" <<SCRIPT
wait 2                               # the opening transition has cleared
screenshot $shot
quit
SCRIPT
on_display 1280 720 "$game" --seed 1 --fixed-dt 0.05 --frames 200 --data-dir "$work/data" \
  --script "$work/play.txt" --dump-state "$work/state.json" 2>"$work/log.txt"
grep -qF "Screenshot written to $shot" "$work/log.txt" || { echo "no screenshot reported"; cat "$work/log.txt"; exit 1; }
python3 - "$shot" "$work/state.json" <<'PY'
import json, struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (1280, 720)
state = json.load(open(sys.argv[2]))
assert state["frame"] < 200, "the script's quit ended the run"
assert "GameOverlayWindow" in state["ui"]["windows"], "the village stood when the picture was taken"
print("ok: the screenshot before quit was written")
PY
