# Sourced first by the e2e scripts: the game's launcher (their first argument), the build folder (the
# second), the folder their screenshots go to, a scratch folder, and an X server of the script's own
# for those that drive a real pointer. When the script ends, the game it started in the background
# ($gpid), its X server and the scratch folder go.
set -euo pipefail
game=$1; build=$2
out="$build/screenshots"
mkdir -p "$out"
work=$(mktemp -d)
gpid= xpid=
end_of_script() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap end_of_script EXIT

# An X server at WIDTH x HEIGHT on a display it finds free ($display), waited for until it takes
# clients (it writes its display's number then).
start_display() {  # WIDTH HEIGHT
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
    display=:$(cat "$work/display")
}
# Waits (up to a minute) for a file the game writes, such as a screenshot its script takes.
wait_for_file() { for _ in $(seq 600); do [ -f "$1" ] && return; sleep 0.1; done; echo "no $1"; return 1; }
stop_display() { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; xpid=; }
# xdotool on the script's own display.
x() { DISPLAY=$display xdotool "$@"; }
# SIGTERM: the window turns it into a quit, so the game writes its state dump.
stop_game() { kill -TERM "$gpid"; wait "$gpid"; gpid=; }
