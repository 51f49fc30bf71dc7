#!/usr/bin/env bash
# The real radixel on Wayland compositors:
#   wayland.sh path/to/radixel path/to/xtest_keys path/to/xkb_group_probe
# - weston (headless): the window opens natively, with its title, app id and fixed size, as
#   the client's own protocol log (WAYLAND_DEBUG) shows;
# - weston's XWayland with the layouts ru,us: hex letters typed from the ru group all arrive,
#   and no group is locked;
# - mutter (headless, xdg_activation_v1): a second start with a launcher's token makes the
#   running copy activate its surface with that token.
# The packages it needs are in scripts/packages/wayland.txt (scripts/deps.sh installs them).
set -uo pipefail
program=$1
xtest=$2
probe=$3

. "$(dirname "$0")/../../scripts/lib/require.sh"
require_commands weston mutter dbus-daemon Xwayland Xvfb openbox setxkbmap xdotool xclip xdpyinfo \
    xrandr python3
require_all

x_prefix=wayland
lib=$(dirname "$0")/../../scripts/lib
. "$lib/xserver.sh"
. "$lib/xwindow.sh"
. "$lib/facts.sh"
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
app_id=$(radixel_fact RADIXEL_APP_ID) || exit 1
x_widget_rect "$radixel_main_form" || exit 1
form_width=$WIDGET_WIDTH form_height=$WIDGET_HEIGHT

work=$(mktemp -d)
chmod 700 "$work"
x_work=$work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID

. "$lib/checks.sh"

