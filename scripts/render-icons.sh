#!/usr/bin/env bash
# Renders the icon design to the PNG sizes of the desktop themes and to the Windows .ico.
# Run after editing resources/icons/hicolor/scalable/apps/<app id>.svg; the results are kept
# in the repository so a build needs neither tool. The id and the sizes are the build's
# (cmake/RadixelFacts.cmake).
set -euo pipefail
. "$(dirname "$0")/lib/facts.sh"
id=$(radixel_fact RADIXEL_APP_ID)
sizes=$(radixel_fact RADIXEL_ICON_SIZES)
icons=$facts_root/resources/icons
svg=$icons/hicolor/scalable/apps/$id.svg
bitmaps=()
pngs=()
for size in $sizes; do
    dir=$icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/$id.png"
    # Windows expects the 256 px image as PNG; the smaller ones go in as 32-bit bitmaps.
    if [ "$size" -ge 256 ]; then
        pngs+=("--raw=$dir/$id.png")
    else
        bitmaps+=("$dir/$id.png")
    fi
done
icotool --create --output "$icons/radixel.ico" "${bitmaps[@]}" "${pngs[@]}"
icotool --list "$icons/radixel.ico"
