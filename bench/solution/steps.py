#!/usr/bin/env python3
"""radixel-convert --steps beside the same conversion without it, on numbers of a million digits,
in every route of the worked solution.

    bench/solution/steps.py BUILD_DIR [PAIRS] [--callgrind]

Each route's input is generated from a fixed seed: a million digits and 30 after the comma, or
"0," and a million digits for the long fractions. The two commands run side by side, A B A B,
PAIRS times (15 unless told) after one warm-up each; the ratio is the median of the pairs'
ratios, wall clock. With --callgrind each command also runs once under valgrind's callgrind and
the ratio of the instruction counts is shown beside it: on a shared machine it does not move
with the load.
"""

import concurrent.futures
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DIGITS = 1_000_000
GOAL = 3.0

# from, to, route, how the number is made: "integer" (a million digits and 30 fraction digits),
# "fraction" ("0," and a million digits) or "twelves" ("0," and a million "C").
ROUTES = [
    (16, 2, "bit groups", "integer"),
    (16, 8, "bit groups, two steps", "integer"),
    (2, 16, "bit groups", "integer"),
    (16, 10, "expanded form", "integer"),
    (10, 2, "ladder and column", "integer"),
    (10, 16, "ladder and column", "integer"),
    (16, 7, "through base 10", "integer"),
    (7, 3, "through base 10", "integer"),
    (10, 3, "column, long fraction", "fraction"),
    (10, 7, "column, long fraction", "fraction"),
    (13, 11, "column, long fraction of «C»", "twelves"),
]

ALPHABET = "0123456789ABCDEF"


def make_number(path, base, shape):
    rng = random.Random(0x5EED0000 + base)
    digits = ALPHABET[:base]
    with open(path, "w") as out:
        if shape == "twelves":
            out.write("0," + "C" * DIGITS + "\n")
        elif shape == "fraction":
            out.write("0," + "".join(rng.choice(digits) for _ in range(DIGITS)) + "\n")
        else:
            out.write(rng.choice(digits[1:]))
            out.write("".join(rng.choice(digits) for _ in range(DIGITS - 1)) + ",")
            out.write("".join(rng.choice(digits) for _ in range(30)) + "\n")


def seconds(command, source):
    with open(source, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def instructions(command, source, work, name):
    out = os.path.join(work, name + ".callgrind")
    with open(source, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
    with open(out) as report:
        for line in report:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no instruction count in " + out)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    callgrind = "--callgrind" in sys.argv
    build = args[0]
    pairs = int(args[1]) if len(args) > 1 else 15
    convert = os.path.join(build, "src", "cli", "radixel-convert")
    work = tempfile.mkdtemp(prefix="radixel-steps-")
    rows = []
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for old, new, route, shape in ROUTES:
            source = os.path.join(work, "%d_%d.txt" % (old, new))
            make_number(source, old, shape)
            plain = [convert, str(old), str(new)]
            steps = [convert, "--steps", str(old), str(new)]
            seconds(plain, source)
            seconds(steps, source)
            ratios, plains, stepped = [], [], []
            for _ in range(pairs):
                a = seconds(plain, source)
                b = seconds(steps, source)
                plains.append(a)
                stepped.append(b)
                ratios.append(b / a)
            rows.append((old, new, route, statistics.median(plains), statistics.median(stepped),
                         statistics.median(ratios)))
            if callgrind:
                name = "%d_%d" % (old, new)
                jobs[old, new] = (pool.submit(instructions, plain, source, work, name + "_plain"),
                                  pool.submit(instructions, steps, source, work, name + "_steps"))
        print("Load average before and after: see the caller; %d pairs per route, A B A B." % pairs)
        print()
        print("| Bases | Route | Conversion | With --steps | --steps / conversion (wall, median "
              "of pairs) | Instructions, conversion | With --steps | Ratio | Within %g× (wall; instructions) |"
              % GOAL)
        print("|---|---|---:|---:|---:|---:|---:|---:|---|")
        for old, new, route, plain, stepped, ratio in rows:
            counts = ("", "", "")
            met = "yes" if ratio <= GOAL else "NO"
            if callgrind:
                a, b = (job.result() for job in jobs[old, new])
                counts = ("%.1f M" % (a / 1e6), "%.1f M" % (b / 1e6), "%.2f" % (b / a))
                met += "; " + ("yes" if b / a <= GOAL else "NO")
            print("| %d → %d | %s | %.4f s | %.4f s | %.2f | %s | %s | %s | %s |" % (
                old, new, route, plain, stepped, ratio, counts[0], counts[1], counts[2], met))
    shutil.rmtree(work)


main()
