#!/usr/bin/env bash
# A real click (xdotool) on the coin that floats over a ready gold mine collects, at 1280 x 720 and
# at 2400 x 1080, where the coin floats over the barrack behind the mine: the gold goes up by 100,
# the coin goes and nothing is selected. The mine fills on a fixed clock (real time follows game
# time). Screenshots of the ready mine and of the collection go to <build>/screenshots/.
# Time limit: 150 s (it took 38 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":14,"posZ":28},{"instanceId":5,"itemId":3265,"posX":20,"posZ":20},{"instanceId":6,"itemId":8833,"posX":23,"posZ":23}]}}' \
    >"$work/village.json"
for size in "1280 720" "2400 1080"; do
    set -- $size
    W=$1 H=$2 tag="$1x$2"
    # Where the coin floats once the mine is ready: a headless run of the same start tells.
    printf 'wait 80\ndump %s\nquit\n' "$work/probe.json" >"$work/probe.txt"
    rm -rf "$work/probe"
    "$game" --headless --width "$W" --height "$H" --seed 5 --fixed-dt 1 --data-dir "$work/probe" \
        --village "$work/village.json" --script "$work/probe.txt" >/dev/null 2>&1
    read -r nx ny < <(python3 -c "
import json, sys
mine = next(i for i in json.load(open(sys.argv[1]))['render']['items'] if i['instanceId'] == 5)
print(round(mine['collectNote'][0]), round($H - mine['collectNote'][1]))" "$work/probe.json")
    printf '%s\n' "wait 80 $out/collect_note_ready_$tag.png" "$nx $ny 1 $out/collect_note_collected_$tag.png" >"$work/steps.txt"
    rm -rf "$work/data"
    click_through "$W" "$H" "$work/run.log" "$work/steps.txt" --seed 5 --fixed-dt 1 --data-dir "$work/data" \
        --village "$work/village.json" --dump-state "$work/state.json"
    python3 - "$work/state.json" "$tag" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
world = d["world"]
assert world["resources"]["gold"] == 300, ("the click on the coin collected 100 gold", world["resources"])
mine = next(i for i in d["render"]["items"] if i["instanceId"] == 5)
assert mine["collectNote"] is None, "the coin went"
assert d["input"]["selectedInstanceId"] != 6 and "ItemOptionsWindow" not in d["ui"]["windows"], (
    "the barrack under the coin was not selected", d["input"], d["ui"]["windows"])
print("coin clicked at", sys.argv[2])
PY
done
