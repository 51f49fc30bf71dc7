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

# Each report is one Russian sentence naming the number, worked out here from its bytes.
MISSING = "в строке нет числа."
SHOWN_CHARACTERS = 40  # a longer number is named by its first 30 characters and "…"
SHOWN_WHEN_CUT = 30


def characters(text: bytes) -> list:
    """The characters of text as the program counts them: a byte that starts no well-formed
    UTF-8 character is one of its own."""
    if text.isascii():
        return [text[i:i + 1] for i in range(len(text))]
    found, at = [], 0
    while at < len(text):
        for length in (1, 2, 3, 4):
            try:
                text[at:at + length].decode("utf-8")
            except UnicodeDecodeError:
                continue
            break
        else:
            length = 1
        found.append(text[at:at + length])
        at += length
    return found


def shown(character: bytes) -> str:
    try:
        decoded = character.decode("utf-8")
    except UnicodeDecodeError:
        return "?"
    return "?" if ord(decoded) < 0x20 or decoded == "\x7f" else decoded


def quoted_number(chars: list) -> str:
    if len(chars) <= SHOWN_CHARACTERS:
        return "«" + "".join(map(shown, chars)) + "»"
    return "«" + "".join(map(shown, chars[:SHOWN_WHEN_CUT])) + "…»"


def number_error(text: bytes, base: int = 16) -> str:
    """The message for a number with a character base 16 has no digit for."""
    chars = characters(text)
    digits = "0123456789ABCDEF"[:base] + ","
    for index, character in enumerate(chars, 1):
        if shown(character).upper() not in digits or len(character) > 1:
            where = f" (знак {index})" if len(chars) > SHOWN_CHARACTERS else ""
            return (f"в числе {quoted_number(chars)} знак «{shown(character)}»{where} "
                    "— не цифра.")
    raise ValueError(text)


def float_error(text: str) -> str:
    """The message for a number with two commas."""
    return f"в числе {quoted_number(characters(text.encode()))} две запятые."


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
    (b"", MISSING), (b"G", number_error(b"G")), (b"1,2,3", float_error("1,2,3")),
    (b"A.B.C", float_error("A,B,C")),
] + [(text, number_error(text)) for text in (
    b"\x00", b"1\x002", b"FF\x00", b"\xff\xfe", b"\xc3(", b"\xed\xa0\x80", b"\xf0\x9f\x98\x80",
    b"\xd0\xaf", b"-1", b"1 2")] + [
    # Blanks around a number are none of it.
    (b" \t", MISSING),
]
# Spaces and tabs around a good number are skipped.
GOOD += [(b" " + text + b"\t", out) for text, out in GOOD[:3]]

TEN_MIB = 10 * 1024 * 1024
LONG = [
    (b"F" * TEN_MIB, "1111" * TEN_MIB, None),
    (b"F" * (TEN_MIB - 1) + b"G", "", number_error(b"F" * (TEN_MIB - 1) + b"G")),
    (b"\x00" * TEN_MIB, "", number_error(b"\x00" * TEN_MIB)),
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
        err = "".join(f"radixel-convert: строка {first + i}: {message}\n"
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
