#!/usr/bin/env bash
# Checks the Windows packages of a build tree under wine, in a fresh prefix: the zip holds both
# programs and its Russian ПРОЧТИ.txt, and the programs run from it; the installer asks for no
# administrator's rights and installs silently for the user who runs it (the Russian Start-menu
# entries, the entry in Programs and Features, all in the user's profile and registry), the
# installed programs run, the silent uninstall leaves no file, shortcut or registry value; once
# more with /PATH=1, which puts the programs on the user's PATH until the uninstaller takes them
# off again; then with /ALLUSERS for all users (Program Files, the machine's registry and PATH);
# and neither the installer nor the uninstaller goes on while Radixel runs.
#   check-packages.sh BUILD_DIR
# RADIXEL_INSTALLER_SHOT=FILE keeps the picture of the installer's first and components pages
# there (docs/installer.png).
set -uo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
    "$build/CPackConfig.cmake" | head -n 1)
zip=$build/radixel-$version-win64.zip
setup=$build/radixel-$version-win64-setup.exe

. "$(dirname "$0")/wine-env.sh"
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
for exe in bin/radixel.exe bin/radixel-convert.exe LICENSE.txt ПРОЧТИ.txt; do
    [ -f "$portable/$exe" ] || fail "the zip has no $exe"
