#!/usr/bin/env python3
"""Writes the browser build's service worker: the template with this build's files and their
SHA-256 hashes (in the form fetch's integrity option checks) filled in, and a build name made
from all of them, so that any change to any file makes a new worker.

    write-service-worker.py TEMPLATE FOLDER FILE...   (FILE: names inside FOLDER; writes FOLDER/service-worker.js)
"""
import base64
import hashlib
import json
import os
import sys


def integrity(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return "sha256-" + base64.b64encode(digest.digest()).decode()


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    template, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = {name: integrity(os.path.join(folder, name)) for name in names}
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as source:
        worker = source.read()
    for placeholder in ("'@BUILD@'", "@FILES@"):
        if placeholder not in worker:
            sys.exit("%s has no %s" % (template, placeholder))
    worker = worker.replace("'@BUILD@'", json.dumps(build)).replace("@FILES@", json.dumps(files, indent=2))
    with open(os.path.join(folder, "service-worker.js"), "w", encoding="utf-8") as out:
        out.write(worker)
    print("service-worker.js: build %s, %d files" % (build, len(files)))


if __name__ == "__main__":
    main()
