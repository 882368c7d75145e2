#!/usr/bin/env bash
# A first-time player on a fresh data folder: the consent screen comes first, the accept button
# only works once the box is ticked, acceptance is kept and a later start goes straight to the
# village. In the village the banner comes two seconds in and the advert timer keeps asking;
# --no-ads shows nothing. The accounts never reach the output.
set -euo pipefail
game=$2/bin/gridhold   # the bare game: no policy accepted beforehand
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/accept.txt" <<'SCRIPT'
wait 0.5                 # the start panel shows after a fifth of a second
tap 902 539              # ACCEPT while the box is not ticked: nothing happens
wait 0.2
tap 350 430              # tick "I have read and accept the Privacy Policy"
wait 0.2
tap 902 539              # ACCEPT
wait 4                   # the village is built behind the opening transition
SCRIPT

"$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/fresh" --frames 30 \
    --dump-state "$work/first.json" >"$work/first.log" 2>&1
"$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --script "$work/accept.txt" \
    --frames 600 --dump-state "$work/accepted.json" >"$work/accepted.log" 2>&1
"$game" --headless --fixed-dt 0.0166667 --seed 3 --data-dir "$work/data" --frames 3 \
    --dump-state "$work/later.json" >"$work/later.log" 2>&1
"$game" --headless --fixed-dt 0.1 --seed 3 --data-dir "$work/data" --frames 1200 \
    --dump-state "$work/adverts.json" >"$work/adverts.log" 2>&1
"$game" --headless --fixed-dt 0.1 --seed 3 --data-dir "$work/data" --frames 1200 --no-ads \
    --dump-state "$work/noads.json" >"$work/noads.log" 2>&1
"$game" --headless --seed 3 --data-dir "$work/agreed" --policy-agreed --frames 3 \
    --dump-state "$work/agreed.json" >/dev/null 2>&1

python3 - "$work" "$2/assets/Publisher.json" <<'PY'
import json, os, sys
work, publisher = sys.argv[1], json.load(open(sys.argv[2]))
def dump(name): return json.load(open(os.path.join(work, name + ".json")))["publisher"]
def settings(folder): return json.load(open(os.path.join(work, folder, "settings.json")))

first = dump("first")
assert first["scene"] == "StartScene", first
assert first["consent"]["startPolicyShown"] and not first["consent"]["acceptInteractable"], first
assert abs(first["consent"]["acceptOpacity"] - 0.3) < 1e-6, first
assert settings("fresh").get("OPT_OUT_TOGGLE") == 1 and "AGREED_START_POLICY" not in settings("fresh")

accepted = json.load(open(os.path.join(work, "accepted.json")))
assert accepted["publisher"]["scene"] == "MainScene", accepted["publisher"]
assert accepted["world"]["items"], "the village should stand after the acceptance"
assert settings("data")["AGREED_START_POLICY"] == 1

assert dump("later")["scene"] == "MainScene", "a later start goes straight to the village"
assert dump("agreed")["scene"] == "MainScene", "--policy-agreed on a fresh folder skips the consent"

adverts = dump("adverts")["adverts"]
assert adverts["on"] and adverts["inited"] and adverts["bannerNetwork"]["bannerShown"], adverts
assert adverts["profile"] in ("Quellbrook Studios GooglePlay", "Tamsolt Studios GooglePlay"), adverts
assert 0 < adverts["secondsToNextRequest"] < 100, adverts
log = open(os.path.join(work, "adverts.log")).read()
assert log.count("ShowInterstialGameOverSurvival") >= 1 and "ShowInterstial\n" in log, "120 s should bring a request"

noads = dump("noads")["adverts"]
assert not noads["on"] and not noads["bannerNetwork"]["bannerShown"], noads
assert not noads["interstitialNetwork"]["interstitialShown"] and not noads["bannerNetwork"]["interstitialShown"], noads
assert "ShowInterstialGameOverSurvival" not in open(os.path.join(work, "noads.log")).read()

secrets = [p[k] for p in publisher["profiles"]
           for k in ("interstitialNetworkAppId", "interstitialNetworkAppSignature", "bannerNetworkSdkKey")]
for name in ("first", "accepted", "later", "adverts", "noads"):
    text = open(os.path.join(work, name + ".log")).read() + open(os.path.join(work, name + ".json")).read()
    assert not any(s in text for s in secrets), name + " leaks an account value"
print("consent and adverts: ok")
PY
