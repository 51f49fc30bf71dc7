#!/usr/bin/env bash
# The test command: builds everything and runs every test, in stages.
#   default     cmake --workflow --preset default: the engine, the command line, the windows on
#               the offscreen platform and under Xvfb, the real program end to end on X11 and
#               Wayland, the package's files, the resource checks, the fuzz seeds, the engine
#               under valgrind and the stress scripts (ctest -L <label> runs one of them)
#   sanitizers  cmake --workflow --preset sanitizers: the same tests under ASan + UBSan
#   fuzz        cmake --workflow --preset fuzz: each fuzz target for 20000 runs, fixed seed
#   package     the Debian package: built, checked with lintian, installed here and in fresh
#               Debian roots (scripts/check-package.sh, scripts/check-clean-system.sh; as root)
#   windows     the mingw-w64 build with its libraries, its tests under wine, the zip and the
#               installer (scripts/windows.sh)
#
#   scripts/test.sh [STAGE...]     the stages named, or all of them
#   RADIXEL_TEST_PARALLEL=N        at most N stages at once (default: one per 3 cores; 1 runs
#                                  them one after the other)
#
# Stages that run at once each write a log, printed whole once the stage has ended, in the
# order above; the output and the result are those of a run one after the other: every stage
# runs, and the command fails if any stage failed. A table of the stages' times ends it.
set -uo pipefail
cd "$(dirname "$0")/.."

all_stages=(default sanitizers fuzz package windows)
# Longest first, so that the last to end starts early.
start_order=(windows sanitizers default package fuzz)

stage_command() {
    case "$1" in
    default | sanitizers | fuzz) echo "cmake --workflow --preset $1" ;;
    package) echo "RADIXEL_REMOVE_PACKAGE=1 scripts/check-package.sh && scripts/check-clean-system.sh" ;;
    windows) echo "scripts/windows.sh" ;;
    esac
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    [ -n "$(stage_command "$stage")" ] ||
        { echo "test: no stage $stage (stages: ${all_stages[*]})" >&2; exit 2; }
done
# In the order above, whatever the order given.
selected=()
for stage in "${all_stages[@]}"; do
    [[ " ${stages[*]} " == *" $stage "* ]] && selected+=("$stage")
done

scripts/deps.sh || exit 1

cores=$(nproc)
# Every ctest of a stage uses the cores; at once, the stages share them.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$cores}
lanes=${RADIXEL_TEST_PARALLEL:-$((cores / 3))}
[ "$lanes" -ge 1 ] 2>/dev/null || lanes=1

logs=build/logs
mkdir -p "$logs"
total_start=$EPOCHREALTIME

# Runs a stage with its output in its log (and on the terminal with --tee); its result file
# gets the exit status and the seconds it took.
run_stage() { # STAGE [--tee]
    local stage=$1 start=$EPOCHREALTIME rc
    if [ "${2:-}" = --tee ]; then
        bash -c "$(stage_command "$stage")" </dev/null 2>&1 | tee "$logs/$stage.log"
        rc=${PIPESTATUS[0]}
    else
        bash -c "$(stage_command "$stage")" </dev/null >"$logs/$stage.log" 2>&1
        rc=$?
    fi
    echo "$rc $(seconds_since "$start")" >"$logs/$stage.result"
    return "$rc"
}
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

header() { echo "==== $1: $(stage_command "$1")"; }
footer() { # STAGE
    local rc seconds
    read -r rc seconds <"$logs/$1.result"
    if [ "$rc" -eq 0 ]; then
        echo "==== $1 passed ($(clock "$seconds"))"
    else
        echo "==== $1 FAILED with status $rc ($(clock "$seconds")); its log is $logs/$1.log"
    fi
}
clock() { awk -v s="$1" 'BEGIN { printf "%d:%04.1f", s / 60, s - 60 * int(s / 60) }'; }

rm -f "$logs"/*.result
# The whole command leaves the user's home as it found it (menus, icons, settings).
. scripts/lib/homecheck.sh
home_check_begin
if [ "$lanes" -le 1 ]; then
    for stage in "${selected[@]}"; do
        header "$stage"
        run_stage "$stage" --tee
        footer "$stage"
    done
else
    queue=()
    for stage in "${start_order[@]}"; do
        [[ " ${selected[*]} " == *" $stage "* ]] && queue+=("$stage")
    done
    running=0
    printed=0
    # Prints the logs of the stages that have ended and whose turn it is.
    print_ready() {
        while [ "$printed" -lt ${#selected[@]} ] && [ -f "$logs/${selected[$printed]}.result" ]; do
            header "${selected[$printed]}"
            cat "$logs/${selected[$printed]}.log"
            footer "${selected[$printed]}"
            printed=$((printed + 1))
        done
    }
    echo "==== ${#selected[@]} stages, up to $lanes at once on $cores cores: ${selected[*]}"
    for stage in "${queue[@]}"; do
        while [ "$running" -ge "$lanes" ]; do
            wait -n
            running=$((running - 1))
            print_ready
        done
        run_stage "$stage" &
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do
        wait -n
        running=$((running - 1))
        print_ready
    done
    print_ready
fi

total=$(seconds_since "$total_start")
failed=()
echo
echo "==== Stage times ($cores cores, up to $lanes stages at once, ctest -j$CTEST_PARALLEL_LEVEL)"
printf '%-12s %-8s %9s %12s\n' stage result time "ctest time"
for stage in "${selected[@]}"; do
    read -r rc seconds <"$logs/$stage.result"
    result=passed
    [ "$rc" -eq 0 ] || { result=FAILED; failed+=("$stage"); }
    # What ctest itself took, when the stage ran it.
    tests=$(sed -n 's/^Total Test time (real) = *\([0-9.]*\) sec.*/\1/p' "$logs/$stage.log" |
        awk '{ s += $1 } END { if (NR) printf "%.1f s", s }')
    printf '%-12s %-8s %9s %12s\n' "$stage" "$result" "$(clock "$seconds")" "${tests:--}"
done
printf '%-12s %-8s %9s\n' total "" "$(clock "$total")"
# The CTest runs of all stages together, in the plain form CI reads.
read -r run failed_tests < <(for stage in "${selected[@]}"; do
    sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\2 \1/p' \
        "$logs/$stage.log"
done | awk '{ run += $1; failed += $2 } END { print run + 0, failed + 0 }')
home_check_end test || failed+=(home)
if [ ${#failed[@]} -gt 0 ]; then
    echo "test: FAILED stages: ${failed[*]}"
else
    echo "test: all ${#selected[@]} stages passed"
fi
echo "ctest: $((run - failed_tests)) passed, $failed_tests failed"
[ ${#failed[@]} -eq 0 ]
