#!/usr/bin/env bash
# The time and the peak memory of radixel-convert --check on answers of a million digits: a
# right one and a wrong one between powers of two, a fraction of a million zeros against a
# short value, a long answer to a long number, and the same through base 10.
#   bench/solution/check.sh [path/to/radixel-convert]   (default build/default/src/cli/radixel-convert)
set -euo pipefail
program=${1:-build/default/src/cli/radixel-convert}
[ -x "$program" ] || { echo "check.sh: no program at $program; build it first" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "check.sh: needs /usr/bin/time" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
with open(f"{work}/hex.txt", "w") as f:
    print("F" * 250_000, "1" * 1_000_000, file=f)
    print("F" * 250_000, "1" * 700_000 + "0" + "1" * 299_999, file=f)
    print("0,1", "0," + "0" * 1_000_000, file=f)
    print("7" * 1_000_000, "1" * 10, file=f)
with open(f"{work}/ten.txt", "w") as f:
    print("1" * 1_000_000, "1" * 1_000_000, file=f)
    print("0," + "3" * 1_000_000, "0," + "2" * 1_000_000, file=f)
PY

for run in "16 2 hex" "10 3 ten"; do
    read -r from to name <<<"$run"
    # The verdicts, short lines whatever the input, are not shown; time reports the status 1 of
    # the wrong answers among them.
    /usr/bin/time -f "--check $from $to, $(wc -l <"$work/$name.txt") answers of 10^6 digits: %e s, %M KB peak" \
        "$program" --check "$from" "$to" <"$work/$name.txt" | wc -l >/dev/null || true
done
