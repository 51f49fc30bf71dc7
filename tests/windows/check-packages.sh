#!/usr/bin/env bash
# Checks the Windows packages of a build tree under wine, in a fresh prefix: the zip holds both
# programs and they run from it; the installer installs silently (the Russian Start-menu
# entries, the entry in Programs and Features), the installed programs run, the silent
# uninstall leaves no file, shortcut or registry value; once more with /PATH=1, which puts the
# programs on the user's PATH until the uninstaller takes them off again.
#   check-packages.sh BUILD_DIR
# RADIXEL_INSTALLER_SHOT=FILE keeps the picture of the installer's first and components pages
# there (docs/installer.png).
set -uo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
    "$build/CPackConfig.cmake" | head -n 1)
zip=$build/radixel-$version-win64.zip
setup=$build/radixel-$version-win64-setup.exe

x_prefix=windows-packages
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xserver.sh"
. "$root/scripts/lib/xwindow.sh"
work=$(mktemp -d)
. "$root/scripts/lib/checks.sh"
for file in "$zip" "$setup"; do
    [ -s "$file" ] || { echo "$x_prefix: no $file; run cpack first" >&2; exit 1; }
done
x_server_start "$work" 1024x768
. "$(dirname "$0")/wine-env.sh"
export WINEPREFIX=$work/prefix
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
user_path() { wine reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_[A-Z_]* *//p'; }
path_before=$(user_path)

install_silently() { # setup options
    wine "$setup" /S "$@"
    wineserver --wait
    wait_for 60 test -f "$installed/bin/radixel.exe" || fail "nothing installed in $installed"
    for exe in bin/radixel.exe bin/radixel-convert.exe Uninstall.exe; do
        [ -f "$installed/$exe" ] || fail "not installed: $exe"
    done
}

# The uninstaller copies itself away and returns at once; it is done when the folder is gone.
# Nothing may stay: no file, no shortcut, no key or value naming Radixel in the registry, and
# the user's PATH as it was.
uninstall_silently() { # what was installed, for the messages
    wine "$installed/Uninstall.exe" /S
    wineserver --wait
    wait_for 60 sh -c "! test -e '$installed'" ||
        fail "$1: left behind: $(find "$installed" 2>&1 | head)"
    [ -e "$menu" ] && fail "$1: left behind: the Start-menu folder"
    left=$(find "$drive_c" -iname '*radixel*' 2>/dev/null | head)
    [ -z "$left" ] || fail "$1: left behind: $left"
    [ "$(user_path)" = "$path_before" ] ||
        fail "$1: the user's PATH is \"$(user_path)\", not \"$path_before\" as before"
    # wine writes the registry out when its server ends.
    wineserver --kill
    left=$(grep -il radixel "$WINEPREFIX"/*.reg)
    [ -z "$left" ] || fail "$1: left in the registry: $(grep -i radixel "$WINEPREFIX"/*.reg | head)"
}

# The installer as a user meets it, in a window titled in Russian. The
# welcome page and, three pages on (licence, folder), the components page with the PATH option
# off, side by side in one picture; then ended before the install page, so nothing is installed.
setup_window_shows() { # picture
    wine "$setup" >/dev/null 2>&1 &
    local pid=$! window shown=1
    if wait_for 60 sh -c "xdotool search --onlyvisible --name '^Установка Radixel\$' | grep -q ."; then
        shown=0
        window=$(xdotool search --onlyvisible --name '^Установка Radixel$' | head -n 1)
        sleep 1
        x_geometry "$window"
        x_frame_extents "$window"
        local crop="$((WIDTH + LEFT + RIGHT))x$((HEIGHT + TOP + BOTTOM))+$((X - LEFT))+$((Y - TOP))"
        import -window root -crop "$crop" +repage "$work/welcome.png"
        for _ in 1 2 3; do xdotool key --window "$window" Return; sleep 1; done
        # The pointer on the option, which shows its description.
        xdotool mousemove --window "$window" $((240 - LEFT)) $((210 - TOP))
        sleep 1
        import -window root -crop "$crop" +repage "$work/components.png"
        mkdir -p "$(dirname "$1")"
        convert "$work/welcome.png" "$work/components.png" -background white -splice 8x0 \
            +append -chop 8x0 "$1"
    fi
    wineserver --kill
    wait "$pid" 2>/dev/null
    return $shown
}
shot=${RADIXEL_INSTALLER_SHOT:-$work/installer.png}
if setup_window_shows "$shot"; then
    step "installer: the window «Установка Radixel»; picture: $shot"
else
    fail "the installer showed no window «Установка Radixel»"
fi
[ -e "$installed" ] && fail "the installer ended on its components page left $installed"

before=$failures
install_silently
# The names a Russian desktop shows, and the entry in Programs and Features.
links=$(cd "$menu" 2>/dev/null && ls | sort | tr '\n' '/')
[ "$links" = "Radixel.lnk/Удалить Radixel.lnk/" ] ||
    fail "the Start-menu folder has \"$links\", not Radixel and «Удалить Radixel»"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
site=$(sed -n 's/^RADIXEL_SITE_URL:STRING=//p' "$build/CMakeCache.txt")
publisher=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(value DisplayName)" = Radixel ] || fail "Programs and Features: name \"$(value DisplayName)\""
[ "$(value DisplayVersion)" = "$version" ] ||
    fail "Programs and Features: version \"$(value DisplayVersion)\", not $version"
[ -n "$publisher" ] && [ "$(value Publisher)" = "$publisher" ] ||
    fail "Programs and Features: publisher \"$(value Publisher)\", not \"$publisher\""
[ "$(value DisplayIcon)" = 'C:\Program Files\Radixel\bin\radixel.exe' ] ||
    fail "Programs and Features: icon \"$(value DisplayIcon)\""
[ "$(value URLInfoAbout)" = "$site" ] ||
    fail "Programs and Features: site \"$(value URLInfoAbout)\", not $site"
# The size in KB: the installed files' bytes, give or take a KB a file for the rounding.
size=$(($(value EstimatedSize)))
files_kb=$((($(find "$installed" -type f -printf '%s+')0) / 1024))
count=$(find "$installed" -type f | wc -l)
[ "$size" -ge $((files_kb - count)) ] && [ "$size" -le $((files_kb + count)) ] ||
    fail "Programs and Features: size $size KB for $files_kb KB of files"
[ "$(user_path)" = "$path_before" ] || fail "without /PATH=1 the user's PATH changed: $(user_path)"
[ "$failures" -eq "$before" ] &&
    step "installer: «Radixel» and «Удалить Radixel» in the Start menu; Programs and Features: Radixel $version by $publisher, icon, size, $site; PATH left alone"

convert_gives "$installed/bin/radixel-convert.exe" 11111111 &&
    step "installed: radixel-convert.exe 16 2 ff gives 11111111" ||
    fail "installed radixel-convert.exe"
window_opens "$installed/bin/radixel.exe" && step "installed: radixel.exe opens its window" ||
    fail "installed radixel.exe opened no window"
before=$failures
uninstall_silently "installed without PATH"
[ "$failures" -eq "$before" ] &&
    step "uninstalled: no files, shortcut or registry entry left"

# With the PATH option the programs' folder comes last on the user's PATH, and a command
# prompt started afterwards finds radixel-convert without its path. The uninstaller takes the
# folder off again: the Path value it made goes, a Path the user had keeps the rest.
check_path_option() { # the user's Path before, or nothing for none
    if [ -n "$1" ]; then
        wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1
        wineserver --wait
    fi
    path_before=$(user_path)
    local expected='C:\Program Files\Radixel\bin' before=$failures
    [ -n "$1" ] && expected="$1;$expected"
    install_silently /PATH=1
    [ "$(user_path)" = "$expected" ] ||
        fail "with /PATH=1 the user's PATH is \"$(user_path)\", not \"$expected\""
    # A prompt started at once after the installer may not have the new PATH yet under wine on a
    # loaded machine: a few tries before it counts as not found.
    local out
    for _ in 1 2 3 4 5; do
        out=$(wine cmd /c radixel-convert 16 2 ff 2>/dev/null | tr -d '\r')
        [ "$out" = 11111111 ] && break
        sleep 2
    done
    [ "$out" = 11111111 ] || fail "with /PATH=1 cmd /c radixel-convert 16 2 ff gives \"$out\""
    uninstall_silently "installed with PATH over \"$1\""
    [ "$failures" -eq "$before" ] &&
        step "installer /PATH=1 over the user's PATH \"$1\": radixel-convert runs by name; uninstalled: that PATH again, nothing left"
}
check_path_option ""
check_path_option 'C:\tools;%USERPROFILE%\bin'

if [ "$failures" -gt 0 ]; then
    echo "$x_prefix: $failures check(s) failed" >&2
    exit 1
fi
step "all checks passed"
