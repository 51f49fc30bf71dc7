#!/usr/bin/env python3
"""Writes the seed corpus: the edge cases of the engine tests, one file per case (named by a
hash of its bytes). Run it again after editing the lists; the files are kept in the
repository. Strings are written as UTF-8, bytes objects as they stand (malformed UTF-8).

With --long FOLDER it writes, into FOLDER/<target> instead, the seeds of the long runs
(scripts/fuzz.sh --long): numbers of 10^3 to 10^5 digits at the machine word's and the powers of
two's boundaries. They are made afresh for every run rather than kept in the repository."""

import argparse
import hashlib
import pathlib

HERE = pathlib.Path(__file__).resolve().parent / "corpus"

LONG_HEX = "F" * 600
LONG_BITS = "1" + "0" * 300
# WM_RESTOREAPP (0x5F4) and two zero parameters, 32-bit little-endian.
MESSAGE = (0x5F4).to_bytes(4, "little") + bytes(8)


def with_tokens(xdg: bytes, startup: bytes) -> bytes:
    """The message carrying the tokens after their lengths."""
    return ((0x5F4).to_bytes(4, "little") + len(xdg).to_bytes(4, "little")
            + len(startup).to_bytes(4, "little") + xdg + startup)


def chunked(data: bytes) -> bytes:
    """Events feeding data in chunks of up to 15 bytes."""
    return b"".join(bytes([len(data[i:i + 15])]) + data[i:i + 15] for i in range(0, len(data), 15))


TOKENS = with_tokens(b"mutter-7", b"id_TIME5")

