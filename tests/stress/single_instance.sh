#!/usr/bin/env bash
# Single instance under load, on its own X server (Xvfb) with openbox, driven with xdotool:
#   1. 20 copies started at the same moment leave exactly one window;
#   2. a copy killed with SIGKILL while it holds the marker never blocks the next start;
#   3. 10,000 connections with garbage, oversized or slow writes leave the window responsive
#      and still answering the real message (a second copy brings the minimised window back);
#   4. another Unix user can neither connect to the socket nor squat the name (root only:
#      the user is created for the test and removed afterwards);
#   5. one copy per display: a second display gets a window of its own, another name of the
#      same display hands over;
#   6. the runtime directory: a missing one gives the same one window on every start; the
#      owner's socket and lock removed or replaced under it, a directory at the socket's name
#      before the first start: each next start still hands over, saying nothing;
#   7. a frozen owner with a full queue costs a start about a second, and no second window.
#
#   tests/stress/single_instance.sh [RADIXEL] [CONNECTIONS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/default/src/app/radixel}
connections=${2:-10000}

. "$here/../../scripts/lib/require.sh"
require_commands Xvfb openbox xdotool xdpyinfo xprop python3 timeout
# The second Unix user of check 4, made only as root.
[ "$(id -u)" -ne 0 ] || require_commands useradd userdel runuser
require_all
[ -x "$program" ] || { echo "single_instance: no radixel at $program" >&2; exit 1; }

x_prefix=single_instance
. "$here/../../scripts/lib/xserver.sh"
. "$here/../../scripts/lib/xwindow.sh"
. "$here/../../scripts/lib/facts.sh"
# The socket's name and the window's title, as the program defines them.
marker=$(radixel_fact RADIXEL_INSTANCE_MARKER) || exit 1
title=$(radixel_fact RADIXEL_APP_TITLE) || exit 1
work=$(mktemp -d)
# Open to the second user of check 4, who must still be kept out of the runtime directory.
chmod 755 "$work"
other_user=""
x_on_exit() {
    kill_copies
    [ -n "$other_user" ] && userdel "$other_user" 2>/dev/null
}

