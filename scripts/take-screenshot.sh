#!/usr/bin/env bash
# Takes the pictures of the windows for the README and the AppStream metainfo: the main
# window converting ff from base 16 to base 2 (docs/screenshot.png) and the About window
# (docs/about.png), under Xvfb with openbox.
#   scripts/take-screenshot.sh [path/to/radixel]     (default build/default/src/app/radixel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/src/app/radixel}
[ -x "$program" ] || {
    echo "take-screenshot: no program at $program; build it first" >&2
    exit 1
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT

wait_for() { # seconds, command...
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "take-screenshot: timed out waiting for: $*" >&2
    exit 1
}

for n in $(seq 141 190); do
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] && break
done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
wait_for 20 xdpyinfo
openbox --startup "touch $runtime/openbox-ready" >/dev/null 2>&1 &
pids+=($!)
wait_for 20 test -e "$runtime/openbox-ready"
xsetroot -solid '#5a6a7a' 2>/dev/null || true

XDG_RUNTIME_DIR=$runtime "$program" >"$runtime/radixel.log" 2>&1 &
pids+=($!)
wait_for 30 sh -c "xdotool search --onlyvisible --name '^Radixel\$'"
main=$(xdotool search --onlyvisible --name '^Radixel$' | head -n 1)

# Captures a window with its frame: the frame extents come from the window manager.
capture() { # window, file
    local window=$1 file=$2 x y w h left right top bottom
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x=" $4}
        /Absolute upper-left Y/{print "y=" $4} /Width:/{print "w=" $2} /Height:/{print "h=" $2}')"
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *//p' | tr -d ',')
    import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
        +repage "$file"
    echo "take-screenshot: $file"
}

xdotool windowactivate --sync "$main"
# The Convert button holds the focus; Tab visits the source base, the target base, the number.
xdotool key --window "$main" Tab
xdotool type --delay 50 16
xdotool key Tab
xdotool type --delay 50 2
xdotool key Tab
xdotool type --delay 50 ff
xdotool mousemove --window "$main" 77 199 click 1
sleep 1
mkdir -p "$root/docs"
capture "$main" "$root/docs/screenshot.png"

xdotool mousemove --window "$main" 275 199 click 1
wait_for 10 sh -c "xdotool search --onlyvisible --name '^О программе\$'"
about=$(xdotool search --onlyvisible --name '^О программе$' | head -n 1)
sleep 1
capture "$about" "$root/docs/about.png"
