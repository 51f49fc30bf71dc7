#!/usr/bin/env bash
# End to end on Windows: the real radixel.exe under wine, on Xvfb with openbox, in a fresh wine
# prefix; driven with xdotool, read back through the Win32 API with winprobe.exe.
#   e2e.sh radixel.exe winprobe.exe SITE_URL
set -uo pipefail
. "$(dirname "$0")/wine-env.sh"
program=$1
probe=$2
site_url=$3

x_prefix=e2e-windows
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xserver.sh"
. "$root/scripts/lib/xwindow.sh"
. "$root/scripts/lib/facts.sh"
about_form=$root/src/app/about/aboutform.ui

work=$(mktemp -d)
. "$root/scripts/lib/checks.sh"
# wine has to see the display from its first command on, or windows opened later stay hidden.
x_server_start "$work" 1024x768

export WINEPREFIX=$work/prefix
export LC_ALL=C.UTF-8
wineboot --init >/dev/null 2>&1
x_on_exit() { wineserver --kill 2>/dev/null; }

probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
# The stand-in browser: the shell's "open" of an https address starts it with the address.
probe_win=$(winepath -w "$probe")
wine reg add 'HKCR\https\shell\open\command' /ve /t REG_SZ /f \
    /d "\"$probe_win\" browser C:\\opened-url.txt \"%1\"" >/dev/null 2>&1
wineserver --wait

main_window() { xdotool search --onlyvisible --name '^Radixel$' 2>/dev/null | head -n 1; }
window_count() { xdotool search --onlyvisible --name '^Radixel$' 2>/dev/null | wc -l; }
state_is() { [ "$(probe window Radixel)" = "$1" ]; }
# Read from the probe's answer, not its status: a probe that did not start proves nothing.
mapping_is() { [ "$(probe mapping RadixelMapTorvel)" = "$1" ]; }

start() {
    # The keyboard layout calls are only logged by wine; the log shows that they were made.
    WINEDEBUG=-all,+keyboard wine "$program" >>"$work/radixel-$1.log" 2>&1 &
    started=$!
    x_track "$started"
}

# --- The window, a conversion, the keyboard layout ----------------------------------------
start first
first=$started
wait_for 60 main_window || { fail "no window titled Radixel"; exit 1; }
main=$(main_window)
step "the window opened"
wait_for 30 x_map_state_is "$main" IsViewable || fail "the window is not viewable"

xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
# The Convert button holds the focus; Tab visits the source base, the target base, the number.
xdotool key --window "$main" Tab
xdotool type --delay 60 16
xdotool key Tab
xdotool type --delay 60 2
xdotool key Tab
xdotool type --delay 60 ff
x_click_widget "$main" "$radixel_main_form" BtnConvert
# Into the result field, everything selected and copied; the copy is waited for.
x_click_widget "$main" "$radixel_main_form" EditResult
xdotool key ctrl+a ctrl+c
wait_for 30 sh -c "[ \"\$(wine '$probe' clipboard 2>/dev/null | tr -d '\r')\" = 11111111 ]"
result=$(probe clipboard)
# The window with its frame after the conversion: the README's picture of it under wine.
shot=${RADIXEL_WINDOWS_SHOT:-$work/radixel-wine.png}
x_geometry "$main"
x_frame_extents "$main"
mkdir -p "$(dirname "$shot")"
import -window root \
    -crop "$((WIDTH + LEFT + RIGHT))x$((HEIGHT + TOP + BOTTOM))+$((X - LEFT))+$((Y - TOP))" \
    +repage "$shot" && step "picture: $shot"
if [ "$result" = 11111111 ]; then
    step "16, 2, ff gives $result"
else
    fail "16, 2, ff gave '$result', not 11111111"
fi

if grep -q 'LoadKeyboardLayoutW.*00000409' "$work/radixel-first.log" &&
    grep -qi 'ActivateKeyboardLayout' "$work/radixel-first.log"; then
    step "entering the number field called LoadKeyboardLayoutW(\"00000409\") and ActivateKeyboardLayout"
else
    fail "no LoadKeyboardLayoutW(\"00000409\") / ActivateKeyboardLayout in the log"
    grep -i keyboard "$work/radixel-first.log" | head -n 5 >&2
fi

# --- The marker ---------------------------------------------------------------------------
if mapping_is "mapping exists"; then
    step "the mapping RadixelMapTorvel exists while it runs"
else
    fail "no mapping RadixelMapTorvel while radixel runs"
fi

# --- Restoring: the message does it, SetForegroundWindow alone does not --------------------
probe minimize Radixel >/dev/null
wait_for 30 state_is minimized || fail "the window did not minimise"
probe foreground Radixel >/dev/null
# Something that must not happen: the window is watched for a while, not waited for.
if holds_for 2 state_is minimized; then
    step "SetForegroundWindow alone leaves the minimised window minimised"
