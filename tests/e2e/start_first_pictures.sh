#!/usr/bin/env bash
# The first pictures of a run. A returning player passes straight on: the first picture is the
# title card over the village (the start scene's frame, which only hands over, is not drawn, and a
# picture asked for on it is the next one), never the start backdrop or bare ground. A first-time
# player's first picture is still the start backdrop, the consent panel coming over it.
# Screenshots go to <build>/screenshots/start_*.png.
# Time limit: 60 s (it took 11 s on two cores beside the other e2e tests, with a CI run on two more).
source "$(dirname "$0")/lib/common.sh"
bare=$build/bin/gridhold   # without the launcher's answers: a first-time player

# pictures NAME PROGRAM [ARGS...]: screenshots of the first three frames and of one after the consent delay.
pictures() {
    local name=$1; shift
    printf 'screenshot %s\nframes 1\nscreenshot %s\nframes 1\nscreenshot %s\nwait 0.5\nscreenshot %s\nframes 1\nquit\n' \
        "$out/start_${name}_1.png" "$out/start_${name}_2.png" "$out/start_${name}_3.png" "$out/start_${name}_later.png" \
        >"$work/$name.txt"
    on_display 1280 720 "$@" --seed 3 --fixed-dt 0.0166667 \
        --data-dir "$work/$name" --script "$work/$name.txt" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
}
pictures returning "$game"
pictures first_time "$bare"

python3 - "$out" <<'PY'
import subprocess, sys
out = sys.argv[1]
def mean(name, crop, channel="mean"):
    fx = f"%[fx:{channel}]"
    return float(subprocess.check_output(["convert", f"{out}/start_{name}.png", "-crop", crop, "-format", fx, "info:"]))
def same(a, b):
    r = subprocess.run(["compare", "-metric", "AE", f"{out}/start_{a}.png", f"{out}/start_{b}.png", "null:"],
                       capture_output=True, text=True)
    return r.stderr.strip() == "0"
# Inside the title card's ribbon, left of its lettering, it is dark blue; the start backdrop there
# is sky and clouds, the village grass and paths. The consent panel is cream.
ribbon, panel = "120x30+330+310", "120x20+240+578"
def title_card(name):
    return mean(name, ribbon) < 0.55 and mean(name, ribbon, "mean.b") > mean(name, ribbon, "mean.r") + 0.2
def backdrop(name):
    return mean(name, ribbon) > 0.75 and mean(name, ribbon, "mean.b") > mean(name, ribbon, "mean.r")
def consent_panel(name):
    return mean(name, panel, "mean.r") > mean(name, panel, "mean.b") + 0.15
assert title_card("returning_1"), ("a returning player's first picture is the title card", mean("returning_1", ribbon))
assert same("returning_1", "returning_2"), "the frame that only hands over is not drawn: its picture is the next one"
assert title_card("returning_3"), "the title card stays while it fades"
assert not title_card("returning_later") and not backdrop("returning_later"), "then the village"
assert backdrop("first_time_1") and not consent_panel("first_time_1"), "a first-time player first sees the backdrop"
assert consent_panel("first_time_later") and not title_card("first_time_later"), "then the consent panel over it"
print("start pictures: ok")
PY
