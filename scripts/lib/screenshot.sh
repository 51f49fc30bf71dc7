# Sourced by the scripts that take the pictures for the README: radixel on its own X server
# (scripts/lib/xserver.sh), typed into with xdotool, its windows captured with their frames.
#   x_prefix=NAME; . scripts/lib/screenshot.sh; shot_start [path/to/radixel]
# sets root, program, runtime and main (the main window); shot_click NAME clicks a control of it.
. "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"
. "$(dirname "${BASH_SOURCE[0]}")/xwindow.sh"
. "$(dirname "${BASH_SOURCE[0]}")/facts.sh"

root=$facts_root

# Starts the program (default build/default/src/app/radixel) with the environment in the
# "shot_env" array, on a screen of shot_screen (default 800x600), and waits for its window.
shot_start() {
    program=${1:-$root/build/default/src/app/radixel}
    [ -x "$program" ] || {
        echo "$x_prefix: no program at $program; build it first" >&2
        exit 1
    }
    local title
    title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    x_server_start "$runtime" "${shot_screen:-800x600}"
    xsetroot -solid '#5a6a7a' 2>/dev/null || true
    env "${shot_env[@]}" XDG_RUNTIME_DIR="$runtime" "$program" >"$runtime/radixel.log" 2>&1 &
    x_track $!
    main=$(shot_window "$title")
}

# Waits for the visible window with this title and prints its id.
shot_window() { x_wait_window 30 "$1"; }

# Clicks the control of the main window with this object name.
shot_click() { x_click_widget "$main" "$radixel_main_form" "$1"; }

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
    shot_click BtnConvert
    sleep 1
}

# Captures a window with its frame: the frame extents come from the window manager.
shot_capture() { # window, file
    local file=$2
    x_geometry "$1"
    x_frame_extents "$1"
    mkdir -p "$(dirname "$file")"
    import -window root \
        -crop "$((WIDTH + LEFT + RIGHT))x$((HEIGHT + TOP + BOTTOM))+$((X - LEFT))+$((Y - TOP))" \
        +repage "$file"
    echo "$x_prefix: $file"
}
