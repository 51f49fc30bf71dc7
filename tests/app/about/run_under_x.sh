#!/usr/bin/env bash
# Runs a command on its own X server (Xvfb) with a real window manager (openbox), so that
# windows get frames, placement and activation as on a desktop.
#   run_under_x.sh command [args...]
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() { # tenths of a second, command...
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "run_under_x: timed out waiting for: $*" >&2
    exit 1
}

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 200 test -s "$work/display"
export DISPLAY=:$(head -n 1 "$work/display")
openbox --startup "touch $work/openbox-ready" >/dev/null 2>&1 &
pids+=($!)
wait_for 200 test -e "$work/openbox-ready"

"$@"
