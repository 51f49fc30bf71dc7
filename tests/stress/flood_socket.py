#!/usr/bin/env python3
"""Opens COUNT connections to the running copy's socket and misbehaves on each: garbage, an
oversized write, a slow trickle, a message one byte short and left open, a message with a byte
too many, or nothing at all. Prints how many of each were made and how many the system refused.

    flood_socket.py SOCKET [COUNT] [PARALLEL] [KIND]

KIND limits the flood to one kind of misbehaviour (the function names below).
"""

import asyncio
import collections
import random
import sys

MESSAGE = (0x5F4).to_bytes(4, "little") + bytes(8)


async def garbage(writer, rng):
    writer.write(rng.randbytes(rng.randint(1, 64)))


async def oversized(writer, rng):
    writer.write(rng.randbytes(rng.randint(64 * 1024, 1024 * 1024)))


async def slow(writer, rng):
    # One byte every 50 ms, for longer than the listener waits for a client.
    for byte in MESSAGE + rng.randbytes(40):
        writer.write(bytes([byte]))
        await writer.drain()
        await asyncio.sleep(0.05)


async def short_and_open(writer, rng):
    writer.write(MESSAGE[:-1])
    await writer.drain()
    await asyncio.sleep(3)


async def one_too_many(writer, rng):
    writer.write(MESSAGE + b"\x00")


async def silent(writer, rng):
    pass


KINDS = [garbage, oversized, slow, short_and_open, one_too_many, silent]
WEIGHTS = [40, 10, 15, 10, 15, 10]


async def one(path, rng, counts, only):
    kind = only or rng.choices(KINDS, WEIGHTS)[0]
    try:
        _, writer = await asyncio.open_unix_connection(path)
    except OSError as error:
        counts["refused: " + (error.strerror or type(error).__name__)] += 1
        return
    counts[kind.__name__] += 1
    try:
        await kind(writer, rng)
        await writer.drain()
        writer.close()
        await writer.wait_closed()
    except OSError:
        counts["dropped by the listener"] += 1  # it may close on us mid-write; that is fine


async def flood(path, count, parallel, only):
    rng = random.Random(5)
    counts = collections.Counter()
    gate = asyncio.Semaphore(parallel)

    async def guarded():
        async with gate:
            await one(path, rng, counts, only)

    await asyncio.gather(*(guarded() for _ in range(count)))
    return counts


def main() -> None:
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    parallel = int(sys.argv[3]) if len(sys.argv) > 3 else 64
    only = {kind.__name__: kind for kind in KINDS}[sys.argv[4]] if len(sys.argv) > 4 else None
    counts = asyncio.run(flood(path, count, parallel, only))
    print(" ".join(f"{k}={v}" for k, v in sorted(counts.items())))


if __name__ == "__main__":
    main()
