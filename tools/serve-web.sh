#!/usr/bin/env bash
# Serves the browser build on this machine only, for a quick look: tools/serve-web.sh [PORT [FOLDER]]
# then open http://127.0.0.1:PORT/gridhold.html (add ?policy-agreed to skip the consent screen).
# Gzipped, with the types and cache headers a static host should send (tools/web/serve.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8080}
folder=${2:-$root/build-web}
[ -f "$folder/gridhold.html" ] || { echo "No $folder/gridhold.html: cmake --preset web && cmake --build --preset web" >&2; exit 1; }
exec python3 "$root/tools/web/serve.py" --port "$port" --folder "$folder" ${GRIDHOLD_SERVE_QUIET:+--quiet}