SEEDS = {
    # base, then the number text
    "radix_fuzz": [
        "2\n101", "16\nFF", "16\nff", "16\nA,8", "2\n1,1", "16\nC,C", "2\n,1", "10\n5,",
        "7\n,", "7\n", "2\nFF", "2\n1,0,1", "16\n1G1", "16\n7FFFFFFF", "16\n80000000",
        "14\n41,C92", "6\n3,5", "3\n2,111111", "2\n0,0000000001", "16\n0,0000001",
        "10\n1,00000001", "16\n" + LONG_HEX, "2\n" + LONG_BITS, "8\n007,700",
        "16\n\u044f\u0444,\u00e9", "2\n1\x00,1", b"16\n\xff\xfe", b"2\n1\xc0\x80", b"16\n\xed\xa0\x80F",
        # decimal text at the edges of the word path: 2^64 - 1, 2^64, 19 and 20 fraction digits
        "10\n18446744073709551615,9999999999999999999", "10\n18446744073709551616,5",
        "10\n0,12345678901234567891", "10\n,0000000000000000001",
    ],
    # separator, then the decimal text
    "decimal_fuzz": [
        ",\n12,75", ",\n,5", ",\n5,", ",\n,", ",\n0,1", ",\n  -2,5 ", ",\n+7", ",\n1E3",
        ",\n25e-2", ",\n1,5E+1", ".\n1.5", ".\n1,5", ",\n00012", ",\n1,2,3", ",\n", ",\n  ",
        ",\n-", ",\n1E", ",\nE5", ",\n1e+", ",\n12a", ",\n1 2", ",\n1E1000000", ",\n1E-1000000",
        ",\n1E1000001", ",\n1E-99999999999999999999", ",\n9999999999999995",
        ",\n9999999999999994", ",\n0,00009", ",\n0,0001", ",\n1000000000000000",
        ",\n123456789012345678901234567890", "\u066b\n3\u066b25", ",\n1E0000005",
        ",\n\x001", ",\n1\x00",
        # Read with the exponent in bounds, written as 1,0000011E1000007 beyond them.
        ",\n10000011,E1000000", b",\n1\xe2\x82", b",\n\xf4\x90\x80\x801",
    ],
    "strtoint_fuzz": [
        "16", "016", "-2", "+5", "2147483647", "-2147483648", "2147483648", "-2147483649",
        "99999999999999999999", "", "1,5", "1.5", "-", "1a", " 1", ",", "0000000000002",
        "-0", "+-1",
    ],
    # separator, old base, new base, number
    "convert_fuzz": [
        ",\n16\n2\nff", ",\n10\n8\n12,75", ",\n10\n2\n0,1", ".\n2\n10\n1,1", ",\n\n2\n5",
        ",\n10\n\n5", ",\n10\n2\n", ",\n1\n2\n5", ",\n10\n17\n5", ",\n2\n10\n2",
        ",\n10\n2\n1,2,3", ",\nx\n2\n5", ",\n10\ny\n5", ",\n2147483648\n2\n1",
        ",\n-2\n2\n1", ",\n016\n02\nF", ",\n10\n10\n9999999999999995", ",\n14\n14\n41,C92",
        ",\n6\n12\n3,5", ",\n16\n10\n" + "F" * 64, ",\n10\n16\n1\x00", b",\n16\n2\n\xc3(",
    ],
    # separator, old base, new base, number, then the student's answer
    "answercheck_fuzz": [
        ",\n10\n2\n25,375\n11001,01", ",\n10\n2\n25\n10011", ",\n10\n2\n0,7\n0,101101",
        ",\n10\n2\n0,1\n0,0(0011)", ",\n10\n2\n0,1\n0,0001100110011", ",\n10\n16\n255\nff",
        ",\n3\n10\n0,1\n0,33", ".\n2\n10\n0,1\n0.5", ",\n10\n2\n25,375\n11001,11",
        ",\n10\n2\n25\n1001", ",\n10\n2\n25\n11021", ",\n10\n2\n25,375\n1100,1011",
        ",\n10\n2\n25\n110010", ",\n2\n16\n101101,1\n2C,8", ",\n16\n2\n2D\n101001",
        ",\n2\n10\n1101\n12", ",\n10\n16\n255\n1G", ",\n10\n2\n2,5\n10,1,0",
        ",\n10\n2\n25\n110 01", ",\n10\n2\n0,1\n(0011)", ",\n10\n2\n0,1\n0,0(0011",
        ",\n10\n2\n25\n,", ",\n10\n2\n25\n  ", ",\n10\n2\n1A\n1", ",\n\n2\n5\n101",
        ",\n16\n10\n" + "F" * 40 + "\n" + "1" * 48, ",\n10\n2\n0\n0,000",
        ",\n10\n2\n0,3\n0,01010", b",\n10\n2\n25\n\xc3(",
    ],
    # separator, old base, new base, then one number a line: a long result before a short one
    # leaves the reused buffer longer than what comes next
    "convertutf8_fuzz": [
        ",\n16\n2\nff\n1", ",\n10\n8\n12,75\n1", ",\n2\n16\n" + "1" * 80 + "\n1\n,1",
        ",\n16\n10\n" + "F" * 40 + "\n0", ".\n10\n2\n0.1\n0,1", "\u066b\n10\n10\n3\u066b25",
        ",\n\n2\n5", ",\n10\n17\n5\n", ",\n2\n10\n2\n1", ",\nx\n2\n5", ",\n10\ny\n5",
        ",\n7\n3\n1,2,3\n6,6", ",\n16\n8\n\u044f\n7", b",\n16\n2\n\xc3(\nF",
        ",\n10\n10\n9999999999999995", ",\n16\n4\n7FFFFFFFFFFFFFFF,F\n10000000000000000",
        ",\n3\n5\n0,0000000001\n2", ",\n10\n16\n1\x00",
    ],
    # events: 0xFF closes, any other byte is a chunk of that many bytes (mod 16)
    "restoremessage_fuzz": [
        b"\x0c" + MESSAGE + b"\xff", b"\x0c" + MESSAGE,
        b"".join(b"\x01" + bytes([c]) for c in MESSAGE) + b"\xff",
        b"\x06" + MESSAGE[:6] + b"\x00\x06" + MESSAGE[6:] + b"\xff\xff",
        b"\x0c" + MESSAGE + b"\x01\x00\xff", b"\x0c" + MESSAGE + b"\xff\x01\x00",
        b"\x0d" + MESSAGE + b"\x00", b"\x0b" + MESSAGE[:11] + b"\xff",
        b"\x0c\xf5\x05" + b"\x00" * 10 + b"\xff", b"\x0c" + MESSAGE[:4] + b"\x01" + b"\x00" * 7,
        b"\x0c" + MESSAGE[:8] + b"\x00\x00\x00\x80", b"\x0f" + b"\xfe" * 15, b"\xff",
        b"\x00\x00\x00",
        # with tokens: whole, closed early, one character too many, a space, the longest, too long
        chunked(TOKENS) + b"\xff", chunked(TOKENS[:-1]) + b"\xff", chunked(TOKENS + b"x"),
        chunked(TOKENS[:14] + b" " + TOKENS[15:]) + b"\xff",
        chunked(with_tokens(b"t" * 256, b"s" * 256)) + b"\xff",
        chunked(with_tokens(b"t" * 257, b"")) + b"\xff",
    ],
}


