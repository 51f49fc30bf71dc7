#!/usr/bin/env bash
# One libFuzzer target of the fuzz build, RUNS inputs from its seed corpus with a fixed seed: the
# same inputs every time. A test of the fuzz build (ctest --preset fuzz) and of scripts/fuzz.sh.
#   fuzz-run.sh BINARY SEEDS WORK RUNS
# WORK gets a fresh copy of the seeds, the log (WORK/fuzz.log) and, when a property breaks or a
# sanitizer reports, the failing input (WORK/crash-*); replay it with BINARY FILE.
set -euo pipefail
binary=$1 seeds=$2 work=$3 runs=$4
name=$(basename "$binary")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$seeds"/* "$work/corpus/"
echo "== $name: $runs runs, seed 1"
# 1 MB inputs reach the long-number paths; 30 s for one input is a hang. No rereading of the
# corpus on a timer, and fixed addresses, since compared pointers feed the mutations.
if ! setarch "$(uname -m)" -R "$binary" -max_len=1048576 -len_control=100 -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/" -seed=1 -runs="$runs" \
    -reload=0 "$work/corpus" 2>"$work/fuzz.log"; then
    tail -n 60 "$work/fuzz.log"
    echo "$name: failed; the input is in $work, the log is $work/fuzz.log" >&2
    exit 1
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "$work/fuzz.log" | sed 's/^/   /'
grep -E 'INITED|DONE' "$work/fuzz.log" | tail -n 2 | sed 's/^/   /'
