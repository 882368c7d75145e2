# Sourced first by the e2e scripts: the game's launcher (their first argument), the build folder (the
# second), the folder their screenshots go to, and a scratch folder removed when the script ends
# (a script that starts its own X server sets a trap of its own that removes it too).
set -euo pipefail
game=$1; build=$2
out="$build/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
