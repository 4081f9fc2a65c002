#!/usr/bin/env python3
"""Writes the demo XDR line log: the stations of the demo capture as a
receiver speaking the XDR line protocol reports them (T the frequency in kHz,
S the signal level in dBf, R one RDS group with its error classes), for
`farlo --source xdr-file:data/demo/session-xdr.txt` and
`farlo-cli decode --input xdr`. The listener tunes preset by preset; the
level rises and falls with each station's reception, and the groups of a
fade come with uncorrectable blocks.

The groups are those of scripts/gen-demo-capture.py (same stations, PS, RT,
AF, EON and clock), so both recordings show the same evening. The output is
reproducible: the same script writes the same file.

    scripts/gen-demo-xdr.py [--out data/demo/session-xdr.txt]
    farlo-cli decode --input xdr data/demo/session-xdr.txt
"""

import argparse
import importlib.util
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "data", "demo", "session-xdr.txt")

_spec = importlib.util.spec_from_file_location("demo_capture", os.path.join(HERE, "gen-demo-capture.py"))
demo = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(demo)

# The level each station comes in with, in dBf, and how much it wanders.
LEVELS = {0x6203: (62.0, 1.0), 0xE5A7: (38.5, 3.0), 0x2202: (31.0, 4.0), 0xF203: (19.5, 5.0), 0xD3C2: (27.0, 9.0)}


def error_byte(classes):
    """Two bits per block, A in the highest pair."""
    return (classes[0] << 6) | (classes[1] << 4) | (classes[2] << 2) | classes[3]


def block_class(rate, rng):
    """0 clean; a bit error is mostly corrected (1), sometimes not (3)."""
    if rng.random() >= rate * 26:
        return 0
    return 1 if rng.random() < 0.7 else 3


def play_station(lines, st, clock, rng):
    groups = demo.StationGroups(st)
    base, wander = LEVELS.get(st.pi, (30.0, 3.0))
    stereo = "s" if base > 35 else "m"
    t = 0.0
    last_minute = None
    next_level = 0.0
    while t < st.seconds:
        fading = any(a <= t < b for a, b in st.fades)
        if t >= next_level:
            level = base - (12.0 if fading else 0.0) + rng.uniform(-wander, wander)
            lines.append("S%s%.1f,0,0" % (stereo, max(level, 0.0)))
            next_level = t + 0.5
        utc = demo.START_UTC_SECONDS + int(clock + t)
        minute = utc // 60
        changed = last_minute is not None and minute != last_minute
        last_minute = minute
        a, b, c, d = groups.next_group(t, utc, changed)
        rate = 0.02 if fading else (0.0 if changed else st.errors)
        classes = [block_class(rate, rng) for _ in range(4)]
        lines.append("R%04X%04X%04X%04X%02X" % (a, b, c, d, error_byte(classes)))
        t += demo.GROUP_SECONDS
    return clock + t


def build(seed):
    rng = random.Random(seed)
    lines = []
    clock = 0.0
    for st in demo.STATIONS:
        lines.append("T%d" % int(round(st.freq * 1000)))
        clock = play_station(lines, st, clock, rng)
    return lines, clock


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=DEFAULT_OUT, help="line log to write")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    lines, seconds = build(args.seed)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %.0f s of reception, %d lines" % (args.out, seconds, len(lines)))


if __name__ == "__main__":
    main()
