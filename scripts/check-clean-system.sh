#!/usr/bin/env bash
# Installs the Debian package into fresh minimal Debian 12 roots made with mmdebstrap, once
# with its recommends and once without, from the archive this machine's apt uses, and
# checks it there as a user would: both programs run, the manual pages open, the
# completion loads, the window starts on an X server of this machine shared into the root
# and shows Qt's context menu in Russian; purging the package leaves no file behind.
#   scripts/check-clean-system.sh [build-dir]   (default build/package, where
#                                                scripts/check-package.sh builds the .deb)
# RADIXEL_CLEAN_SYSTEM_VARIANTS="without-recommends" checks only that one.
# The minimal root is made once a day and kept, as are the downloaded packages, under
# ${XDG_CACHE_HOME:-~/.cache}/radixel/clean-system. As root mmdebstrap runs in root mode,
# otherwise in unshare mode (user namespaces, uidmap).
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
root=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm
# What the checks use inside the root besides the package: man opens the pages,
# bash-completion loads the completion.
tools=man-db,bash-completion
user=tester

fail() {
    echo "check-clean-system: $*" >&2
    exit 1
}
say() { echo "check-clean-system: $*"; }

# ---------------------------------------------------------------------------------------
# Inside: mmdebstrap runs this as its customize hook, with the root's directory last.
#   check-clean-system.sh in-root VARIANT DEB DISPLAY SHOTS ROOTDIR
# ---------------------------------------------------------------------------------------
in_root_checks() {
    local variant=$1 deb=$2 display=$3 shots=$4 dir=$5
    local apt_recommends=--no-install-recommends
    [ "$variant" = with-recommends ] && apt_recommends=--install-recommends
    x_prefix="check-clean-system ($variant)"
    # For wait_for and for ending the window at exit; the X server is the caller's. The form
    # places the number field that is clicked.
    . "$root/scripts/lib/xserver.sh"
    . "$root/scripts/lib/xwindow.sh"
    . "$root/scripts/lib/facts.sh"
    mounted=()
    x_on_exit() {
        local mount
        for mount in "${mounted[@]}"; do umount "$mount" || true; done
    }
    # The window reaches the X server through its socket.
    mkdir -p "$dir/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$dir/tmp/.X11-unix"
    mounted+=("$dir/tmp/.X11-unix")
    cp "$deb" "$dir/tmp/radixel.deb"
    cp "$root/tests/package/completion_test.sh" "$dir/tmp/"

    as_root() {
        chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
    }
    # The root goes away afterwards: dpkg need not wait for each file to reach the disk.
    apt_get() { as_root apt-get -y -q -o Dpkg::Options::=--force-unsafe-io "$@" >/dev/null; }
    as_user() {
        chroot --userspec="$user:$user" "$dir" /usr/bin/env -i PATH=/usr/bin:/bin \
            HOME=/home/$user USER=$user LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-$user "$@"
    }
    # The files of the system; the users' homes and the temporary, log and apt download
    # directories are not the package's.
    files() {
        as_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run \
            -o -path /tmp -o -path /home -o -path /root -o -path /var/log \
            -o -path /var/cache/apt -o -path /var/lib/apt/lists \) -prune -o -print | sort
    }
    packages() { as_root dpkg-query -W -f '${binary:Package}\n' | sort; }

    # The package's relations as apt resolves them for this variant, then a snapshot of the
    # system that the package alone then changes.
    local depends recommends
    depends=$(dpkg-deb --field "$deb" Depends)
    recommends=$(dpkg-deb --field "$deb" Recommends)
    if [ "$variant" = with-recommends ]; then
        apt_get satisfy "$apt_recommends" "$depends" "$recommends"
    else
        apt_get satisfy "$apt_recommends" "$depends"
    fi
    # man-db's trigger indexes only what changed; a full run first, so that the index of
    # pages installed with the relations is not taken for the package's.
    as_root mandb -q
    files >"$shots/files-before"
    packages >"$shots/packages-before"

    apt_get install "$apt_recommends" /tmp/radixel.deb
    packages >"$shots/packages-installed"
    local added
    added=$(comm -13 "$shots/packages-before" "$shots/packages-installed" | tr '\n' ' ')
    [ "$added" = "radixel " ] ||
        fail "apt-get install $apt_recommends brought more than its relations said: $added"
    say "installed with apt-get $apt_recommends: $(as_root dpkg-query -W -f '${Package} ${Version} ${Status}' radixel)"
    local wayland
    wayland=$(as_root dpkg-query -W -f '${Status}' qt6-wayland 2>/dev/null) || true
    if [ "$variant" = with-recommends ]; then
        [ "$wayland" = "install ok installed" ] || fail "the recommended qt6-wayland is missing"
    else
        [ "$wayland" != "install ok installed" ] || fail "qt6-wayland came in without recommends"
    fi

    # The command line.
    local result
    result=$(as_user radixel-convert 16 2 ff)
    [ "$result" = 11111111 ] || fail "radixel-convert 16 2 ff printed '$result'"
    say "radixel-convert 16 2 ff -> $result; $(as_user radixel-convert --version)"

    # The manual pages, found by man in both languages.
    local page language text
    for page in radixel radixel-convert; do
        for language in en ru; do
            text=$(as_user env MANWIDTH=80 man -L "$language" "$page" 2>&1) ||
                fail "man -L $language $page failed: $text"
            case $language in
            en) grep -q "^NAME" <<<"$text" && grep -Eq "^ +$page +- +convert" <<<"$text" ;;
            ru) grep -q "^ИМЯ" <<<"$text" && grep -Eq "^ +$page +- +перевод" <<<"$text" ;;
            esac || fail "man -L $language $page shows no $language page: $(head -n 5 <<<"$text")"
        done
    done
    grep -q -- --steps <<<"$(as_user man radixel-convert)" || fail "man radixel-convert lacks --steps"
    say "man radixel and man radixel-convert open, in English and in Russian"

    # The completion, loaded by bash-completion from where the package put it.
    as_user bash /tmp/completion_test.sh /usr/bin/radixel-convert ||
        fail "the completion does not load or complete"

    # The window, on the caller's X server.
    mkdir -p "$dir/tmp/runtime-$user"
    as_root chown "$user:$user" /tmp/runtime-$user
    chmod 700 "$dir/tmp/runtime-$user"
    export DISPLAY=$display
    # Started as the program itself, not through a function, so that $! is its process.
    chroot --userspec="$user:$user" "$dir" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/$user \
        USER=$user LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-$user DISPLAY="$display" \
        radixel >"$shots/radixel.log" 2>&1 &
    local app=$!
    x_track "$app"
    wait_for 30 sh -c "xdotool search --onlyvisible --name '^Radixel\$'" ||
        fail "no window titled Radixel; radixel said: $(cat "$shots/radixel.log")"
    local window
    window=$(xdotool search --onlyvisible --name '^Radixel$' | head -n 1)
    say "window $window is up"
    russian_context_menu "$window" "$shots"
    # Qt keeps the translation it loaded mapped: the Russian texts came from the package's
    # relations. (The root's /proc: in unshare mode the root has its own process ids. The
    # path is as seen from outside the root.)
    grep -q "[ /]usr/share/qt6/translations/qtbase_ru\.qm\$" "$dir/proc/$app/maps" ||
        fail "radixel did not load /usr/share/qt6/translations/qtbase_ru.qm"
    say "radixel has loaded /usr/share/qt6/translations/qtbase_ru.qm"
    kill "$app"
    wait "$app" 2>/dev/null || true

    # Purged, the package leaves the system as it found it.
    apt_get purge radixel
    # Keeps the download cache to what the archive still has.
    apt_get autoclean
    as_root dpkg-query -W -f '${Status}' radixel 2>/dev/null | grep -q 'config-files\|ok installed' &&
        fail "radixel is still known to dpkg after the purge"
    files >"$shots/files-after"
    if ! diff -u "$shots/files-before" "$shots/files-after" >"$shots/files.diff"; then
        fail "the purge left the system changed:
