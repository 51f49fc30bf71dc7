#!/usr/bin/env bash
# Takes the pictures of the windows for the README and the AppStream metainfo: the main
# window converting ff from base 16 to base 2 (docs/screenshot.png) and the About window
# (docs/about.png), under Xvfb with openbox.
#   scripts/take-screenshot.sh [path/to/radixel]     (default build/default/src/app/radixel)
set -euo pipefail
x_prefix=take-screenshot
. "$(dirname "$0")/lib/screenshot.sh"
shot_env=()
shot_start "${1:-}"

shot_convert 16 2 ff
shot_capture "$main" "$root/docs/screenshot.png"

shot_click BtnAbout
about=$(shot_window 'О программе')
sleep 1
shot_capture "$about" "$root/docs/about.png"
