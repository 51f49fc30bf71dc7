#!/usr/bin/env bash
# radixel-convert side by side with Debian's /usr/bin/python3, /usr/bin/bc and plain GMP, in one
# run, with ratios and goals (bench/cli/compare.py says what is run and how).
#
# Usage: bench/cli/batch.sh [BUILD_DIR] [COUNT]
#   BUILD_DIR holds src/cli/radixel-convert, bench/radixel_gmp_peer and bench/radixel_engine_bench
#   (default build-bench)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
count=${2:-1000000}
convert=$build/src/cli/radixel-convert
peer=$build/bench/radixel_gmp_peer
engine=$build/bench/radixel_engine_bench

for program in "$convert" "$peer" "$engine" /usr/bin/python3 /usr/bin/bc; do
    if [ ! -x "$program" ]; then
        echo "batch: $program not found; build with -DRADIXEL_BUILD_BENCH=ON or install it" >&2
        exit 2
    fi
done
exec /usr/bin/python3 "$here/compare.py" "$convert" "$peer" "$engine" "$count"
