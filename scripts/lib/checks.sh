# Sourced, after xserver.sh, by the test scripts that go on after a failed check and report how
# many failed at the end.
#   step TEXT...   says what is being checked, under $x_prefix
#   fail TEXT...   says what failed, on standard error, and counts it in $failures
# A script that can tell more about a failure (the windows shown, say) defines on_failure; it
# runs after each failure's message, its output going to standard error.
failures=0

step() { echo "$x_prefix: $*"; }

fail() {
    echo "$x_prefix: FAIL: $*" >&2
    if declare -F on_failure >/dev/null; then on_failure >&2; fi
    failures=$((failures + 1))
}
