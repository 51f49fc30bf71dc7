#!/usr/bin/env bash
# End to end: the real radixel under Xvfb with openbox, driven with xdotool.
#   e2e.sh path/to/radixel path/to/xkb_group_probe path/to/xtest_keys path/to/startup_probe
# The packages it needs are in scripts/packages/gui.txt (scripts/deps.sh installs them).
set -uo pipefail
program=$1
probe=$2
xtest=$3
startup_probe=$4

. "$(dirname "$0")/../../scripts/lib/require.sh"
require_commands Xvfb openbox xdotool xdpyinfo xwininfo xprop xmessage setxkbmap xclip import python3
require_all

x_prefix=e2e
lib=$(dirname "$0")/../../scripts/lib
. "$lib/xserver.sh"
. "$lib/xwindow.sh"
. "$lib/facts.sh"
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
# The window's size and the places of its controls, as the form lays them out; read here so
# that the clicks made in subshells find them read already.
x_widget_rect "$radixel_main_form" || exit 1
form_width=$WIDGET_WIDTH form_height=$WIDGET_HEIGHT

. "$lib/checks.sh"
# What is on the screen when a check fails.
on_failure() { x_list_windows; }
x_session_start 1280x1024

windows() { x_windows "$title"; }
window_count() { windows | wc -l; }
one_window() { x_windows_are 1 "$title"; }
no_window() { x_windows_are 0 "$title"; }
is_main_size() { [ "$WIDTH" = "$form_width" ] && [ "$HEIGHT" = "$form_height" ]; }
start() {
    "$program" "$@" >>"$work/radixel.log" 2>&1 &
    started=$!
}
# Starts the first copy and waits for its window.
start_first() {
    start "$@"
    x_track "$started"
    first=$started
    wait_for 30 one_window || { fail "no window after start"; return 1; }
    main=$(windows | head -n 1)
}
# Starts a copy that must hand over and end without a window of its own.
start_second() {
    start
    wait_for 30 sh -c "! kill -0 $started 2>/dev/null" || fail "second copy did not end"
    wait "$started"
    local rc=$?
    [ "$rc" -eq 0 ] || fail "second copy ended with $rc"
}
# The X server hands the program the click before any key sent after it, so typing may follow
# at once: no pause is needed for the focus to move.
click() { x_click_widget "$main" "$radixel_main_form" "$1"; }
click_convert() { click BtnConvert; }
click_old_base() { click EditOldBase; }
click_new_base() { click EditNewBase; }
click_number() { click EditNum; }
click_result() { click EditResult; }
# The focused field's whole text, copied by the program: the clipboard is first given a marker
# of this script's, and the copy is waited for until the marker has gone. It doubles as a
# barrier: once it returns, the program has handled every event sent before it.
copied_marker="e2e-clipboard-marker-$$"
clipboard() { xclip -selection clipboard -o 2>/dev/null; }
copy_field() {
    printf '%s' "$copied_marker" | xclip -selection clipboard -i
    wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" = '$copied_marker' ]"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" != '$copied_marker' ]" ||
        { fail "the program copied nothing"; return 1; }
    clipboard
}
result_text() {
    click_result
    copy_field
}
box_shown() { x_window_shown "$1"; }
box_gone() { x_windows_are 0 "$1"; }

