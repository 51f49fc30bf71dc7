#!/usr/bin/env bash
# Takes the picture of the "Решение" window for the README (docs/solution.png): 12,3 converted
# from base 10 to base 2, then F1 in the result field, under Xvfb with openbox.
#   scripts/take-solution-screenshot.sh [path/to/radixel]   (default build/default/src/app/radixel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/default/src/app/radixel}
[ -x "$program" ] || {
    echo "take-solution-screenshot: no program at $program; build it first" >&2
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
    echo "take-solution-screenshot: timed out waiting for: $*" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 20 test -s "$runtime/display"
export DISPLAY=:$(cat "$runtime/display")
wait_for 20 xdpyinfo
openbox --sm-disable --startup "touch $runtime/openbox-ready" >/dev/null 2>&1 &
pids+=($!)
wait_for 20 test -e "$runtime/openbox-ready"
xsetroot -solid '#5a6a7a' 2>/dev/null || true

# Decimal values in the steps take the separator of a Russian desktop. The C library needs the
# locale too, or window titles reach the window manager mangled; built here when it is missing.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    localedef -i ru_RU -f UTF-8 "$runtime/ru_RU.UTF-8"
    export LOCPATH=$runtime
fi
LC_ALL=ru_RU.UTF-8 XDG_RUNTIME_DIR=$runtime "$program" >"$runtime/radixel.log" 2>&1 &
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
    echo "take-solution-screenshot: $file"
}

xdotool windowactivate --sync "$main"
# The Convert button holds the focus; Tab visits the source base, the target base, the number.
xdotool key --window "$main" Tab
xdotool type --delay 50 10
xdotool key Tab
xdotool type --delay 50 2
xdotool key Tab
xdotool type --delay 50 12,3
xdotool mousemove --window "$main" 77 199 click 1
sleep 1
# Into the result field, then F1.
xdotool mousemove --window "$main" 261 157 click 1
xdotool key F1
wait_for 10 sh -c "xdotool search --onlyvisible --name '^Решение\$'"
solution=$(xdotool search --onlyvisible --name '^Решение$' | head -n 1)
sleep 1
mkdir -p "$root/docs"
capture "$solution" "$root/docs/solution.png"
