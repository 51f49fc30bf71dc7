#!/usr/bin/env python3
"""Writes the batch inputs of cli_bad_input.sh and what radixel-convert 16 2 must print for them.

    make_bad_input.py DIR [MIB]

DIR/lines.in   MIB MiB (default 100) of short lines, good and bad mixed: NUL bytes, malformed
               UTF-8, CRLF endings, empty lines, two commas
DIR/long.in    a few short lines around four 10 MiB lines: a good number, a bad digit at its
               end, NUL bytes only, two commas
DIR/all.in     long.in followed by lines.in
and for each X.in the SHA-256 and line count of the expected standard output (X.out) and
standard error (X.err), one "sha256 lines" pair per file; the gigabyte of expected text itself
is never stored. The expected texts are worked out here, from the digits, not by running the
program.
"""

import hashlib
import os
import pathlib
import random
import sys

# Each report is one line: the two lines of the window's message are joined by a space.
NUMBER_ERROR = ("Ошибка ввода числа. Цифры в записи числа должны "
                "быть меньше основания системы счисления числа")
MISSING = "Введены не все параметры"


def float_error(text: str) -> str:
    return f"'{text}' is not a valid floating point value."


# (input bytes, standard output line, message or None)
GOOD = [
    (b"FF", "11111111"), (b"ff", "11111111"), (b"A,8", "1010,1"), (b"C,C", "1100,11"),
    (b"0,1", "0,0001"), (b"ff,ff", "11111111,111111"), (b"7FFFFFFF", "1" * 31), (b"0", "0"),
    (b"00F", "1111"), (b",8", "0,1"), (b"1,", "1"), (b"1.8", "1,1"),
    (b"123456789ABCDEF", bin(0x123456789ABCDEF)[2:]),
    # The rest is below 10^-8 at once, so no fraction digit is written.
    (b"0,0000001", "0,"),
]
BAD = [
    (b"", MISSING), (b"G", NUMBER_ERROR), (b"1,2,3", float_error("1,2,3")),
    (b"A.B.C", float_error("A,B,C")), (b"\x00", NUMBER_ERROR), (b"1\x002", NUMBER_ERROR),
    (b"FF\x00", NUMBER_ERROR), (b"\xff\xfe", NUMBER_ERROR), (b"\xc3(", NUMBER_ERROR),
    (b"\xed\xa0\x80", NUMBER_ERROR), (b"\xf0\x9f\x98\x80", NUMBER_ERROR),
    (b"\xd0\xaf", NUMBER_ERROR), (b"-1", NUMBER_ERROR), (b"1 2", NUMBER_ERROR),
]

TEN_MIB = 10 * 1024 * 1024
LONG = [
    (b"F" * TEN_MIB, "1111" * TEN_MIB, None),
    (b"F" * (TEN_MIB - 1) + b"G", "", NUMBER_ERROR),
    (b"\x00" * TEN_MIB, "", NUMBER_ERROR),
    (b"1," + b"0" * TEN_MIB + b",1", "", float_error("1," + "0" * TEN_MIB + ",1")),
]


def short_block(rng: random.Random, count: int):
    """count short lines: about 70 % good, 10 % of all with a CRLF ending."""
    lines = []
    for _ in range(count):
        if rng.random() < 0.7:
            text, out = rng.choice(GOOD)
            message = None
        else:
            (text, message), out = rng.choice(BAD), ""
        ending = b"\r\n" if rng.random() < 0.1 else b"\n"
        lines.append((text + ending, out, message))
    return lines


class Writer:
    """One input file with the digests of its expected standard output and standard error."""

    def __init__(self, folder: pathlib.Path, name: str):
        self.folder = folder
        self.name = name
        self.input = open(folder / f"{name}.in", "wb")
        self.out = hashlib.sha256()
        self.err = hashlib.sha256()
        self.line = 0
        self.err_lines = 0

    def write(self, lines) -> None:
        first = self.line + 1
        self.input.write(b"".join(text for text, _, _ in lines))
        self.out.update("".join(out + "\n" for _, out, _ in lines).encode())
        err = "".join(f"строка {first + i}: {message}\n"
                      for i, (_, _, message) in enumerate(lines) if message is not None)
        self.err.update(err.encode())
        self.err_lines += err.count("\n")
        self.line += len(lines)

    def close(self) -> None:
        self.input.close()
        (self.folder / f"{self.name}.expected").write_text(
            f"{self.out.hexdigest()} {self.line}\n{self.err.hexdigest()} {self.err_lines}\n")


def main() -> None:
    folder = pathlib.Path(sys.argv[1])
    mib = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    folder.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20261222)

    # A block of distinct lines, repeated until the file reaches its size.
    block = short_block(rng, 20000)
    block_bytes = sum(len(text) for text, _, _ in block)
    repeats = -(-mib * 1024 * 1024 // block_bytes)

    long_lines = []
    for text, out, message in LONG:
        long_lines += short_block(rng, 50)
        long_lines.append((text + b"\n", out, message))
    long_lines += [(b"FF\n", "11111111", None)]

    long_file = Writer(folder, "long")
    long_file.write(long_lines)
    long_file.close()
    lines_file = Writer(folder, "lines")
    all_file = Writer(folder, "all")
    all_file.write(long_lines)
    for _ in range(repeats):
        lines_file.write(block)
        all_file.write(block)
    lines_file.close()
    all_file.close()
    print(f"lines.in: {lines_file.line} lines, {os.path.getsize(folder / 'lines.in')} bytes; "
          f"all.in: {all_file.line} lines, {os.path.getsize(folder / 'all.in')} bytes")


if __name__ == "__main__":
    main()