$(grep '^[-+]/' "$shots/files.diff" | head -n 20)"
    fi
    say "apt-get purge radixel left no file behind ($(wc -l <"$shots/files-after") files compared)"
}

# Opens the number field's context menu and reads it back from a screenshot: Qt's own
# entries must be Russian.
russian_context_menu() {
    local window=$1 shots=$2
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    local before menu=""
    before=$(xdotool search --onlyvisible --class radixel | sort)
    # A right click in the number field; the menu is a new window.
    x_click_widget "$window" "$radixel_main_form" EditNum 3
    for _ in $(seq 50); do
        menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --class radixel | sort) |
            head -n 1)
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "a right click on the number field opened no context menu"
    sleep 0.5 # the menu's first paint
    import -window "$menu" "$shots/menu.png"
    # Four times larger the small menu font reads reliably.
    convert "$shots/menu.png" -colorspace Gray -filter Lanczos -resize 400% "$shots/menu-large.png"
    tesseract "$shots/menu-large.png" "$shots/menu" -l rus+eng >/dev/null 2>&1 ||
        fail "tesseract could not read the menu"
    local found=0 word
    for word in Отменить Повторить Вырезать Копировать Вставить Удалить Выделить; do
        grep -q "$word" "$shots/menu.txt" && found=$((found + 1))
    done
    if [ "$found" -lt 4 ] || grep -Eqw 'Undo|Redo|Cut|Copy|Paste|Delete|Select' "$shots/menu.txt"; then
        fail "the context menu is not in Russian; it reads: $(tr '\n' ' ' <"$shots/menu.txt")"
    fi
    say "the number field's context menu reads: $(grep -v '^\s*$' "$shots/menu.txt" | tr '\n' ' ')"
    xdotool key Escape
}

