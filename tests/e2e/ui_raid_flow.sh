#!/usr/bin/env bash
# A player's road through the modes under Xvfb: a real mouse click (xdotool, through SDL) on the
# village's attack button reaches the raid; scripted taps then go home, to the next raid and home
# again through the result window's way back. The state dump at exit tells the mode and windows.
# Time limit: 240 s (it took 50 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"

state() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d['world']['mode'], ' '.join(d['ui']['windows']), d['ui']['musicPlaying'])" "$1"; }

# A click of the real pointer on a fixed step: the game shows the village, waits for the click, then
# for the raid's opening transition, and quits.
printf 'wait 2\ndump %s\nuntil released 1\nwait 2\nquit\n' "$work/village.json" > "$work/idle.txt"
play 1280 720 "$work/click.log" --fixed-dt 0.05 --data-dir "$work/data" --script "$work/idle.txt" \
    --dump-state "$work/click.json"
wait_for_file "$work/village.json" "$work/click.log"
click 112 612
end_game "$work/click.log"
got=$(state "$work/click.json")
[ "$got" = "ATTACK SceneEnteringWindow AttackOverlayWindow False" ] || { echo "after the attack click: $got"; exit 1; }

# Scripted taps: home (bottom-left in the raid), attack, next (bottom-right), the shop. SDL's dummy
# audio driver stands in for a sound card, so the mixer really opens, decodes and plays every clip.
run() {
    printf '%s\n' "wait 2" "$@" "wait 2" "quit" > "$work/flow.txt"
    on_display 1280 720 "$game" --fixed-dt 0.05 --data-dir "$work/data" --seed 3 --script "$work/flow.txt" \
        --dump-state "$work/flow.json" > "$work/flow.log" 2>&1 || { cat "$work/flow.log"; exit 1; }
    if grep -E "audio device|Cannot decode sound|Missing sound" "$work/flow.log"; then exit 1; fi
    state "$work/flow.json"
}
got=$(run "tap 112 612" "wait 2" "tap 110 620")
[ "$got" = "NORMAL SceneEnteringWindow GameOverlayWindow True" ] || { echo "after home: $got"; exit 1; }
got=$(run "tap 112 612" "wait 2" "tap 1165 620" "wait 2")
[ "$got" = "ATTACK SceneEnteringWindow AttackOverlayWindow False" ] || { echo "after next: $got"; exit 1; }
got=$(run "tap 1165 618")
[ "$got" = "NORMAL SceneEnteringWindow GameOverlayWindow ShopWindow True" ] || { echo "after the shop: $got"; exit 1; }
echo "raid flow ok"
