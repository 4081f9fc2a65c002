#!/usr/bin/env python3
"""Writes a large synthetic set of station list files for benchmarks and load
tests: one "<CODE>.lst.txt" per country of the built-in country table in
<OUT>/ListFiles, with realistic frequencies, PI codes, powers, locators,
status marks and station texts.

The stations are invented; the set is a test load, never sample data to ship.

    scripts/gen-station-lists.py --out /tmp/farlo-set [--stations 200000]
        [--files 243] [--seed 1]
"""

import argparse
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COUNTRY_ROWS = os.path.join(HERE, "..", "src", "stations", "CountryRows.inc")

SYLLABLES = ["ra", "di", "o", "ka", "le", "va", "no", "sa", "ri", "tu", "mi", "ne", "ho", "lu", "pe", "ja",
             "ko", "an", "er", "is", "ul", "ta", "be", "go", "fi", "mar", "ber", "stad", "by", "holm"]
NETWORKS = ["Radio", "Yle", "Classic", "Hit", "Rock", "Jazz", "Nova", "Kiss", "Energy", "Country", "Folk",
            "News", "Sport", "Metro", "Star", "City", "Alpha", "Radio Dei", "Iskelma", "Sun"]
PROGRAMMES = ["1", "2", "3", "FM", "Plus", "Extra", "Regional", "Local", "Mix", "Gold", "Nostalgia"]
POWERS = [0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 2.5, 5.0, 10.0, 20.0, 25.0, 30.0, 50.0, 60.0, 100.0, 120.0, 150.0,
          250.0, 500.0]


def read_countries():
    """(code, PI digits) of every row of the country table, in table order."""
    rows = []
    with open(COUNTRY_ROWS, encoding="latin-1") as f:
        for line in f:
            m = re.match(r'\s*"(.{106})"', line)
            if m:
                row = m.group(1)
                rows.append((row[4:7].strip(), row[30:46].strip()))
    if len(rows) != 243:
        sys.exit("expected 243 country rows in %s, found %d" % (COUNTRY_ROWS, len(rows)))
    return rows


def word(rng, parts):
    return "".join(rng.choice(SYLLABLES) for _ in range(parts)).capitalize()


def station_text(rng):
    name = rng.choice(NETWORKS) + " " + rng.choice(PROGRAMMES)
    if rng.random() < 0.3:
        name += " " + word(rng, 2)
    town = word(rng, rng.randint(1, 3))
    if rng.random() < 0.2:
        town += " " + word(rng, 2)
    if rng.random() < 0.02:
        return name  # no comma: the whole text is the station name
    return name + "," + town


def locator(rng, field_lon, field_lat):
    """Mostly 6-character locators around the country's field, some 4-character,
    some missing and a few written in lower case (invalid, blanked on loading)."""
    r = rng.random()
    if r < 0.07:
        return ""
    lon = chr(ord("A") + min(17, max(0, field_lon + rng.randint(-1, 1))))
    lat = chr(ord("A") + min(17, max(0, field_lat + rng.randint(-1, 1))))
    square = lon + lat + str(rng.randint(0, 9)) + str(rng.randint(0, 9))
    if r < 0.17:
        return square
    sub = chr(ord("A") + rng.randint(0, 23)) + chr(ord("A") + rng.randint(0, 23))
    if r < 0.19:
        return (square + sub).lower()
    return square + sub


def power_text(rng):
    r = rng.random()
    if r < 0.06:
        return "  0.000"  # unknown, blanked on loading
    if r < 0.10:
        return ""
    return "%7.3f" % rng.choice(POWERS)


def write_country(path, code, pi_digits, count, rng, crlf):
    digits = pi_digits or "0123456789ABCDEF"
    field_lon, field_lat = rng.randint(3, 14), rng.randint(6, 15)
    # Frequencies on the 100 kHz raster with some 50 kHz offsets, in order.
    freqs = sorted(round(87.5 + rng.randint(0, 410) * 0.05, 2) for _ in range(count))
    networks = [rng.choice(digits) + "%03X" % rng.randint(0, 0xFFF) for _ in range(max(1, count // 25))]
    eol = "\r\n" if crlf else "\n"
    lines = ["! Station list %s (synthetic)" % code, "!"]
    previous = None
    for f in freqs:
        freq = "%6.2f" % f
        shown = "      " if freq == previous else freq
        previous = freq
        if rng.random() < 0.05:
            pi = ""
        else:
            base = rng.choice(networks)
            pi = base[0] + "%X" % rng.randint(0, 15) + base[2:]
        pol = rng.choice("HHHHVVM ")
        status = rng.choice("x*+") if rng.random() < 0.05 else ""
        loc = locator(rng, field_lon, field_lat)
        power = power_text(rng)
        lines.append("%6s %1s %4s %7s %-6s %1s   %s" % (shown, pol, pi, power, loc, status, station_text(rng)))
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(eol.join(lines) + eol)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="program folder; the files go to OUT/ListFiles")
    ap.add_argument("--stations", type=int, default=200000)
    ap.add_argument("--files", type=int, default=243, help="number of countries (at most 243)")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    countries = read_countries()
    files = max(1, min(args.files, len(countries)))
    chosen = countries if files == len(countries) else rng.sample(countries, files)

    # A few large countries and a long tail of small ones.
    weights = [1.0 / (rank + 1) ** 0.9 for rank in range(files)]
    rng.shuffle(weights)
    total = sum(weights)
    counts = [max(5, int(args.stations * w / total)) for w in weights]
    counts[0] += args.stations - sum(counts)
    counts[0] = max(5, counts[0])

    folder = os.path.join(args.out, "ListFiles")
    os.makedirs(folder, exist_ok=True)
    for (code, pi_digits), count in zip(chosen, counts):
        write_country(os.path.join(folder, code + ".lst.txt"), code, pi_digits, count, rng, rng.random() < 0.3)
    print("%d stations in %d files written to %s" % (sum(counts), files, folder))


if __name__ == "__main__":
    main()
