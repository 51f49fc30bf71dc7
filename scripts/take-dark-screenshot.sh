#!/usr/bin/env bash
# Takes the picture of the main window under a dark colour scheme for the README: ff converted
# from base 16 to base 2 (docs/screenshot-dark.png), under Xvfb with openbox, with the desktop's
# Qt theme tool (qt6ct) and its "darker" scheme. The window keeps its white and its dark labels;
# the fields and buttons turn dark. (The About window looks as it does under a light scheme.)
#   scripts/take-dark-screenshot.sh [path/to/radixel]   (default build/default/src/app/radixel)
set -euo pipefail
x_prefix=take-dark-screenshot
. "$(dirname "$0")/lib/screenshot.sh"

scheme=/usr/share/qt6ct/colors/darker.conf
[ -r "$scheme" ] || {
    echo "$x_prefix: no $scheme; run scripts/deps.sh" >&2
    exit 1
}
# The theme tool's settings, in a configuration home of this run's own.
config=$(mktemp -d)
x_on_exit() { rm -rf "$config"; }
mkdir "$config/qt6ct"
cat >"$config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=$scheme
custom_palette=true
style=Fusion
CONF
shot_env=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$config")
shot_start "${1:-}"

shot_convert 16 2 ff
shot_capture "$main" "$root/docs/screenshot-dark.png"
