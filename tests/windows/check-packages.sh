#!/usr/bin/env bash
# Checks the Windows packages of a build tree under wine, in a fresh prefix: the zip holds both
# programs and they run from it; the installer installs silently (Start-menu shortcut, entry in
# Programs and Features with the version), the installed programs run, and the silent
# uninstall leaves nothing behind.
#   check-packages.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
    "$build/CPackConfig.cmake" | head -n 1)
zip=$build/radixel-$version-win64.zip
setup=$build/radixel-$version-win64-setup.exe

x_prefix=windows-packages
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xserver.sh"
work=$(mktemp -d)
. "$root/scripts/lib/checks.sh"
for file in "$zip" "$setup"; do
    [ -s "$file" ] || { echo "$x_prefix: no $file; run cpack first" >&2; exit 1; }
done
x_server_start "$work" 1024x768
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1
x_on_exit() { wineserver --kill 2>/dev/null; }

convert_gives() { # program, expected
    local out
    out=$(wine "$1" 16 2 ff 2>/dev/null | tr -d '\r')
    [ "$out" = "$2" ]
}
window_opens() { # program
    wine "$1" >/dev/null 2>&1 &
    local pid=$!
    local shown=1
    wait_for 60 sh -c "xdotool search --onlyvisible --name '^Radixel\$' | grep -q ." && shown=0
    # Closed as the title bar's close button closes it.
    wine "$build/winprobe.exe" close Radixel >/dev/null 2>&1
    wait_for 30 sh -c "! kill -0 $pid 2>/dev/null" || kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return $shown
}

# --- The zip: portable, both programs ------------------------------------------------------
unzip -q "$zip" -d "$work/zip"
portable=$work/zip/radixel-$version-win64
for exe in bin/radixel.exe bin/radixel-convert.exe LICENSE.txt; do
    [ -f "$portable/$exe" ] || fail "the zip has no $exe"
done
convert_gives "$portable/bin/radixel-convert.exe" 11111111 &&
    step "zip: radixel-convert.exe 16 2 ff gives 11111111" || fail "zip: radixel-convert.exe"
window_opens "$portable/bin/radixel.exe" && step "zip: radixel.exe opens its window" ||
    fail "zip: radixel.exe opened no window"
# No DLLs beside them: everything is linked in.
dlls=$(x86_64-w64-mingw32-objdump -p "$portable/bin/radixel.exe" | sed -n 's/^\tDLL Name: //p' |
    tr '\n' ' ')
if grep -Eiq 'qt6|libstdc|libgcc|winpthread|gmp' <<<"$dlls"; then
    fail "zip: radixel.exe needs DLLs the zip does not have: $dlls"
else
    step "zip: radixel.exe imports only system DLLs: $dlls"
fi

# --- The installer ---------------------------------------------------------------------------
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Radixel
menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Radixel
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Radixel'
wine "$setup" /S
wineserver --wait
wait_for 60 test -f "$installed/bin/radixel.exe" || fail "nothing installed in $installed"
for exe in bin/radixel.exe bin/radixel-convert.exe Uninstall.exe; do
    [ -f "$installed/$exe" ] || fail "not installed: $exe"
done
[ -f "$menu/Radixel.lnk" ] && step "installer: Start-menu shortcut Radixel" ||
    fail "no Start-menu shortcut in $menu: $(ls "$menu" 2>&1)"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
grep -Eq "DisplayVersion +REG_SZ +$version\$" <<<"$entry" &&
    grep -Eq "DisplayName +REG_SZ +Radixel" <<<"$entry" &&
    step "installer: Programs and Features entry Radixel $version" ||
    fail "no Programs and Features entry with the version: $entry"
grep -Eq 'DisplayIcon +REG_SZ +.*radixel\.exe' <<<"$entry" || fail "the entry has no icon"

convert_gives "$installed/bin/radixel-convert.exe" 11111111 &&
    step "installed: radixel-convert.exe 16 2 ff gives 11111111" ||
    fail "installed radixel-convert.exe"
window_opens "$installed/bin/radixel.exe" && step "installed: radixel.exe opens its window" ||
    fail "installed radixel.exe opened no window"

# The uninstaller copies itself away and returns at once; it is done when the folder is gone.
wine "$installed/Uninstall.exe" /S
wineserver --wait
wait_for 60 sh -c "! test -e '$installed'" || fail "left behind: $(find "$installed" 2>&1 | head)"
[ -e "$menu" ] && fail "left behind: the Start-menu folder"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "left behind: the uninstall entry"
wine reg query 'HKLM\Software\Radixel' >/dev/null 2>&1 && fail "left behind: HKLM\\Software\\Radixel"
[ "$failures" -eq 0 ] && step "uninstalled: no files, shortcut or registry entry left"

if [ "$failures" -gt 0 ]; then
    echo "$x_prefix: $failures check(s) failed" >&2
    exit 1
fi
step "all checks passed"
