#!/usr/bin/env bash
# Takes the pictures of the "Решение" window for the README, under Xvfb with openbox: F1 in the
# result field opens it beside the main window, and it follows each conversion after that.
#   docs/solution-ladder.png     25,375 from base 10 to base 2 (divisions and products)
#   docs/solution-expanded.png   1A,8 from base 16 to base 10 (the expanded form)
#   docs/solution-groups.png     101101,1 from base 2 to base 16 (groups of bits)
#   docs/solution-check.png      a student's 11001,01 for 25,375 checked (F2): the verdict and
#                                the column's third row marked
#   scripts/take-solution-screenshot.sh [path/to/radixel]   (default build/default/src/app/radixel)
set -euo pipefail
x_prefix=take-solution-screenshot
. "$(dirname "$0")/lib/screenshot.sh"

# Decimal values in the steps take the separator of a Russian desktop. The C library needs the
# locale too, or window titles reach the window manager mangled; built here when it is missing.
locales=$(mktemp -d)
x_on_exit() { rm -rf "$locales"; }
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8"
    export LOCPATH=$locales
fi
shot_env=(LC_ALL=ru_RU.UTF-8)
# Room for both windows side by side.
shot_screen=1280x1024
shot_start "${1:-}"

shot_convert 10 2 25,375
# Into the result field, then F1.
shot_click EditResult
xdotool key F1
solution=$(shot_window 'Решение')
# Tall enough for a whole solution, ladder and column together: the picture shows it alone.
sleep 1
xdotool windowmove "$solution" 20 30 windowsize "$solution" 660 960
sleep 1
shot_capture "$solution" "$root/docs/solution-ladder.png"
# The window stays open: each field typed over in the main window, then Convert.
for shot in "16 10 1A,8 expanded" "2 16 101101,1 groups"; do
    read -r from to number name <<<"$shot"
    xdotool windowactivate --sync "$main"
    for field in "EditOldBase $from" "EditNewBase $to" "EditNum $number"; do
        shot_click "${field% *}"
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 50 "${field#* }"
    done
    shot_click BtnConvert
    sleep 1
    shot_capture "$solution" "$root/docs/solution-$name.png"
done
# A student's answer: the task typed over, the answer into the result field, then F2.
xdotool windowactivate --sync "$main"
for field in "EditOldBase 10" "EditNewBase 2" "EditNum 25,375" "EditResult 11001,01"; do
    shot_click "${field% *}"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 "${field#* }"
done
xdotool key F2
sleep 1
xdotool windowmove "$solution" 20 30 windowsize "$solution" 660 1000
sleep 1
shot_capture "$solution" "$root/docs/solution-check.png"
