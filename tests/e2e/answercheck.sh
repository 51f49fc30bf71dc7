#!/usr/bin/env bash
# End to end: a student's answer checked in the real radixel under Xvfb with openbox. The task is
# typed into the input fields and the answer into the result field, F2 opens «Решение» with the
# verdict above the sheet and the wrong step marked, and no box; its copy (Ctrl+C) carries both.
#   answercheck.sh path/to/radixel
# The packages it needs are in scripts/packages/gui.txt (scripts/deps.sh installs them).
set -uo pipefail
program=$1

. "$(dirname "$0")/../../scripts/lib/require.sh"
require_commands Xvfb openbox xdotool xdpyinfo xwininfo xprop xclip
require_all

x_prefix=e2e-check
lib=$(dirname "$0")/../../scripts/lib
. "$lib/xserver.sh"
. "$lib/xwindow.sh"
. "$lib/facts.sh"
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
x_widget_rect "$radixel_main_form" || exit 1

. "$lib/checks.sh"
on_failure() { x_list_windows; }
x_session_start 1280x1024

"$program" >>"$work/radixel.log" 2>&1 &
x_track $!
wait_for 30 x_windows_are 1 "$title" || { fail "no window after start"; exit 1; }
main=$(x_windows "$title" | head -n 1)
xdotool windowactivate --sync "$main" 2>/dev/null

click() { x_click_widget "$main" "$radixel_main_form" "$1"; }
type_into() { # FIELD TEXT
    click "$1"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 40 "$2"
}
# The copy of «Решение»: the clipboard first holds a marker, which the copy replaces.
marker="e2e-check-marker-$$"
copied_solution() {
    printf '%s' "$marker" | xclip -selection clipboard -i
    wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" = '$marker' ]"
    xdotool windowactivate --sync "$solution" 2>/dev/null
    xdotool key --clearmodifiers ctrl+c
    wait_for 30 sh -c "[ \"\$(xclip -selection clipboard -o 2>/dev/null)\" != '$marker' ]" ||
        { fail "«Решение» copied nothing"; return 1; }
    xclip -selection clipboard -o 2>/dev/null
}
# Every window shown is the main one or «Решение»: no box came up.
no_box() {
    local w name
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        name=$(xdotool getwindowname "$w")
        [ "$name" = "$title" ] || [ "$name" = 'Решение' ] || [ -z "$name" ] || return 1
    done
}

step "an answer typed into the result field and F2: the verdict and the column's third row marked"
type_into EditOldBase 10
type_into EditNewBase 2
type_into EditNum 25,375
type_into EditResult 11001,01
xdotool key F2
solution=$(x_wait_window 10 'Решение') || { fail "no «Решение» window"; exit 1; }
copied=$(copied_solution)
grep -qF 'Неверно: нет 3-й цифры после запятой: должна быть 1.' <<<"$copied" ||
    fail "no verdict in «Решение»: $copied"
grep -qF 'Эта цифра — целая часть произведения в строке 3 столбца.' <<<"$copied" ||
    fail "no step in the verdict"
grep -qF '[1]│[0]' <<<"$copied" || fail "the column's third row is not marked: $copied"
grep -qF '= 11001,011₂' <<<"$copied" || fail "no right answer under the sheet"
no_box || fail "a box came up"

step "the next answer from the field's menu: the digits in reverse order, the remainders marked"
xdotool windowactivate --sync "$main" 2>/dev/null
type_into EditNum 25
type_into EditResult 10011
# The field's menu opened with the right button; its last entry is the check.
shown() { xdotool search --onlyvisible --class . 2>/dev/null | wc -l; }
before=$(shown)
x_click_widget "$main" "$radixel_main_form" EditResult 3
wait_for 30 sh -c "[ \$(xdotool search --onlyvisible --class . 2>/dev/null | wc -l) -gt $before ]" ||
    fail "the result field's menu did not open"
xdotool key Up Return
copied=$(copied_solution)
grep -qF 'Неверно: цифры целой части записаны в обратном порядке' <<<"$copied" ||
    fail "no reversed-digits verdict: $copied"
[ "$(grep -o '\[[01]\]' <<<"$copied" | wc -l)" -eq 5 ] ||
    fail "not every remainder of the ladder is marked: $copied"

step "a right answer is «Верно.», and Convert's own result is no answer to check"
xdotool windowactivate --sync "$main" 2>/dev/null
type_into EditResult 11001
xdotool key F2
copied=$(copied_solution)
[ "$(head -n 1 <<<"$copied")" = 'Верно.' ] || fail "a right answer not «Верно.»: $copied"
xdotool windowactivate --sync "$main" 2>/dev/null
click BtnConvert
click EditResult
xdotool key F2
copied=$(copied_solution)
grep -qF 'Верно' <<<"$copied" && fail "Convert's result was checked: $copied"
no_box || fail "a box came up"

if [ "$failures" -gt 0 ]; then
    echo "e2e-check: $failures failed" >&2
    sed 's/^/radixel: /' "$work/radixel.log" >&2
    exit 1
fi
echo "e2e-check: all steps passed"
