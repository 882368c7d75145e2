#!/usr/bin/env python3
"""Gridhold as an app on a phone's home screen, in headless Chromium (see browser_village.py).

The server sends each file with its type, gzipped where that pays, and revalidates every file (the
service worker's above all). On a slow line the loading screen fills a progress bar. The page links a
manifest that parses, is landscape and full screen, and names icons that exist at their sizes, with a
maskable one, an Apple touch icon and a favicon; no request of a visit fails, and no picture of a
reload is black between the loading screen and the village. On a copy of the build: a first visit has the service worker keep the
whole build; after a reload it controls the page; a building is moved; with the server stopped, a
reload still reaches the village with the building where it was left, and a move made offline is
kept over the next offline reload. Then the copy is rebuilt with a change (its script and service
worker written anew, as a link does), the server comes back, and the next start plays the new build
from a cache that holds nothing of the old one.

    browser_app.py BUILD_WEB_FOLDER [CHROMIUM]      (exit 77: no Chromium, skipped)
"""
import base64
import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_village import (BUILDING, BUILDING_CELL, CHROMIUM, DRAG, POLL_SECONDS, QUERY, ROOT, SHOTS,  # noqa: E402
                             Browser, cell_of, check, item_in, page_point, serve, wait_for_the_village)
from browser_phone import mean_colour  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
WORKER_TEMPLATE = os.path.join(ROOT, "src", "engine", "platform", "sdl", "web", "service-worker.js")
WRITE_WORKER = os.path.join(ROOT, "tools", "web", "write-service-worker.py")


def worker_of(folder):
    """The build name and files that the folder's service-worker.js keeps."""
    with open(os.path.join(folder, "service-worker.js"), encoding="utf-8") as source:
        text = source.read()
    build = re.search(r'const BUILD = "([0-9a-f]+)";', text).group(1)
    files = json.loads(re.search(r"const FILES = (\{.*?\});", text, re.S).group(1))
    return build, files


def fetch(url, **headers):
    """(status, headers, body); status None when the server refuses the connection."""
    try:
        with urllib.request.urlopen(urllib.request.Request(url, headers=headers), timeout=60) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, b""
    except urllib.error.URLError:
        return None, {}, b""


def served_like_a_static_host(root):
    # name, type, gzipped when asked for
    cases = [("gridhold.html", "text/html", True), ("gridhold.js", "text/javascript", True),
             ("gridhold.wasm", "application/wasm", True), ("gridhold.data", "application/octet-stream", True),
             ("gridhold.webmanifest", "application/manifest+json", True), ("service-worker.js", "text/javascript", True),
             ("icon-512.png", "image/png", False), ("favicon.ico", "image/x-icon", True)]
    for name, kind, packed in cases:
        status, headers, body = fetch(root + name, **{"Accept-Encoding": "gzip, deflate, br"})
        with open(os.path.join(BUILD, name), "rb") as file:
            original = file.read()
        unpacked = gzip.decompress(body) if headers.get("Content-Encoding") == "gzip" else body
        check(status == 200 and headers["Content-Type"].startswith(kind) and unpacked == original,
              "%s: %s, %s" % (name, headers["Content-Type"], headers.get("Content-Encoding", "as it is")))
        check((headers.get("Content-Encoding") == "gzip") == packed, "%s %s gzipped" % (name, "is" if packed else "is not"))
        # Fixed names: a cached copy must always be checked, the service worker's most of all.
        check("no-cache" in headers["Cache-Control"] or "no-store" in headers["Cache-Control"],
              "%s is revalidated (%s)" % (name, headers["Cache-Control"]))
        again, _, body = fetch(root + name, **{"If-None-Match": headers["ETag"], "Accept-Encoding": "gzip"})
        check(again == 304 and body == b"", "%s unchanged answers 304" % name)
    status, headers, body = fetch(root + "gridhold.wasm")
    check(status == 200 and "Content-Encoding" not in headers and len(body) == os.path.getsize(
        os.path.join(BUILD, "gridhold.wasm")), "a client that takes no gzip gets the file as it is")
    outside = ["..%2f..%2fREADME.md", "../../CMakePresets.json", "CMakeCache.txt", "compile_commands.json",
               "sdl-library-functions.json"]
    refused = {name: fetch(root + name)[0] for name in outside}
    check(set(refused.values()) == {404}, "nothing but the game's files is served: %s" % refused)
    sizes = [(len(fetch(root + name, **{"Accept-Encoding": "gzip"})[2]), os.path.getsize(os.path.join(BUILD, name)))
             for name in ("gridhold.html", "gridhold.js", "gridhold.wasm", "gridhold.data")]
    print("download: %.1f MB gzipped, %.1f MB as built" % (sum(s[0] for s in sizes) / 1e6, sum(s[1] for s in sizes) / 1e6))


