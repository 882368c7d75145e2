#!/usr/bin/env bash
# The real window opens under Xvfb, runs 60 frames with a GLES 3 context and writes a screenshot.
# Time limit: 60 s (it took 7 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
on_display 1280 720 "$game" --frames 60 --data-dir "$work/data" --screenshot "$out/window_smoke.png"
python3 - "$out/window_smoke.png" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (1280, 720), (w, h)
print("window smoke ok", w, h)
PY
