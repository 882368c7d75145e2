#!/usr/bin/env python3
"""The village in a real browser: the web build served on 127.0.0.1 and played in headless Chromium
(WebGL 2 through SwiftShader), driven over the DevTools protocol on a pipe.

A page without WebGL 2 shows its message. A first visit starts the default village and waits for
the first frame; on the next visit the sound waits for the first tap, a tap (a touch) selects a
building and a mouse drag moves it while the browser's store refuses the save, the page going away
pushes it after all, and a second drag moves it again; Ctrl+Q ends the run and the state dump is
read from the page's file system. A visit that cannot read the store plays without overwriting it.
After a reload the moved building stands where it was left, and the canvas follows a smaller
window at pixel ratio 2. Screenshots go to <build>/screenshots/.

No step waits for seconds of real time. The page tells what the game has done and seen after each
of its frames (Module.gridhold: frames, game time, and the presses, releases and moves of the
pointer it has taken in), and the game says when its scene stands uncovered and takes taps: each
input is sent once the game has taken in the one before, and each look waits for what it looks at
(a dump file, a console line, a browser event). A time limit only ends a wait that never comes.

    browser_village.py BUILD_WEB_FOLDER [CHROMIUM]      (exit 77: no Chromium, skipped)
"""
import atexit
import base64
import functools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1])
CHROMIUM = sys.argv[2] if len(sys.argv) > 2 and os.path.exists(sys.argv[2]) else shutil.which("chromium")
SHOTS = os.path.join(BUILD, "screenshots")
WIDTH, HEIGHT = 1280, 720
# A returning player with a fixed seed; the dump lands in the page's memory file system.
QUERY = "?policy-agreed&no-ads&seed=7&dump-state=/state.json"
# The default village's builder hut at (32, 12), near the right edge of the first view, and a drag
# towards the middle that crosses free ground (measured with the desktop game on the same view).
BUILDING, BUILDING_CELL = "BuilderHut", [32, 12]
DRAG = (-150, 0)
# Game seconds for what a tap sets moving to come to rest before a picture or the next tap: longer
# than a window's or the option row's pop (0.2-0.3 s) and the camera's glide (0.5 s).
SETTLE_SECONDS = 0.6
# Between two looks at the page while waiting for it.
POLL_SECONDS = 0.02


