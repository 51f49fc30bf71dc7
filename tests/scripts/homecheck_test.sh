#!/usr/bin/env bash
# The home check of the test command, on a scratch home: quiet for a run that leaves the home
# alone, failing and naming the path for a run that writes a file, a menu, rewrites one or removes
# one.
set -uo pipefail
. "$(dirname "$0")/../../scripts/lib/homecheck.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME/.local/share/applications" "$HOME/.config"
touch "$HOME/.config/kept.conf"
failures=0

expect() { # WANTED_STATUS CASE RUN
    local wanted=$1 name=$2 output status
    shift 2
    home_check_begin
    "$@"
    output=$(home_check_end "$name" 2>&1)
    status=$?
    if { [ "$wanted" = pass ] && [ $status -ne 0 ]; } || { [ "$wanted" = fail ] && [ $status -eq 0 ]; }; then
        echo "FAIL $name: wanted $wanted, got status $status: $output"
        failures=$((failures + 1))
    elif [ "$wanted" = fail ] && ! grep -q "${expected_path:-}" <<<"$output"; then
        echo "FAIL $name: the report does not name ${expected_path:-}: $output"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

nothing() { :; }
write_file() { mkdir -p "$HOME/.config" && echo x >"$HOME/.config/QtProject.conf"; }
write_menu() { mkdir -p "$HOME/.local/share/applications/wine" && touch "$HOME/.local/share/applications/wine/Radixel.desktop"; }
remove_file() { rm -f "$HOME/.config/kept.conf"; }
change_content() { echo changed >"$HOME/.config/kept.conf"; }

expect pass "a run that writes nothing" nothing
expected_path=kept.conf expect fail "a file already there rewritten" change_content
expected_path=.config/QtProject.conf expect fail "a settings file written" write_file
rm -f "$HOME/.config/QtProject.conf"
expected_path=applications/wine/Radixel.desktop expect fail "a menu entry written" write_menu
rm -rf "$HOME/.local/share/applications/wine"
expected_path=kept.conf expect fail "a file removed" remove_file
exit $((failures > 0))