if [ "${1:-}" = in-root ]; then
    shift
    in_root_checks "$@"
    exit 0
fi

# ---------------------------------------------------------------------------------------
# Outside: the cached root, then one fresh root per variant.
# ---------------------------------------------------------------------------------------
build=${1:-$root/build/package}
debs=("$build"/radixel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
    fail "expected one .deb in $build (scripts/check-package.sh builds it)"
deb=${debs[0]}
build=$(cd "$build" && pwd)
# The checks in the root read the facts of the tree the package came from.
export RADIXEL_FACTS=$build/facts.sh

"$root/scripts/deps.sh"
mode=unshare
[ "$(id -u)" -eq 0 ] && mode=root

cache=${XDG_CACHE_HOME:-$HOME/.cache}/radixel/clean-system
# The downloaded packages, copied in and out (in unshare mode the root's apt could not
# write to a directory of this machine).
mkdir -p "$cache/archives"
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

# The archive of this machine's apt: its Debian sources and the settings that reach it.
mirrors=()
for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$sources" ] && grep -Eq '^(Types: *deb( |$)|deb )' "$sources" && mirrors+=("$sources")
done
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
    >"$work/apt.conf" || true

# The root is made again each day (security updates) and whenever what goes into it
# changes.
key=$({
    echo "$suite $tools $user $mode"
    mmdebstrap --version
    cat "$work/apt.conf" "${mirrors[@]}"
} | sha256sum | cut -c1-12)
base=$cache/$suite-$(date -u +%Y%m%d)-$key.tar
if [ -f "$base" ]; then
    say "minimal $suite root from the cache: $base"
else
    say "making a minimal $suite root: $base"
    started=$SECONDS
    mmdebstrap --mode="$mode" --variant=apt --include="$tools" --aptopt="$work/apt.conf" \
        --skip=cleanup/apt/lists \
        --customize-hook="chroot \"\$1\" useradd --create-home --shell /bin/bash $user" \
        "$suite" - "${mirrors[@]}" 2>"$work/base.log" |
        # Without device nodes, which unshare mode cannot make; mmdebstrap provides them.
        mmtarfilter --path-exclude='/dev/*' >"$base.part" ||
        { cat "$work/base.log" >&2; rm -f "$base.part"; fail "mmdebstrap could not make the root"; }
    mv "$base.part" "$base"
    find "$cache" -maxdepth 1 -name "$suite-*.tar" ! -path "$base" -delete
    say "made in $((SECONDS - started)) s"
fi

# One variant in a fresh root from the cached one, with an X server of its own. The packages
# it downloads go to a folder of its own, added to the cache once every variant has ended.
check_variant() {
    local variant=$1 shots=$work/$1
    mkdir -p "$shots/archives"
    # In unshare mode the hook's root is not this user.
    [ "$mode" = root ] || chmod 777 "$shots" "$shots/archives"
    (
        x_prefix="check-clean-system ($variant)"
        . "$root/scripts/lib/xserver.sh"
        mkdir "$shots/x"
        x_server_start "$shots/x" 1024x768
        mmdebstrap --mode="$mode" --variant=custom --skip=update --aptopt="$work/apt.conf" \
            --setup-hook="tar-in $(printf %q "$base") /" \
            --setup-hook="sync-in $(printf %q "$cache/archives") /var/cache/apt/archives" \
            --customize-hook="$(printf '%q ' "$self" in-root "$variant" "$deb" "$DISPLAY" \
                "$shots") \"\$1\"" \
            --customize-hook="sync-out /var/cache/apt/archives $(printf %q "$shots/archives")" \
            "$suite" /dev/null "${mirrors[@]}" >"$shots/mmdebstrap.log" 2>&1
    ) || {
        grep -v '^I: ' "$shots/mmdebstrap.log" | tail -n 40 >&2
        [ -f "$shots/radixel.log" ] && sed 's/^/radixel: /' "$shots/radixel.log" >&2
        fail "$variant: the check failed"
    }
    grep -E '^(check-clean-system|completion_test):' "$shots/mmdebstrap.log"
    mkdir -p "$build/clean-system"
    [ -f "$shots/menu.png" ] && cp "$shots/menu.png" "$build/clean-system/menu-$variant.png"
    return 0
}

# The variants at once, each in its own root on its own X server; their reports in order.
started=$SECONDS
variants=(${RADIXEL_CLEAN_SYSTEM_VARIANTS:-with-recommends without-recommends})
pids=()
for variant in "${variants[@]}"; do
    check_variant "$variant" >"$work/$variant.out" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!variants[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "$work/${variants[$i]}.out"
done
for variant in "${variants[@]}"; do
    cp -n "$work/$variant/archives"/*.deb "$cache/archives/" 2>/dev/null || true
done
[ "$failed" -eq 0 ] || fail "a variant failed"
say "the package installs, works and purges cleanly on a fresh $suite, with and without recommends ($((SECONDS - started)) s)"