def picture_size(browser, url):
    return browser.evaluate("fetch(%s).then(r => r.blob()).then(createImageBitmap)"
                            ".then(b => [b.width, b.height])" % json.dumps(url))


def loading_shows_its_progress(browser, url):
    """On a slow line the loading screen fills a bar as the download arrives."""
    browser.call("Network.emulateNetworkConditions", session=True, offline=False, latency=20,
                 downloadThroughput=2_000_000, uploadThroughput=1_000_000)
    browser.open(url)
    bar = "document.getElementById('progress')"
    done = browser.wait_for("a part of the download", bar + " && !%s.hidden && "
                            "parseFloat(document.getElementById('progress-done').style.width) > 0 && "
                            "document.getElementById('progress-done').style.width" % bar)
    check(float(done.rstrip("%")) < 100, "the loading screen shows the download's progress (%s)" % done)
    browser.call("Network.emulateNetworkConditions", session=True, offline=False, latency=0,
                 downloadThroughput=-1, uploadThroughput=-1)
    wait_for_the_village(browser, url, navigate=False)


def frames_of_a_start(browser, url, after_the_first_picture=10):
    """Every picture the page shows from the start of a reload until a few after the loading
    screen goes (each picture is acknowledged, or the browser sends no more)."""
    folder = tempfile.mkdtemp(prefix="gridhold-frames-")
    frames, shown = [], None
    browser.events.clear()
    browser.call("Page.startScreencast", session=True, format="jpeg", quality=50, maxWidth=320, maxHeight=180)
    browser.open(url)
    deadline = time.time() + 120
    while shown is None or len(frames) < shown + after_the_first_picture:
        if time.time() > deadline:
            raise TimeoutError("the page showed %d pictures, the village never" % len(frames))
        time.sleep(POLL_SECONDS)
        browser.take_in()
        for event in [e for e in browser.events if e.get("method") == "Page.screencastFrame"]:
            path = os.path.join(folder, "%03d.jpg" % len(frames))
            with open(path, "wb") as out:
                out.write(base64.b64decode(event["params"]["data"]))
            frames.append(path)
            browser.call("Page.screencastFrameAck", session=True, sessionId=event["params"]["sessionId"])
        browser.events.clear()
        if shown is None and browser.evaluate("document.readyState === 'complete' && "
                                              "document.getElementById('message').style.display === 'none'"):
            shown = len(frames)
    browser.call("Page.stopScreencast", session=True)
    return folder, frames


