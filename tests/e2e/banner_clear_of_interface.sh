#!/usr/bin/env bash
# The advert banner along the top edge covers nothing the player reads or taps: in the real window at
# 800 x 600, 1280 x 720 and 2400 x 1080, with a real click on ATTACK, the village's resource counters
# and settings button and the raid's "ENEMY VILLAGE" title and hint stand below the banner's strip
# (the dump lists the texts and buttons that overlap the strip). Screenshots go to <build>/screenshots/.
# Time limit: 120 s (it took 33 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
game=$build/bin/gridhold   # adverts on: the player launcher turns them off
for size in "800 600" "1280 720" "2400 1080"; do
    set -- $size
    W=$1; H=$2; tag="${W}x${H}"
    attack=$(python3 -c "s = $H / 720; print(round(112 * s), round(614 * s))")
    cat >"$work/steps.txt" <<STEPS
wait 3 $out/banner_village_$tag.png
wait 0.1 $work/village.json
$attack 2.5 $out/banner_raid_$tag.png
wait 0.1 $work/raid.json
STEPS
    click_through "$W" "$H" "$work/game.log" "$work/steps.txt" --policy-agreed --seed 5 --fixed-dt 0.1 \
        --data-dir "$work/data-$tag"
    python3 - "$work" "$tag" <<'PY'
import json, sys
work, tag = sys.argv[1], sys.argv[2]
for name, mode in (("village", "NORMAL"), ("raid", "ATTACK")):
    d = json.load(open("%s/%s.json" % (work, name)))
    adverts = d["publisher"]["adverts"]
    assert adverts["bannerNetwork"]["bannerShown"], (tag, name, "the banner should show")
    assert d["world"]["mode"] == mode, (tag, name, d["world"]["mode"])
    assert adverts["coveredByBanner"] == [], (tag, name, "under the banner:", adverts["coveredByBanner"])
texts = [t for w in d["ui"]["openWindows"] for t in w["texts"]]
assert "ENEMY VILLAGE" in texts, texts
print("%s: nothing under the banner in the village or the raid" % tag)
PY
done
