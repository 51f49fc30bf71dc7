"""Side by side in one run: radixel-convert beside Debian's /usr/bin/python3 doing the same exact
conversion, /usr/bin/bc, plain GMP (radixel_gmp_peer) and the no-checks word loop
(radixel_word_floor), on the same generated files. Every program reads its file on standard input
and writes a file; the outputs of radixel-convert, the Python loops, GMP and the word loop must
agree byte for byte (bc writes its own format and is only timed). Each figure is the best
wall-clock time of several runs after one warm-up, the programs alternating.

The long numbers are also timed inside one process each: radixel_engine_bench's Utf8 and Gmp
entries, and for 16 -> 2 Python's int() and format(). Run by bench/cli/batch.sh, which says where
the programs are."""

import json
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

PYTHON = "/usr/bin/python3"
BC = "/usr/bin/bc"

# The writer's rule for the Python peer, exactly: integer digits, and when a fraction is left,
# "," and at most six digits, cut off once what is left is at or below 10^-8.
PY_FRACTIONS = r"""
import sys


def main():
    write = sys.stdout.write
    for line in sys.stdin:
        integer, _, fraction = line[:-1].partition(",")
        text = format(int(integer, 16) if integer else 0, "b")
        remainder = int(fraction, 16) if fraction else 0
        if remainder:
            denominator = 16 ** len(fraction)
            # remainder * 10^8 <= denominator, in integers
            threshold = denominator // 100000000
            digits = []
            while len(digits) < 6 and remainder > threshold:
                digit, remainder = divmod(remainder * 2, denominator)
                digits.append("01"[digit])
            text += "," + "".join(digits)
        write(text + "\n")


main()
"""

# Decimal lines in any of Python's own bases, the same rule in integers: int() reads the digits,
# the fraction is remainder / 10^len (what fractions.Fraction would hold, without its gcd).
PY_DECIMAL = r"""
import sys

BASE = int(sys.argv[1])
FORMAT_CODE = {2: "b", 8: "o", 16: "X"}[BASE]
DIGITS = "0123456789ABCDEF"


def main():
    write = sys.stdout.write
    for line in sys.stdin:
        integer, _, fraction = line[:-1].partition(",")
        text = format(int(integer) if integer else 0, FORMAT_CODE)
        remainder = int(fraction) if fraction else 0
        if remainder:
            denominator = 10 ** len(fraction)
            threshold = denominator // 100000000
            digits = []
            while len(digits) < 6 and remainder > threshold:
                digit, remainder = divmod(remainder * BASE, denominator)
                digits.append(DIGITS[digit])
            text += "," + "".join(digits)
        write(text + "\n")


main()
"""

PY_INTEGERS = r"""
import sys
out = sys.stdout
for line in sys.stdin:
    out.write(format(int(line, 16), "b") + "\n")
"""


def generate(path, count, fraction, seed):
    rng = random.Random(seed)
    digits = "0123456789ABCDEFabcdef"
    with open(path, "w") as out:
        for _ in range(count):
            text = "".join(rng.choice(digits) for _ in range(rng.randint(1, 8)))
            if fraction:
                text += "," + "".join(rng.choice(digits) for _ in range(rng.randint(1, 8)))
            out.write(text + "\n")


def generate_decimal(path, count, seed):
    """Mixed decimal lines: one to twenty integer digits, half of them with one to twenty fraction
    digits, so that a few lie beyond a word (2^64, 10^19) and take the long path."""
    rng = random.Random(seed)
    with open(path, "w") as out:
        for _ in range(count):
            text = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
            if rng.random() < 0.5:
                text += "," + "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
            out.write(text + "\n")


