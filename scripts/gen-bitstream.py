#!/usr/bin/env python3
"""Writes a synthetic RDS reception for replays and timing runs.

A station (PI 6201, PS "YLE X3M ") sends a realistic mix of groups: 0A with a
method-A AF list, 2A radiotext with A/B toggles, 1A ECC and language, 14A EON
and a 4A clock time at the start of every minute. The output is either the
ASCII bit stream ('0'/'1') or hex group lines, for `farlo-cli decode`.

  scripts/gen-bitstream.py --seconds 3600 > hour.bits      # about 4.3 million bits
  scripts/gen-bitstream.py --hex --seconds 600 > ten-minutes.hex
  scripts/gen-bitstream.py --flip 0.001 --seed 7 > noisy.bits

The checkwords are computed here by polynomial division, independently of
Farlo's own code.
"""

import argparse
import random
import sys

BIT_RATE = 1187.5
GENERATOR = 0x5B9  # x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1
OFFSETS = {"A": 0x0FC, "B": 0x198, "C": 0x168, "C'": 0x350, "D": 0x1B4}

PI = 0x6201
PTY = 10
TP = 1


def check_bits(info):
    reg = info << 10
    for bit in range(25, 9, -1):
        if reg & (1 << bit):
            reg ^= GENERATOR << (bit - 10)
    return reg & 0x3FF


def block_bits(info, offset):
    word = (info << 10) | (check_bits(info) ^ OFFSETS[offset])
    return "".join("1" if word & (1 << i) else "0" for i in range(25, -1, -1))


def group_bits(group):
    a, b, c, d = group
    c_offset = "C'" if b & 0x0800 else "C"
    return block_bits(a, "A") + block_bits(b, "B") + block_bits(c, c_offset) + block_bits(d, "D")


def block_b(group_type, version_b, low5):
    return (group_type << 12) | (0x0800 if version_b else 0) | (TP << 10) | (PTY << 5) | (low5 & 31)


def chars(text, i):
    return (ord(text[i]) << 8) | ord(text[i + 1])


def af_code(mhz):
    return round((mhz - 87.5) * 10)


def ps_groups(ps, af_pairs):
    groups = []
    for i in range(max(4, len(af_pairs))):
        segment = i % 4
        pair = af_pairs[i] if i < len(af_pairs) else (205, 205)
        low5 = 0x08 | ((1 if segment == 0 else 0) << 2) | segment
        groups.append((PI, block_b(0, False, low5), (pair[0] << 8) | pair[1], chars(ps, 2 * segment)))
    return groups


def rt_groups(text, ab):
    text = text[:64]
    if len(text) < 64:
        text += "\r"
    text += " " * (-len(text) % 4)
    return [(PI, block_b(2, False, (0x10 if ab else 0) | s), chars(text, 4 * s), chars(text, 4 * s + 2))
            for s in range(len(text) // 4)]


def ct_group(utc_minutes):
    mjd = 61108 + utc_minutes // 1440
    hour, minute = (utc_minutes // 60) % 24, utc_minutes % 60
    return (PI, block_b(4, False, (mjd >> 15) & 3), ((mjd & 0x7FFF) << 1) | (hour >> 4),
            ((hour & 15) << 12) | (minute << 6) | 4)  # UTC+2h


def other_groups():
    pin = (9 << 11) | (14 << 6) | 30
    eon_ps = "YLEPUHE "
    groups = [(PI, block_b(1, False, 0), 0x00E1, pin), (PI, block_b(1, False, 0), 0x3027, pin)]
    groups += [(PI, block_b(14, False, 0x10 | v), chars(eon_ps, 2 * v), 0x6205) for v in range(4)]
    groups.append((PI, block_b(14, False, 0x15), (af_code(94.0) << 8) | af_code(87.9), 0x6205))
    groups.append((PI, block_b(14, False, 0x1D), 3 << 11, 0x6205))
    return groups


def reception(seconds, start_minutes):
    """Yields groups for the given number of seconds."""
    freqs = [af_code(f) for f in (94.0, 96.5, 98.5, 101.1, 103.3)]
    af = [(224 + len(freqs), freqs[0]), (freqs[1], freqs[2]), (freqs[3], freqs[4])]
    texts = ["Now playing: a song with a rather long title", "Next: the news at the top of the hour"]
    total = int(seconds * BIT_RATE // 104)
    sent = 0
    cycle = 0
    while sent < total:
        minute_before = int(sent * 104 / BIT_RATE // 60)
        groups = ps_groups("YLE X3M ", af) + rt_groups(texts[(cycle // 20) % 2], (cycle // 20) % 2) + other_groups()
        for g in groups:
            if sent >= total:
                return
            yield g
            sent += 1
            minute_now = int(sent * 104 / BIT_RATE // 60)
            if minute_now != minute_before and sent < total:
                yield ct_group(start_minutes + minute_now)
                sent += 1
                minute_before = minute_now
        cycle += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=3600, help="length of the reception (default 3600)")
    parser.add_argument("--hex", action="store_true", help="write hex group lines instead of bits")
    parser.add_argument("--flip", type=float, default=0.0, help="probability of flipping each bit (bits only)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the bit flips")
    parser.add_argument("--wrap", type=int, default=0, help="line break after this many bits (default: none)")
    args = parser.parse_args()

    out = sys.stdout
    rng = random.Random(args.seed)
    start_minutes = 12 * 60
    if args.hex:
        for a, b, c, d in reception(args.seconds, start_minutes):
            out.write("%04X %04X %04X %04X\n" % (a, b, c, d))
        return
    pending = []
    column = 0
    for group in reception(args.seconds, start_minutes):
        bits = group_bits(group)
        if args.flip > 0:
            bits = "".join(("1" if ch == "0" else "0") if rng.random() < args.flip else ch for ch in bits)
        if args.wrap > 0:
            for ch in bits:
                pending.append(ch)
                column += 1
                if column == args.wrap:
                    pending.append("\n")
                    column = 0
        else:
            pending.append(bits)
        if len(pending) > 4096:
            out.write("".join(pending))
            pending = []
    out.write("".join(pending))
    out.write("\n")


if __name__ == "__main__":
    main()
