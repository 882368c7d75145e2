#!/usr/bin/env bash
# A raid played with the real pointer under Xvfb (xdotool clicks through SDL): the attack button,
# the troop buttons, three sword men before a thick wall and the rest of the army dropped east of a
# small base. Screenshots a few seconds apart show troops walking, a wall breaking, the tower's arrows
# and the cannon's balls in flight, buildings falling to rubble, and the result window; the dump
# says "Victory" once. A second, scripted raid of trickled troops ends in "Defeat" with dark stars.
# Screenshots land in <build>/screenshots/raid_*.png.
# Time limit: 750 s (it took 214 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

base() {  # FILE ITEMS...: a base document of "id,x,z" placements
  local file=$1; shift
  python3 - "$file" "$@" <<'PY'
import json, sys
items = [tuple(map(int, a.split(","))) for a in sys.argv[2:]]
json.dump({"sceneData": {"items": [{"instanceId": i + 1, "itemId": k, "posX": x, "posZ": z}
                                   for i, (k, x, z) in enumerate(items)]}}, open(sys.argv[1], "w"), separators=(",", ":"))
PY
}
# Window pixels of a ground point in the raid's opening view, projected with the camera that a
# headless run of the same raid reports in its state dump (orthographic, 1280 x 720).
pixel() {
  python3 - "$work/view.json" "$1" "$2" <<'PY'
import json, math, sys
cam = json.load(open(sys.argv[1]))["render"]["camera"]
pitch, yaw = (math.radians(a) for a in cam["euler"][:2])
right = (math.cos(yaw), 0, -math.sin(yaw))
up = (math.sin(pitch) * math.sin(yaw), math.cos(pitch), math.sin(pitch) * math.cos(yaw))
d = [float(sys.argv[2]) - cam["position"][0], -cam["position"][1], float(sys.argv[3]) - cam["position"][2]]
scale = 360 / cam["orthographicSize"]
print(round(640 + scale * sum(a * b for a, b in zip(d, right))), round(360 - scale * sum(a * b for a, b in zip(d, up))))
PY
}

# --- Victory, with the real pointer ---
walls=(); for x in 15 16 17; do for z in $(seq 8 39); do walls+=("7666,$x,$z"); done; done
base "$work/victory.json" 3265,20,24 2090,24,20 4764,26,25 1712,24,28 5341,29,18 "${walls[@]}"
printf 'wait 2\ntap 112 612\nwait 2\nquit\n' > "$work/view.txt"
"$game" --headless --fixed-dt 0.1 --data-dir "$work/data-view" --seed 2 --enemy-base "$work/victory.json" \
    --script "$work/view.txt" --dump-state "$work/view.json" > /dev/null 2>&1
# The game's side, on a step of 1/10 s: it shows the village, waits for the attack click, shows the
# raid, waits for the 22 clicks that drop the army, then takes its pictures on its own clock from
# the last drop, until the result window is up.
cat > "$work/watch.txt" <<SCRIPT
wait 2
dump $work/village.json
until released 1
wait 2
dump $work/raid.json
until released 23
wait 11
screenshot $out/raid_walking.png
wait 4
screenshot $out/raid_shooting.png
wait 4
screenshot $out/raid_wall_breaking.png
wait 5
screenshot $out/raid_rubble.png
until ui ReturnHomeButton
wait 3
screenshot $out/raid_victory.png
quit
SCRIPT
rm -f "$out"/raid_{walking,shooting,wall_breaking,rubble,victory}.png
play 1280 720 "$work/victory.log" --fixed-dt 0.1 --data-dir "$work/data" --seed 2 --enemy-base "$work/victory.json" \
    --script "$work/watch.txt" --dump-state "$work/victory-state.json"
wait_for_file "$work/village.json" "$work/victory.log"
click 112 612                       # the attack button
wait_for_file "$work/raid.json" "$work/victory.log"
click 548 592                       # sword men
for z in 23.5 24.5 25.5; do click $(pixel 12.5 $z); done   # three before the wall
for i in 3 4 5 6 7 8 9; do click $(pixel 3$((i % 3)).5 1$((1 + i % 2)).$i); done
click 732 592                       # archers
for i in 0 1 2 3 4 5 6 7 8 9; do click $(pixel 3$((i % 3)).5 1$((3 + i % 2)).$i); done
end_game "$work/victory.log"
for shot in walking shooting wall_breaking rubble victory; do [ -f "$out/raid_$shot.png" ] || { echo "no raid_$shot.png"; exit 1; }; done

# --- Defeat, scripted on a fixed clock: twenty troops trickle into eight defences ---
base "$work/defeat.json" 2496,20,20 1712,14,20 1712,26,20 1712,20,14 1712,20,26 4764,14,14 4764,26,26 4764,14,26 4764,26,14
{
  echo "wait 2"; echo "tap 112 612"; echo "wait 2"
  for i in $(seq 0 19); do
    if [ $((i % 2)) -eq 0 ]; then echo "tap 548 592"; else echo "tap 732 592"; fi
    echo "wait 0.1"; echo "tap world 18.5 0 21"; echo "wait 2"
  done
  echo "until ui ReturnHomeButton"; echo "wait 3"; echo "screenshot $out/raid_defeat.png"; echo "quit"
} > "$work/defeat.txt"
on_display 1280 720 "$game" --data-dir "$work/data-defeat" --seed 4 --fixed-dt 0.1 --enemy-base "$work/defeat.json" \
    --script "$work/defeat.txt" --dump-state "$work/defeat-state.json" > "$work/defeat.log" 2>&1 ||
    { cat "$work/defeat.log"; exit 1; }

python3 - "$work" "$out" <<'PY'
import json, subprocess, sys
work, out = sys.argv[1], sys.argv[2]
def rgb(png, x, y, w, h):
    o = subprocess.check_output(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "-resize", "1x1!", "-format",
                                 "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"]).decode()
    return tuple(int(v) for v in o.split())
for name, result, star in (("victory", "Victory", lambda c: c[0] > 200 and c[1] > 150 and c[2] < 110),
                           ("defeat", "Defeat", lambda c: max(c) < 60)):
    d = json.load(open("%s/%s-state.json" % (work, name)))
    w, ui = d["world"], d["ui"]
    assert (w["raid"]["resultsShown"], w["raid"]["lastResult"]) == (1, result), (name, w["raid"], w["troops"])
    assert (w["troops"]["swordManExpended"], w["troops"]["archerExpended"]) == (10, 10), (name, w["troops"])
    assert ui["windows"].count("ResultWindow") == 1, (name, ui["windows"])
    assert star(rgb("%s/raid_%s.png" % (out, name), 630, 222, 20, 20)), (name, "the centre star")
    print(name, "ok:", w["troops"]["diedUnitCount"], "troops fell, result at %.1f s" % w["raid"]["lastResultTime"])
PY
echo "raid battle ok"
