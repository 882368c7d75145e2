#!/usr/bin/env bash
# The publisher's screens in the real window under Xvfb. A first run on a fresh folder, played with
# real X clicks (xdotool): the consent panel, the tick box, ACCEPT, then the village with the test
# banner along the top, each picture taken by the game once it has seen the click before. A second
# run on a fast fixed clock waits for the advert timer and shows the full-screen interstitial, its
# title dark on the cream panel.
# Screenshots go to <build>/screenshots/.
# Time limit: 150 s (it took 35 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
game=$build/bin/gridhold   # the bare game: the consent screen is what this test is about
cat >"$work/consent.txt" <<SCRIPT
wait 1.5
screenshot $out/consent_start.png
until released 1
wait 0.5
screenshot $out/consent_ticked.png
until released 2
wait 5                   # the village, then the banner two seconds in
screenshot $out/consent_village_banner.png
quit
SCRIPT
rm -f "$out"/consent_*.png
play 1280 720 "$work/first.log" --seed 5 --fixed-dt 0.05 --data-dir "$work/data" --script "$work/consent.txt" \
    --dump-state "$work/first.json"
wait_for_file "$out/consent_start.png" "$work/first.log"
click 350 430            # the tick box
wait_for_file "$out/consent_ticked.png" "$work/first.log"
click 902 539            # ACCEPT
end_game "$work/first.log"

cat >"$work/interstitial.txt" <<'SCRIPT'
wait 101                 # the advert timer asks within 50 to 99 seconds of game time
screenshot INTERSTITIAL
wait 0.5
quit
SCRIPT
sed -i "s|INTERSTITIAL|$out/advert_interstitial.png|" "$work/interstitial.txt"
on_display 1280 720 "$game" --seed 5 --data-dir "$work/data" --fixed-dt 0.5 \
    --script "$work/interstitial.txt" --dump-state "$work/advert.json" >"$work/advert.log" 2>&1 ||
    { cat "$work/advert.log"; exit 1; }

python3 - "$work" "$out" <<'PY'
import json, os, subprocess, sys
work, out = sys.argv[1], sys.argv[2]
first = json.load(open(os.path.join(work, "first.json")))["publisher"]
assert first["scene"] == "MainScene" and first["consent"]["agreedStartPolicy"], first
assert first["adverts"]["bannerNetwork"]["bannerShown"], first["adverts"]
advert = json.load(open(os.path.join(work, "advert.json")))["publisher"]["adverts"]
shown = advert["bannerNetwork"]["interstitialShown"] or advert["interstitialNetwork"]["interstitialShown"]
assert shown, advert
def mean(name, crop):
    return float(subprocess.check_output(["convert", os.path.join(out, name), "-crop", crop, "-format", "%[fx:mean]", "info:"]))
# The start panel is cream, the unticked ACCEPT faded; the interstitial darkens the whole screen.
assert mean("consent_start.png", "200x80+300+600") > 0.5, "the consent backdrop should be bright"
assert mean("advert_interstitial.png", "1280x120+0+0") < 0.2, "the interstitial should cover the screen"
assert mean("consent_village_banner.png", "400x40+440+8") < 0.35, "the banner should stand along the top edge"
# The advert's title is dark on its cream panel, as every panel's title is: no white in its row
# (the cream has far less blue than white has).
blue = float(subprocess.check_output(["convert", os.path.join(out, "advert_interstitial.png"), "-crop", "640x80+320+210",
                                      "-channel", "B", "-separate", "-format", "%[fx:maxima]", "info:"]))
assert blue < 0.9, ("white letters on the advert's cream panel", blue)
print("publisher screens: ok")
PY
