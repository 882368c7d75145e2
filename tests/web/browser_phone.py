#!/usr/bin/env python3
"""The page on a phone and at its end, in headless Chromium (see browser_village.py).

A 915x412 phone at pixel ratio 2.625 with touch: a new player's first tap fills the screen, the
consent is given with the finger, and on the next start a tap selects a building and a drag moves
it. The village stands sideways; turned upright, the page shows
its "turn your phone" screen, which takes the touches, and the game holds still behind it (its game
time does not move however long the phone stays upright); turned back, the game goes on. Then a first
visit at 1280x720 opens the policy window and presses QUIT: the page's closing words stand centred on
a plain backdrop, not over the last picture. Screenshots go to <build>/screenshots/.

    browser_phone.py BUILD_WEB_FOLDER [CHROMIUM]      (exit 77: no Chromium, skipped)
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_village import (BUILDING, BUILDING_CELL, CHROMIUM, SETTLE_SECONDS, SHOTS, Browser,  # noqa: E402
                             canvas_follows, cell_of, check, item_in, page_point, serve, wait_for_the_first_picture,
                             wait_for_the_village)

PHONE = dict(width=915, height=412, deviceScaleFactor=2.625, mobile=True)
# The consent panel's tick box and ACCEPT button on this phone, in CSS pixels (read off its screenshot).
TICK, ACCEPT = (291, 246), (607, 307)
UPRIGHT = dict(PHONE, width=412, height=915)
PHONE_PIXELS = (int(915 * 2.625), int(412 * 2.625))
# A game that did not hold still would move on by at least a page's frame time each (above 0.2 s in all).
UPRIGHT_FRAMES = 60
BACKDROP = (0x1d, 0x2a, 0x14)
# A new player's start panel comes up this far into the game (PrivacyPolicy::kStartPolicyDelay).
START_PANEL_SECONDS = 0.2


def turn(browser, metrics, line):
    """Sets the phone's metrics and waits for the game's log LINE; returns the game time in it."""
    browser.call("Emulation.setDeviceMetricsOverride", session=True, **metrics)
    return float(re.search(r"game time ([0-9.]+)", browser.wait_for_line(line, timeout=60)).group(1))


def wait_for_the_consent(browser, url):
    """A new player's start until the consent's start panel stands and takes taps: the screen has no
    transition, the panel comes up on the game's clock and is drawn on the frame after."""
    wait_for_the_first_picture(browser, url)
    browser.wait_for("the start panel", "Module.gridhold.time >= %r" % START_PANEL_SECONDS)
    browser.wait_for_frames(1)


def mean_colour(path, crop):
    out = subprocess.check_output(["convert", path, "-crop", crop, "-scale", "1x1!", "-format",
                                   "%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]", "info:"])
    return tuple(int(v) for v in out.split())


def upright_phone(url):
    browser = Browser()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", session=True, **PHONE)
        wait_for_the_village(browser, url + "?policy-agreed&no-ads&seed=7&dump-state=/state.json")
        shown = "getComputedStyle(document.getElementById('turn')).display"
        check(browser.evaluate(shown) == "none", "sideways, the village is played")
        browser.screenshot("web_phone_sideways.png")

        held_at = turn(browser, UPRIGHT, "The page stands upright")
        check(browser.evaluate(shown) == "flex", "upright, the page asks to be turned")
        check(browser.evaluate("document.elementFromPoint(206, 700).closest('#turn') !== null"),
              "the turn screen takes the touches")
        presses = browser.progress("presses")
        touch = lambda kind, points: browser.call("Input.dispatchTouchEvent", session=True, type=kind,
                                                  touchPoints=points)
        touch("touchStart", [{"x": 206, "y": 700}])
        touch("touchEnd", [])
        # The page's frames go on while the game sits them out.
        browser.wait_for_frames(UPRIGHT_FRAMES)
        check(browser.progress("presses") == presses, "the game behind the turn screen took in no touch")
        picture = browser.screenshot("web_phone_upright.png")
        colour = mean_colour(picture, "100%x30%+0+0")
        check(all(abs(a - b) < 4 for a, b in zip(colour, BACKDROP)), "the turn screen is plain %s" % (colour,))

        going_on_at = turn(browser, PHONE, "The page is sideways")
        check(abs(going_on_at - held_at) < 0.2, "the game held still for %d of the page's frames upright "
                                                "(game time %.2f to %.2f)" % (UPRIGHT_FRAMES, held_at, going_on_at))
        check(browser.evaluate(shown) == "none", "sideways again, the turn screen goes")
        canvas_follows(browser, PHONE_PIXELS)
        browser.poll("Module.gridhold.time", lambda now: now > going_on_at + 0.5)
        browser.screenshot("web_phone_resumed.png")
        after = browser.end_the_run()
        check(after["time"] > going_on_at + 0.5, "turned back, the game goes on (game time %.2f)" % after["time"])
        check(after["render"]["screen"] == list(PHONE_PIXELS),
              "the canvas fills the phone again (%s)" % after["render"]["screen"])
    finally:
        browser.close()


