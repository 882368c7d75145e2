# Sourced first by the e2e scripts: the game's launcher (their first argument), the build folder (the
# second), the folder their screenshots go to, a scratch folder, and an X server of the script's own
# at the size the test needs. When the script ends, the game it started in the background ($gpid),
# its X server and the scratch folder go.
#
# No step waits for seconds of real time. The game runs on a fixed time step (--fixed-dt), so its
# pictures depend on frames, not on the machine's speed; its input script writes a screenshot or a
# state dump at the moment that matters, and the test waits for that file before its next real
# click (xdotool); the script's "until released N" then waits for the clicks the game has seen. A
# machine ten times slower gives the same pictures, only later.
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
# No sound card under test: SDL's dummy driver stands in, so the mixer really opens and plays.
export SDL_AUDIODRIVER=dummy

# An X server at WIDTH x HEIGHT on a display it finds free ($display), waited for until it takes
# clients (it writes its display's number then). Each test has its own, so tests run side by side.
start_display() {  # WIDTH HEIGHT
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
    display=:$(cat "$work/display")
}
stop_display() { kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; xpid=; }

# on_display WIDTH HEIGHT COMMAND...: the command on a display of its own, which goes with it.
on_display() {
    local w=$1 h=$2 status=0
    shift 2
    start_display "$w" "$h"
    DISPLAY=$display "$@" || status=$?
    stop_display
    return "$status"
}

# play WIDTH HEIGHT LOG GAME-ARGUMENTS...: the game in the background ($gpid) in a window of that
# size on a display of its own, its output in LOG; the test drives it with x and waits with wait_for_file.
play() {
    local w=$1 h=$2 log=$3
    shift 3
    start_display "$w" "$h"
    DISPLAY=$display "$game" --width "$w" --height "$h" "$@" >"$log" 2>&1 &
    gpid=$!
}

# Waits for a file the game writes (a screenshot or a dump its script asks for), whole: the game
# writes each at once. A game that ends without writing it fails the test at once, with its log.
wait_for_file() {  # FILE [LOG]
    while [ ! -f "$1" ]; do
        if [ -n "$gpid" ] && ! kill -0 "$gpid" 2>/dev/null; then
            [ -f "$1" ] && return
            echo "the game ended without writing $1"
            [ -n "${2:-}" ] && cat "$2"
            return 1
        fi
        sleep 0.05
    done
}
# A test played click by click: STEPS is a file of lines "X Y SECONDS FILE" (click at X, Y; once the
# game has seen that click and SECONDS of game time have passed, it writes FILE) or "wait SECONDS
# FILE" (no click). FILE is a screenshot for a .png, a state dump otherwise. The game runs with the
# given arguments (a --fixed-dt among them) in a window of WIDTH x HEIGHT and quits after the last
# step; each click waits for the file of the step before it.
click_through() {  # WIDTH HEIGHT LOG STEPS GAME-ARGUMENTS...
    local w=$1 h=$2 log=$3 steps=$4 clicks=0 cx cy seconds file
    shift 4
    while read -r cx cy seconds file; do
        if [ "$cx" = wait ]; then
            file=$seconds seconds=$cy
        else
            clicks=$((clicks + 1))
            echo "until released $clicks"
        fi
        echo "wait $seconds"
        case $file in *.png) echo "screenshot $file" ;; *) echo "dump $file" ;; esac
    done <"$steps" >"$work/clicks.txt"
    echo quit >>"$work/clicks.txt"
    while read -r _ _ seconds file; do rm -f "${file:-$seconds}"; done <"$steps"  # a file from a run before
    play "$w" "$h" "$log" --script "$work/clicks.txt" "$@"
    while read -r cx cy seconds file; do
        if [ "$cx" = wait ]; then file=$seconds; else click "$cx" "$cy"; fi
        wait_for_file "$file" "$log"
    done <"$steps"
    end_game "$log"
}
# Window pixels of a point given in UI units from the top-left, in a window $H pixels tall (the
# interface is laid out 720 units tall).
ui() { python3 -c "import sys; s = $H / 720; print(round(float(sys.argv[1]) * s), round(float(sys.argv[2]) * s))" "$1" "$2"; }
# xdotool on the script's own display. A click is pressed and released at once: the game takes
# each press and release on a frame of its own, however many reach it between two frames.
x() { DISPLAY=$display xdotool "$@"; }
click() { x mousemove "$1" "$2" click 1; }
# The game quits by its script; its exit status is the test's.
end_game() {  # [LOG]
    local status=0
    wait "$gpid" || status=$?
    gpid=
    stop_display
    [ "$status" -eq 0 ] || { echo "the game failed ($status)"; [ -n "${1:-}" ] && cat "$1"; return 1; }
}