def installable(browser, url):
    browser.call("Network.enable", session=True)
    loading_shows_its_progress(browser, url)
    failed = [(e["params"]["response"]["status"], e["params"]["response"]["url"]) for e in browser.events
              if e.get("method") == "Network.responseReceived" and e["params"]["response"]["status"] >= 400]
    check(not failed, "no request of the visit fails (the favicon is there): %s" % failed)
    links = json.loads(browser.evaluate(
        "JSON.stringify(Object.fromEntries([...document.querySelectorAll('link[rel]')].map(l => [l.rel, l.href])))"))
    theme = browser.evaluate("document.querySelector('meta[name=theme-color]').content")
    manifest = json.loads(browser.evaluate("fetch(%s).then(r => r.text())" % json.dumps(links["manifest"])))
    check(manifest["name"] == "Gridhold" and manifest["short_name"] and manifest["description"],
          "the manifest parses and names the game")
    check(manifest["display"] in ("fullscreen", "standalone") and manifest["orientation"] == "landscape",
          "it starts %s and %s" % (manifest["display"], manifest["orientation"]))
    check(manifest["theme_color"] == theme and manifest["background_color"],
          "its theme colour is the page's (%s)" % theme)
    check(browser.evaluate("fetch(%s).then(r => r.ok)" % json.dumps(links["manifest"].rsplit("/", 1)[0] + "/" +
                                                                   manifest["start_url"])), "its start page exists")
    for icon in manifest["icons"]:
        source = links["manifest"].rsplit("/", 1)[0] + "/" + icon["src"]
        size = picture_size(browser, source)
        check("%dx%d" % tuple(size) == icon["sizes"], "icon %s is %s (%s)" % (icon["src"], icon["sizes"], icon["purpose"]))
    named = {(icon["sizes"], icon.get("purpose", "any")) for icon in manifest["icons"]}
    check({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= named,
          "192, 512 and maskable icons are named")
    check(picture_size(browser, links["apple-touch-icon"]) == [180, 180], "the Apple touch icon is 180x180")
    check(picture_size(browser, links["icon"])[0] >= 16, "the favicon decodes")
    browser.call("Network.disable", session=True)

    folder, frames = frames_of_a_start(browser, url)
    try:
        colours = [mean_colour(frame, "100%x100%+0+0") for frame in frames]
        black = [os.path.basename(f) for f, c in zip(frames, colours) if max(c) < 12]
        check(len(frames) > 3 and not black, "no black picture between the loading screen and the village "
                                              "(%d pictures, black: %s)" % (len(frames), black))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def copy_of_the_build(into):
    build, files = worker_of(BUILD)
    for name in list(files) + ["service-worker.js"]:
        shutil.copy2(os.path.join(BUILD, name), os.path.join(into, name))
    return build


def rebuild_with_a_change(folder):
    """What a link of changed code does to the served folder: a new script, a new worker."""
    with open(os.path.join(folder, "gridhold.js"), "a", encoding="utf-8") as script:
        script.write("\nconsole.log('Gridhold: the rebuilt script runs');\n")
    _, files = worker_of(folder)
    subprocess.check_call([sys.executable, WRITE_WORKER, WORKER_TEMPLATE, folder] + list(files),
                          stdout=subprocess.DEVNULL)
    return worker_of(folder)[0]


def kept_builds(browser):
    return json.loads(browser.evaluate(
        "caches.keys().then(names => Promise.all(names.map(name => caches.open(name).then(c => c.keys())"
        "  .then(keys => [name, keys.length])))).then(JSON.stringify)"))


def move_the_building(browser, x, y):
    """Taps the building at (x, y) and drags it by DRAG; returns the dump after the move, saved."""
    browser.touch_tap(x, y)
    browser.mouse_drag((x, y), (x + DRAG[0], y + DRAG[1]))
    moved = browser.end_the_run()
    browser.wait_for("the saved move", "!Module.gridholdStore.busy() && Module.gridholdStore.pushes > 0")
    return moved


def offline_and_updated(folder):
    first_build = copy_of_the_build(folder)
    server = serve(folder)
    url = server.url + QUERY
    browser = Browser()
    try:
        wait_for_the_village(browser, url)
        browser.wait_for("the service worker", "navigator.serviceWorker.getRegistration()"
                                               ".then(r => !!(r && r.active && r.active.state === 'activated'))")
        _, files = worker_of(folder)
        check(kept_builds(browser) == [["gridhold-" + first_build, len(files)]],
              "the first visit keeps the whole build (%d files)" % len(files))
        look = browser.end_the_run()
        chosen = next(item for item in look["world"]["items"]
                      if item["name"] == BUILDING and cell_of(item) == BUILDING_CELL)

        wait_for_the_village(browser, url)
        check(browser.evaluate("!!navigator.serviceWorker.controller && "
                               "navigator.serviceWorker.controller.scriptURL.endsWith('/service-worker.js')"),
              "after a reload the service worker controls the page")
        x, y = page_point(look, chosen["instanceId"])
        moved = cell_of(item_in(move_the_building(browser, x, y), chosen["instanceId"]))

        server.stop()
        check(fetch(server.url)[0] is None, "the server is stopped: it refuses every request")
        wait_for_the_village(browser, url)
        errors = [line for line in browser.console if line.startswith("[error]")]
        check(not errors, "with the server stopped, a reload reaches the village: %s" % errors)
        browser.screenshot("web_offline.png")
        offline_look = browser.end_the_run()
        check(cell_of(item_in(offline_look, chosen["instanceId"])) == moved,
              "offline, the %s stands where it was moved (%s)" % (BUILDING, moved))
        wait_for_the_village(browser, url)
        moved_offline = cell_of(item_in(move_the_building(browser, *page_point(offline_look, chosen["instanceId"])),
                                        chosen["instanceId"]))
        check(moved_offline != moved, "offline, it moves on to %s" % moved_offline)
        wait_for_the_village(browser, url)
        kept = cell_of(item_in(browser.end_the_run(), chosen["instanceId"]))
        check(kept == moved_offline, "the next offline reload keeps the move made offline (%s)" % kept)

        new_build = rebuild_with_a_change(folder)
        server = serve(folder, server.port)  # the same address: the same origin and worker
        wait_for_the_village(browser, url)
        check(any("the rebuilt script runs" in line for line in browser.console),
              "after a rebuild the next start plays the new build")
        check(kept_builds(browser) == [["gridhold-" + new_build, len(files)]],
              "the new build replaced the old one whole (%s for %s)" % (new_build, first_build))
        after = browser.end_the_run()
        check(cell_of(item_in(after, chosen["instanceId"])) == kept, "the village came along to the new build")
    finally:
        browser.close()
        server.stop()


def main():
    if not CHROMIUM:
        print("skipped: no chromium")
        return 77
    os.makedirs(SHOTS, exist_ok=True)
    server = serve(BUILD)
    served_like_a_static_host(server.root)
    browser = Browser()
    try:
        installable(browser, server.url + QUERY)
    finally:
        browser.close()
        server.stop()
    with tempfile.TemporaryDirectory(prefix="gridhold-build-copy-") as folder:
        offline_and_updated(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
