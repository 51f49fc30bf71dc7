#!/usr/bin/env bash
# Unpacks the two private headers of QtWaylandClient that the program's Wayland frame plugin
# builds on (src/platform/wayland), which Debian packages nowhere, from Debian's source package
# of the installed libqt6waylandclient6, into the user's cache:
#   ${XDG_CACHE_HOME:-~/.cache}/radixel/qtwayland-private/<Qt version>/QtWaylandClient/private/
# where CMake looks for them. An unpacked version is kept; nothing of it is committed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/debsource.sh"

read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' \
    libqt6waylandclient6) || { echo "deps: libqt6waylandclient6 is not installed" >&2; exit 1; }
upstream=${version#*:}
upstream=${upstream%-*}
dest=${XDG_CACHE_HOME:-$HOME/.cache}/radixel/qtwayland-private/$upstream
[ -e "$dest/.complete" ] && exit 0

echo "deps: QtWaylandClient's private headers from $package $version"
ensure_deb_src
work=$(mktemp -d "${TMPDIR:-/tmp}/qtwayland-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only "$package=$version" >"$work/fetch.log" 2>&1) ||
    { tail -n 5 "$work/fetch.log" >&2; exit 1; }
dpkg-source -x "$work/${package}_${version#*:}.dsc" "$work/source" >/dev/null
# Written aside and renamed when whole, so an interrupted run leaves nothing that looks done.
rm -rf "$dest.part"
mkdir -p "$dest.part/QtWaylandClient/private"
cp "$work/source/src/client/qwaylandabstractdecoration_p.h" \
    "$work/source/src/client/qwaylanddecorationplugin_p.h" "$dest.part/QtWaylandClient/private/"
echo "$package $version" >"$dest.part/.complete"
rm -rf "$dest"
mv "$dest.part" "$dest"
