#!/usr/bin/env bash
# Interstitials never land on a player who is acting. The advert timer keeps its rule (a request
# every 50 to 99 s), but a request that comes due while the settings panel is open, or within 10 s
# of game time after a tap, a purchase, a collection or the return from a raid, waits and shows at
# the first free moment after. Turning "Adverts" off in the settings panel takes the banner away at
# once and nothing shows while it is off; turning it on again brings the banner back.
set -euo pipefail
game=$2/bin/gridhold   # with adverts (the player launcher turns them off)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A town centre, a builder's hut with its free builder, and a gold mine that fills in 75 s.
cat >"$work/village.json" <<'JSON'
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":8833,"posX":10,"posZ":10},{"instanceId":3,"itemId":3265,"posX":26,"posZ":14}]}}
JSON

python3 - "$game" "$work" <<'PY'
import json, os, re, subprocess, sys
game, work = sys.argv[1], sys.argv[2]

def play(name, events, then=()):
    """The village of a returning player on a fresh folder. EVENTS are (game time, script
    command) pairs; THEN are script lines run after the last of them. Returns the game's output."""
    lines, now = [], 0.0
    for time, command in sorted(events, key=lambda e: e[0]):
        if time > now:
            lines.append("wait %.2f" % (time - now))
            now = time
        lines.append(command)
    lines += list(then) + ["quit"]
    lines = [re.sub(r"^DUMP(\w+)$", r"dump %s/\1.json" % work, line) for line in lines]
    open(os.path.join(work, name + ".txt"), "w").write("\n".join(lines) + "\n")
    run = subprocess.run([game, "--headless", "--policy-agreed", "--seed", "3", "--fixed-dt", "0.1",
                          "--data-dir", os.path.join(work, name + "_data"),
                          "--village", os.path.join(work, "village.json"), "--frames", "100000",
                          "--script", os.path.join(work, name + ".txt")], capture_output=True, text=True)
    assert run.returncode == 0, (name, run.stdout, run.stderr)
    return run.stdout + run.stderr

def dump(name):
    return json.load(open(os.path.join(work, name + ".json")))

def adverts(name):
    return dump(name)["publisher"]["adverts"]

def interstitial_shown(name):
    a = adverts(name)
    return a["bannerNetwork"]["interstitialShown"] or a["interstitialNetwork"]["interstitialShown"]

def held(name, why):
    assert not interstitial_shown(name), "%s: an interstitial opened %s" % (name, why)
    assert adverts(name)["interstitialWaiting"], "%s: the request should wait %s" % (name, why)

def shown(name, why):
    assert interstitial_shown(name), "%s: the held-back interstitial should show %s: %s" % (name, why, adverts(name))
    assert not adverts(name)["interstitialWaiting"], name

def quiet_checks(name, last_act):
    """Dumps 9.5 s and 10.7 s after the player's last act (a tap's release comes a frame later)."""
    return [(last_act + 9.5, "DUMP%s_quiet9" % name), (last_act + 10.7, "DUMP%s_quiet10" % name)]

# The first request of this seed, and a producer that is ready to collect shortly before it.
play("learn", [(1, "DUMPlearn")])
first = adverts("learn")["secondsToNextRequest"] + dump("learn")["time"]
assert 50 <= first < 100, first
play("ready", [(first - 3, "DUMPready")])
ready = next(i for i in dump("ready")["world"]["items"] if i.get("readyForCollection"))
print("the first request comes at %.1f s; %s is ready to collect" % (first, ready["name"]))

# Players who act up to the moment the request comes due, then leave the game be: each case is
# its acts and the game time of the last one.
last_tap = 3 + 5 * (int(first // 5))
cases = {
    "tap": ([(t, "tap ui GoldInfo") for t in range(3, last_tap + 1, 5)], last_tap),
    "purchase": ([(first - 4, "tap ui ShopButton"), (first - 3.5, "tap ui CategoryItem_RESOURCES"),
                  (first - 3, "tap ui SubCategoryItem_GOLD_MINE")], first - 3),
    "collection": ([(first - 2, "tap cell %d %d" % (ready["position"][0] + 1, ready["position"][2] + 1))], first - 2),
    # The panel stays open long after the request: the quiet time alone would let it through.
    "settings": ([(3, "tap ui SettingsButton"), (first + 18, "DUMPsettings_open"),
                  (first + 20, "tap ui SettingsDismiss")], first + 20),
}
for name, (acts, last_act) in cases.items():
    log = play(name, acts + [(max(first, last_act) + 0.5, "DUMP%s_due" % name)] + quiet_checks(name, last_act))
    assert "ShowInterstial\n" in log, name + ": the timer should have come due"
    held(name + "_due", "right after the " + name)
    held(name + "_quiet9", "9.5 s after the " + name)
    shown(name + "_quiet10", "10 s after the " + name)
    print("ok: after the %s the interstitial waits 10 s" % name)
collected = next(i for i in dump("collection_due")["world"]["items"] if i["instanceId"] == ready["instanceId"])
assert not collected["readyForCollection"], "the tap should have collected the " + ready["name"]
mines = [i for i in dump("purchase_due")["world"]["items"] if i["name"] == "Gold Mine"]
assert len(mines) == 2, "the shop should have sold a second gold mine"
held("settings_open", "over the open settings panel")
overlay = next(w for w in dump("settings_open")["ui"]["openWindows"] if w["name"] == "GameOverlayWindow")
assert "SETTINGS" in overlay["texts"], ("the settings panel should be open", overlay["texts"])

# A raid that lasts past the request: the quiet time counts from the moment the village is back.
play("raid", [(3, "tap ui AttackButton"), (first + 2, "tap ui HomeButton")],
     ["until ui AttackButton", "DUMPraid_back", "wait 9.4", "DUMPraid_quiet9", "wait 1.2", "DUMPraid_quiet10"])
back = dump("raid_back")["time"]
print("home at %.1f s, %.1f s after the HOME tap" % (back, back - first - 2))
held("raid_back", "on the return from the raid")
held("raid_quiet9", "9.4 s after the return from the raid")
shown("raid_quiet10", "10 s after the return from the raid")
print("ok: after a raid the interstitial waits 10 s from the return")

# The switch: off takes the banner away at once and keeps every advert away; on brings the banner back.
log = play("switch", [(2.8, "DUMPswitch_before"), (3, "tap ui SettingsButton"), (3.5, "tap ui AdvertsToggle"),
                      (3.8, "DUMPswitch_off"), (4, "tap ui SettingsDismiss"), (first + 30, "DUMPswitch_later"),
                      (first + 31, "tap ui SettingsButton"), (first + 31.5, "tap ui AdvertsToggle"),
                      (first + 32, "DUMPswitch_on")])
assert adverts("switch_before")["bannerNetwork"]["bannerShown"], "the banner shows two seconds in"
off = adverts("switch_off")
assert not off["on"] and not off["bannerNetwork"]["bannerShown"], ("the switch hides the banner at once", off)
later = adverts("switch_later")
assert not later["bannerNetwork"]["bannerShown"] and not interstitial_shown("switch_later"), later
assert not later["interstitialWaiting"], "nothing waits while adverts are off"
assert "ShowInterstialGameOverSurvival" not in log, "no interstitial is even asked for while adverts are off"
on = adverts("switch_on")
assert on["on"] and on["bannerNetwork"]["bannerShown"], ("turned on again, the banner is back", on)
print("ok: the Adverts switch hides the banner at once and shows nothing while off")
PY
