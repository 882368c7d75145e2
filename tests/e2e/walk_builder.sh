#!/usr/bin/env bash
# A short recording under Xvfb of a builder at work: a village of one builder hut buys spikes (10 s to
# build) with --buy as the village stands (on the second frame); screenshots at 1.25 s (walking out),
# 5.75 s (working), 7.25 s (moving to another spot), 8.25 s (working again), 14.25 s (walking home),
# 17.75 s (home) and 18.05 s (home, a breath later). At each moment the run writes its picture and
# its state dump, which tells what the builder does in that picture: the builder must be in the
# state of that phase, and be drawn where it stands (its on-screen box differs from the same box in
# the picture taken once it is home). At home it waits on the side of its hut the player sees,
# turned to the player, in plain sight, and breathes: its box changes between the two pictures at
# home. Screenshots land in <build>/screenshots/.
# Time limit: 150 s (it took 32 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

echo '{"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":19,"posZ":20}]}}' > "$work/village.json"
moments="1_walking_out:25 2_working:115 3_moving_on:145 4_working_again:165 5_walking_home:285 6_home:355 7_home_breathing:361"
# One run; at each moment (a frame count) its script writes the picture and the state dump.
done_frames=0 wait_frames=-1
for moment in $moments; do
    name=walk_builder_${moment%%:*}; frames=${moment##*:}
    # A command after "frames N" runs on the frame N frames on, before it updates.
    printf 'frames %d\nscreenshot %s\ndump %s\n' $((frames - done_frames + wait_frames)) "$out/$name.png" "$work/$name.json"
    done_frames=$frames wait_frames=0
done >"$work/moments.txt"
echo quit >>"$work/moments.txt"
on_display 1280 720 "$game" --fixed-dt 0.05 --seed 5 --data-dir "$work/data" --village "$work/village.json" \
    --buy 5007@25,23 --script "$work/moments.txt" >"$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
for moment in $moments; do
    name=walk_builder_${moment%%:*}
    convert "$out/$name.png" -depth 8 "rgb:$work/$name.rgb"
done

python3 - "$work" "$moments" <<'PY'
import json, os, sys
work, moments = sys.argv[1], [m.split(":")[0] for m in sys.argv[2].split()]
W, H = 1280, 720
expected_state = {"1_walking_out": "WALK", "2_working": "ATTACK", "3_moving_on": "WALK",
                  "4_working_again": "ATTACK", "5_walking_home": "WALK", "6_home": "IDLE", "7_home_breathing": "IDLE"}
spikes_front = {(25, 24), (26, 23), (26, 24)}
hut_waiting = {(18, 20), (18, 21), (18, 19), (19, 19), (20, 19)}  # the hut's -x and -z sides

def load(moment):
    name = "walk_builder_" + moment
    state = json.load(open(os.path.join(work, name + ".json")))
    builder = [i for i in state["world"]["items"] if i["name"] == "Builder"]
    assert len(builder) == 1, builder
    drawn = [i for i in state["render"]["items"] if i["instanceId"] == builder[0]["instanceId"]]
    return builder[0], drawn[0], open(os.path.join(work, name + ".rgb"), "rb").read()

def differing_share(a, b, box):
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    differ = total = 0
    for y in range(max(0, y0), min(H, y1)):
        row = (H - 1 - y) * W * 3
        for x in range(max(0, x0), min(W, x1)):
            i = row + x * 3
            total += 1
            differ += max(abs(a[i + c] - b[i + c]) for c in range(3)) > 40
    return differ / max(total, 1)

shots = {m: load(m) for m in moments}
home_builder, home_drawn, home_pixels = shots["6_home"]
cell = lambda item: (int(item["position"][0]), int(item["position"][2]))
for moment in moments:
    builder, drawn, pixels = shots[moment]
    assert builder["state"] == expected_state[moment], (moment, builder)
    cx, cy = drawn["screenCentre"]
    assert 0 < cx < W and 0 < cy < H, f"{moment}: the builder is off screen at {cx:.0f},{cy:.0f}"
    if builder["state"] == "ATTACK":
        assert cell(builder) in spikes_front and builder["position"][0] % 1 == 0, (moment, builder)
    if moment not in ("6_home", "7_home_breathing"):
        share = differing_share(pixels, home_pixels, drawn["screenBounds"])
        print(f"{moment}: builder {builder['state']} facing {builder['direction']} at {cell(builder)}, "
              f"{share:.2f} of its box differs from the picture once home")
        assert share > 0.15, f"{moment}: the builder is not drawn where it stands"
assert cell(home_builder) in hut_waiting and home_builder["position"][0] % 1 == 0, home_builder
assert home_builder["direction"] == "BOTTOM", home_builder
# In plain sight: where it waits, the picture differs from the one taken while it was away at work.
share = differing_share(home_pixels, shots["2_working"][2], home_drawn["screenBounds"])
print(f"6_home: builder at {cell(home_builder)}, {share:.2f} of its box differs from the picture while it works")
assert share > 0.15, "the builder at home is hidden"
breath_builder, breath_drawn, breath_pixels = shots["7_home_breathing"]
assert breath_builder["position"] == home_builder["position"], breath_builder
breath = differing_share(breath_pixels, home_pixels, home_drawn["screenBounds"])
print(f"7_home_breathing: {breath:.3f} of its box changed 0.3 s later")
assert breath > 0.01, "the idle builder stands as still as a picture"
print("walk builder ok:", ", ".join(moments))
PY

# A malformed purchase is refused like any bad option.
for bad in x 5007@25 5007@a,b; do
    status=0
    "$game" --headless --frames 1 --buy "$bad" > /dev/null 2>&1 || status=$?
    [ "$status" -eq 2 ] || { echo "--buy $bad was not refused ($status)" >&2; exit 1; }
done
