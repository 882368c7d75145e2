#!/usr/bin/env bash
# Start-up and memory of the game against a bare SDL2 + OpenGL ES window, in one run: each program
# is started five times in one virtual display (a real one with DISPLAY set), and the medians are
# compared; then the headless game's peak memory on the default village. The game starts as a
# returning player: no adverts, and a data folder that one earlier run made (the privacy question
# answered, the village saved), so that each timed start is what a player sees on coming back.
# usage: [PREVIOUS=OTHER_GRIDHOLD] startup.sh GRIDHOLD BARE_WINDOW
# PREVIOUS, another build of the game (in a bin folder beside the assets, like GRIDHOLD), starts in
# every round too, so that the two builds are compared under the same load.
set -euo pipefail
game=${1:?gridhold binary}; bare=${2:?bare window binary}
previous=${PREVIOUS:-}
rounds=${ROUNDS:-5}  # starts of each program (ROUNDS=30 for the figures of docs/performance.md)

# Inside the display: alternate the two programs, so that both see the same load.
if [ "${3:-}" = "--windowed-runs" ]; then
  work=$4
  rm -rf "$work/data" "$work/previous-data"
  "$game" --data-dir "$work/data" --seed 7 --policy-agreed --no-ads --startup-report >/dev/null 2>&1
  [ -z "$previous" ] || "$previous" --data-dir "$work/previous-data" --seed 7 --policy-agreed --no-ads --startup-report >/dev/null 2>&1
  for i in $(seq $rounds); do
    "$bare" >>"$work/bare.out" 2>/dev/null
    [ -z "$previous" ] || "$previous" --data-dir "$work/previous-data" --seed 7 --no-ads --startup-report >>"$work/previous.out" 2>/dev/null
    "$game" --data-dir "$work/data" --seed 7 --no-ads --startup-report >>"$work/game.out" 2>/dev/null
  done
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${DISPLAY:-}" ]; then "$0" "$game" "$bare" --windowed-runs "$work"
elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$game" "$bare" --windowed-runs "$work"
else echo "startup: no display and no xvfb-run; windowed figures skipped"; fi
rm -rf "$work/data"
"$game" --headless --data-dir "$work/data" --seed 7 --policy-agreed --no-ads --frames 600 --startup-report >"$work/headless.out" 2>/dev/null

python3 - "$work" <<'PY'
import re, statistics, sys
work = sys.argv[1]
def figures(name, pattern):
    try:
        text = open(f"{work}/{name}.out").read()
    except FileNotFoundError:
        return []
    return [tuple(map(float, m if isinstance(m, tuple) else (m,))) for m in re.findall(pattern, text)]
bare = figures("bare", r"first frame after ([\d.]+) ms, peak resident memory ([\d.]+) MB")
game = figures("game", r"after ([\d.]+) ms, peak resident memory ([\d.]+) MB \(sdl")
previous = figures("previous", r"after ([\d.]+) ms, peak resident memory ([\d.]+) MB \(sdl")
headless = figures("headless", r"(?m)^peak resident memory ([\d.]+) MB")
frames = re.findall(r"village shown on frame (\d+)", open(f"{work}/game.out").read()) if game else []
print(f"\n{'figure':62} {'value':>12} {'against':>12} {'ratio':>8}  goal")
if bare and game:
    bt, gt = statistics.median(t for t, _ in bare), statistics.median(t for t, _ in game)
    bm, gm = statistics.median(m for _, m in bare), statistics.median(m for _, m in game)
    print(f"{'windowed start to the first frame showing the village (median)':62} {gt:9.1f} ms {bt:9.1f} ms {gt / bt:7.2f}x  <= 2x of the bare window")
    print(f"{'  frame on which the village first shows':62} {frames[len(frames) // 2]:>12}")
    if previous:
        pt = statistics.median(t for t, _ in previous)
        print(f"{'  the previous build, in the same rounds (median)':62} {pt:9.1f} ms {bt:9.1f} ms {pt / bt:7.2f}x")
    print(f"{'windowed peak resident memory / bare window':62} {gm:9.1f} MB {bm:9.1f} MB {gm / bm:7.2f}x  within 100 MB ({gm - bm:+.1f} MB)")
if headless:
    m = headless[0][0]
    print(f"{'headless peak resident memory, default village, 600 frames':62} {m:9.1f} MB {32:9.1f} MB {m / 32:7.2f}x  <= 32 MB")
PY