step "first start opens the window centred, active, with Convert focused"
start_first || exit 1
x_geometry "$main"
is_main_size || fail "client size ${WIDTH}x$HEIGHT, not ${form_width}x$form_height"
# Centred as a whole, the frame the window manager adds included. The window corrects its
# place once it has been framed, which on a loaded machine comes a moment after it shows.
x_screen_size
centred() {
    x_geometry "$main"
    x_frame_extents "$main"
    dx=$((X - LEFT + (WIDTH + LEFT + RIGHT) / 2 - SCREEN_WIDTH / 2))
    dy=$((Y - TOP + (HEIGHT + TOP + BOTTOM) / 2 - SCREEN_HEIGHT / 2))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
wait_for 30 centred || { centred; fail "not centred: off by $dx,$dy"; }
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "window may be maximized"
wait_for 30 x_active_is "$main" || fail "window not active after start"
# Space presses the focused control: Convert, which reports that values are missing.
xdotool key --window "$main" space
wait_for 30 box_shown 'Внимание' || fail "Space did not run Convert"
xdotool key Return
wait_for 30 box_gone 'Внимание' || fail "box stayed"

step "typing 16, 2, ff and pressing Convert gives 11111111"
wait_for 30 x_active_is "$main"
xdotool key --window "$main" Tab
xdotool type --delay 40 16
xdotool key Tab
xdotool type --delay 40 2
xdotool key Tab
xdotool type --delay 40 ff
click_convert
result=$(result_text)
[ "$result" = 11111111 ] || fail "result '$result'"

step "F1 opens «Решение» beside the main window; it follows the next conversion and saves"
click_result
xdotool key F1
solution=$(x_wait_window 10 'Решение') || fail "no «Решение» window"
# Whole windows, frames included, side by side.
outer() {
    x_geometry "$1"
    x_frame_extents "$1"
    echo $((X - LEFT)) $((Y - TOP)) $((X + WIDTH + RIGHT)) $((Y + HEIGHT + BOTTOM))
}
x_screen_size
# Placed again in its own frame once it has one: looked at until then.
beside() {
    read -r ml mt mr mb < <(outer "$main")
    read -r sl st sr sb < <(outer "$solution")
    { [ "$sl" -ge "$mr" ] || [ "$ml" -ge "$sr" ] || [ "$st" -ge "$mb" ] || [ "$mt" -ge "$sb" ]; } &&
        [ "$sl" -ge 0 ] && [ "$st" -ge 0 ] && [ "$sr" -le "$SCREEN_WIDTH" ] &&
        [ "$sb" -le "$SCREEN_HEIGHT" ]
}
wait_for 30 beside ||
    fail "«Решение» ($sl,$st-$sr,$sb) not beside the main window ($ml,$mt-$mr,$mb) on the screen"
picture() { import -window "$solution" rgb:- 2>/dev/null | md5sum; }
before=$(picture)
# Not modal: the main window converts with it open, and it draws the new solution.
xdotool windowactivate --sync "$main" 2>/dev/null
click_number
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 fe
click_convert
[ "$(result_text)" = 11111110 ] || fail "no conversion with «Решение» open"
x_window_shown 'Решение' || fail "«Решение» closed by the conversion"
wait_for 30 sh -c "[ \"\$(import -window $solution rgb:- 2>/dev/null | md5sum)\" != '$before' ]" ||
    fail "«Решение» not redrawn after the conversion"
xdotool windowactivate --sync "$solution" 2>/dev/null
xdotool key --clearmodifiers ctrl+s
dialog=$(x_wait_window 10 'Сохранить решение') || fail "no save dialog"
# Typed only once the dialog has the focus: on a loaded machine it is mapped a while before the
# window manager gives it the focus, and keys sent meanwhile go to «Решение».
wait_for 30 x_active_is "$dialog" || fail "the save dialog did not take the focus"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/solution.png"
xdotool key Return
# A Return that finds the name field's completion list open only closes the list (the list opens
# when a folder's listing comes in, late on a loaded machine): pressed again while the dialog stays.
for _ in 1 2 3; do
    wait_for 10 test -s "$work/solution.png" && break
    x_window_shown 'Сохранить решение' && x_active_is "$dialog" && xdotool key Return
done
test -s "$work/solution.png" || fail "the solution was not saved"
head -c 4 "$work/solution.png" | grep -q PNG || fail "the saved file is no PNG"
xdotool windowactivate --sync "$solution" 2>/dev/null
xdotool key --clearmodifiers Escape
wait_for 30 sh -c "! xdotool search --onlyvisible --name '^Решение\$' >/dev/null" ||
    fail "Esc did not close «Решение»"
# The number as the next steps expect it.
xdotool windowactivate --sync "$main" 2>/dev/null
click_number
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 ff
click_convert

step "a base out of range is reported when the field is left"
click_old_base
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 17
click_new_base
wait_for 30 box_shown 'Ошибка' || fail "no base error box"
xdotool key Return
wait_for 30 box_gone 'Ошибка'
step "a click on Convert runs the exit check first, and only that"
click_old_base
xdotool type --delay 40 17
click_convert
wait_for 30 box_shown 'Ошибка' || fail "no base error box on Convert"
xdotool key Return
wait_for 30 box_gone 'Ошибка'
# Had Convert run, its box would be up before the program answers the copy.
result_text >/dev/null
box_shown 'Внимание' && fail "Convert ran after a failed exit check"
click_old_base
xdotool type --delay 40 16
click_convert
box_shown 'Внимание' && fail "Convert warned with all fields filled"
[ "$(result_text)" = 11111111 ] || fail "Convert after the check"

step "a second start opens no window and activates the running one"
xmessage -name other -title other "other window" &
other=$!
x_track "$other"
otherwin=$(x_wait_window 10 other) || fail "no other window"
xdotool windowactivate --sync "$otherwin" 2>/dev/null
wait_for 30 x_active_is "$otherwin" || fail "could not activate the other window"
start_second
wait_for 30 x_active_is "$main" || fail "running window not activated"
one_window || fail "$(window_count) windows after a second start"

step "a minimized window is restored by a second start"
xdotool windowminimize --sync "$main"
wait_for 30 x_map_state_is "$main" IsUnMapped || fail "did not minimize"
start_second
wait_for 30 x_map_state_is "$main" IsViewable || fail "not restored"
wait_for 30 x_active_is "$main" || fail "restored window not active"
x_geometry "$main"
is_main_size || fail "restored size ${WIDTH}x$HEIGHT"

step "a second start from a launcher ends its startup notification and activates with its time"
xdotool windowminimize --sync "$main"
wait_for 30 x_map_state_is "$main" IsUnMapped || fail "did not minimize"
"$startup_probe" 4 >"$work/startup.log" 2>&1 &
listener=$!
x_track "$listener"
wait_for 30 grep -qx ready "$work/startup.log" || fail "the startup probe did not listen"
export DESKTOP_STARTUP_ID=radixel-test-1_TIME12345
start_second
unset DESKTOP_STARTUP_ID
wait_for 30 x_map_state_is "$main" IsViewable || fail "not restored from a launcher"
wait_for 30 x_active_is "$main" || fail "not active after a start from a launcher"
wait "$listener"
grep -qxF "startup: remove: ID=radixel-test-1_TIME12345" "$work/startup.log" ||
    fail "the launch was not ended: $(tr '\n' '|' <"$work/startup.log")"
grep -qxF "active: $main 1 12345" "$work/startup.log" ||
    fail "no activation with the launch's time: $(tr '\n' '|' <"$work/startup.log")"

step "entering the number field under ru,us locks the US group, and it stays"
setxkbmap -layout ru,us
"$probe" 0
[ "$("$probe")" = 0 ] || fail "group not reset to ru"
click_old_base
[ "$("$probe")" = 0 ] || fail "base field switched the layout"
click_number
wait_for 30 sh -c "[ \"\$('$probe')\" = 1 ]" || fail "number field did not switch to us"
click_new_base
[ "$("$probe")" = 1 ] || fail "layout restored on leaving"

step "switching back to ru inside the number field: the hex letters are read by key position"
click_number
xdotool key --clearmodifiers ctrl+a BackSpace
"$probe" 0
# XKB key codes of the US keys F, A, D and the comma, "+" with Shift; the ru group types
# а, ф, В, б and ф on them.
"$xtest" 41 38 +40 59 38
"$probe" 1
typed=$(copy_field)
[ "$typed" = "faD,a" ] || fail "typed in the ru group after the switch: '$typed'"

step "without a US layout the number field reads A-F by key position"
setxkbmap -layout us
click_number
xdotool key --clearmodifiers ctrl+a BackSpace
setxkbmap -layout ru
# Cyrillic_ef and Cyrillic_a sit on the keys of A and F, Cyrillic_pe on G.
xdotool key Cyrillic_ef Cyrillic_a Cyrillic_pe
setxkbmap -layout us
typed=$(copy_field)
[ "$typed" = af ] || fail "typed by position: '$typed'"

step "after the copy exits, the next start opens a window"
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_for 30 sh -c "! kill -0 $first 2>/dev/null" || fail "window close did not end the program"
start_first || exit 1

step "after the copy is killed with SIGKILL, the next start opens a window"
kill -KILL "$first"
wait "$first" 2>/dev/null
wait_for 30 no_window
# Arguments mean nothing to the program; it opens its window all the same.
start_first 16 2 ff --no-such-option || exit 1
# The new copy took the socket over: a second start reaches it.
xdotool windowminimize --sync "$main"
wait_for 30 x_map_state_is "$main" IsUnMapped
start_second
wait_for 30 x_map_state_is "$main" IsViewable || fail "new copy not restored"
one_window || fail "$(window_count) windows"

step "a marker that cannot be created is reported and the program ends"
kill "$first"
wait "$first" 2>/dev/null
wait_for 30 no_window
# No runtime directory and a fallback whose parent is missing: no place for the marker.
(unset XDG_RUNTIME_DIR; TMPDIR=$work/missing exec "$program") >>"$work/radixel.log" 2>&1 &
refused=$!
x_track "$refused"
wait_for 30 one_window || fail "no message box"
x_geometry "$(windows | head -n 1)"
[ "$WIDTH" != "$form_width" ] || fail "a main window opened instead of the message box"
xdotool key Return
wait_for 30 sh -c "! kill -0 $refused 2>/dev/null" || fail "program did not end after the box"
wait "$refused"
[ $? -ne 0 ] || fail "refused start ended with 0"

if [ "$failures" -gt 0 ]; then
    echo "e2e: $failures failed" >&2
    sed 's/^/radixel: /' "$work/radixel.log" >&2
    exit 1
fi
echo "e2e: all steps passed"
