#!/usr/bin/env bash
# Under the progression rules a player selects a gold mine, sees the next level's price over the
# Upgrade button and taps it: the price is paid, the only builder works at the mine for the level's
# 20 s while the mine stays in the village, and then it is level 2 with the level table's health
# and production rate, stored in the base file. The run is killed halfway through a second upgrade
# and started again: the upgrade goes on where it was and ends. The button says why it cannot be
# had: no free builder, not enough elixir, the town centre's level, the top level.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$game" --headless --fixed-dt 0.05 --seed 5 --frames 20000 --rules progression "$@"; }
village() {  # TOWN-CENTRE-LEVEL MINE-LEVEL
  cat <<JSON
{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":2496,"posX":10,"posZ":10,"level":$1},{"instanceId":3,"itemId":3265,"posX":30,"posZ":10,"level":$2},{"instanceId":4,"itemId":4856,"posX":30,"posZ":30}]}}
JSON
}
amounts() { mkdir -p "$1"; echo "{\"amounts\":{\"gold\":$2,\"elixir\":$3,\"diamonds\":0}}" >"$1/progress.json"; }
options() {  # the option buttons of what is selected, as the dump lists them
  python3 -c "import json,sys; print([b['label'] for w in json.load(open(sys.argv[1]))['ui']['openWindows'] if w['name']=='ItemOptionsWindow' for b in w['buttons'] if b['name']=='UpgradeButton'][0])" "$1"
}

village 2 1 >"$work/v.json"
amounts "$work/data" 900 900
cat >"$work/up.txt" <<SCRIPT
wait 3
tap cell 31 11                     # the gold mine
wait 1
dump $work/selected.json
tap ui UpgradeButton
wait 2
dump $work/working.json
tap cell 31 31                     # the elixir collector, while the only builder is away
wait 1
dump $work/busy.json
tap ui UpgradeButton
wait 1
dump $work/busy-notice.json
tap ui CloseButton
wait 20
dump $work/done.json
tap cell 31 11
wait 1
tap ui InfoButton
wait 1
dump $work/info.json
quit
SCRIPT
run --data-dir "$work/data" --village "$work/v.json" --script "$work/up.txt"
cp "$work/data/StreamingAssets/db.json" "$work/db-done.json"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
def item(dump, name): return next(i for i in dump["world"]["items"] if i["name"] == name)
def upgrade_label(dump):
    return next(b["label"] for w in dump["ui"]["openWindows"] if w["name"] == "ItemOptionsWindow"
                for b in w["buttons"] if b["name"] == "UpgradeButton")
assert upgrade_label(load("selected")) == "Upgrade 120", upgrade_label(load("selected"))
working = load("working")
assert working["world"]["resources"]["elixir"] == 900 - 120, working["world"]["resources"]
mine = item(working, "Gold Mine")
assert mine["level"] == 1 and "upgradeEnd" in mine and mine["health"] == 600, mine
assert item(working, "Builder")["building"] == mine["instanceId"], "the builder works at the mine"
assert upgrade_label(load("busy")) == "Upgrade 120 All builders are busy", upgrade_label(load("busy"))
assert load("busy-notice")["ui"]["windows"][-1] == "BuildersBusyWindow"
done = load("done")
mine = item(done, "Gold Mine")
assert mine["level"] == 2 and "upgradeEnd" not in mine and mine["health"] == 750, mine
assert "building" not in item(done, "Builder"), "the builder is free again"
info = next(w for w in load("info")["ui"]["openWindows"] if w["name"] == "InfoWindow")["texts"]
for row in (["Level", "2 > 3"], ["Health Points", "750 > 900"], ["Production Rate", "9600 > 14400"]):
    i = info.index(row[0])
    assert info[i + 1] == row[1], (row, info)
record = next(r for r in json.load(open(os.path.join(work, "db-done.json")))["sceneData"]["items"] if r["instanceId"] == 3)
assert record["level"] == 2 and "upgradeEnd" not in record, record
print("ok: an upgrade with its builder")
PY

# Killed halfway through the next upgrade (60 s to level 3, with the town centre at 3), then started again.
village 3 2 >"$work/v3.json"
amounts "$work/again" 900 900
cat >"$work/half.txt" <<SCRIPT
wait 3
tap cell 31 11
wait 1
tap ui UpgradeButton
wait 30
dump $work/half.json
quit
SCRIPT
run --data-dir "$work/again" --village "$work/v3.json" --script "$work/half.txt"
cat >"$work/resume.txt" <<SCRIPT
wait 3
dump $work/resumed.json
wait 35
dump $work/finished.json
quit
SCRIPT
run --data-dir "$work/again" --script "$work/resume.txt"
python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def load(name): return json.load(open(os.path.join(work, name + ".json")))
def mine(name): return next(i for i in load(name)["world"]["items"] if i["name"] == "Gold Mine")
end = mine("half")["upgradeEnd"]
resumed = load("resumed")
assert mine("resumed")["level"] == 2 and mine("resumed")["upgradeEnd"] == end, (mine("resumed"), end)
assert resumed["world"]["villageClock"] < end, "the clock went on from its last save"
assert any(i.get("building") == 3 for i in resumed["world"]["items"]), "a builder works at it again"
assert mine("finished")["level"] == 3 and "upgradeEnd" not in mine("finished"), mine("finished")
print("ok: an upgrade survives a restart")
PY

# What the button says when the next level cannot be had.
check() {  # TOWN-CENTRE-LEVEL MINE-LEVEL GOLD ELIXIR CELL EXPECTED
  rm -rf "$work/case"; amounts "$work/case" "$3" "$4"
  village "$1" "$2" >"$work/case.json"
  printf 'wait 3\ntap cell %s\nwait 1\ndump %s\nquit\n' "$5" "$work/case-dump.json" >"$work/case.txt"
  run --data-dir "$work/case" --village "$work/case.json" --script "$work/case.txt" >/dev/null 2>&1
  [ "$(options "$work/case-dump.json")" = "$6" ] || { echo "town centre $1, mine $2: '$(options "$work/case-dump.json")', not '$6'"; exit 1; }
}
check 2 1 900 50 "31 11" "Upgrade 120 Not enough elixir"
check 1 1 900 900 "31 11" "Upgrade 120 Upgrade the town centre"
check 5 5 900 900 "31 11" "Upgrade Top level"
check 1 1 900 900 "11 11" "Upgrade 300"
echo "ok: the reasons"
