#!/usr/bin/env bash
# The real radixel on Wayland compositors:
#   wayland.sh path/to/radixel path/to/xtest_keys path/to/xkb_group_probe
# - weston (headless): the window opens natively, with its title, app id and fixed size, as
#   the client's own protocol log (WAYLAND_DEBUG) shows;
# - weston's XWayland with the layouts ru,us: hex letters typed from the ru group all arrive,
#   and no group is locked;
# - mutter (headless, xdg_activation_v1): a second start with a launcher's token makes the
#   running copy activate its surface with that token;
# - weston, mutter and (where installed) KWin, each nested on the X server and driven by its
#   pointer and keys: with «Решение» open, a click in the main window's number field gives that
#   window the keyboard, a number typed there and Enter convert it, and the open sheet follows;
#   «Решение» is a toplevel of its own (no parent), with the app id, its size within the
#   output, and on mutter beside the main window. Where each compositor put it is printed.
#   On weston and mutter, which leave the frame to Qt, the program's own frame offers no
#   maximise on the fixed main window: a double click on its title asks for nothing and the
#   button beside close minimises it; on «Решение» that button maximises.
# The packages it needs are in scripts/packages/wayland.txt (scripts/deps.sh installs them).
set -uo pipefail
program=$1
xtest=$2
probe=$3

