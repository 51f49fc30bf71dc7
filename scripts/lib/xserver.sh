# Sourced by the scripts that run radixel on a private X server: Xvfb on a display nobody
# uses, with openbox, so that windows get frames, placement and activation as on a desktop.
#   x_prefix=NAME                  the prefix of the messages (default: the script's name)
#   x_server_start WORKDIR [WxH]   starts both, exports DISPLAY; WORKDIR goes at exit
#   x_session_start [WxH]          the same in a private $work of its own, with the program's
#                                  session: a runtime directory, UTF-8, X11, nothing of the caller's
#   x_track PID...                 ends these processes at exit too
#   wait_for SECONDS COMMAND...    polls COMMAND; true once it succeeds
#   wait_or_die SECONDS COMMAND... the same, or says what it waited for and exits 1
# A script that has more to undo at exit defines x_on_exit; it runs after the processes
# are ended and before WORKDIR is removed.

x_prefix=${x_prefix:-$(basename "$0" .sh)}
x_pids=()
x_work=""

x_track() { x_pids+=("$@"); }

x_cleanup() {
    local pid
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if declare -F x_on_exit >/dev/null; then x_on_exit || true; fi
    if [ -n "$x_work" ]; then rm -rf "$x_work"; fi
}
trap x_cleanup EXIT

# Polls a state until it holds or SECONDS of wall time have passed (on a loaded machine a poll
# itself takes time, so the deadline is kept by the clock, not by a count of polls).
wait_for() { # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    while :; do
        "$@" >/dev/null 2>&1 && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The opposite: true when a state holds at every poll for SECONDS, for what must not change.
holds_for() { # SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$@" >/dev/null 2>&1 || return 1
        sleep 0.05
    done
}

wait_or_die() {
    wait_for "$@" && return 0
    shift
    echo "$x_prefix: timed out waiting for: $*" >&2
    exit 1
}

# Xvfb picks the display itself and writes its number once it accepts connections; openbox
# runs its startup command once it manages the screen (a window mapped earlier can be caught
# half-managed).
x_server_start() {
    local work=$1 screen=${2:-1280x1024}
    x_work=$work
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    x_track $!
    wait_for 30 test -s "$work/display" || { echo "$x_prefix: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$work/display")
    wait_for 30 xdpyinfo || { echo "$x_prefix: Xvfb did not start" >&2; exit 1; }
    openbox --sm-disable --startup "touch $work/openbox-ready" >"$work/openbox.log" 2>&1 &
    x_track $!
    wait_for 30 test -e "$work/openbox-ready" ||
        { echo "$x_prefix: openbox did not start" >&2; exit 1; }
    wait_for 30 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || true
}

# What the scripts that start radixel on this server share: a private work directory (set as
# $work) with the runtime directory inside it, the tools matching the Russian titles in UTF-8, Qt
# on X11, and neither the caller's Wayland display nor a launcher's ids, which would reach the
# first copy too.
x_session_start() { # [WxH]
    work=$(mktemp -d)
    chmod 700 "$work"
    x_server_start "$work" "$@"
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
}
