#!/usr/bin/env bash
# The consent screen's backdrop of tiled clouds shows no seam between its tiles at a fractional
# interface scale (2402 x 1081, the canvas of the browser's 915 x 412 phone at a pixel ratio of
# 2.625), nor at 1280 x 720 and 2400 x 1080. A seam is a line of pixels a little darker than the
# pixels on both sides of it, along most of a tile edge; the test looks for such columns and rows
# left of the start panel. Screenshots are kept in <build>/screenshots/.
# Time limit: 60 s (it took 6 s on two cores).
source "$(dirname "$0")/lib/common.sh"
game=$build/bin/gridhold   # the bare game: a fresh folder starts on the consent screen

for size in 2402x1081 1280x720 2400x1080; do
    W=${size%x*} H=${size#*x}
    shot="$out/consent_backdrop_$size.png"
    rm -f "$shot"
    printf 'wait 1\nscreenshot %s\nquit\n' "$shot" >"$work/backdrop.txt"
    on_display "$W" "$H" "$game" --width "$W" --height "$H" --fixed-dt 0.1 --seed 5 --data-dir "$work/data-$size" \
        --script "$work/backdrop.txt" >"$work/game-$size.log" 2>&1 || { cat "$work/game-$size.log"; exit 1; }
    convert "$shot" -depth 8 "rgb:$work/shot.rgb"
    python3 - "$work/shot.rgb" "$W" "$H" <<'PY'
import sys
shot, W, H = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
def pixel(x, y):
    i = (y * W + x) * 3
    return shot[i:i + 3]
def dip(a, b, c):  # b darker than both a and c in every channel
    return all(b[k] <= min(a[k], c[k]) - 4 for k in range(3))
band = int(W / 2 - 450 * H / 720)  # the backdrop left of the start panel (880 units wide, centred)
columns = [x for x in range(1, band - 1)
           if sum(dip(pixel(x - 1, y), pixel(x, y), pixel(x + 1, y)) for y in range(0, H, 3)) > 0.3 * H / 3]
rows = [y for y in range(1, H - 1)
        if sum(dip(pixel(x, y - 1), pixel(x, y), pixel(x, y + 1)) for x in range(0, band, 2)) > 0.3 * band / 2]
print(f"{W}x{H}: seam columns {columns}, seam rows {rows}")
assert not columns and not rows, "seams between the backdrop's tiles"
PY
done
echo "consent backdrop ok"