. "$(dirname "$0")/../../scripts/lib/require.sh"
require_commands weston weston-debug mutter dbus-daemon Xwayland Xvfb openbox setxkbmap xdotool \
    xclip xdpyinfo xwininfo xrandr python3 wl-paste import convert compare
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
# The compositors keep their settings in the user's homes (KWin writes kwinrc and
# kglobalshortcutsrc at every start): here those of the work directory.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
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
# X focus on WINDOW or one of its children.
has_focus() { # WINDOW
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$focus" = "$1" ] || xwininfo -children -id "$1" 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
# The number field as the window shows it, once drawn (more than one colour).
field_look() { # WINDOW FILE
    x_widget_rect "$radixel_main_form" EditNum &&
        import -window "$1" -crop "${WIDGET_WIDTH}x$WIDGET_HEIGHT+$WIDGET_X+$WIDGET_Y" +repage "$2" 2>/dev/null &&
        [ "$(convert "$2" -format %k info: 2>/dev/null)" -gt 1 ]
}
field_changed() { # WINDOW
    field_look "$1" "$work/xwayland-field-now.png" &&
        [ "$(compare -metric AE "$work/xwayland-field-before.png" "$work/xwayland-field-now.png" null: 2>&1)" != 0 ]
}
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
weston_x11=$!
x_track "$weston_x11"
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
    if xwindow=$(DISPLAY=$xdisplay x_wait_window 30 "$title") &&
        DISPLAY=$xdisplay wait_for 30 has_focus "$xwindow"; then
        # The window opens on Convert: three Tabs lead to the number field, which shows it has
        # the focus (its frame and cursor) before the group is read.
        DISPLAY=$xdisplay wait_for 30 field_look "$xwindow" "$work/xwayland-field-before.png" ||
            fail "the number field not drawn on XWayland"
        "$xtest" 23 23 23
        DISPLAY=$xdisplay wait_for 30 field_changed "$xwindow" ||
            fail "the number field never took the focus on XWayland"
        group=$(DISPLAY=$xdisplay "$probe")
        [ "$group" = 0 ] || fail "the number field locked group $group on XWayland"
        # XKB key codes of the US keys F, B, D, E, A, C; "+" holds Shift. The ru group types
        # А, И, В, У, ф, с on them. The copy is waited for until this script's marker has gone.
        marker=wayland-xclipboard-marker-$$
        printf '%s' "$marker" | DISPLAY=$xdisplay xclip -selection clipboard -i
        DISPLAY=$xdisplay wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" = '$marker' ]"
        "$xtest" +41 +56 +40 +26 38 54
        xdotool key --clearmodifiers ctrl+a ctrl+c
        DISPLAY=$xdisplay wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" != '$marker' ]" ||
            fail "nothing copied on XWayland"
        typed=$(DISPLAY=$xdisplay xclip -selection clipboard -o 2>/dev/null)
        [ "$typed" = FBDEac ] || fail "typed on XWayland with ru,us: '$typed'"
    else
        fail "no window on XWayland"
    fi
    end_copy "$xcopy"
fi
end_copy "$weston_x11"
unset DISPLAY

# --- mutter, headless, with xdg_activation_v1 ------------------------------------------------
step "mutter: a second start with a token makes the running copy activate with it"
# mutter wants a session bus.
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; bus=$pid"; })"
x_track "$bus"
mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
    --wayland-display=radixel-mutter >"$work/mutter.log" 2>&1 &
mutter_headless=$!
x_track "$mutter_headless"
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
        # These leave no trace in the log; a start with a token after them does, once the
        # running copy has taken the handovers before it.
        last=radixel-e2e-$$-last
        second_start XDG_ACTIVATION_TOKEN=$last
        wait_for 30 grep -q "xdg_activation_v1@[0-9]*\.activate(\"$last\", $surface)" "$log" ||
            fail "no activate with the last token on $surface"
        [ "$(activations)" = $((before + 1)) ] || fail "activated without a valid token"
        kill -0 "$first" 2>/dev/null || fail "the running copy ended"
        [ "$(grep -c 'get_toplevel' "$log")" = 1 ] || fail "the running copy opened another window"
    else
        fail "no native window on mutter"
    fi
    end_copy "$first"
fi
# Its names on the session bus go with it, for the next mutter.
end_copy "$mutter_headless"

# --- «Решение» on weston and mutter, nested on the X server ---------------------------------
# Each compositor's output is a window on the X server; its pointer and keys are the X server's.
# Places on an output: weston tells them (weston-debug's scene graph), mutter shows them (the
# output before and after a window appears).
setxkbmap -layout us
x_widget_rect "$radixel_main_form" EditNum || exit 1
number_field=("$WIDGET_X" "$WIDGET_Y" "$WIDGET_WIDTH" "$WIDGET_HEIGHT")
x_widget_rect "$radixel_main_form" EditResult || exit 1
result_field=("$WIDGET_X" "$WIDGET_Y" "$WIDGET_WIDTH" "$WIDGET_HEIGHT")
x_widget_rect "$radixel_main_form" EditOldBase || exit 1
base_field=("$WIDGET_X" "$WIDGET_Y" "$WIDGET_WIDTH" "$WIDGET_HEIGHT")
output_width=800 output_height=600
# Tabs from the sheet to «Копировать», as the solution window's form orders them.
copy_tabs=$(python3 - "$(dirname "$0")/../../src/app/solution/solutionform.ui" <<'PY'
import sys
import xml.etree.ElementTree as ET

stops = [stop.text for stop in ET.parse(sys.argv[1]).getroot().iter("tabstop")]
print(" ".join(["Tab"] * (stops.index("BtnCopy") - stops.index("SheetSolution"))))
PY
) || exit 1

output_at() { # X WINDOW NAME: where the output's top left corner is on the X screen
    local id
    id=$(DISPLAY=$host xwininfo -root -tree | grep -E "^ *0x[0-9a-f]+ \"$1\"" | head -n 1 |
        awk '{print $1}')
    [ -n "$id" ] || return 1
    DISPLAY=$host x_geometry "$id"
    output_x=$X output_y=$Y
}
# weston's X11 backend follows the pointer's motions rather than its place: pushed into the
# output's top left corner first, the pointer then moves by as much as asked. mutter takes the
# place itself, and the same moves end there too.
point_at() { # X Y on the output
    DISPLAY=$host "$xtest" "@$((output_x + output_width - 1)),$((output_y + output_height - 1))" \
        "@$output_x,$output_y" "@$((output_x + $1)),$((output_y + $2))"
}
# The pointer, the clicks and the keys all come from the X server, but a compositor need not pass
# them on in that order: KWin has sent a key typed after a click before the click itself, so the
# key went to the field that had the focus before. A click is over once the program has seen its
# button go up.
# A window raised by a click is picked under the pointer only from the next repaint on (weston
# rebuilds its list of views then), so a click on the main window waits until the pointer has
# entered it at its new place (the path through the output's corners leaves it first).
pointer_entries() { grep -c "wl_pointer@[0-9]*\.enter([0-9]*, $(main_surface)," "$log"; }
pointer_on_main() { # ENTRIES before the pointer moved
    [ "$(pointer_entries)" -gt "$1" ] &&
        grep -E 'wl_pointer@[0-9]+\.(enter|leave)\(' "$log" | tail -n 1 |
        grep -q "\.enter([0-9]*, $(main_surface),"
}
# A click in the middle of a field of the main window, whose frame is at MAIN_X, MAIN_Y; Qt draws
# the frame, as wide on the left as on the right and under the client area.
click_field() { # X Y WIDTH HEIGHT (the field in the form)
    local side=$(((MAIN_WIDTH - form_width) / 2))
    local top=$((MAIN_HEIGHT - form_height - side)) before
    before=$(pointer_entries)
    point_at $((MAIN_X + side + $1 + $3 / 3)) $((MAIN_Y + top + $2 + $4 / 2))
    wait_for 30 pointer_on_main "$before" || fail "the pointer never reached the main window"
    before=$(releases)
    DISPLAY=$host "$xtest" click
    wait_for 30 released_since "$before" || fail "the program never saw the click"
}
releases() { grep -c 'wl_pointer@[0-9]*\.button([0-9]*, [0-9]*, [0-9]*, 0)' "$log"; }
released_since() { [ "$(releases)" -gt "$1" ]; }
keys() { DISPLAY=$host xdotool key --clearmodifiers --delay 60 "$@"; }
typed() { DISPLAY=$host xdotool type --delay 60 "$1"; }
# wl-paste takes the keyboard for a moment (no compositor here offers data control), so it runs
# only once the copy is made: the program's own log shows its clipboard offered anew.
copies() { grep -c 'wl_data_device@[0-9]*\.set_selection(wl_data_source' "$log"; }
copied_since() { [ "$(copies)" -gt "$1" ]; }
pasted() { # COPIES before the keys that copy
    wait_for 30 copied_since "$1" && timeout 30 wl-paste --no-newline 2>/dev/null
}
# What the field holds, read back through the Wayland clipboard.
field_text() { # X Y WIDTH HEIGHT
    local before
    before=$(copies)
    click_field "$@"
    keys End shift+Home ctrl+Insert
    pasted "$before"
}
# The main window holds the keyboard: its surface had the last enter or leave.
main_surface() { sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, \(wl_surface@[0-9]*\)).*/\1/p' "$log" | head -n 1; }
main_has_keyboard() {
    grep -E 'wl_keyboard@[0-9]+\.(enter|leave)\(' "$log" | tail -n 1 |
        grep -q "\.enter([0-9]*, $(main_surface),"
}
result_is() { [ "$(field_text "${result_field[@]}")" = "$1" ]; }
# weston's view of a toplevel: X Y WIDTH HEIGHT of its surface.
weston_box() { # TITLE
    timeout 5 weston-debug scene-graph 2>/dev/null | grep -A 1 "top-level window '$1'" |
        sed -n 's/.*position: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p' |
        head -n 1 | { read -r x1 y1 x2 y2 && echo "$x1 $y1 $((x2 - x1)) $((y2 - y1))"; }
}
shot() { # FILE: the output as shown
    DISPLAY=$host import -window root -crop "${output_width}x${output_height}+$output_x+$output_y" \
        +repage "$1" 2>/dev/null
}
# Where two pictures of the output differ, outside an area left out: X Y WIDTH HEIGHT. The
# corners are left out too: the pointer rests in one and passes the other, and a compositor may
# show it there a frame late.
changed_box() { # BEFORE AFTER [X Y WIDTH HEIGHT left out]
    local mask=(-fill black -draw "rectangle 0,0 47,47"
        -draw "rectangle $((output_width - 48)),$((output_height - 48)) $((output_width - 1)),$((output_height - 1))")
    [ $# -gt 2 ] && mask+=(-draw "rectangle $3,$4 $(($3 + $5 - 1)),$(($4 + $6 - 1))")
    convert "$1" "$2" -compose difference -composite -threshold 5% "${mask[@]}" -trim \
        -format '%X %Y %w %h\n' info: 2>/dev/null | tr -d '+'
}
overlap() { # X Y W H X Y W H
    [ "$1" -lt $(($5 + $7)) ] && [ "$5" -lt $(($1 + $3)) ] && [ "$2" -lt $(($6 + $8)) ] &&
        [ "$6" -lt $(($2 + $4)) ]
}
# The window's boxes as the compositor shows them: main_box and solution_box set MAIN_* and
# SOLUTION_* (SOLUTION_X empty when it cannot be told).
colours_shown() { [ "$(convert "$1" -format %k info: 2>/dev/null)" -gt 2 ]; }
# The main window converts a number typed into it while «Решение» is open, and the sheet follows.
number_followed() { # NAME NUMBER RESULT (in base 2)
    local name=$1 number=$2 result=$3
    step "$name: a click in the number field, $number and Enter convert in the main window; the sheet follows"
    # Where «Решение» covers the field, a click on the main window's left edge brings it up first,
    # as a user would.
    click_field 2 40 2 2
    wait_for 30 main_has_keyboard || fail "$name: a click on the main window gave it no keyboard"
    click_field "${number_field[@]}"
    keys End shift+Home
    typed "$number"
    keys Return
    # Each look clicks the result and copies it, which on a loaded machine takes seconds of its
    # own: the deadline leaves room for several.
    wait_for 120 result_is "$result" ||
        fail "$name: the main window did not take the keys: the result reads '$(field_text "${result_field[@]}")'"
    # The sheet copied with its own button: a click on the sheet where the main window, now on
    # top, leaves it in sight, Tab to «Копировать», Space.
    if [ -n "$SOLUTION_X" ]; then
        local x=$((SOLUTION_X + SOLUTION_WIDTH - 45))
        overlap "$x" $((SOLUTION_Y + 60)) 1 1 "$MAIN_X" "$MAIN_Y" "$MAIN_WIDTH" "$MAIN_HEIGHT" &&
            x=$((SOLUTION_X + 30))
        local before
        before=$(copies)
        point_at "$x" $((SOLUTION_Y + 60))
        local released
        released=$(releases)
        DISPLAY=$host "$xtest" click
        wait_for 30 released_since "$released" || fail "$name: the sheet never saw the click"
        # shellcheck disable=SC2086 # one word per Tab
        keys $copy_tabs space
        copied=$(pasted "$before")
        case $copied in
        *"${result}₂"*) ;;
        *) fail "$name: the open sheet did not follow: '${copied:0:80}'" ;;
        esac
    fi
}

