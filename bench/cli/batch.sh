#!/usr/bin/env bash
# Batch throughput of `radixel-convert 16 2` beside a python3 loop doing the same conversion,
# on the same generated file of short hex numbers; both outputs must agree.
#
# Usage: bench/cli/batch.sh [PATH_TO_RADIXEL_CONVERT] [COUNT]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../../build-bench/src/cli/radixel-convert}
count=${2:-1000000}

if [ ! -x "$convert" ]; then
    echo "radixel-convert not found at $convert; build it or pass its path" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One to eight hex digits, upper and lower case, from a fixed seed: the same file every run.
python3 - "$count" >"$work/numbers.txt" <<'EOF'
import random, sys
rng = random.Random(20261222)
digits = "0123456789ABCDEFabcdef"
out = sys.stdout
for _ in range(int(sys.argv[1])):
    out.write("".join(rng.choice(digits) for _ in range(rng.randint(1, 8))) + "\n")
EOF

cat >"$work/loop.py" <<'EOF'
import sys
out = sys.stdout
for line in sys.stdin:
    out.write(format(int(line, 16), "b") + "\n")
EOF

# Wall-clock seconds of a command with stdin and stdout redirected to files.
seconds() {
    local input=$1 output=$2
    shift 2
    local start end
    start=$(date +%s.%N)
    "$@" <"$input" >"$output"
    end=$(date +%s.%N)
    python3 -c "print(f'{$end - $start:.3f}')"
}

# Warm both programs and the file cache once, then take the best of three runs each.
"$convert" 16 2 <"$work/numbers.txt" >/dev/null
env -u PYTHONUNBUFFERED python3 "$work/loop.py" <"$work/numbers.txt" >/dev/null
best() {
    local best=""
    for _ in 1 2 3; do
        local t
        t=$(seconds "$@")
        if [ -z "$best" ] || python3 -c "import sys; sys.exit(not $t < $best)"; then
            best=$t
        fi
    done
    echo "$best"
}
radixel_s=$(best "$work/numbers.txt" "$work/radixel.txt" "$convert" 16 2)
# PYTHONUNBUFFERED would make Python write every line with its own system call; the loop gets
# Python's normal block-buffered output.
python_s=$(best "$work/numbers.txt" "$work/python.txt" \
    env -u PYTHONUNBUFFERED python3 "$work/loop.py")

if ! cmp -s "$work/radixel.txt" "$work/python.txt"; then
    echo "outputs differ:" >&2
    diff "$work/radixel.txt" "$work/python.txt" | head -n 10 >&2
    exit 1
fi

python3 - "$count" "$radixel_s" "$python_s" "$(python3 --version 2>&1)" <<'EOF'
import sys
count, version = int(sys.argv[1]), sys.argv[4]
radixel, python = float(sys.argv[2]), float(sys.argv[3])
print(f"{count} hex numbers, base 16 -> base 2, outputs identical (best of 3 runs, wall clock)")
print(f"radixel-convert 16 2 : {radixel:7.3f} s  {count / radixel / 1e6:6.2f} M lines/s")
print(f"{version:<21}: {python:7.3f} s  {count / python / 1e6:6.2f} M lines/s")
print(f"speed-up over python : {python / radixel:7.2f}x")
print("goal: radixel-convert faster than the python loop:", "met" if radixel < python else "MISSED")
EOF
