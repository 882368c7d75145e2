#!/usr/bin/env bash
# The training queue's remove buttons are drawn clean at 1280 x 720 and 2400 x 1080: two troops
# queued, the cream margins around each 52-unit red button run smooth, with no hairline cross
# through the button's centre (a nine-slice middle squeezed into a pixel, sampled from a coarse mip
# level, drew one in a colour of its own across the button and its margins). Screenshots are kept
# in <build>/screenshots/.
# Time limit: 60 s (it took 9 s on two cores).
source "$(dirname "$0")/lib/common.sh"

cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":30,"posZ":4},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},
{"instanceId":3,"itemId":2728,"posX":18,"posZ":10}]}}
JSON

for size in 1280x720 2400x1080; do
    W=${size%x*} H=${size#*x}
    shot="$out/training_remove_buttons_$size.png"
    rm -f "$shot"
    cat >"$work/train.txt" <<SCRIPT
wait 3                        # the village is built behind the opening transition
tap cell 11 11                # select the barrack
wait 0.5
tap ui TrainButton
wait 0.5
tap ui TrainArcherButton      # two entries in the queue, each with its remove button
frames 2
tap ui TrainSwordManButton
wait 0.5
screenshot $shot
quit
SCRIPT
    on_display "$W" "$H" "$game" --width "$W" --height "$H" --fixed-dt 0.1 --seed 3 --data-dir "$work/data-$size" \
        --village "$work/village.json" --script "$work/train.txt" >"$work/game-$size.log" 2>&1 ||
        { cat "$work/game-$size.log"; exit 1; }
    convert "$shot" -depth 8 "rgb:$work/shot.rgb"
    python3 - "$work/shot.rgb" "$W" "$H" <<'PY'
import math, sys
shot, W, H = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
s = H / 720  # window pixels a UI unit; the interface is laid out 720 units tall, centred across
centre = W / s / 2

def pixel(x, y):
    i = (y * W + x) * 3
    return shot[i:i + 3]

def px(units):
    return math.floor(units * s)

# The remove buttons' boxes: 52 units square, the first from 76 units right of the centre and 320
# down, the next entry 162 units further right. Their left margin column and bottom margin row
# are cream, shaded so gently that no pixel stands out from the next; a line's edge is a sharp step.
faults = []
for entry in range(2):
    left, top = centre + 76 + 162 * entry, 320
    column = [pixel(px(left + 0.5), y) for y in range(px(top + 6), px(top + 46))]
    row = [pixel(x, px(top + 51.5)) for x in range(px(left + 6), px(left + 46))]
    for name, line in (("left margin", column), ("bottom margin", row)):
        step = max(abs(a[k] - b[k]) for a, b in zip(line, line[1:]) for k in range(3))
        print(f"{W}x{H} remove button {entry}, {name}: largest step between neighbours {step}")
        if step > 10:
            faults.append(f"{W}x{H} remove button {entry}: a line crosses its {name}")
assert not faults, faults
PY
done
echo "training remove buttons ok"