class Server:
    """The build folder served by tools/serve-web.sh on a free port of 127.0.0.1, as a player's
    static host would serve it (compressed, with its types and cache headers)."""

    def __init__(self, folder, port=0):
        script = os.path.join(ROOT, "tools", "serve-web.sh")
        self.process = subprocess.Popen([script, str(port), folder], stdout=subprocess.PIPE, text=True,
                                        env=dict(os.environ, GRIDHOLD_SERVE_QUIET="1"))
        said = self.process.stdout.readline()
        address = re.search(r"http://127\.0\.0\.1:\d+/", said)
        if not address:
            self.stop()
            raise RuntimeError("tools/serve-web.sh said %r" % said)
        self.root = address.group(0)
        self.port = int(address.group(0).rstrip("/").rsplit(":", 1)[1])
        self.url = self.root + "gridhold.html"
        atexit.register(self.stop)

    def stop(self):
        """As if the player's network went away: every request is refused from now on."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


def serve(folder, port=0):
    return Server(folder, port)


class Browser:
    """Headless Chromium over --remote-debugging-pipe: NUL-separated JSON messages on fds 3 and 4."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="gridhold-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        flags = ["--headless=new", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
                 "--enable-unsafe-swiftshader", "--remote-debugging-pipe", "--no-first-run",
                 "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (WIDTH, HEIGHT), "about:blank"]
        def pipes_on_3_and_4():  # where Chromium looks for its DevTools pipe
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen([CHROMIUM] + flags, pass_fds=(3, 4), preexec_fn=pipes_on_3_and_4,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.console = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=WIDTH, height=HEIGHT,
                  deviceScaleFactor=1, mobile=False)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=True, maxTouchPoints=5)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.time() > deadline:
                raise TimeoutError("the browser went quiet")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        else:
            self.events.append(message)

    def call(self, method, session=False, timeout=60, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._note(message)

    def take_in(self):
        """Takes in what the page has said so far (console lines, events)."""
        self.call("Runtime.evaluate", session=True, expression="0")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, what, expression, timeout=120):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(POLL_SECONDS)
        raise TimeoutError("waited %d s for %s; console: %s" % (timeout, what, self.console[-10:]))

    def poll(self, expression, done, timeout=60):
        """The expression's value once done(value) holds, or its last one after timeout seconds, for
        the caller to check."""
        deadline = time.time() + timeout
        while True:
            value = self.evaluate(expression)
            if done(value) or time.time() > deadline:
                return value
            time.sleep(POLL_SECONDS)

    def wait_for_line(self, text, timeout=120):
        """The console's latest line that holds text, once there is one."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [line for line in self.console if text in line]
            if found:
                return found[-1]
            time.sleep(POLL_SECONDS)
            self.take_in()
        raise TimeoutError("no '%s' on the console in %d s: %s" % (text, timeout, self.console[-10:]))

    def progress(self, what):
        """What the game has done and seen so far (web/pre.js): frames, time, presses, releases, moves."""
        return self.evaluate("Module.gridhold.%s" % what)

    def wait_for_the_game(self, what, more, timeout=120):
        """Until the game's count (or clock) WHAT has gone MORE past where it stands now."""
        target = self.progress(what) + more
        self.wait_for("%s %s more" % (more, what), "Module.gridhold.%s >= %r" % (what, target), timeout)

    def wait_for_frames(self, frames):
        self.wait_for_the_game("frames", frames)

    def wait_for_game_time(self, seconds):
        self.wait_for_the_game("time", seconds)

    def taken_in(self, what, send):
        """Sends an input event, then waits until the game has taken in one more of WHAT (presses,
        releases, moves): the next event never overtakes it, however slow the machine."""
        before = self.progress(what)
        send()
        self.wait_for("the game to take in the %s" % what[:-1], "Module.gridhold.%s > %d" % (what, before))

    def open(self, url):
        self.call("Page.navigate", session=True, url=url)
        # The lines from here on are the new page's: the old one said all it had before its navigation.
        self.take_in()
        self.console.clear()

    def screenshot(self, name):
        data = self.call("Page.captureScreenshot", session=True, format="png")["data"]
        path = os.path.join(SHOTS, name)
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return path

    def touch_tap(self, x, y):
        touch = functools.partial(self.call, "Input.dispatchTouchEvent", session=True)
        self.taken_in("presses", lambda: touch(type="touchStart", touchPoints=[{"x": x, "y": y}]))
        self.taken_in("releases", lambda: touch(type="touchEnd", touchPoints=[]))

    def touch_drag(self, start, end, steps=12):
        touch = functools.partial(self.call, "Input.dispatchTouchEvent", session=True)
        self.taken_in("presses", lambda: touch(type="touchStart", touchPoints=[{"x": start[0], "y": start[1]}]))
        for x, y in steps_between(start, end, steps):
            self.taken_in("moves", lambda: touch(type="touchMove", touchPoints=[{"x": x, "y": y}]))
        self.taken_in("releases", lambda: touch(type="touchEnd", touchPoints=[]))

    def click(self, x, y):
        mouse = functools.partial(self.call, "Input.dispatchMouseEvent", session=True, x=x, y=y, button="left",
                                  clickCount=1)
        mouse(type="mouseMoved", buttons=0)
        self.taken_in("presses", lambda: mouse(type="mousePressed", buttons=1))
        self.taken_in("releases", lambda: mouse(type="mouseReleased", buttons=0))

    def mouse_drag(self, start, end, steps=12):
        mouse = functools.partial(self.call, "Input.dispatchMouseEvent", session=True, button="left", clickCount=1)
        mouse(type="mouseMoved", x=start[0], y=start[1], buttons=0)
        self.taken_in("presses", lambda: mouse(type="mousePressed", x=start[0], y=start[1], buttons=1))
        for x, y in steps_between(start, end, steps):
            self.taken_in("moves", lambda: mouse(type="mouseMoved", x=x, y=y, buttons=1))
        self.taken_in("releases", lambda: mouse(type="mouseReleased", x=end[0], y=end[1], buttons=0))

    def end_the_run(self):
        """Ctrl+Q, the player's quit key: the game writes its state dump and stops."""
        control = dict(session=True, modifiers=2, key="Control", code="ControlLeft", windowsVirtualKeyCode=17)
        q = dict(session=True, modifiers=2, key="q", code="KeyQ", windowsVirtualKeyCode=81)
        for kind, key in (("keyDown", control), ("keyDown", q), ("keyUp", q), ("keyUp", control)):
            self.call("Input.dispatchKeyEvent", type=kind, **key)
        self.wait_for("the end of the run", "FS.analyzePath('/state.json').exists")
        return json.loads(self.evaluate("FS.readFile('/state.json', {encoding: 'utf8'})"))

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def steps_between(start, end, steps):
    """The points a drag from start to end passes, one a step, end included."""
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            for i in range(1, steps + 1)]


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok:", what)


