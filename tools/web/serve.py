#!/usr/bin/env python3
"""Serves Gridhold's browser build on this machine (tools/serve-web.sh runs it) the way a static
host should: the right types (WebAssembly streams only as application/wasm), gzip for the large
files (the 16.5 MB download is about 5.5 MB gzipped), and cache headers that suit files whose names
stay the same from build to build: every file is revalidated (a quick 304 when unchanged), so the
service worker's update check always sees the newest service-worker.js.

    serve.py [--port PORT] [--folder FOLDER] [--quiet]      (PORT 0: any free port; the first line says which)
"""
import argparse
import email.utils
import functools
import gzip
import http.server
import os
import socketserver
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".ico": "image/x-icon",
}  # the page's kinds of file only: the build folder's other files (CMake's, SDL's) stay unserved
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".ico"}


class GzipMemo:
    """Each file gzipped once per version of it (size and time), shared by the server's threads."""

    def __init__(self):
        self._lock = threading.Lock()
        self._packed = {}

    def get(self, path, stamp):
        with self._lock:
            known = self._packed.get(path)
            if known and known[0] == stamp:
                return known[1]
            with open(path, "rb") as file:
                packed = gzip.compress(file.read(), compresslevel=6, mtime=0)
            self._packed[path] = (stamp, packed)
            return packed


class GameFiles(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for the page's requests

    def __init__(self, *args, memo, quiet, **kwargs):
        self.memo, self.quiet = memo, quiet
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = self.translate_path(self.path)  # stays inside the folder
        if os.path.isdir(path):
            self.send_response(302)
            self.send_header("Location", "gridhold.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        extension = os.path.splitext(path)[1].lower()
        if not os.path.isfile(path) or extension not in TYPES:
            self.send_error(404)
            return
        info = os.stat(path)
        stamp = (info.st_size, info.st_mtime_ns)
        gzipped = extension in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")
        tag = '"%x-%x%s"' % (info.st_mtime_ns, info.st_size, "-gz" if gzipped else "")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_common_headers(tag, extension)  # no body, by definition
            self.end_headers()
            return
        if gzipped:
            body = self.memo.get(path, stamp)
        else:
            with open(path, "rb") as file:
                body = file.read()
        self.send_response(200)
        self.send_common_headers(tag, extension)
        self.send_header("Content-Type", TYPES[extension])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", email.utils.formatdate(info.st_mtime, usegmt=True))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def send_common_headers(self, tag, extension):
        self.send_header("ETag", tag)
        # The names never change between builds: always ask whether a file is still the newest.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        if extension in COMPRESSED:
            self.send_header("Vary", "Accept-Encoding")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A browser that leaves mid-download (a reload, a closed tab) is no fault of the server.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    options = parser.parse_args()
    handler = functools.partial(GameFiles, directory=options.folder, memo=GzipMemo(), quiet=options.quiet)
    server = Server(("127.0.0.1", options.port), handler)
    print("Gridhold on http://127.0.0.1:%d/gridhold.html (Ctrl+C stops the server)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
