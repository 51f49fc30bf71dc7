#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: those of the lists named
# (scripts/packages/NAME.txt), or of every list.
#   scripts/deps.sh [NAME...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=()
for name in "$@"; do
    [ -f "$here/packages/$name.txt" ] || { echo "deps: no package list $name" >&2; exit 2; }
    lists+=("$here/packages/$name.txt")
done
[ ${#lists[@]} -eq 0 ] && lists=("$here"/packages/*.txt)

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