def first_steps_on_a_phone(url):
    """A new player on the phone: the consent, then a finger selects a building and drags it."""
    browser = Browser()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", session=True, **PHONE)
        query = "?no-ads&seed=7&dump-state=/state.json"
        wait_for_the_consent(browser, url + query)
        browser.touch_tap(*TICK)
        browser.wait_for("full screen", "document.fullscreenElement !== null")
        print("ok: the first tap asks for full screen (and a landscape lock: %s)" %
              next((line for line in browser.console if "keeps its own screen" in line), "granted"))
        browser.touch_tap(*ACCEPT)
        browser.wait_for_line("The scene stands")  # the village, after its opening transition
        browser.wait_for_game_time(SETTLE_SECONDS)  # and the rules choice that pops up on it
        browser.screenshot("web_phone_consented.png")
        consented = browser.end_the_run()
        check(consented["render"]["screen"] == [2401, 1081],
              "after the consent the village fills the phone in full screen (%s)" % consented["render"]["screen"])
        chosen = next(item for item in consented["world"]["items"]
                      if item["name"] == BUILDING and cell_of(item) == BUILDING_CELL)
        browser.wait_for("the saved consent", "!Module.gridholdStore.busy() && Module.gridholdStore.pushes > 0")

        wait_for_the_village(browser, url + query)
        x, y = page_point(consented, chosen["instanceId"], PHONE["deviceScaleFactor"])
        browser.touch_tap(x, y)
        browser.wait_for_game_time(SETTLE_SECONDS)  # the option row pops in
        browser.screenshot("web_phone_selected.png")
        browser.touch_drag((x, y), (x - 110, y + 30))
        browser.screenshot("web_phone_moved.png")
        played = browser.end_the_run()
        check(played["input"]["selectedInstanceId"] == chosen["instanceId"],
              "the next start skips the consent and a finger selects the %s" % BUILDING)
        moved = cell_of(item_in(played, chosen["instanceId"]))
        check(moved != BUILDING_CELL, "a finger drags it from %s to %s" % (BUILDING_CELL, moved))
    finally:
        browser.close()


def quit_from_the_policy_window(url):
    browser = Browser()  # a fresh profile: the consent comes first
    try:
        wait_for_the_consent(browser, url + "?no-ads&seed=7")
        browser.click(540, 539)  # "Read policy" on the start panel
        browser.wait_for_frames(1)  # the policy window opens on the click's frame; the page shows it on the next
        browser.screenshot("web_policy_window.png")
        browser.click(318, 590)  # QUIT in the policy window
        browser.wait_for("the closing words", "document.getElementById('message').textContent.indexOf('has ended') >= 0")
        picture = browser.screenshot("web_ended.png")
        box = browser.evaluate("JSON.stringify(document.getElementById('message').getBoundingClientRect())")
        box = json.loads(box)
        check(box["width"] == 1280 and box["height"] == 720, "the closing words stand on the whole page: %s" % box)
        # Where the policy window's buttons were, only the backdrop shows; the words stand in the middle.
        for crop in ("240x60+198+560", "1280x120+0+0"):
            colour = mean_colour(picture, crop)
            check(all(abs(a - b) < 4 for a, b in zip(colour, BACKDROP)), "plain backdrop at %s: %s" % (crop, colour))
        middle = mean_colour(picture, "600x60+340+330")
        check(sum(middle) > sum(BACKDROP) + 30, "the words stand in the middle of the page: %s" % (middle,))
    finally:
        browser.close()


def main():
    if not CHROMIUM:
        print("skipped: no chromium")
        return 77
    os.makedirs(SHOTS, exist_ok=True)
    url = serve(os.path.abspath(sys.argv[1])).url
    upright_phone(url)
    first_steps_on_a_phone(url)
    quit_from_the_policy_window(url)
    return 0


if __name__ == "__main__":
    sys.exit(main())