DIGITS = "0123456789ABCDEF"


def written(value: int, base: int) -> str:
    """The digits of a non-negative integer in the base (quadratic, fine for 10^5 digits)."""
    if value == 0:
        return "0"
    digits = []
    while value:
        value, digit = divmod(value, base)
        digits.append(DIGITS[digit])
    return "".join(reversed(digits))


def long_numbers() -> list[tuple[int, str]]:
    """(base, number) pairs of 10^3 to 10^5 digits: each side of a multiple of the 64-bit word
    and of a power of two, in bits for the bases whose digits regroup, in digits for the others;
    a word's worth of digits behind a thousand zeros; and long fractions."""
    numbers = []
    for base, bits in ((2, 1), (4, 2), (8, 3), (16, 4)):
        for total_bits in (1024, 4096, 65536, 262144):
            for shift in (-1, 0, 1):
                count = (total_bits + shift * 64) // bits
                if 1000 <= count <= 100000:
                    numbers.append((base, DIGITS[base - 1] * count))
                    numbers.append((base, "1" + "0" * (count - 1)))
        numbers.append((base, "1" * 1500 + "," + DIGITS[base - 1] * 1500))
    for base in (3, 5, 7, 10, 12, 13, 15):
        for power in (4096, 8192, 65536):
            for offset in (-1, 0, 1):
                numbers.append((base, written(2 ** power + offset, base)))
        for count in (1000, 1024, 16384, 100000):
            numbers.append((base, DIGITS[base - 1] * count))
    for base in (2, 7, 10, 16):
        for word in (2 ** 64 - 1, 2 ** 64, 2 ** 63):
            numbers.append((base, "0" * 1000 + written(word, base)))
        numbers.append((base, "0," + "0" * 4000 + "1"))
        numbers.append((base, "1," + DIGITS[base - 1] * 20000))
    return numbers


def long_seeds() -> dict[str, list[str]]:
    """The long numbers for each target."""
    radix, convert, utf8 = [], [], []
    for base, number in long_numbers():
        radix.append(f"{base}\n{number}")
        # To decimal, and between the digit routines' two kinds of base.
        for other in (10, 7 if base in (2, 4, 8, 16) else 16):
            if other != base:
                convert.append(f",\n{base}\n{other}\n{number}")
        # A long result first, then a short one into the same buffer.
        utf8.append(f",\n{base}\n2\n{number}\n1\n{number[:70]}")
    return {"radix_fuzz": radix, "convert_fuzz": convert, "convertutf8_fuzz": utf8}


def write(folder: pathlib.Path, seeds: list) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for seed in seeds:
        data = seed if isinstance(seed, bytes) else seed.encode("utf-8")
        name = hashlib.sha1(data).hexdigest()[:12]
        (folder / name).write_bytes(data)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--long", type=pathlib.Path, metavar="FOLDER",
                        help="write the long runs' seeds into FOLDER/<target>")
    parser.add_argument("targets", nargs="*", help="with --long, only these targets")
    args = parser.parse_args()
    if args.long:
        # Only the named folders are rewritten, so runs of other targets can read theirs.
        for target, seeds in long_seeds().items():
            if not args.targets or target in args.targets:
                write(args.long / target, seeds)
        return
    for target, seeds in SEEDS.items():
        write(HERE / target, seeds)


if __name__ == "__main__":
    main()
