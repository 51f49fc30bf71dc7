#!/usr/bin/env bash
# Bad input, end to end, for the batch mode of radixel-convert: 100 MiB of good and bad lines
# (NUL bytes, malformed UTF-8, CRLF, empty lines, two commas) and 10 MiB lines. Checks that it
# answers every line, reports each bad one, and that its memory does not grow with the file.
#
#   tests/stress/cli_bad_input.sh [RADIXEL_CONVERT] [MIB]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
convert=${1:-$here/../../build/default/src/cli/radixel-convert}
mib=${2:-100}
[ -x "$convert" ] || { echo "no radixel-convert at $convert" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_bad_input.py" "$work" "$mib" >&2

# Runs one file: checks status, both streams against the expected digests and line counts, and
# reports the peak resident memory.
run() {
    local name=$1
    local start=$SECONDS
    set +e
    LC_ALL=C.UTF-8 /usr/bin/time -f %M -o "$work/$name.rss" "$convert" 16 2 <"$work/$name.in" \
        > >(tee >(wc -l >"$work/$name.outlines") | sha256sum | cut -d' ' -f1 >"$work/$name.outsum") \
        2> >(tee >(wc -l >"$work/$name.errlines") >(grep -c '^radixel-convert: строка ' >"$work/$name.bad") |
            sha256sum | cut -d' ' -f1 >"$work/$name.errsum")
    local status=$?
    set -e
    # The digests finish after the program; wait for all of them.
    local part
    for part in outsum outlines errsum errlines bad; do
        while [ ! -s "$work/$name.$part" ]; do sleep 0.1; done
    done
    local got expected
    got="$(cat "$work/$name.outsum") $(cat "$work/$name.outlines")
$(cat "$work/$name.errsum") $(cat "$work/$name.errlines")"
    expected=$(cat "$work/$name.expected")
    if [ "$status" -ne 1 ] || [ "$got" != "$expected" ]; then
        echo "FAIL $name: status $status (want 1)" >&2
        echo "got (stdout, stderr: sha256 lines):" >&2; echo "$got" >&2
        echo "expected:" >&2; echo "$expected" >&2
        exit 1
    fi
    echo "$name.in: $(stat -c %s "$work/$name.in") bytes, $(cat "$work/$name.outlines") lines" \
         "answered, $(cat "$work/$name.bad") bad lines reported, peak RSS" \
         "$(tail -n 1 "$work/$name.rss") KiB, $((SECONDS - start)) s" >&2
}

run lines
run long
run all
lines=$(tail -n 1 "$work/lines.rss")
long=$(tail -n 1 "$work/long.rss")
all=$(tail -n 1 "$work/all.rss")
# Short lines need a few MiB whatever the file's size; with the long lines in front, the peak is
# theirs and the 100 MiB after them add nothing.
if [ "$lines" -gt 16384 ] || [ "$all" -gt $((long + 4096)) ]; then
    echo "FAIL memory: lines $lines KiB (limit 16384), all $all KiB (limit $((long + 4096)))" >&2
    exit 1
fi
echo "cli_bad_input: every line answered, every bad line reported, memory constant" >&2
