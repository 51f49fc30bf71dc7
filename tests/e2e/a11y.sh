#!/usr/bin/env bash
# What a screen reader finds in the real radixel: a11y.py over AT-SPI, on a private X server
# with openbox and a session bus of its own.
#   a11y.sh path/to/radixel
# The packages it needs are in scripts/packages/a11y.txt (scripts/deps.sh installs them).
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../../scripts/lib/require.sh"
require_commands Xvfb openbox xdotool xdpyinfo xprop dbus-run-session
# The system's Python: the bindings come as a Debian package, not from a virtual environment.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || require_missing python3-pyatspi
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || require_missing at-spi2-core
require_all

x_prefix=a11y
. "$here/../../scripts/lib/xserver.sh"
. "$here/../../scripts/lib/facts.sh"
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
x_session_start 1024x768
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_ACCESSIBILITY
# The session bus and the accessibility bus it starts on demand end with the checks. The buses
# and the program talk on standard error; shown when a check fails.
dbus-run-session -- /usr/bin/python3 "$here/a11y.py" "$program" "$title" "$radixel_main_form" \
    2>"$work/stderr.log"
rc=$?
if [ "$rc" -ne 0 ]; then
    sed 's/^/a11y: stderr: /' "$work/stderr.log" >&2
fi
exit "$rc"
