#!/usr/bin/env bash
# Takes the picture of the "Решение" window for the README (docs/solution.png): 12,3 converted
# from base 10 to base 2, then F1 in the result field, under Xvfb with openbox.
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
shot_start "${1:-}"

shot_convert 10 2 12,3
# Into the result field, then F1.
shot_click EditResult
xdotool key F1
solution=$(shot_window 'Решение')
sleep 1
shot_capture "$solution" "$root/docs/solution.png"
