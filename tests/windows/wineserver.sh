#!/usr/bin/env bash
# One wineserver for the whole test run of the Windows build tree (a CTest fixture): started
# before the first test and ended after the last, so that no test's client reaches a server
# that is exiting because the previous test's last client has gone.
#   wineserver.sh start|stop PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
action=$1
prefix=$2
export WINEPREFIX=$prefix

case "$action" in
start)
    # The prefix as the tests find it (made under its lock by the first program run in it).
    "$here/wine-run.sh" "$prefix" cmd /c exit 0 </dev/null >/dev/null 2>&1
    # A server started by that run, or by the build's test discovery, exits on its own a few
    # seconds after its last client; the persistent one takes over once it has gone.
    deadline=$((SECONDS + 120))
    # The server lives on after this script: it must hold none of the test's output streams, or
    # CTest would wait for their end until the server is killed.
    until wineserver -p </dev/null >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || { echo "wineserver: could not start a persistent server" >&2; exit 1; }
        wineserver -w </dev/null >/dev/null 2>&1 || true
    done
    # Wine's services (services.exe, winedevice, plugplay) start with the first program and
    # live as long as the server: started here, they hold no test's output either.
    "$here/wine-run.sh" "$prefix" cmd /c exit 0 </dev/null >/dev/null 2>&1
    echo "wineserver: persistent server started for $prefix"
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    echo "wineserver: ended"
    ;;
*)
    echo "usage: wineserver.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
