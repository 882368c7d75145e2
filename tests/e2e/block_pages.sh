#!/usr/bin/env bash
# The sprite pages are BC3 blocks: under Xvfb the GL samples them as they are, and with
# --decode-blocks the game decodes them to RGBA as it does on a GPU without S3TC. The two pictures
# of the same village must agree to within the rounding of the colours between a block's ends
# (a decoder that read a block's bits or channels wrongly changes whole sprites); both must show
# the village (a blank array would agree with itself).
# Time limit: 60 s (it took 10 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

shoot() {  # name, extra options...
    local name=$1; shift
    on_display 1280 720 "$game" --frames 20 --fixed-dt 0.05 --seed 7 \
        --data-dir "$work/data-$name" --screenshot "$out/$name.png" "$@" > "$work/$name.out" 2>&1
    convert "$out/$name.png" -depth 8 "rgb:$work/$name.rgb"
}
shoot block_pages_sampled
shoot block_pages_decoded --decode-blocks
grep -q "BC3 textures sampled as they are" "$work/block_pages_sampled.out" ||
    { echo "this GL does not sample BC3 (S3TC): only the decoded path ran"; grep "GL:" "$work/block_pages_sampled.out"; }
grep -q "BC3 textures decoded to RGBA" "$work/block_pages_decoded.out"

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
a = open(f"{work}/block_pages_sampled.rgb", "rb").read()
b = open(f"{work}/block_pages_decoded.rgb", "rb").read()
assert len(a) == len(b) == 1280 * 720 * 3
worst = max(abs(x - y) for x, y in zip(a, b))
apart = sum(1 for i in range(0, len(a), 3) if max(abs(a[i + c] - b[i + c]) for c in range(3)) > 4) / (1280 * 720)
# The village shows: the middle of the screen holds more than the two ground colours' spread.
middle = [a[(y * 1280 + x) * 3:(y * 1280 + x) * 3 + 3] for y in range(260, 460, 4) for x in range(440, 840, 4)]
distinct = len(set(middle))
print(f"largest difference {worst}, pixels more than 4 apart {apart:.4%}, distinct colours in the middle {distinct}")
assert apart < 0.001, "the decoded pages differ from what the GL samples"
assert distinct > 500, "no village in the middle of the screen"
PY