done
# The Russian note as Notepad reads it on any Windows: UTF-8 with its mark, CRLF line ends, and
# a word on each program and on the help.
readme=$portable/ПРОЧТИ.txt
if [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
    ! tr -d '\r' <"$readme" | cmp -s - "$readme" && [ "$(grep -c $'[^\r]$' "$readme")" -eq 0 ] &&
    grep -q 'bin\\radixel.exe' "$readme" && grep -q 'radixel-convert --help' "$readme"; then
    step "zip: ПРОЧТИ.txt in UTF-8 with its mark and CRLF, on both programs and the help"
else
    fail "zip: ПРОЧТИ.txt is not UTF-8 with a mark and CRLF naming both programs and the help"
fi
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
# The installer's manifest asks for no elevation: it runs as whoever starts it.
if grep -aq 'requestedExecutionLevel level="asInvoker"' "$setup"; then
    step "installer: its manifest asks for no administrator's rights (asInvoker)"
else
    fail "installer: its manifest asks for elevation: $(grep -ao 'requestedExecutionLevel level="[a-zA-Z]*"' "$setup")"
fi

# Where each kind of install goes: files, Start-menu folder, registry root, environment key.
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
user_programs=$(unix_path '%LOCALAPPDATA%')/Programs
user_menu=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs/Radixel
machine_env='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
use_mode() { # user | all
    mode=$1
    if [ "$mode" = user ]; then
        installed=$user_programs/Radixel
        installed_win=$(wine cmd /c echo '%LOCALAPPDATA%\Programs\Radixel' 2>/dev/null | tr -d '\r')
        menu=$user_menu
        reg_root=HKCU other_root=HKLM env_key='HKCU\Environment'
        options=()
    else
        installed=$drive_c/Program\ Files/Radixel
        installed_win='C:\Program Files\Radixel'
        menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Radixel
        reg_root=HKLM other_root=HKCU env_key=$machine_env
        options=(/ALLUSERS)
    fi
    uninstall_key="$reg_root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Radixel"
}
# The environment key's Path, empty when it has none. The key itself is always there, so a
# query that does not list it failed (wine's reg can, on a loaded machine, while the server it
# needs starts) and is made again, rather than read as an empty Path.
path_value() {
    local listing deadline=$((SECONDS + 60))
    until listing=$(wine reg query "$env_key" 2>/dev/null | tr -d '\r') && grep -q '^HKEY_' <<<"$listing"; do
        [ $SECONDS -lt $deadline ] || { echo "$x_prefix: cannot read $env_key" >&2; return 1; }
        sleep 0.2
    done
    # Listed under the name it was made with: "PATH" in a fresh machine environment.
    sed -En 's/^ *[Pp][Aa][Tt][Hh] +REG_[A-Z_]+ *//p' <<<"$listing"
}

install_silently() { # setup options
    wine "$setup" /S "${options[@]}" "$@"
    wineserver --wait
    wait_for 60 test -f "$installed/bin/radixel.exe" || fail "$mode: nothing installed in $installed"
    for exe in bin/radixel.exe bin/radixel-convert.exe Uninstall.exe LICENSE.txt ПРОЧТИ.txt; do
        [ -f "$installed/$exe" ] || fail "$mode: not installed: $exe"
    done
}

# The uninstaller copies itself away and returns at once; it is done when the folder is gone.
# Nothing may stay: no file, no shortcut, no key or value naming Radixel in the registry, and
# the PATH as it was.
uninstall_silently() { # what was installed, for the messages
    wine "$installed/Uninstall.exe" /S
    wineserver --wait
    wait_for 60 sh -c "! test -e '$installed'" ||
        fail "$1: left behind: $(find "$installed" 2>&1 | head)"
    [ -e "$menu" ] && fail "$1: left behind: the Start-menu folder"
    left=$(find "$drive_c" -iname '*radixel*' 2>/dev/null | head)
    [ -z "$left" ] || fail "$1: left behind: $left"
    [ "$(path_value)" = "$path_before" ] ||
        fail "$1: the PATH is \"$(path_value)\", not \"$path_before\" as before"
    # wine writes the registry out when its server ends.
    wineserver --kill
    left=$(grep -il radixel "$WINEPREFIX"/*.reg)
    [ -z "$left" ] || fail "$1: left in the registry: $(grep -i radixel "$WINEPREFIX"/*.reg | head)"
}

# The window as shown, once two looks in a row agree (drawn whole).
window_look() { # FILE
    import -window root -crop "$crop" +repage "$1" 2>/dev/null &&
        import -window root -crop "$crop" +repage "$work/look.png" 2>/dev/null &&
        [ "$(compare -metric AE "$1" "$work/look.png" null: 2>&1)" = 0 ]
}
welcome_drawn() {
    window_look "$work/welcome.png" && [ "$(convert "$work/welcome.png" -format %k info:)" -gt 64 ]
}
# The next page (or the same with something new on it): drawn, and not as in BEFORE.
look_after() { # BEFORE FILE
    window_look "$2" && [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]
}
# The installer as a user meets it, in a window titled in Russian. The
# welcome page and, three pages on (licence, folder), the components page with the PATH option
# off, side by side in one picture; then ended before the install page, so nothing is installed.
# Each key goes to the window once it has the focus and the page before has been drawn.
setup_window_shows() { # picture
    wine "$setup" >/dev/null 2>&1 &
    local pid=$! window shown=1 crop
    if wait_for 60 sh -c "xdotool search --onlyvisible --name '^Установка Radixel\$' | grep -q ."; then
        shown=0
        window=$(xdotool search --onlyvisible --name '^Установка Radixel$' | head -n 1)
        wait_for 60 x_active_is "$window" || fail "installer: its window never became active"
        x_geometry "$window"
        x_frame_extents "$window"
        crop="$((WIDTH + LEFT + RIGHT))x$((HEIGHT + TOP + BOTTOM))+$((X - LEFT))+$((Y - TOP))"
        # Drawn once its picture (the program's icon) is in it: many colours, not a few.
        wait_for 60 welcome_drawn ||
            fail "installer: the welcome page never drawn"
        xdotool key --window "$window" Return
        wait_for 60 look_after "$work/welcome.png" "$work/licence.png" ||
            fail "installer: no page after the welcome page"
        cp "$work/licence.png" "$work/page.png"
        for _ in 1 2; do
            xdotool key --window "$window" Return
            wait_for 60 look_after "$work/page.png" "$work/next.png" ||
                fail "installer: no page after the licence page"
            mv "$work/next.png" "$work/page.png"
        done
        # The pointer on the option, which shows its description.
        xdotool mousemove --window "$window" $((240 - LEFT)) $((210 - TOP))
        wait_for 60 look_after "$work/page.png" "$work/components.png" ||
            fail "installer: no description of the option shown"
        mkdir -p "$(dirname "$1")"
        convert "$work/welcome.png" "$work/components.png" -background white -splice 8x0 \
            +append -chop 8x0 "$1"
        cp "$work/licence.png" "${1%.png}-licence.png"
    fi
    wineserver --kill
    wait "$pid" 2>/dev/null
    return $shown
}
use_mode user
shot=${RADIXEL_INSTALLER_SHOT:-$work/installer.png}
if setup_window_shows "$shot"; then
    step "installer: the window «Установка Radixel»; pictures: $shot, ${shot%.png}-licence.png"
else
    fail "the installer showed no window «Установка Radixel»"
fi
[ -e "$installed" ] && fail "the installer ended on its components page left $installed"

# Installed for one user or for all: its files, its Start-menu entries and its entry in Programs
# and Features where that kind of install keeps them, nothing where the other does.
check_install() {
    local before=$failures
    path_before=$(path_value)
    install_silently
    local links
    links=$(cd "$menu" 2>/dev/null && ls | sort | tr '\n' '/')
    [ "$links" = "Radixel.lnk/Удалить Radixel.lnk/" ] ||
        fail "$mode: the Start-menu folder $menu has \"$links\", not Radixel and «Удалить Radixel»"
    entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
    value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
    local site publisher
    site=$(sed -n 's/^RADIXEL_SITE_URL:STRING=//p' "$build/CMakeCache.txt")
    publisher=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    [ "$(value DisplayName)" = Radixel ] || fail "$mode: Programs and Features: name \"$(value DisplayName)\""
    [ "$(value DisplayVersion)" = "$version" ] ||
        fail "$mode: Programs and Features: version \"$(value DisplayVersion)\", not $version"
    [ -n "$publisher" ] && [ "$(value Publisher)" = "$publisher" ] ||
        fail "$mode: Programs and Features: publisher \"$(value Publisher)\", not \"$publisher\""
    [ "$(value DisplayIcon)" = "$installed_win\\bin\\radixel.exe" ] ||
        fail "$mode: Programs and Features: icon \"$(value DisplayIcon)\", not in $installed_win"
    [ "$(value URLInfoAbout)" = "$site" ] ||
        fail "$mode: Programs and Features: site \"$(value URLInfoAbout)\", not $site"
    # The size in KB: the installed files' bytes, give or take a KB a file for the rounding.
    local size files_kb count
    size=$(($(value EstimatedSize)))
    files_kb=$((($(find "$installed" -type f -printf '%s+')0) / 1024))
    count=$(find "$installed" -type f | wc -l)
    [ "$size" -ge $((files_kb - count)) ] && [ "$size" -le $((files_kb + count)) ] ||
        fail "$mode: Programs and Features: size $size KB for $files_kb KB of files"
    wine reg query "${uninstall_key/#$reg_root/$other_root}" >/dev/null 2>&1 &&
        fail "$mode: an entry in Programs and Features under $other_root too"
    [ "$(path_value)" = "$path_before" ] || fail "$mode: without /PATH=1 the PATH changed: $(path_value)"
    [ "$failures" -eq "$before" ] &&
        step "installer, $mode: in $installed_win, «Radixel» and «Удалить Radixel» in its Start menu; Programs and Features under $reg_root: Radixel $version by $publisher, icon, size, $site; PATH left alone"

    convert_gives "$installed/bin/radixel-convert.exe" 11111111 &&
        step "installed, $mode: radixel-convert.exe 16 2 ff gives 11111111" ||
        fail "$mode: installed radixel-convert.exe"
    window_opens "$installed/bin/radixel.exe" && step "installed, $mode: radixel.exe opens its window" ||
        fail "$mode: installed radixel.exe opened no window"
    before=$failures
    uninstall_silently "$mode: installed without PATH"
    [ "$failures" -eq "$before" ] &&
        step "uninstalled, $mode: no files, shortcut or registry entry left"
}

# With the PATH option the programs' folder comes last on the PATH of the users installed for,
# and a command prompt started afterwards finds radixel-convert without its path. The
# uninstaller takes the folder off again: the Path value it made goes, a Path there was keeps
# the rest.
check_path_option() { # the Path to set first, or nothing to leave it as it is
    if [ -n "$1" ]; then
        wine reg add "$env_key" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1
        wineserver --wait
    fi
    path_before=$(path_value)
    local expected="$installed_win\\bin" before=$failures
    [ -n "$path_before" ] && expected="$path_before;$expected"
    install_silently /PATH=1
    [ "$(path_value)" = "$expected" ] ||
        fail "$mode: with /PATH=1 the PATH is \"$(path_value)\", not \"$expected\""
    # A prompt started at once after the installer may not have the new PATH yet under wine on a
    # loaded machine: tried until it finds the program.
    local out
    wait_for 60 sh -c '[ "$(wine cmd /c radixel-convert 16 2 ff 2>/dev/null | tr -d "\r")" = 11111111 ]'
    out=$(wine cmd /c radixel-convert 16 2 ff 2>/dev/null | tr -d '\r')
    [ "$out" = 11111111 ] || fail "$mode: with /PATH=1 cmd /c radixel-convert 16 2 ff gives \"$out\""
    uninstall_silently "$mode: installed with PATH over \"$path_before\""
    [ "$failures" -eq "$before" ] &&
        step "installer, $mode, /PATH=1 over the PATH \"$path_before\": radixel-convert runs by name; uninstalled: that PATH again, nothing left"
}

# A running Radixel, found by its marker: the silent installer gives up with status 2 and
# changes nothing, the silent uninstaller leaves the installed program as it is; closed, it
# uninstalls.
check_running_copy() {
    local before=$failures pid status
    path_before=$(path_value)
    install_silently
    wine "$installed/bin/radixel.exe" >/dev/null 2>&1 &
    pid=$!
    if wait_for 60 sh -c "xdotool search --onlyvisible --name '^Radixel\$' | grep -q ."; then
        local stamp
        stamp=$(stat -c %Y "$installed/bin/radixel.exe")
        # wine returns when each has ended (not wineserver --wait: Radixel runs on). The
        # uninstaller runs in place (_?=), so that its status is its own.
        wine "$setup" /S "${options[@]}"
        status=$?
        [ "$status" -eq 2 ] || fail "$mode: the installer over a running Radixel ended with $status, not 2"
        [ "$(stat -c %Y "$installed/bin/radixel.exe")" = "$stamp" ] ||
            fail "$mode: the installer over a running Radixel replaced its files"
        wine "$installed/Uninstall.exe" /S "_?=$installed_win"
        status=$?
        [ "$status" -eq 2 ] || fail "$mode: the uninstaller beside a running Radixel ended with $status, not 2"
        [ -f "$installed/bin/radixel.exe" ] && [ -f "$installed/Uninstall.exe" ] ||
            fail "$mode: the uninstaller removed a running Radixel"
    else
        fail "$mode: the installed radixel.exe opened no window"
    fi
    wine "$build/winprobe.exe" close Radixel >/dev/null 2>&1
    wait_for 30 sh -c "! kill -0 $pid 2>/dev/null" || kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    uninstall_silently "$mode: installed, found running, then closed"
    [ "$failures" -eq "$before" ] &&
        step "installer and uninstaller, $mode: a running Radixel found by its marker; the installer gave up with status 2, the uninstaller left it; closed, it uninstalled"
}

use_mode user
check_install
check_path_option ""
check_path_option 'C:\tools;%USERPROFILE%\bin'
check_running_copy
use_mode all
check_install
check_path_option ""

if [ "$failures" -gt 0 ]; then
    echo "$x_prefix: $failures check(s) failed" >&2
    exit 1
fi
step "all checks passed"
