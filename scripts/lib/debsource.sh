# Sourced by the scripts that build from Debian's source packages of the host's own libraries
# (scripts/lib/windows-deps.sh, scripts/lib/qtwayland-headers.sh).
# apt-get source needs deb-src entries; they mirror the archives the machine already uses.
ensure_deb_src() {
    [ -n "$(apt-cache showsrc gmp 2>/dev/null)" ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local file=/etc/apt/sources.list.d/radixel-deb-src.sources
    echo "deps: adding deb-src entries ($file)"
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            grep -q '^Types:.*\bdeb\b' "$f" || continue
            sed -e 's/^Types:.*/Types: deb-src/' "$f"
            echo
        done
    } | $sudo tee "$file.tmp" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
            $sudo tee /etc/apt/sources.list.d/radixel-deb-src.list >/dev/null
    fi
    if [ -s "$file.tmp" ]; then $sudo mv "$file.tmp" "$file"; else $sudo rm -f "$file.tmp"; fi
    $sudo apt-get -o DPkg::Lock::Timeout=900 update
}

