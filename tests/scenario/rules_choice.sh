#!/usr/bin/env bash
# A first-time player accepts the consent and the village loads with the choice of rules over it,
# one sentence each; the choice is stored and played at once, and a later start plays it without
# asking. The settings panel names the rules in force and switches them, the village staying.
# --rules chooses for one run and skips the panel; a --policy-agreed run plays the sandbox.
set -euo pipefail
game=$2/bin/gridhold   # the bare game: no policy accepted beforehand
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$game" --headless --fixed-dt 0.0166667 --seed 3 "$@" >>"$work/log" 2>&1; }

cat >"$work/accept.txt" <<SCRIPT
wait 0.5
tap 350 430                  # tick "I have read and accept the Privacy Policy"
wait 0.2
tap 902 539                  # ACCEPT
until ui ProgressionChoice   # the village loads with the choice over it
wait 0.5
dump $work/offered.json
tap ui ProgressionChoice
wait 1
dump $work/chosen.json
quit
SCRIPT
run --data-dir "$work/data" --script "$work/accept.txt" --frames 2000

cat >"$work/switch.txt" <<SCRIPT
wait 3
dump $work/later.json
tap ui SettingsButton
wait 0.5
dump $work/settings.json
tap ui RulesSwitch           # back to the sandbox; the village is built again under it
wait 3
dump $work/switched.json
quit
SCRIPT
run --data-dir "$work/data" --script "$work/switch.txt" --frames 2000
cp "$work/data/settings.json" "$work/settings-after-switch.json"
run --data-dir "$work/data" --rules progression --frames 200 --dump-state "$work/one-run.json"
run --data-dir "$work/data" --policy-agreed --frames 200 --dump-state "$work/agreed.json"
run --data-dir "$work/fresh" --rules progression --script "$work/accept.txt" --frames 300 --dump-state "$work/forced.json" || true

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
def window(dump, name): return next(w for w in dump["ui"]["openWindows"] if w["name"] == name)

offered = load("offered")
assert offered["world"]["items"], "the village stands under the panel"
panel = window(offered, "RulesChoiceWindow")
assert {"Sandbox: build anything, free.", "Progression: earn, build, upgrade, raid for loot."} <= set(panel["texts"]), panel
assert offered["world"]["rules"] == "sandbox"

chosen = load("chosen")
assert chosen["world"]["rules"] == "progression" and "RulesChoiceWindow" not in chosen["ui"]["windows"], chosen["ui"]["windows"]

later = load("later")
assert later["world"]["rules"] == "progression" and "RulesChoiceWindow" not in later["ui"]["windows"], "stored, not asked again"
settings = window(load("settings"), "GameOverlayWindow")
assert "Progression" in settings["texts"], settings["texts"]
switched = load("switched")
assert switched["world"]["rules"] == "sandbox"
assert [i["instanceId"] for i in switched["world"]["items"] if not i["name"] in ("Builder", "SwordMan", "Archer", "ArcherTower")] == \
       [i["instanceId"] for i in later["world"]["items"] if not i["name"] in ("Builder", "SwordMan", "Archer", "ArcherTower")], "the village stays"
assert json.load(open(os.path.join(work, "settings-after-switch.json")))["RULES"] == "sandbox"

assert load("one-run")["world"]["rules"] == "progression", "--rules plays for one run"
assert json.load(open(os.path.join(work, "data", "settings.json")))["RULES"] == "sandbox", "--rules stores nothing"
assert load("agreed")["world"]["rules"] == "sandbox", "a scripted run plays the sandbox"
forced = load("forced")
assert forced["world"]["rules"] == "progression" and "RulesChoiceWindow" not in forced["ui"]["windows"], forced["ui"]["windows"]
print("rules choice: ok")
PY
