#!/usr/bin/env bash
# Serves the browser build on this machine only, for a quick look: tools/serve-web.sh [PORT]
# then open http://127.0.0.1:PORT/gridhold.html (add ?policy-agreed to skip the consent screen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
[ -f "$root/build-web/gridhold.html" ] || { echo "No build-web/gridhold.html: cmake --preset web && cmake --build --preset web" >&2; exit 1; }
echo "Gridhold on http://127.0.0.1:$port/gridhold.html (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web" "$port"