# Starts a copy on the compositor at $WAYLAND_DISPLAY with its protocol log in LOG.
start_native() { # LOG [VAR=VALUE...]
    local log=$1
    shift
    env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$@" "$program" >"$log" 2>&1 &
    started=$!
    x_track "$started"
}
# The toplevel's requests once the window is mapped.
mapped() { grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$1" && grep -q 'wl_surface@[0-9]*\.commit' "$1"; }
# A copy that must hand over to the running one and end, with exit status 0.
second_start() { # [VAR=VALUE...]
    env QT_QPA_PLATFORM=wayland "$@" "$program" >>"$work/second.log" 2>&1 &
    local pid=$!
    wait_for 30 sh -c "! kill -0 $pid 2>/dev/null" || { fail "second copy did not end"; kill "$pid"; }
    wait "$pid"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "second copy ended with $rc"
}
end_copy() { # PID
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# --- weston, headless --------------------------------------------------------------------------
weston --backend=headless-backend.so --socket=radixel-weston --idle-time=0 \
    --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
x_track "$weston_pid"
wait_or_die 30 test -S "$XDG_RUNTIME_DIR/radixel-weston"
export WAYLAND_DISPLAY=radixel-weston

step "weston: the window opens natively with its title, app id and fixed size"
start_native "$work/weston-native.log"
native=$started
if wait_for 30 mapped "$work/weston-native.log"; then
    log=$work/weston-native.log
    grep -q "xdg_toplevel@[0-9]*\.set_title(\"$title\")" "$log" || fail "title not set"
    grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$log" || fail "app id not set"
    # Not resizable, so never maximised: the least and the largest size are the form's.
    min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' "$log" | tail -n 1)
    max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' "$log" | tail -n 1)
    [ "$min" = "set_min_size($form_width, $form_height)" ] || fail "least size: $min"
    [ "$max" = "set_max_size($form_width, $form_height)" ] || fail "largest size: $max"
    ! grep -q 'set_maximized\|set_fullscreen' "$log" || fail "the window asked to be maximised"
else
    fail "no native window on weston"
fi
end_copy "$native"
end_copy "$weston_pid"

# --- weston on an X server, with XWayland -----------------------------------------------------
step "XWayland, layouts ru,us: F, Shift+B, D, E, a, c typed into the number field give FBDEac"
# weston's X11 backend takes its keymap and its keys from the X server it runs on, as a
# compositor does from the keyboard: keys pressed there with XTest reach XWayland through weston,
# which owns the keyboard's state as on a desktop.
x_server_start "$work" 1024x768
host=$DISPLAY
setxkbmap -layout ru,us
"$probe" 0
weston --backend=x11-backend.so --use-pixman --width=800 --height=600 \
    --socket=radixel-weston-x11 --idle-time=0 --xwayland --log="$work/weston-x11.log" \
    >/dev/null 2>&1 &
x_track $!
wait_or_die 30 test -S "$XDG_RUNTIME_DIR/radixel-weston-x11"
export WAYLAND_DISPLAY=radixel-weston-x11
wait_for 30 grep -q 'xserver listening on display' "$work/weston-x11.log"
xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston-x11.log" |
    head -n 1)
if [ -z "$xdisplay" ]; then
    fail "weston started no XWayland"
else
    # The pointer in weston's window, which holds the host's focus.
    xdotool mousemove 400 300
    DISPLAY=$xdisplay wait_for 30 xdpyinfo || fail "XWayland on $xdisplay does not answer"
    DISPLAY=$xdisplay xrandr --listmonitors | grep -q XWAYLAND || fail "$xdisplay is not XWayland"
    # A keymap with its layouts named, as mutter gives XWayland: a program can find the us group
    # in it and lock it, and weston puts its own group back at the next Shift.
    DISPLAY=$xdisplay setxkbmap -layout ru,us 2>/dev/null
    DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb "$program" >"$work/xwayland.log" 2>&1 &
    xcopy=$!
    x_track "$xcopy"
    if DISPLAY=$xdisplay x_wait_window 30 "$title" >/dev/null; then
        sleep 1
        # The window opens on Convert: three Tabs lead to the number field.
        "$xtest" 23 23 23
        sleep 0.3
        group=$(DISPLAY=$xdisplay "$probe")
        [ "$group" = 0 ] || fail "the number field locked group $group on XWayland"
        # XKB key codes of the US keys F, B, D, E, A, C; "+" holds Shift. The ru group types
        # А, И, В, У, ф, с on them.
        "$xtest" +41 +56 +40 +26 38 54
        sleep 0.3
        xdotool key --clearmodifiers ctrl+a ctrl+c
        sleep 0.3
        typed=$(DISPLAY=$xdisplay xclip -selection clipboard -o 2>/dev/null)
        [ "$typed" = FBDEac ] || fail "typed on XWayland with ru,us: '$typed'"
    else
        fail "no window on XWayland"
    fi
    end_copy "$xcopy"
fi
unset DISPLAY

# --- mutter, headless, with xdg_activation_v1 ------------------------------------------------
step "mutter: a second start with a token makes the running copy activate with it"
# mutter wants a session bus.
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; bus=$pid"; })"
x_track "$bus"
mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
    --wayland-display=radixel-mutter >"$work/mutter.log" 2>&1 &
x_track $!
if ! wait_for 30 test -S "$XDG_RUNTIME_DIR/radixel-mutter"; then
    fail "mutter did not start: $(tail -n 5 "$work/mutter.log")"
else
    export WAYLAND_DISPLAY=radixel-mutter
    log=$work/mutter-first.log
    start_native "$log"
    first=$started
    if wait_for 30 mapped "$log"; then
        grep -q 'xdg_activation_v1' "$log" || fail "mutter offers no xdg_activation_v1"
        # The surface the toplevel was made from.
        surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, \(wl_surface@[0-9]*\)).*/\1/p' "$log" | head -n 1)
        activations() { grep -c "xdg_activation_v1@[0-9]*\.activate(" "$log"; }
        token=radixel-e2e-$$-token
        second_start XDG_ACTIVATION_TOKEN=$token
        wait_for 30 grep -q "xdg_activation_v1@[0-9]*\.activate(\"$token\", $surface)" "$log" ||
            fail "no activate with the token on $surface: $(grep 'activate(' "$log")"
        kill -0 "$first" 2>/dev/null || fail "the running copy ended"

        step "mutter: a start without a token, or with one that is not valid, still hands over"
        before=$(activations)
        second_start
        second_start "XDG_ACTIVATION_TOKEN=two words"
        sleep 0.5
        [ "$(activations)" = "$before" ] || fail "activated without a valid token"
        kill -0 "$first" 2>/dev/null || fail "the running copy ended"
        [ "$(grep -c 'get_toplevel' "$log")" = 1 ] || fail "the running copy opened another window"
    else
        fail "no native window on mutter"
    fi
    end_copy "$first"
fi

if [ "$failures" -gt 0 ]; then
    echo "wayland: $failures check(s) failed; logs kept in $work" >&2
    x_work=""
    exit 1
fi
echo "wayland: all checks passed"
