#!/usr/bin/env bash
# Runs a command on its own X server (Xvfb) with a real window manager (openbox), so that
# windows get frames, placement and activation as on a desktop.
#   run_under_x.sh command [args...]
set -euo pipefail
x_prefix=run_under_x
. "$(dirname "$0")/../scripts/lib/xserver.sh"
work=$(mktemp -d)
x_server_start "$work" 1024x768

"$@"
