#!/usr/bin/env bash
# Renders the icon design to the PNG sizes of the desktop themes and to the Windows .ico.
# Run after editing resources/icons/hicolor/scalable/apps/io.github.radixel.Radixel.svg;
# the results are kept in the repository so a build needs neither tool.
set -euo pipefail
icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)
id=io.github.radixel.Radixel
svg=$icons/hicolor/scalable/apps/$id.svg
pngs=()
for size in 16 32 48 64 128 256; do
    dir=$icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/$id.png"
    pngs+=("$dir/$id.png")
done
# The 256 px image goes in as PNG, as Windows expects; the others as 32-bit bitmaps.
icotool --create --output "$icons/radixel.ico" "${pngs[@]:0:5}" --raw="${pngs[5]}"
icotool --list "$icons/radixel.ico"