# Starts a copy on the output, once it shows its background, with its protocol log in LOG.
solution_flow() { # NAME LOG
    local name=$1 log=$2
    point_at $((output_width - 1)) $((output_height - 1))
    wait_for 30 eval 'shot "$work/$name-empty.png" && colours_shown "$work/$name-empty.png"'
    start_native "$log"
    if ! wait_for 30 mapped "$log"; then
        fail "$name: no native window"
        return
    fi
    wait_for 30 main_box || { fail "$name: the main window not found on the output"; return; }
    step "$name: 10, 2, 25 typed and Enter convert; F1 opens «Решение», a toplevel of its own"
    click_field "${base_field[@]}"
    typed 10
    keys Tab
    typed 2
    keys Tab
    typed 25
    keys Return F1
    wait_for 30 grep -q 'xdg_toplevel@[0-9]*\.set_title("Решение")' "$log" ||
        { fail "$name: no «Решение» window"; return; }
    local solution
    solution=$(sed -n 's/.*\(xdg_toplevel@[0-9]*\)\.set_title("Решение").*/\1/p' "$log" | tail -n 1)
    grep -q "$solution\.set_app_id(\"$app_id\")" "$log" || fail "$name: «Решение» without the app id"
    ! grep -q "$solution\.set_parent(xdg_toplevel" "$log" ||
        fail "$name: «Решение» is a child of the main window"
    # Only mutter looks for free room for a new window; weston places it at random and KWin in
    # the output's middle, over the main window's middle.
    wait_for 30 solution_box || fail "$name: «Решение» not found on the output"
    if [ -n "$SOLUTION_X" ]; then
        overlap "$SOLUTION_X" "$SOLUTION_Y" "$SOLUTION_WIDTH" "$SOLUTION_HEIGHT" \
            "$MAIN_X" "$MAIN_Y" "$MAIN_WIDTH" "$MAIN_HEIGHT" && [ "$name" = mutter ] &&
            fail "$name: «Решение» over the main window"
        echo "$x_prefix: $name placed «Решение» at $SOLUTION_X,$SOLUTION_Y" \
            "${SOLUTION_WIDTH}×$SOLUTION_HEIGHT, the main window at $MAIN_X,$MAIN_Y" \
            "${MAIN_WIDTH}×$MAIN_HEIGHT on ${output_width}×$output_height"
        [ "$SOLUTION_WIDTH" -le "$output_width" ] && [ "$SOLUTION_HEIGHT" -le "$output_height" ] ||
            fail "$name: «Решение» larger than the output"
    fi
    # A student keeps the sheet open and types one number after another into the main window.
    number_followed "$name" 6 110
    number_followed "$name" 13 1101
    number_followed "$name" 31 11111
    # KWin draws its own frames.
    [ "$name" = kwin ] || frame_flow "$name"
}