. "$here/../../scripts/lib/checks.sh"
section() { step "$* (at ${SECONDS} s)"; }
x_server_start "$work" 1280x1024

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# The running copy's socket, beside the lock file it holds open: the name carries a digest of
# the display, and a copy on another display leaves a socket of its own in the same directory.
session_socket() {
    local fd link
    for fd in /proc/"$first"/fd/*; do
        link=$(readlink "$fd")
        case "$link" in "$XDG_RUNTIME_DIR/$marker-"*.lock) echo "${link%.lock}" && return ;; esac
    done
}

# Every copy this script started is a child of it; these end them all, by their ids.
copies=()
kill_copies() {
    {
        for pid in "${copies[@]}"; do kill -9 "$pid"; done
        for pid in "${copies[@]}"; do wait "$pid"; done
    } 2>/dev/null
    copies=()
}
# Ends them, and checks that no window of theirs is left, so that each check starts from none.
end_copies() {
    kill_copies
    wait_for 30 no_window ||
        fail "windows left after ending the copies: $(ps -o pid,ppid,args -C radixel | tr '\n' ';')"
}
live_copies() {
    local n=0 pid
    for pid in "${copies[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
}
windows() { x_windows "$title"; }
window_count() { windows | wc -l; }
one_window() { x_windows_are 1 "$title"; }
no_window() { x_windows_are 0 "$title"; }
start() {
    "$program" >>"$work/radixel.log" 2>&1 &
    started=$!
    copies+=($started)
}
start_first() {
    start
    first=$started
    wait_for 30 one_window && main=$(windows | head -n 1)
}
# The real message: minimise the window, start a second copy, which must end with 0 at once,
# and wait for the window to come back. Sets restore_ms.
restore_probe() {
    xdotool windowminimize "$main" 2>/dev/null
    wait_for 30 no_window || return 1
    local begin=$(date +%s%N)
    "$program" >>"$work/radixel.log" 2>&1 &
    local second=$!
    copies+=($second)
    wait_for 30 sh -c "! kill -0 $second 2>/dev/null" || return 1
    wait "$second" || return 1
    wait_for 30 one_window || return 1
    restore_ms=$((($(date +%s%N) - begin) / 1000000))
}

section "1. 20 copies at the same moment"
mkfifo "$work/gate"
for _ in $(seq 20); do
    # Each copy waits at the gate; closing it lets all of them go at once.
    (read -r _ <"$work/gate"; exec "$program") >>"$work/radixel.log" 2>&1 &
    copies+=($!)
done
sleep 0.5
exec 7>"$work/gate"
sleep 0.2
exec 7>&-
wait_for 30 x_window_shown "$title"
sleep 3 # time for any late second window to show
seen_windows=$(window_count)
seen_live=$(live_copies)
step "   copies started: 20, windows: $seen_windows, copies still running: $seen_live"
[ "$seen_windows" -eq 1 ] || fail "20 copies at once left $seen_windows windows"
[ "$seen_live" -eq 1 ] || fail "20 copies at once left $seen_live copies running"
end_copies

section "2. SIGKILL while holding the marker"
kills=0
for round in $(seq 10); do
    start
    # At different moments: before the window exists, while it starts, with it shown.
    sleep "0.$((round * 7 % 10))"
    # Braces: the shell's own "Killed" notice goes to /dev/null too.
    { kill -9 "$started"; wait "$started"; } 2>/dev/null
    kills=$((kills + 1))
done
start_first || fail "no window after $kills copies were killed"
{ kill -9 "$first"; wait "$first"; } 2>/dev/null
kills=$((kills + 1))
wait_for 30 no_window
start_first || fail "no window after killing the copy with a window"
restore_probe || fail "the copy started after the kills does not answer a second copy"
step "   copies killed with SIGKILL: $kills; next start: $(window_count) window, answers a second copy"

# Floods the socket (flood_socket.py COUNT PARALLEL [KIND]) and sends the real message over and
# over while it runs; every one must be answered.
flood_phase() {
    python3 "$here/flood_socket.py" "$(session_socket)" "$@" >"$work/flood.out" 2>"$work/flood.err" &
    local flood=$!
    local probes=0 answered=0 worst=0
    while kill -0 "$flood" 2>/dev/null; do
        probes=$((probes + 1))
        if restore_probe; then
            answered=$((answered + 1))
            [ "$restore_ms" -gt "$worst" ] && worst=$restore_ms
        fi
        sleep 0.3
    done
    wait "$flood" || fail "the flood client failed: $(tail -n 3 "$work/flood.err")"
    step "   connections: $(cat "$work/flood.out")"
    step "   real messages during it: $probes sent, $answered answered (slowest ${worst} ms)"
    [ "$answered" -eq "$probes" ] ||
        fail "$((probes - answered)) of $probes real messages lost during the flood ($*)"
}

section "3. $connections bad connections to the running copy"
rss_before=$(awk '/VmRSS/{print $2}' "/proc/$first/status")
fds_before=$(ls "/proc/$first/fd" | wc -l)
flood_phase "$connections" 64
step "   then 1,000 connections that each send 11 bytes and wait, 100 at a time"
flood_phase 1000 100 short_and_open
after=0
for _ in 1 2 3; do restore_probe && after=$((after + 1)); done
[ "$after" -eq 3 ] || fail "after the flood $after of 3 real messages answered"
kill -0 "$first" 2>/dev/null || fail "the running copy died"
rss_after=$(awk '/VmRSS/{print $2}' "/proc/$first/status" 2>/dev/null)
fds_after=$(ls "/proc/$first/fd" 2>/dev/null | wc -l)
step "   after: $after of 3 answered; windows $(window_count); RSS ${rss_before} -> ${rss_after} KiB;" \
    "open files $fds_before -> $fds_after"
[ "$(window_count)" -eq 1 ] || fail "$(window_count) windows after the flood"
[ "$fds_after" -le $((fds_before + 2)) ] || fail "open files grew from $fds_before to $fds_after"

section "4. another Unix user"
if [ "$(id -u)" -ne 0 ]; then
    step "   SKIPPED: needs root to create the second user (run as root to include it)"
else
    other_user=radixel-stress-$$
    useradd --system --no-create-home --shell /usr/sbin/nologin "$other_user" ||
        { fail "useradd $other_user"; other_user=""; }
fi
if [ -n "$other_user" ]; then
    as_other() { runuser -u "$other_user" -- "$@"; }
    # Connecting, and taking the lock or the socket name, in the runtime directory.
    verdict=$(as_other python3 - "$(session_socket)" <<'PY'
import fcntl, os, socket, sys
path = sys.argv[1]
results = []
for what, attempt in [
        ("connect", lambda s: s.connect(path)),
        ("bind", lambda s: s.bind(path + ".squat"))]:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        attempt(s)
        results.append(what + "=ALLOWED")
    except OSError as e:
        results.append(what + "=" + e.__class__.__name__)
try:
    fd = os.open(path + ".lock", os.O_RDWR)
    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    results.append("lock=ALLOWED")
except OSError as e:
    results.append("lock=" + e.__class__.__name__)
print(" ".join(results))
PY
)
    step "   as $other_user in the runtime directory: $verdict"
    case "$verdict" in *ALLOWED*) fail "another user got in: $verdict" ;; esac
    restore_probe || fail "the running copy stopped answering after the other user's attempts"

    # The other user's squatter in a directory everybody may write to: it takes the name of this
    # display's marker, lock and socket, and counts who calls.
    session_name=$(basename "$(session_socket)")
    squat() { # FOLDER
        as_other python3 - "$1" "$session_name" >"$work/squat.out" 2>&1 <<'PY' &
import os, socket, sys, time
folder, name = sys.argv[1], sys.argv[2]
if not os.path.isdir(folder):
    os.mkdir(folder, 0o777)
    os.chmod(folder, 0o777)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(os.path.join(folder, name))
os.chmod(os.path.join(folder, name), 0o777)
open(os.path.join(folder, name + ".lock"), "w").close()
os.chmod(os.path.join(folder, name + ".lock"), 0o666)
server.listen(16)
server.settimeout(8)
print("listening", flush=True)
calls = 0
try:
    while True:
        connection, _ = server.accept()
        calls += 1
except socket.timeout:
    pass
print("calls", calls, flush=True)
PY
        squatter=$!
        x_track "$squatter"
        wait_for 30 grep -q listening "$work/squat.out"
    }
    # Starts the user's copy with the environment given, and tells what became of it.
    victim() { # VAR=VALUE...
        env "$@" "$program" >>"$work/radixel.log" 2>&1 &
        victim=$!
        copies+=($victim)
        sleep 3
        victim_state=ended
        kill -0 "$victim" 2>/dev/null && victim_state=running
        victim_windows=$(window_count)
        kill -9 "$victim" 2>/dev/null
        wait "$squatter" 2>/dev/null
        calls=$(sed -n 's/^calls //p' "$work/squat.out")
    }

    # Without XDG_RUNTIME_DIR the name lives in <TMPDIR>/radixel-<uid>; the other user makes
    # that directory first.
    shared=$work/tmp
    mkdir -m 1777 "$shared"
    squat "$shared/radixel-$(id -u)"
    victim -u XDG_RUNTIME_DIR TMPDIR="$shared"
    step "   squatted fallback directory: the user's copy called the squatter $calls times;" \
        "its copy $victim_state, refusing a directory it does not own"
    [ "$calls" = 0 ] || fail "the user's copy talked to another user's listener"

    # XDG_RUNTIME_DIR shared by all (1777), the other user's lock and listener in it: the
    # user's copy keeps out of it and opens its window from its private fallback directory.
    shared_runtime=$work/shared-runtime
    private_tmp=$work/private-tmp
    mkdir -m 1777 "$shared_runtime"
    mkdir -m 700 "$private_tmp"
    squat "$shared_runtime"
    windows_before=$(window_count)
    victim XDG_RUNTIME_DIR="$shared_runtime" TMPDIR="$private_tmp"
    step "   shared 1777 runtime directory with the other user's lock and listener: called" \
        "$calls times; its copy $victim_state with windows $windows_before -> $victim_windows"
    [ "$calls" = 0 ] || fail "the user's copy talked to the listener in a shared runtime directory"
    [ "$victim_state" = running ] && [ "$victim_windows" -eq $((windows_before + 1)) ] ||
        fail "no window of its own beside a shared runtime directory ($victim_state)"
    ls "$private_tmp/radixel-$(id -u)/$session_name.lock" >/dev/null 2>&1 ||
        fail "the user's copy did not take its marker in the private fallback directory"
fi

# A copy that must hand over: it ends at once with 0 and says nothing. Sets handover_ms, or
# handover_why when it does not.
hands_over() { # [env arguments: -u VAR, VAR=VALUE...]
    local begin=$(date +%s%N)
    env "$@" "$program" >"$work/handover.out" 2>"$work/handover.err" &
    local second=$!
    copies+=($second)
    wait_for 30 sh -c "! kill -0 $second 2>/dev/null" || { handover_why="still runs"; return 1; }
    wait "$second"
    local rc=$?
    handover_ms=$((($(date +%s%N) - begin) / 1000000))
    [ "$rc" -eq 0 ] || { handover_why="ended with $rc"; return 1; }
    [ ! -s "$work/handover.err" ] ||
        { handover_why="said: $(head -c 300 "$work/handover.err")"; return 1; }
    sleep 0.5
    one_window || {
        handover_why="left $(window_count) windows: $(ps -o pid,args -C radixel | tr '\n' ';')"
        return 1
    }
}

section "5. one copy per display"
end_copies
start_first || fail "no window on $DISPLAY"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display2" >"$work/xvfb2.log" 2>&1 &
x_track $!
wait_for 30 test -s "$work/display2" || fail "the second Xvfb did not start"
display2=:$(head -n 1 "$work/display2")
DISPLAY=$display2 "$program" >>"$work/radixel.log" 2>&1 &
copies+=($!)
if DISPLAY=$display2 wait_for 30 x_window_shown "$title"; then
    step "   a start on $display2 while one runs on $DISPLAY: a window there"
else
    fail "a start on $display2 showed no window there"
fi
one_window || fail "$(window_count) windows on $DISPLAY after a start on $display2"
# Minimised first: the window is shown again only if the message reached this display's copy.
xdotool windowminimize "$main" 2>/dev/null
wait_for 30 no_window || fail "the window on $DISPLAY did not minimise"
if hands_over DISPLAY="$DISPLAY.0"; then
    step "   a start on $DISPLAY.0 handed over to the copy on $DISPLAY in $handover_ms ms"
else
    fail "a start on $DISPLAY.0: $handover_why"
fi

section "6. the runtime directory and what is in it"
end_copies
# Missing: the first start makes it, and every start after finds the same.
missing=$work/missing-runtime
XDG_RUNTIME_DIR=$missing start_first || fail "no window with a missing runtime directory"
if hands_over XDG_RUNTIME_DIR="$missing"; then
    step "   runtime directory missing at the first start: the second handed over"
else
    fail "runtime directory missing at the first start, the second: $handover_why"
fi
end_copies

# The owner on the private fallback directory (no XDG_RUNTIME_DIR), where a /tmp cleaner may
# remove files: after each change the next start must still find it.
fallback_tmp=$work/fallback-tmp
mkdir -m 700 "$fallback_tmp"
fallback=$fallback_tmp/radixel-$(id -u)
# An array, not a function: a function run with & is a subshell, and its id is not the copy's.
on_fallback=(-u XDG_RUNTIME_DIR TMPDIR="$fallback_tmp")
start_on_fallback() {
    env "${on_fallback[@]}" "$program" >>"$work/radixel.log" 2>&1 &
    first=$!
    copies+=($first)
    wait_for 30 one_window
}
fallback_socket() { find "$fallback" -maxdepth 1 -type s -name "$marker-*" | head -n 1; }
start_on_fallback || fail "no window on the fallback directory"
wait_for 30 test -n "$(fallback_socket)"
socket_path=$(fallback_socket)
# The owner puts its files back within milliseconds, even between two of rm -rf's steps (on two
# cores, fifty tries in a row lost that race): the directory goes in one step, renamed aside.
remove_at_once() { # DIRECTORY
    mv "$1" "$1.removed" || { fail "could not remove $1"; return; }
    rm -rf "$1.removed" 2>/dev/null || true
}
# A directory swapped in for the socket in one step (renameat2 RENAME_EXCHANGE), as a socket
# removed and a directory made at once: made in two steps, the owner listens again in between.
replace_by_directory() { # PATH
    python3 - "$1" <<'PY' || fail "could not put a directory at $1"
import ctypes, os, sys
path = sys.argv[1]
aside = path + ".new"
os.mkdir(aside)
libc = ctypes.CDLL(None, use_errno=True)
AT_FDCWD, RENAME_EXCHANGE = -100, 2
if libc.renameat2(AT_FDCWD, aside.encode(), AT_FDCWD, path.encode(), RENAME_EXCHANGE) != 0:
    sys.exit(os.strerror(ctypes.get_errno()))
os.unlink(aside)  # the socket, now under the other name
PY
}
# Each row: what is done to the owner's files while it runs.
while IFS='|' read -r change action; do
    [ -n "$socket_path" ] || { fail "no socket in $fallback"; break; }
    eval "$action"
    # The owner mends its files as soon as it sees the change; a start just then may race it.
    sleep 0.5
    if hands_over "${on_fallback[@]}"; then
        step "   $change: the next start handed over in $handover_ms ms"
    else
        fail "$change: the next start $handover_why"
    fi
done <<'ROWS'
socket removed|rm -f "$socket_path"
lock removed|rm -f "$socket_path.lock"
socket replaced by a directory|replace_by_directory "$socket_path"
fallback directory removed|remove_at_once "$fallback"
ROWS
end_copies

# A directory at the socket's name, with something in it, before the first start.
[ -n "$socket_path" ] && rm -rf "$fallback" && mkdir -m 700 "$fallback" &&
    mkdir -p "$socket_path/inside" || fail "could not put a directory at $socket_path"
start_on_fallback || fail "no window with a directory at the socket's name"
if hands_over "${on_fallback[@]}"; then
    step "   a directory at the socket's name before the first start: the second handed over"
else
    fail "a directory at the socket's name before the first start, the second: $handover_why"
fi
end_copies

section "7. a frozen owner with a full queue"
start_first || fail "no window"
kill -STOP "$first"
frozen_socket=$(session_socket)
# Connections that nobody accepts fill the queue; the flood client gives up on them itself.
timeout 15 python3 "$here/flood_socket.py" "$frozen_socket" 5000 5000 silent \
    >"$work/frozen-flood.out" 2>&1 &
filler=$!
# Full once a connection of its own is refused with EAGAIN rather than queued.
queue_full() {
    python3 -c '
import errno, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.setblocking(False)
sys.exit(0 if s.connect_ex(sys.argv[1]) == errno.EAGAIN else 1)' "$frozen_socket"
}
wait_for 30 queue_full || fail "the stopped owner's queue did not fill"
begin=$(date +%s%N)
"$program" >>"$work/radixel.log" 2>"$work/frozen.err" &
frozen_start=$!
copies+=($frozen_start)
wait_for 30 sh -c "! kill -0 $frozen_start 2>/dev/null"
wait "$frozen_start"
frozen_rc=$?
frozen_ms=$((($(date +%s%N) - begin) / 1000000))
step "   a start on the stopped owner: exit $frozen_rc after $frozen_ms ms, $(window_count) window"
[ "$frozen_rc" -eq 0 ] || fail "a start on a frozen owner ended with $frozen_rc"
[ "$frozen_ms" -lt 2500 ] || fail "a start on a frozen owner took $frozen_ms ms"
# It gave up on the owner rather than getting its message through.
grep -qF "$frozen_socket" "$work/frozen.err" ||
    fail "a start on a frozen owner did not step it was not answered: $(head -c 300 "$work/frozen.err")"
kill -CONT "$first"
kill "$filler" 2>/dev/null
wait "$filler" 2>/dev/null
sleep 1
one_window || fail "$(window_count) windows after a start on a frozen owner:" \
    "$(for w in $(windows); do xprop -id "$w" _NET_WM_PID; done)"
restore_probe || fail "after SIGCONT the owner does not answer a second start"
step "   after SIGCONT: a second start restored the window in $restore_ms ms"

kill_copies
if [ "$failures" -gt 0 ]; then
    step "$failures check(s) failed; log of the copies:"
    tail -n 20 "$work/radixel.log"
    exit 1
fi
step "all checks passed in ${SECONDS} s"
