#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: those of the lists named
# (scripts/packages/NAME.txt), or of every list. With the wayland list, it also unpacks the Qt
# headers the Wayland frame plugin builds on into the user's cache (scripts/lib/qtwayland-headers.sh).
#   scripts/deps.sh [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=()
for name in "$@"; do
    [ -f "$here/packages/$name.txt" ] || { echo "deps: no package list $name" >&2; exit 2; }
    lists+=("$here/packages/$name.txt")
done
[ ${#lists[@]} -eq 0 ] && lists=("$here"/packages/*.txt)
wayland=false
for list in "${lists[@]}"; do
    [ "$(basename "$list")" = wayland.txt ] && wayland=true
done

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y \
        --no-install-recommends "${missing[@]}"
fi
if $wayland; then
    "$here/lib/qtwayland-headers.sh"
fi
