#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine: the build's CMAKE_CROSSCOMPILING_EMULATOR.
#   wine-run.sh PREFIX program.exe [argument...]
# PREFIX is the build tree's wine prefix, made on first use (under a lock: ctest and the test
# discovery run programs in parallel). DISPLAY should be set before that first use, or windows
# opened later in the prefix stay invisible.
set -euo pipefail
. "$(dirname "$0")/wine-env.sh"
prefix=$1
shift
export WINEPREFIX=$prefix

if [ ! -e "$prefix/.radixel-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -e "$prefix/.radixel-ready" ]; then
        wineboot --init >/dev/null 2>&1
        # wine hands no QT_* variable of the Unix environment to a program; this one goes in
        # through the registry. Qt's test logger writes to the debugger otherwise, as no console
        # is attached.
        wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f >/dev/null 2>&1
        wineserver --wait
        touch "$prefix/.radixel-ready"
    fi
    exec 9>&-
fi

exec wine "$@"