else
    fail "SetForegroundWindow alone restored the window: the restore test would prove nothing"
fi
probe post Radixel >/dev/null
if wait_for 30 state_is normal; then
    step "WM_RESTOREAPP restores the minimised window"
else
    fail "WM_RESTOREAPP did not restore the window"
fi

probe minimize Radixel >/dev/null
wait_for 30 state_is minimized || fail "the window did not minimise again"
start second
second=$started
if wait_for 30 sh -c "! kill -0 $second 2>/dev/null"; then
    wait "$second"
    status=$?
    [ "$status" = 0 ] || fail "the second copy exited with $status"
    step "the second copy ended by itself (status $status)"
else
    fail "the second copy is still running"
fi
if wait_for 30 state_is normal; then
    step "the second start restored the minimised first copy"
else
    fail "the second start left the first copy $(probe window Radixel)"
fi
[ "$(window_count)" = 1 ] || fail "$(window_count) windows titled Radixel"

# --- The link reaches ShellExecuteW with the https address --------------------------------
# Restored for Windows is not yet mapped for X: the click waits for the window on the screen,
# at its place, with the focus.
main_window_shown() { [ -n "$(main_window)" ]; }
wait_for 30 main_window_shown || fail "the restored window is not viewable"
main=$(main_window)
xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_for 30 x_active_is "$main" || fail "the restored window did not take the focus"
about_window() { xdotool search --onlyvisible --name '^О программе$' 2>/dev/null | head -n 1; }
# Under wine on a loaded machine a window restored a moment ago can be active for X before
# wine delivers clicks to it: a click that opened nothing is made again, a few times.
about_opened=false
for _ in 1 2 3; do
    x_click_widget "$main" "$radixel_main_form" BtnAbout
    if wait_for 15 about_window; then
        about_opened=true
        break
    fi
done
if $about_opened; then
    about=$(about_window)
    wait_for 30 x_active_is "$about" || fail "the About window did not take the focus"
    x_click_widget "$about" "$about_form" LblProgSite
    opened=$WINEPREFIX/drive_c/opened-url.txt
    if wait_for 30 test -s "$opened" && [ "$(tr -d '\r\n' <"$opened")" = "$site_url" ]; then
        step "the link opened $site_url through the shell"
    else
        fail "the stand-in browser got '$(cat "$opened" 2>/dev/null)', not $site_url"
    fi
    # The stand-in browser, started by the click, may take the focus a moment later; Esc goes
    # to the About window once it has the focus back, again if the key was taken elsewhere.
    about_closed=false
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$about" 2>/dev/null || true
        wait_for 30 x_active_is "$about" || continue
        xdotool key Escape
        if wait_for 15 sh -c "! xdotool search --onlyvisible --name '^О программе$' | grep -q ."; then
            about_closed=true
            break
        fi
    done
    $about_closed || fail "Esc did not close the About window (active: $(xdotool getactivewindow getwindowname 2>/dev/null))"
else
    fail "the About window did not open"
fi

# --- Closing ends the marker; so does killing ------------------------------------------------
# Closed as the title bar's close button closes it.
probe close Radixel >/dev/null
if wait_for 30 sh -c "! kill -0 $first 2>/dev/null"; then
    step "the window closed and the program ended"
else
    fail "the program did not end when its window closed"
    kill "$first" 2>/dev/null
fi
if wait_for 30 mapping_is "no mapping" && wait_for 30 state_is none; then
    step "the mapping and the window are gone after the program ended"
else
    fail "the mapping or the window outlived the program"
fi

start third
wait_for 60 main_window || { fail "no window after the restart"; tail -n 20 "$work/radixel-third.log" >&2; }
mapping_is "mapping exists" || fail "no mapping after the restart"
kill -9 "$started"
wait "$started" 2>/dev/null
if wait_for 30 mapping_is "no mapping"; then
    step "the mapping is gone after the program was killed"
else
    fail "the mapping outlived the killed program"
fi

# --- The resources of the executable --------------------------------------------------------
version=$(probe version "$(winepath -w "$program")")
for line in "FileVersion 1.0.0.0" "ProductVersion 1.0.0.0" "Translation 1049 1251" \
    "ProductName Radixel"; do
    grep -qx "$line" <<<"$version" || fail "version block: no '$line' in: $version"
done
step "version block: $(tr '\n' ';' <<<"$version")"
manifest=$(probe manifest "$(winepath -w "$program")")
for needle in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    'level="asInvoker" uiAccess="false"'; do
    grep -qF "$needle" <<<"$manifest" || fail "manifest: no $needle"
done
step "manifest: Common-Controls 6.0.0.0, asInvoker, uiAccess false"

if [ "$failures" -gt 0 ]; then
    echo "e2e-windows: $failures check(s) failed" >&2
    exit 1
fi
step "all checks passed"
