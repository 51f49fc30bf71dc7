#!/usr/bin/env bash
# radixel-convert side by side with Debian's /usr/bin/python3, /usr/bin/bc, plain GMP and a
# no-checks word loop, in one run, with ratios and goals (bench/cli/compare.py says what is run
# and how).
#
# Usage: bench/cli/batch.sh [BUILD_DIR] [COUNT]
#   BUILD_DIR holds src/cli/radixel-convert, bench/radixel_gmp_peer, bench/radixel_word_floor and
#   bench/radixel_engine_bench
#   (default build-bench)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
count=${2:-1000000}
convert=$build/src/cli/radixel-convert
peer=$build/bench/radixel_gmp_peer
floor=$build/bench/radixel_word_floor
engine=$build/bench/radixel_engine_bench

for program in "$convert" "$peer" "$floor" "$engine" /usr/bin/python3 /usr/bin/bc; do
    if [ ! -x "$program" ]; then
        echo "batch: $program not found; build with -DRADIXEL_BUILD_BENCH=ON or install it" >&2
        exit 2
    fi
done
# The Python peers run with PYTHONUNBUFFERED and PYTHONDONTWRITEBYTECODE unset (compare.py);
# the driver itself too.
exec env -u PYTHONUNBUFFERED -u PYTHONDONTWRITEBYTECODE /usr/bin/python3 "$here/compare.py" \
    "$convert" "$peer" "$floor" "$engine" "$count"
