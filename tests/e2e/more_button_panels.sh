#!/usr/bin/env bash
# The publisher's "More" button at the left edge of the village gives way to every panel: with real
# X clicks at 1280 x 720 and 2400 x 1080, the settings button opens the settings panel and "More"
# goes at once (the panel's cream shows where the button stood); a click on the Sound icon, which
# lies where "More" stood, stays with the panel (it stays open, no store page is asked for); closed,
# the panel gives the button back. Screenshots go to <build>/screenshots/.
# Time limit: 150 s (it took 38 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1; H=$2; tag="${W}x${H}"
    cat >"$work/steps.txt" <<STEPS
wait 4 $out/more_village_$tag.png
wait 0.1 $work/village.json
$(ui 67 67) 0.5 $out/more_settings_open_$tag.png
wait 0.1 $work/open.json
$(ui 75 306) 0.5 $work/after_icon.json
$(ui 800 600) 0.6 $work/closed.json
STEPS
    click_through "$W" "$H" "$work/game.log" "$work/steps.txt" --seed 5 --fixed-dt 0.1 --data-dir "$work/data-$tag"
    python3 - "$work" "$out/more_settings_open_$tag.png" "$H" <<'PY'
import json, subprocess, sys
work, picture, height = sys.argv[1], sys.argv[2], int(sys.argv[3])
def dump(name): return json.load(open("%s/%s.json" % (work, name)))
def settings_open(d):
    overlay = next(w for w in d["ui"]["openWindows"] if w["name"] == "GameOverlayWindow")
    return "SETTINGS" in overlay["texts"]
assert dump("village")["publisher"]["moreApps"]["shown"], "More shows in the free village"
opened = dump("open")
assert settings_open(opened) and not opened["publisher"]["moreApps"]["shown"], "More hides under the open panel"
after = dump("after_icon")
assert settings_open(after) and not after["publisher"]["moreApps"]["shown"], "the click stays with the panel"
closed = dump("closed")
assert not settings_open(closed) and closed["publisher"]["moreApps"]["shown"], "More is back once the panel closes"
# Between the Sound and Adverts rows, where "More" stood, the panel's plain cream shows.
s = height / 720
crop = "%dx%d+%d+%d" % (90 * s, 22 * s, 36 * s, 338 * s)
rgb = subprocess.check_output(["convert", picture, "-crop", crop, "-scale", "1x1!", "-format",
                               "%[fx:r] %[fx:g] %[fx:b]", "info:"]).split()
r, g, b = map(float, rgb)
assert r > 0.8 and g > 0.75 and b < r - 0.08, ("the panel's cream, not the button, where More stood", rgb)
print("more button at %d px tall: ok" % height)
PY
    if grep -q "SDL_OpenURL\|xdg-open" "$work/game.log"; then echo "a store page was asked for"; exit 1; fi
done