# PYTHONUNBUFFERED would make Python write every line with its own system call (about 5.6 times
# slower), and PYTHONDONTWRITEBYTECODE changes what Python caches: every program runs with both
# unset, whatever the caller's environment, so Python writes in blocks as radixel-convert does.
UNSET = ("PYTHONUNBUFFERED", "PYTHONDONTWRITEBYTECODE")
QUIET_ENV = {k: v for k, v in os.environ.items() if k not in UNSET}


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_seconds(command, source, target, env=None):
    """Wall-clock and CPU seconds (user + system) of one run."""
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        cpu = cpu_of_children()
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True, env=env or QUIET_ENV)
        return time.perf_counter() - start, cpu_of_children() - cpu


def best_of(runs, programs, source, work, sources=None):
    """programs: name -> command, reading source unless sources names another file for it.
    Alternates them; returns name -> (best seconds, output path)."""
    sources = sources or {}
    outputs = {name: os.path.join(work, name.replace(" ", "_") + ".out") for name in programs}
    for name, command in programs.items():  # warm-up: page cache, dynamic loader
        run_seconds(command, sources.get(name, source), outputs[name])
    best = {name: (float("inf"), float("inf")) for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            wall, cpu = run_seconds(command, sources.get(name, source), outputs[name])
            best[name] = (min(best[name][0], wall), min(best[name][1], cpu))
    return {name: (best[name], outputs[name]) for name in programs}


def same_output(results, names):
    texts = [open(results[name][1], "rb").read() for name in names]
    return all(text == texts[0] for text in texts)


def main():
    convert, gmp_peer, word_floor, engine_bench = sys.argv[1:5]
    count = int(sys.argv[5])
    work = tempfile.mkdtemp(prefix="radixel-bench-")
    rows = []  # work, radixel s, peer name, peer s, goal ratio

    def py(script):
        path = os.path.join(work, "loop%d.py" % len(rows))
        with open(path, "w") as f:
            f.write(script)
        return [PYTHON, path]

    fractions = os.path.join(work, "fractions.txt")
    generate(fractions, count, True, 20261224)
    loop = py(PY_FRACTIONS)
    r = best_of(5, {"radixel": [convert, "16", "2"], "python3": loop}, fractions, work)
    assert same_output(r, ["radixel", "python3"]), "fraction outputs differ"
    rows.append(("%d hex lines with fractions, 16 -> 2" % count, r["radixel"][0], "python3",
                 r["python3"][0], 5))

    # bc reads upper-case hex with "." and writes its own fraction digits; it is only timed.
    bc_input = os.path.join(work, "fractions.bc")
    with open(fractions) as src, open(bc_input, "w") as dst:
        dst.write("obase=2\nibase=16\n")
        for line in src:
            dst.write(line.upper().replace(",", "."))
    bc_env = dict(QUIET_ENV, BC_LINE_LENGTH="0")
    with open(bc_input, "rb") as stdin, open(os.path.join(work, "bc.out"), "wb") as stdout:
        subprocess.run([BC, "-q"], stdin=stdin, stdout=stdout, check=True, env=bc_env)
    bc_runs = [run_seconds([BC, "-q"], bc_input, os.path.join(work, "bc.out"), env=bc_env)
               for _ in range(2)]
    bc_best = (min(run[0] for run in bc_runs), min(run[1] for run in bc_runs))
    rows.append(("%d hex lines with fractions, 16 -> 2" % count, r["radixel"][0], "bc", bc_best,
                 20))

    integers = os.path.join(work, "integers.txt")
    generate(integers, count, False, 20261222)
    loop = py(PY_INTEGERS)
    r = best_of(5, {"radixel": [convert, "16", "2"], "python3": loop,
                    "gmp": [gmp_peer, "16", "2"], "floor": [word_floor, "16", "2"]},
                integers, work)
    assert same_output(r, ["radixel", "python3", "gmp", "floor"]), "integer outputs differ"
    rows.append(("%d hex integers, 16 -> 2" % count, r["radixel"][0], "python3", r["python3"][0],
                 5))
    rows.append(("%d hex integers, 16 -> 2" % count, r["radixel"][0], "plain GMP", r["gmp"][0],
                 None))
    rows.append(("%d hex integers, 16 -> 2" % count, r["radixel"][0], "no-checks word loop",
                 r["floor"][0], None))

    # Decimal input: each pair beside Python's loop, and 10 -> 16 beside the hex batch with
    # fractions and beside the same lines read as hex (decimal digits are hex digits too), 16 -> 2.
    decimals = os.path.join(work, "decimals.txt")
    generate_decimal(decimals, count, 20261225)
    programs = {"hex 16 -> 2": [convert, "16", "2"], "hex fractions 16 -> 2": [convert, "16", "2"]}
    for base in (2, 8, 16):
        programs["radixel 10 -> %d" % base] = [convert, "10", str(base)]
        programs["python3 10 -> %d" % base] = py(PY_DECIMAL) + [str(base)]
    r = best_of(5, programs, decimals, work, {"hex fractions 16 -> 2": fractions})
    for base in (2, 8, 16):
        ours, theirs = "radixel 10 -> %d" % base, "python3 10 -> %d" % base
        assert same_output(r, [ours, theirs]), "decimal outputs differ, 10 -> %d" % base
        rows.append(("%d mixed decimal lines, 10 -> %d" % (count, base), r[ours][0], "python3",
                     r[theirs][0], 5))
    rows.append(("%d mixed decimal lines, 10 -> 16" % count, r["radixel 10 -> 16"][0],
                 "radixel-convert 16 -> 2, %d hex lines with fractions" % count,
                 r["hex fractions 16 -> 2"][0], -1.5))
    rows.append(("%d mixed decimal lines, 10 -> 16" % count, r["radixel 10 -> 16"][0],
                 "radixel-convert 16 -> 2, the same lines", r["hex 16 -> 2"][0], -1.5))

    long_line = os.path.join(work, "long.txt")
    rng = random.Random(1000000)
    with open(long_line, "w") as out:
        out.write(rng.choice("123456789ABCDEF"))
        out.write("".join(rng.choice("0123456789ABCDEF") for _ in range(999_999)) + "\n")
    r = best_of(7, {"radixel": [convert, "16", "2"], "python3": py(PY_INTEGERS),
                    "gmp": [gmp_peer, "16", "2"]}, long_line, work)
    assert same_output(r, ["radixel", "python3", "gmp"]), "long outputs differ"
    rows.append(("one 10^6-digit number, 16 -> 2 (whole process)", r["radixel"][0], "python3",
                 r["python3"][0], 1))
    rows.append(("one 10^6-digit number, 16 -> 2 (whole process)", r["radixel"][0], "plain GMP",
                 r["gmp"][0], -1.2))

    # The same number to base 10: plain GMP writes the same fifteen significant digits, by one
    # power of ten and one division, and from a 256-bit floating quotient.
    r = best_of(15, {"radixel": [convert, "16", "10"], "gmp": [gmp_peer, "16", "10"],
                     "gmp float": [gmp_peer, "16", "10", "float"]}, long_line, work)
    assert same_output(r, ["radixel", "gmp", "gmp float"]), "long decimal outputs differ"
    rows.append(("one 10^6-digit number, 16 -> 10 (whole process)", r["radixel"][0], "plain GMP",
                 r["gmp"][0], -1.2))
    rows.append(("one 10^6-digit number, 16 -> 10 (whole process)", r["radixel"][0],
                 "plain GMP, floating quotient", r["gmp float"][0], -1.2))

    long_bits = os.path.join(work, "long2.txt")
    rng = random.Random(2000000)
    with open(long_bits, "w") as out:
        out.write("1" + "".join(rng.choice("01") for _ in range(999_999)) + "\n")
    r = best_of(15, {"radixel": [convert, "2", "16"], "gmp": [gmp_peer, "2", "16"]}, long_bits,
                work)
    assert same_output(r, ["radixel", "gmp"]), "long binary outputs differ"
    rows.append(("one 10^6-digit number, 2 -> 16 (whole process)", r["radixel"][0], "plain GMP",
                 r["gmp"][0], -1.1))

    # The same numbers inside one process each: the engine's entry of the command line and plain
    # GMP in the engine benchmark (median CPU time of 9, the entries interleaved), Python's int()
    # and format() (median of 7).
    bench_json = os.path.join(work, "engine.json")
    subprocess.run(
        [engine_bench, "--benchmark_filter=^(Utf8|Gmp|GmpFloat)/(16to2|16to10|2to16)/1000000$",
         "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true",
         "--benchmark_out=" + bench_json, "--benchmark_out_format=json"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    medians = {}
    for entry in json.load(open(bench_json))["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[entry["time_unit"]]
            side, pair = entry["run_name"].split("/")[:2]
            medians[side, pair] = entry["cpu_time"] * scale
    timing = subprocess.run(
        [PYTHON, "-c", "import sys, time\n"
         "s = open(sys.argv[1]).readline().strip()\n"
         "times = []\n"
         "for _ in range(7):\n"
         "    t = time.perf_counter(); format(int(s, 16), 'b'); times.append(time.perf_counter() - t)\n"
         "print(sorted(times)[3])", long_line], check=True, capture_output=True, text=True, env=QUIET_ENV)
    in_process = "one 10^6-digit number, 16 -> 2 (in process, conversion only)"
    # CPU time inside one process is the time itself.
    engine = (medians["Utf8", "16to2"], medians["Utf8", "16to2"])
    python = float(timing.stdout)
    rows.append((in_process, engine, "python3", (python, python), 1))
    rows.append((in_process, engine, "plain GMP",
                 (medians["Gmp", "16to2"], medians["Gmp", "16to2"]), -1.2))
    for pair, name, goal in (("16to10", "16 -> 10", -1.2), ("2to16", "2 -> 16", -1.1)):
        ours, theirs = medians["Utf8", pair], medians["Gmp", pair]
        rows.append(("one 10^6-digit number, %s (in process, conversion only)" % name,
                     (ours, ours), "plain GMP", (theirs, theirs), goal))
    ours, theirs = medians["Utf8", "16to10"], medians["GmpFloat", "16to10"]
    rows.append(("one 10^6-digit number, 16 -> 10 (in process, conversion only)", (ours, ours),
                 "plain GMP, floating quotient", (theirs, theirs), -1.2))

    def judged(ours, theirs, goal):
        if goal is None:
            return "-"
        if goal > 0:
            return "yes" if theirs / ours >= goal else "NO"
        return "yes" if ours <= -goal * theirs else "NO"

    print("Wall clock is the best of the runs, CPU time (user + system) the least of them; on a")
    print("machine shared with other work CPU time varies less. Every program ran with %s unset."
          % " and ".join(UNSET))
    print()
    print("Ratio: peer / Radixel where the goal is a speed-up (>=), Radixel / peer otherwise.")
    print()
    print("| Work | Radixel wall | Peer | Peer wall | Ratio wall | Radixel CPU | Peer CPU "
          "| Ratio CPU | Goal | Met (wall, CPU) |")
    print("|---|---:|---|---:|---:|---:|---:|---:|---|---|")

    def ratio(ours, theirs, goal):
        return theirs / ours if goal is not None and goal > 0 else ours / theirs

    for work_name, ours, peer, theirs, goal in rows:
        if goal is None:
            goal_text = "-"
        elif goal > 0:
            goal_text = "peer / Radixel >= %g" % goal
        else:
            goal_text = "Radixel <= %g x peer" % -goal
        print("| %s | %.4f s | %s | %.4f s | %.2f | %.4f s | %.4f s | %.2f | %s | %s, %s |" % (
            work_name, ours[0], peer, theirs[0], ratio(ours[0], theirs[0], goal), ours[1],
            theirs[1], ratio(ours[1], theirs[1], goal), goal_text,
            judged(ours[0], theirs[0], goal), judged(ours[1], theirs[1], goal)))
    shutil.rmtree(work)


main()