# The frame Qt draws where the compositor draws none, the program's own: the title bar on top,
# as wide a border on the other three sides, its buttons squares as tall as the title bar, from
# the right close, maximise where the window can be maximised, minimise.
frame_side() { echo $(((MAIN_WIDTH - form_width) / 2)); }
frame_top() { echo $((MAIN_HEIGHT - form_height - $(frame_side))); }
toplevel_titled() { # TITLE
    sed -n "s/.*\(xdg_toplevel@[0-9]*\)\.set_title(\"$1\").*/\1/p" "$log" | tail -n 1
}
surface_of() { # XDG_TOPLEVEL
    local xdg
    xdg=$(sed -n "s/.*\(xdg_surface@[0-9]*\)\.get_toplevel(new id $1).*/\1/p" "$log" | tail -n 1)
    sed -n "s/.*get_xdg_surface(new id $xdg, \(wl_surface@[0-9]*\)).*/\1/p" "$log" | tail -n 1
}
# The pointer on SURFACE: entered it more often than ENTRIES, and not left since.
surface_entries() { grep -c "wl_pointer@[0-9]*\.enter([0-9]*, $1," "$log"; }
pointer_on() { # SURFACE ENTRIES
    [ "$(surface_entries "$1")" -gt "$2" ] &&
        grep -E 'wl_pointer@[0-9]+\.(enter|leave)\(' "$log" | tail -n 1 | grep -q "\.enter([0-9]*, $1,"
}
# Clicks at X Y on the output once the pointer is there on SURFACE (a window just raised is
# found under the pointer a repaint later): once, or twice with no pause for a double click.
click_on() { # SURFACE X Y click|"click click"
    local before
    before=$(surface_entries "$1")
    point_at "$2" "$3"
    wait_for 30 pointer_on "$1" "$before" || fail "$name: the pointer never reached $1 at $2,$3"
    # shellcheck disable=SC2086 # one word per click
    DISPLAY=$host "$xtest" $4
}
frame_flow() { # NAME
    local name=$1 side top main solution
    side=$(frame_side) top=$(frame_top)
    main=$(toplevel_titled "$title") solution=$(toplevel_titled 'Решение')
    local main_wl solution_wl
    main_wl=$(surface_of "$main") solution_wl=$(surface_of "$solution")
    step "$name: the main window's title bar offers no maximise; «Решение»'s does"
    # Brought up first, by a click on its left edge, then double-clicked on its title, left of
    # the text (where the compositor passes both clicks on); the button beside close minimises
    # it, after which whatever the clicks before asked for has been asked.
    click_field 2 40 2 2
    click_on "$main_wl" $((MAIN_X + side + 20)) $((MAIN_Y + top / 2)) "click click"
    click_on "$main_wl" $((MAIN_X + MAIN_WIDTH - side - top - top / 2)) $((MAIN_Y + top / 2)) click
    wait_for 30 grep -q "$main\.set_minimized()" "$log" ||
        fail "$name: the button beside close did not minimise the main window"
    ! grep -q "$main\.set_maximized()" "$log" || fail "$name: the main window was maximised"
    # «Решение», now in sight, has maximise beside close. (A double click on its title maximises
    # it too, but weston's X11 backend at times passes on only one of two clicks sent at once.)
    [ -n "$SOLUTION_X" ] || return
    local x=$((SOLUTION_X + SOLUTION_WIDTH - side - top - top / 2))
    [ "$x" -lt "$output_width" ] || { fail "$name: «Решение»'s buttons off the output"; return; }
    click_on "$solution_wl" "$x" $((SOLUTION_Y + top / 2)) click
    wait_for 30 grep -q "$solution\.set_maximized()" "$log" ||
        fail "$name: the button beside close did not maximise «Решение»"
}

