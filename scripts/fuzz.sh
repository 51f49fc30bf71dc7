#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz (the fuzz preset) and runs them.
#
#   scripts/fuzz.sh [RUNS]                  each target RUNS inputs (default 20000) from its seed
#                                           corpus with a fixed seed: the same inputs every time;
#                                           the fuzz build's tests (ctest --preset fuzz), at once
#   scripts/fuzz.sh --time SECONDS [--fork N] [TARGET...]
#                                           each target (all by default) for SECONDS, keeping what
#                                           it finds in build/fuzz/corpus/<target>; with --fork,
#                                           in N processes at once (libFuzzer's fork mode)
#   scripts/fuzz.sh --long --time SECONDS [--fork N] [TARGET...]
#                                           the same from long numbers: the seeds also take
#                                           tests/fuzz/make_corpus.py --long's numbers of 10^3
#                                           to 10^5 digits, inputs may grow to 4 MB from the
#                                           first one, the corpus is build/fuzz/corpus-long/
#                                           <target>, and the targets by default are radix_fuzz,
#                                           convert_fuzz and convertutf8_fuzz
#
# A broken property or a sanitizer report stops the script with the failing input saved as
# build/fuzz/artifacts/<target>-crash-* (<target>-long-crash-* in the long mode,
# build/fuzz/run/<target>/crash-* for a fixed number of runs); replay it with
# build/fuzz/tests/fuzz/<target> FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
seeds=tests/fuzz/corpus
mode=runs
runs=20000
seconds=0
fork=0
long=0
targets=()
if [ "${1:-}" = "--long" ]; then
    long=1
    shift
    [ "${1:-}" = "--time" ] || { echo "--long needs --time SECONDS" >&2; exit 2; }
fi
if [ "${1:-}" = "--time" ]; then
    mode=time
    seconds=${2:?"--time needs a number of seconds"}
    shift 2
    if [ "${1:-}" = "--fork" ]; then
        fork=${2:?"--fork needs a number of processes"}
        shift 2
    fi
    targets=("$@")
elif [ $# -gt 0 ]; then
    runs=$1
fi
if [ ${#targets[@]} -eq 0 ]; then
    if [ "$long" = 1 ]; then
        targets=(radix_fuzz convert_fuzz convertutf8_fuzz)
    else
        targets=($(ls "$seeds"))
    fi
fi

if [ "$mode" = runs ]; then
    # The fuzz build's tests (scripts/lib/fuzz-run.sh), side by side.
    cmake --preset fuzz -DRADIXEL_FUZZ_RUNS="$runs" >/dev/null
    cmake --build --preset fuzz
    regex=$(IFS='|'; echo "^(${targets[*]})\$")
    exec ctest --preset fuzz -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}" -R "$regex"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ "$long" = 1 ]; then
    python3 tests/fuzz/make_corpus.py --long "$build/long-seeds" "${targets[@]}"
fi
for target in "${targets[@]}"; do
    log="$build/$target.log"
    [ "$long" = 1 ] && log="$build/$target-long.log"
    binary=$(find "$build/tests" -type f -name "$target" -perm -u+x | head -n 1)
    # 1 MB inputs reach the long-number paths; 30 s for one input is a hang. libFuzzer raises
    # its length limit only as new coverage comes (-len_control), which in practice keeps it
    # near a few thousand bytes; the long mode lifts the limit from the start instead.
    common=(-max_len=1048576 -len_control=100 -timeout=30 -rss_limit_mb=2048
            -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
    if [ "$long" = 1 ]; then
        common=(-max_len=4194304 -len_control=0 -timeout=60 -rss_limit_mb=4096
                -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-long-")
    fi
    corpus="$build/corpus/$target"
    extra=()
    if [ "$long" = 1 ]; then
        corpus="$build/corpus-long/$target"
        extra=("$build/long-seeds/$target")
    fi
    mkdir -p "$corpus"
    echo "== $target: $seconds s, corpus $corpus"
    parallel=()
    if [ "$fork" -gt 0 ]; then parallel=(-fork="$fork"); fi
    "$binary" "${common[@]}" "${parallel[@]}" -max_total_time="$seconds" "$corpus" \
        "$seeds/$target" "${extra[@]}" 2>"$log" || { tail -n 60 "$log"; exit 1; }
    # Fork mode prints no final statistics: its last status line counts every process's runs.
    if [ "$fork" -gt 0 ]; then
        grep -E '^#[0-9]+: ' "$log" | tail -n 1 | sed 's/^/   /'
    fi
    # The longest input the run kept, and the longest new one it found.
    echo "   longest in corpus: $(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1) bytes"
    echo "   longest new input: $(grep -oE ' L: [0-9]+' "$log" | awk '{ if ($2 > m) m = $2 } END { print m + 0 }') bytes"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
        "$log" | sed 's/^/   /'
    grep -E 'INITED|DONE' "$log" | tail -n 2 | sed 's/^/   /'
done
