#!/usr/bin/env bash
# The mouse wheel (desktop): every notch counts and zooms by the same factor, 1.1 a notch (away from
# the player closer, toward the player wider), about the ground point under the pointer, which
# stays under it: one notch, four in one frame, four quick ones a frame apart and three slow ones
# half a second apart all give 1.1 to the power of their count. At 1280 x 720 and 2400 x 1080.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":8833,"posX":26,"posZ":20}]}}
JSON
for size in "1280 720" "2400 1080"; do
  set -- $size
  {
    echo "wait 3"
    echo "move cell 27 21"          # the barrack's middle
    # A dump is written once its frame has run, so each is followed by a frame of its own.
    echo "frames 1"; echo "dump $work/0.json"; echo "frames 1"
    echo "wheel 1"; echo "frames 1"; echo "dump $work/1.json"; echo "frames 1"
    echo "wheel -4"; echo "frames 1"; echo "dump $work/2.json"; echo "frames 1"
    for _ in 1 2 3 4; do echo "wheel 1"; echo "frames 1"; done
    echo "dump $work/3.json"; echo "frames 1"
    for _ in 1 2 3; do echo "wheel 1"; echo "wait 0.5"; done
    echo "dump $work/4.json"; echo "frames 1"
    echo "quit"
  } >"$work/play.txt"
  rm -rf "$work/data"
  "$game" --headless --width "$1" --height "$2" --fixed-dt 0.05 --seed 5 --data-dir "$work/data" \
    --village "$work/village.json" --script "$work/play.txt"
  python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
expected = [10, 10 / 1.1, 10 * 1.1 ** 3, 10 / 1.1, 10 / 1.1 ** 4]
dumps = [json.load(open(os.path.join(work, "%d.json" % i))) for i in range(5)]
pointer = next(i for i in dumps[0]["render"]["items"] if i["instanceId"] == 2)["screenCentre"]
for n, (d, size) in enumerate(zip(dumps, expected)):
    got = d["render"]["camera"]["orthographicSize"]
    assert abs(got - size) < 1e-3 * size, ("step %d: every notch counts, 1.1 a notch" % n, got, size)
    at = next(i for i in d["render"]["items"] if i["instanceId"] == 2)["screenCentre"]
    assert abs(at[0] - pointer[0]) < 0.5 and abs(at[1] - pointer[1]) < 0.5, (
        "step %d: the ground point under the pointer stays under it" % n, at, pointer)
print("wheel ok:", [round(d["render"]["camera"]["orthographicSize"], 3) for d in dumps])
PY
done