# mutter and KWin show where windows are: the output before and after a window appears.
# Drawn whole once two looks in a row agree (a window's map animation changes every frame).
shown_main_box() {
    point_at $((output_width - 1)) $((output_height - 1))
    shot "$work/$shots-main.png"
    local first
    first=$(changed_box "$work/$shots-empty.png" "$work/$shots-main.png")
    shot "$work/$shots-main.png"
    read -r MAIN_X MAIN_Y MAIN_WIDTH MAIN_HEIGHT < <(changed_box "$work/$shots-empty.png" \
        "$work/$shots-main.png") && [ "$first" = "$MAIN_X $MAIN_Y $MAIN_WIDTH $MAIN_HEIGHT" ] &&
        [ "$MAIN_WIDTH" -ge "$form_width" ] && [ "$MAIN_WIDTH" -lt "$output_width" ]
}
# The main window's title turns grey once «Решение» is active: only what changed outside
# the main window counts, and a sheet over part of it shows only there. Drawn, the window
# is at least as large as its least size.
shown_solution_box() {
    point_at $((output_width - 1)) $((output_height - 1))
    local first
    shot "$work/$shots-both.png"
    first=$(changed_box "$work/$shots-main.png" "$work/$shots-both.png" "$MAIN_X" "$MAIN_Y" \
        "$MAIN_WIDTH" "$MAIN_HEIGHT")
    shot "$work/$shots-both.png"
    read -r SOLUTION_X SOLUTION_Y SOLUTION_WIDTH SOLUTION_HEIGHT < <(changed_box \
        "$work/$shots-main.png" "$work/$shots-both.png" "$MAIN_X" "$MAIN_Y" "$MAIN_WIDTH" \
        "$MAIN_HEIGHT") && [ -n "$SOLUTION_X" ] &&
        [ "$first" = "$SOLUTION_X $SOLUTION_Y $SOLUTION_WIDTH $SOLUTION_HEIGHT" ] &&
        [ "$SOLUTION_WIDTH" -ge 200 ] && [ "$SOLUTION_HEIGHT" -ge 200 ] &&
        [ "$SOLUTION_WIDTH" -lt "$output_width" ]
}