def item_in(dump, instance_id):
    return next(item for item in dump["world"]["items"] if item["instanceId"] == instance_id)


def cell_of(item):
    return [int(item["position"][0]), int(item["position"][2])]


def page_point(dump, instance_id, pixel_ratio=1):
    """Where the player sees the item on the page, in CSS pixels: the dump counts the canvas's
    pixels, and its screen y from the bottom."""
    item = next(item for item in dump["render"]["items"] if item["instanceId"] == instance_id)
    x, y = item["screenCentre"][0], item["screenCentre"][1]
    return x / pixel_ratio, (dump["render"]["screen"][1] - y) / pixel_ratio


def wait_for_the_first_picture(browser, url, navigate=True):
    """The page's load until the loading screen gives way to the game's first picture; returns the
    game's line about it."""
    if navigate:
        browser.open(url)
    browser.wait_for("the first frame", "document.readyState === 'complete' && "
                                        "document.getElementById('message').style.display === 'none'")
    return next(line for line in browser.console if "First frame drawn" in line)


def wait_for_the_village(browser, url, navigate=True):
    """The page's load until the village stands and takes taps: the opening transition has ended.
    Returns the first picture's line and the seconds it all took."""
    started = time.time()
    first_frame = wait_for_the_first_picture(browser, url, navigate)
    browser.wait_for_line("The scene stands")
    return first_frame, time.time() - started


def canvas_follows(browser, size):
    """Waits for the page to size the canvas's pixels to SIZE (after a change of window, density or
    orientation), then for the game to draw at that size; a canvas that never gets there is left to
    the caller's check of the dump."""
    browser.poll("[Module.canvas.width, Module.canvas.height]", lambda pixels: pixels == list(size), timeout=30)
    browser.wait_for_frames(2)


def without_webgl2(browser, url):
    browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=(
        "delete window.WebGL2RenderingContext;"
        "const getContext = HTMLCanvasElement.prototype.getContext;"
        "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
        "  return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest); };"))
    browser.open(url)
    # The page's own script has run once it is loaded: it says what it found.
    browser.wait_for("the page", "document.readyState === 'complete'")
    return browser.evaluate("document.getElementById('message').textContent")


