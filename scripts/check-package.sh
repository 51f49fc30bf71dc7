#!/usr/bin/env bash
# Builds the Debian package with CPack, with Debian's build flags, checks it with lintian
# (no error or warning may remain), installs it on this machine and checks what it
# installed: radixel-convert converts, and radixel opens its window and its About window
# under Xvfb with openbox. scripts/check-clean-system.sh installs the same package into a
# fresh Debian root.
# The package stays installed; RADIXEL_REMOVE_PACKAGE=1 removes it at the end.
#   scripts/check-package.sh [build-dir]        (default build/package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
# apt-get installs a file only when its path has a slash in front: an absolute one.
mkdir -p "$build"
build=$(cd "$build" && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

fail() {
    echo "check-package: $*" >&2
    exit 1
}
x_prefix=check-package
. "$root/scripts/lib/xserver.sh"
. "$root/scripts/lib/xwindow.sh"

"$root/scripts/deps.sh"
# Installing and running the package changes the system, never the user's home.
. "$root/scripts/lib/homecheck.sh"
home_check_begin

echo "== Building the package in $build"
# The flags Debian builds its packages with, all hardening included (bindnow too).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
cflags="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRADIXEL_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
# The facts of this tree, as its configure wrote them.
export RADIXEL_FACTS=$build/facts.sh
. "$root/scripts/lib/facts.sh"
id=$(radixel_fact RADIXEL_APP_ID) || exit 1
icon_sizes=$(radixel_fact RADIXEL_ICON_SIZES) || exit 1
window_icon_sizes=$(radixel_fact RADIXEL_WINDOW_ICON_SIZES) || exit 1
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
cmake --build "$build"
rm -f "$build"/radixel_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/radixel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $build"
deb=${debs[0]}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"

echo "== Package $deb"
dpkg-deb --info "$deb"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package is not version $version"
# The description as packaging/description writes it, after the summary: nothing in it lost on
# the way (a ";" once was, taken by CMake for a list separator).
summary=$(sed -n 's/^set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$summary" ] || fail "no CPACK_PACKAGE_DESCRIPTION_SUMMARY in $build/CPackConfig.cmake"
description=$(dpkg-deb --field "$deb" Description)
written=$(printf '%s\n' "$summary"; sed 's/^/ /' "$root/packaging/description")
[ "$description" = "$written" ] ||
    fail "the package's description differs from packaging/description:
$(diff <(echo "$written") <(echo "$description"))"
# The desktop entry and the metainfo as the package carries them: one set of categories, the
# publisher as the developer.
unpacked=$(mktemp -d)
dpkg-deb --extract "$deb" "$unpacked"
RADIXEL_FACTS=$build/facts.sh bash "$root/tests/package/texts_test.sh" "$unpacked/usr/share" ||
    fail "the package's desktop entry or metainfo disagree with the facts"
rm -rf "$unpacked"
depends=$(dpkg-deb --field "$deb" Depends)
# The libraries must come from the binaries (dpkg-shlibdeps), not from a hand-written list;
# Qt's Russian texts are part of the Russian window.
for library in libqt6widgets6 libgmp qt6-translations-l10n; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The Wayland frame plugin holds only with the Qt it was built against.
for exact in 'libqt6waylandclient6 (<< ' 'qt6-base-abi (= '; do
    grep -qF "$exact" <<<"$depends" || fail "Depends lacks $exact...): $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
grep -q qt6-wayland <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
contents=$(dpkg-deb --contents "$deb")
for path in usr/bin/radixel usr/bin/radixel-convert usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/man/man1/radixel.1.gz usr/share/man/man1/radixel-convert.1.gz \
    usr/share/man/ru/man1/radixel.1.gz usr/share/man/ru/man1/radixel-convert.1.gz \
    usr/share/bash-completion/completions/radixel-convert \
    usr/share/doc/radixel/changelog.gz usr/share/doc/radixel/copyright \
    usr/lib/radixel/plugins/wayland-decoration-client/libradixel-decoration.so \
    usr/lib/radixel/modules/libradixel-printing.so \
    usr/lib/radixel/modules/libradixel-wayland-activation.so; do
    grep -q " \./$path\$" <<<"$contents" || fail "package lacks /$path"
done
for size in $icon_sizes; do
    grep -q " \./usr/share/icons/hicolor/${size}x${size}/apps/$id.png\$" <<<"$contents" ||
        fail "package lacks the ${size} px icon"
done

echo "== lintian"
# Every tag shown, pedantic and informational ones too; errors and warnings fail.
lintian --pedantic --display-info --fail-on error,warning "$deb" ||
    fail "lintian reports errors or warnings on $deb"

echo "== Installing it"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --reinstall "$deb"
dpkg-query -W -f='${Status} ${Version}\n' radixel | grep -qx "install ok installed $version" ||
    fail "radixel $version is not installed"
[ "$(command -v radixel-convert)" = /usr/bin/radixel-convert ] || fail "radixel-convert not on PATH"
file /usr/bin/radixel /usr/bin/radixel-convert

echo "== The installed radixel-convert"
result=$(/usr/bin/radixel-convert 16 2 ff)
[ "$result" = 11111111 ] || fail "radixel-convert 16 2 ff printed '$result', not 11111111"
echo "radixel-convert 16 2 ff -> $result"

echo "== The installed radixel's SVG, through its printing module"
# No display: the export needs none, and SVG is the module's, found where it is installed.
sheet_dir=$(mktemp -d)
chmod 700 "$sheet_dir"
XDG_RUNTIME_DIR=$sheet_dir QT_QPA_PLATFORM=offscreen /usr/bin/radixel --export "$sheet_dir/sheet.svg" 10 2 0,1 ||
    fail "radixel --export of an SVG failed with status $?"
grep -q "<svg" "$sheet_dir/sheet.svg" || fail "radixel --export wrote no SVG"
rm -rf "$sheet_dir"
echo "radixel --export sheet.svg 10 2 0,1 -> an SVG"

echo "== The installed radixel under Xvfb"
runtime=$(mktemp -d) # the program's runtime directory, private to this check
chmod 700 "$runtime"
x_on_exit() {
    if [ "${RADIXEL_REMOVE_PACKAGE:-0}" = 1 ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y radixel >/dev/null
    fi
}
x_server_start "$runtime" 1024x768

XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb /usr/bin/radixel >"$runtime/radixel.log" 2>&1 &
app=$!
x_track "$app"
find_window() { x_windows "$title" | head -n 1; }
if ! wait_for 30 x_window_shown "$title"; then
    xwininfo -root -tree | grep -i radixel >&2 || true
    fail "no visible window titled $title; radixel said: $(cat "$runtime/radixel.log")"
fi
kill -0 "$app" 2>/dev/null || fail "radixel exited: $(cat "$runtime/radixel.log")"
window=$(find_window)
echo "window $window: $(xprop -id "$window" WM_NAME WM_CLASS | tr '\n' ' ')"

# The desktop entry groups the window by its class; the window carries the icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" ||
    fail "window class $(xprop -id "$window" WM_CLASS) does not match StartupWMClass=$wm_class"
# openbox gives icon-less windows a stand-in, so look for the sizes of this icon (all of
# them: xprop cuts long properties short unless given a length).
icons=$(xprop -len 4000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in $window_icon_sizes; do
    grep -q "Icon ($size x $size)" <<<"$icons" || fail "the window icon lacks $size px: $icons"
done

# The About button opens the About window over the main one; Esc closes it again.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
x_click_widget "$window" "$radixel_main_form" BtnAbout
if ! wait_for 30 sh -c "xdotool search --onlyvisible --name '^О программе\$'"; then
    fail "the About button opened no window titled О программе"
fi
about=$(xdotool search --onlyvisible --name '^О программе$' | head -n 1)
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$window")" ||
    fail "the About window does not belong to the main window"
xdotool windowactivate --sync "$about" >/dev/null 2>&1 || true
xdotool key Escape
wait_for 30 sh -c "! xdotool search --onlyvisible --name '^О программе\$'" ||
    fail "Esc did not close the About window"
echo "About window $about opened over the main window and closed with Esc"

echo "== The installed radixel on Wayland (weston, headless)"
# The window frame Qt draws there is the program's own, found from where it is installed.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=check-package-weston --idle-time=0 \
    --log="$runtime/weston.log" >/dev/null 2>&1 &
x_track $!
wait_for 30 test -S "$runtime/check-package-weston" ||
    fail "weston did not start: $(tail -n 3 "$runtime/weston.log")"
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=check-package-weston QT_QPA_PLATFORM=wayland \
    QT_DEBUG_PLUGINS=1 /usr/bin/radixel >"$runtime/radixel-wayland.log" 2>&1 &
x_track $!
plugin=/usr/lib/radixel/plugins/wayland-decoration-client/libradixel-decoration.so
wait_for 30 grep -qF "\"$plugin\" loaded library" "$runtime/radixel-wayland.log" ||
    fail "the Wayland window did not load $plugin: $(grep -i decoration "$runtime/radixel-wayland.log" | tail -n 5)"
echo "the Wayland window's frame is $plugin"
# A second start with a launcher's token hands it over; the running copy activates with it
# through its Wayland activation module, found where it is installed.
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=check-package-weston QT_QPA_PLATFORM=wayland \
    XDG_ACTIVATION_TOKEN=check-package-token /usr/bin/radixel >"$runtime/radixel-second.log" 2>&1 ||
    fail "the second start on Wayland failed: $(cat "$runtime/radixel-second.log")"
module=/usr/lib/radixel/modules/libradixel-wayland-activation.so
# Qt names the module as it was asked for, from the program's folder and without lib and .so.
wait_for 30 grep -qF '/usr/bin/../lib/radixel/modules/radixel-wayland-activation" loaded library' \
    "$runtime/radixel-wayland.log" ||
    fail "the running copy did not load $module: $(grep -i activation "$runtime/radixel-wayland.log" | tail -n 5)"
echo "a second start's token went through $module"

desktop-file-validate "/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" >/dev/null

home_check_end check-package
echo "check-package: the installed package works"