# --- weston, nested --------------------------------------------------------------------------
DISPLAY=$host weston --backend=x11-backend.so --use-pixman --width=$output_width \
    --height=$output_height --socket=radixel-weston-nested --idle-time=0 --debug --log="$work/weston-nested.log" \
    >/dev/null 2>&1 &
weston_nested=$!
x_track "$weston_nested"
if wait_for 30 test -S "$XDG_RUNTIME_DIR/radixel-weston-nested" &&
    wait_for 10 output_at 'Weston Compositor[^"]*'; then
    export WAYLAND_DISPLAY=radixel-weston-nested
    main_box() {
        read -r MAIN_X MAIN_Y MAIN_WIDTH MAIN_HEIGHT < <(weston_box "$title") && [ -n "$MAIN_X" ]
    }
    solution_box() {
        read -r SOLUTION_X SOLUTION_Y SOLUTION_WIDTH SOLUTION_HEIGHT < <(weston_box 'Решение') &&
            [ -n "$SOLUTION_X" ]
    }
    unset DISPLAY
    solution_flow weston "$work/weston-nested-native.log"
    end_copy "$started"
else
    fail "weston did not start on the X server: $(tail -n 3 "$work/weston-nested.log")"
fi
end_copy "$weston_nested"
unset DISPLAY