def main():
    if not CHROMIUM:
        print("skipped: no chromium")
        return 77
    os.makedirs(SHOTS, exist_ok=True)
    server = serve(BUILD)
    url = server.url + QUERY
    sizes = {name: os.path.getsize(os.path.join(BUILD, "gridhold" + name)) for name in (".html", ".js", ".wasm", ".data")}
    print("download: %s, %.1f MB in all" % (", ".join("%s %d kB" % (n, s // 1024) for n, s in sizes.items()),
                                           sum(sizes.values()) / 1e6))

    browser = Browser()
    try:
        message = without_webgl2(browser, url)
        check("needs WebGL 2" in message, "a browser without WebGL 2 is told so on the page: " + repr(message))
    finally:
        browser.close()

    browser = Browser()
    try:
        # 1. A first visit: the default village, seen and measured.
        first_frame, waited = wait_for_the_village(browser, url)
        print(first_frame, "(%.1f s until the village stood)" % waited)
        # Which way the sprite pages went: sampled as BC3 blocks or decoded to RGBA.
        print(next((line for line in browser.console if line.startswith("[info] GL:")), "no GL line"))
        errors = [line for line in browser.console if line.startswith("[error]")]
        check(not errors, "the game starts in the page without an error (pictures, sounds, font, store): %s" % errors)
        browser.screenshot("web_village.png")
        look = browser.end_the_run()
        check(look["platform"] == "sdl" and look["render"]["stats"]["quads"] > 0, "the page draws the village")
        check(look["render"]["screen"] == [WIDTH, HEIGHT], "the canvas fills the %dx%d window" % (WIDTH, HEIGHT))
        chosen = next(item for item in look["world"]["items"]
                      if item["name"] == BUILDING and cell_of(item) == BUILDING_CELL)
        start_cell = cell_of(chosen)
        browser.wait_for("the saved village", "!Module.gridholdStore.busy() && Module.gridholdStore.pushes > 0")

        # 2. The next visit: tap the building with a finger, then drag it with the mouse.
        wait_for_the_village(browser, url)
        x, y = page_point(look, chosen["instanceId"])
        sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        before = browser.evaluate(sound)
        check(before == "suspended", "the sound waits for the player's first tap (%s)" % before)
        browser.touch_tap(x, y)
        # The browser lets the sound out when it will, some time after the finger lifts.
        after = browser.poll(sound, lambda state: state == "running")
        check(after == "running", "the first tap lets the sound out (%s)" % after)
        browser.wait_for_game_time(SETTLE_SECONDS)
        browser.screenshot("web_selected.png")
        # The store refuses the first move; the village stays in memory and the next move saves.
        browser.evaluate("window.realGetRemoteSet = IDBFS.getRemoteSet;"
                         "IDBFS.getRemoteSet = (mount, done) => done(new Error('simulated full disk'))")
        browser.mouse_drag((x, y), (x + DRAG[0], y + DRAG[1]))
        browser.wait_for("the refused save", "Module.gridholdStore.failures === 1 && !Module.gridholdStore.busy()")
        check(any("could not be saved in this browser" in line for line in browser.console),
              "a refused save is reported on the console")
        pushes = browser.evaluate("Module.gridholdStore.pushes")
        browser.evaluate("IDBFS.getRemoteSet = window.realGetRemoteSet;"
                         "dispatchEvent(new PageTransitionEvent('pagehide'))")
        browser.wait_for("the push on page hide",
                         "Module.gridholdStore.pushes > %d && !Module.gridholdStore.busy()" % pushes)
        print("ok: the page going away pushes the village to the store")
        browser.mouse_drag((x + DRAG[0], y + DRAG[1]), (x + 2 * DRAG[0], y + 2 * DRAG[1]))
        played = browser.end_the_run()
        moved = item_in(played, chosen["instanceId"])
        check(played["input"]["selectedInstanceId"] == chosen["instanceId"],
              "the tapped %s is selected" % BUILDING)
        check(cell_of(moved) != start_cell, "the %s moved from %s to %s" % (BUILDING, start_cell, cell_of(moved)))
        browser.wait_for("the saved move", "!Module.gridholdStore.busy()")
        check(browser.evaluate("Module.gridholdStore.failures") == 1, "the next save got through")

        # 2b. A visit on which the browser's store cannot be read: the game plays on the default
        # village and must not write that over the saved one.
        blocker = browser.call("Page.addScriptToEvaluateOnNewDocument", session=True, source=(
            # Only the first open fails: later writes would reach the store.
            "const realOpen = indexedDB.open.bind(indexedDB); let refused = false;"
            "indexedDB.open = (...args) => {"
            "  if (!refused) { refused = true; throw new Error('simulated blocked storage'); }"
            "  return realOpen(...args); };"))["identifier"]
        wait_for_the_village(browser, url)
        check(any("could not be read in this browser" in line for line in browser.console),
              "an unreadable store is reported on the console")
        browser.touch_tap(x, y)
        browser.mouse_drag((x, y), (x + DRAG[0], y + DRAG[1]))
        blocked = browser.end_the_run()
        check(cell_of(item_in(blocked, chosen["instanceId"])) not in (start_cell, cell_of(moved)),
              "the village still plays without the store (the %s moved again)" % BUILDING)
        browser.call("Page.removeScriptToEvaluateOnNewDocument", session=True, identifier=blocker)

        # 3. A reload: the building stands where it was left. Then the window shrinks on a screen
        # of twice the pixel density, and the canvas follows both.
        wait_for_the_village(browser, url)
        browser.screenshot("web_reloaded.png")
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=960, height=540,
                     deviceScaleFactor=2, mobile=False)
        canvas_follows(browser, (1920, 1080))
        browser.screenshot("web_density2.png")
        reloaded = browser.end_the_run()
        check(reloaded["render"]["screen"] == [1920, 1080],
              "a 960x540 window at pixel ratio 2 draws 1920x1080 pixels (%s)" % reloaded["render"]["screen"])
        check(cell_of(item_in(reloaded, chosen["instanceId"])) == cell_of(moved),
              "after a reload the %s still stands at %s" % (BUILDING, cell_of(moved)))
        check(len(reloaded["world"]["items"]) == len(look["world"]["items"]), "no item was lost or doubled")
    finally:
        browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
