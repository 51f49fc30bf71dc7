# Sourced by the scripts that take the pictures for the README: radixel on its own X server
# (scripts/lib/xserver.sh), typed into with xdotool, its windows captured with their frames.
#   x_prefix=NAME; . scripts/lib/screenshot.sh; shot_start [path/to/radixel]
# sets root, program, runtime and main (the main window).
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Starts the program (default build/default/src/app/radixel) with the environment in the
# "shot_env" array and waits for its window.
shot_start() {
    program=${1:-$root/build/default/src/app/radixel}
    [ -x "$program" ] || {
        echo "$x_prefix: no program at $program; build it first" >&2
        exit 1
    }
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    x_server_start "$runtime" 800x600
    xsetroot -solid '#5a6a7a' 2>/dev/null || true
    env "${shot_env[@]}" XDG_RUNTIME_DIR="$runtime" "$program" >"$runtime/radixel.log" 2>&1 &
    x_track $!
    main=$(shot_window Radixel)
}

# Waits for the visible window with this title and prints its id.
shot_window() { # title
    wait_or_die 30 sh -c "xdotool search --onlyvisible --name '^$1\$'"
    xdotool search --onlyvisible --name "^$1\$" | head -n 1
}

# Types a conversion into the main window and presses Convert.
shot_convert() { # source base, target base, number
    xdotool windowactivate --sync "$main"
    # The Convert button holds the focus; Tab visits the source base, the target base, the number.
    xdotool key --window "$main" Tab
    xdotool type --delay 50 "$1"
    xdotool key Tab
    xdotool type --delay 50 "$2"
    xdotool key Tab
    xdotool type --delay 50 "$3"
    xdotool mousemove --window "$main" 77 199 click 1
    sleep 1
}

# Captures a window with its frame: the frame extents come from the window manager.
shot_capture() { # window, file
    local window=$1 file=$2 x y w h left right top bottom
    eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x=" $4}
        /Absolute upper-left Y/{print "y=" $4} /Width:/{print "w=" $2} /Height:/{print "h=" $2}')"
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *//p' | tr -d ',')
    mkdir -p "$(dirname "$file")"
    import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
        +repage "$file"
    echo "$x_prefix: $file"
}