# mutter and KWin, nested: COMMAND... starts the compositor with its socket radixel-NAME-nested; once the socket is there
# and its output, titled OUTPUT, is on the X server, the flow runs with the windows told by what
# changes on the output. SHOWN names the compositor in a failure.
nested_flow() { # NAME SHOWN OUTPUT COMMAND...
    local name=$1 shown=$2 output=$3 compositor
    shift 3
    "$@" >"$work/$name-nested.log" 2>&1 &
    compositor=$!
    x_track "$compositor"
    if wait_for 30 test -S "$XDG_RUNTIME_DIR/radixel-$name-nested" &&
        wait_for 10 output_at "$output"; then
        export WAYLAND_DISPLAY=radixel-$name-nested
        shots=$name
        main_box() { shown_main_box; }
        solution_box() { shown_solution_box; }
        solution_flow "$name" "$work/$name-nested-native.log"
        end_copy "$started"
    else
        fail "$shown did not start on the X server: $(tail -n 3 "$work/$name-nested.log")"
    fi
    end_copy "$compositor"
}

# --- mutter, nested ----------------------------------------------------------------------------
nested_flow mutter mutter 'mutter' env DISPLAY="$host" \
    MUTTER_DEBUG_DUMMY_MODE_SPECS="${output_width}x$output_height" \
    mutter --nested --wayland --no-x11 --wayland-display=radixel-mutter-nested

# --- KWin, nested, where it is installed --------------------------------------------------------
# Debian's kwin_wayland carries a file capability (cap_sys_resource) that a container may refuse
# to start; a copy without it, under the same name that its platform plugin asks for, runs the
# same compositor.
if command -v kwin_wayland >/dev/null; then
    mkdir -p "$work/kwin"
    cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
    nested_flow kwin KWin 'KDE Wayland Compositor[^"]*' "$work/kwin/kwin_wayland" \
        --x11-display "$host" --socket radixel-kwin-nested --width "$output_width" \
        --height "$output_height"
else
    step "KWin (kwin_wayland) not installed: not tried"
fi

if [ "$failures" -gt 0 ]; then
    echo "wayland: $failures check(s) failed; logs kept in $work" >&2
    x_work=""
    exit 1
fi
echo "wayland: all checks passed"
