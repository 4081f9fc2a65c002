#!/usr/bin/env python3
"""Writes the demo port capture: about three minutes of an evening's FM DX
session as the serial port would have seen it, for `farlo --demo` and for
trying farlo-cli without a receiver.

The listener starts on a strong home station, jumps to a Swedish station
across the sea (dynamic PS, AF method B), sweeps up the band to an Estonian
network, turns the directional antenna towards a weak Norwegian station in
tropo and ends on a German station coming in by sporadic E. Every station
carries PI, PS, PTY, RT with A/B changes, AF lists, ECC, language and clock
time; two carry EON. The retunes are frequency words of a "Sony ST-SE700";
status words report stereo/mono, antenna and IF filter.

The stations are those of data/sample/ListFiles (same PI, frequency and
network), so the station list follows what is received. The output is
reproducible: the same script writes the same file.

    scripts/gen-demo-capture.py [--out data/demo/session.capture]
    farlo-cli decode --input capture --tuner "Sony ST-SE700" --events data/demo/session.capture
"""

import argparse
import os
import random
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "data", "demo", "session.capture")

BITS_PER_SECOND = 1187.5
GROUP_BITS = 104
GROUP_SECONDS = GROUP_BITS / BITS_PER_SECOND

# --------------------------------------------------------------------------
# RDS blocks and groups

OFFSET = {"A": 0x0FC, "B": 0x198, "C": 0x168, "C'": 0x350, "D": 0x1B4}
POLYNOMIAL = 0x5B9  # x^10 + x^8 + x^7 + x^5 + x^4 + x^3 + 1


def check_bits(info):
    """info(x) * x^10 mod g(x)."""
    remainder = info << 10
    for bit in range(25, 9, -1):
        if remainder & (1 << bit):
            remainder ^= POLYNOMIAL << (bit - 10)
    return remainder & 0x3FF


def block_bits(info, offset):
    word = (info << 10) | (check_bits(info) ^ OFFSET[offset])
    return "".join("1" if word & (1 << (25 - i)) else "0" for i in range(26))


def group_bits(a, b, c, d):
    """The four blocks as 26-bit texts; C goes with C' in a version B group."""
    return [block_bits(a, "A"), block_bits(b, "B"), block_bits(c, "C'" if b & 0x0800 else "C"),
            block_bits(d, "D")]


# The receiver's RDS character set for the few letters outside ASCII that
# these stations use.
RDS_CHARS = {"ä": 0x91, "ö": 0x97, "ü": 0x99, "å": 0xF1, "é": 0x82, "ß": 0x8D,
             "Ä": 0xD1, "Ö": 0xD7, "Ü": 0xD9, "Å": 0xE1}


def rds_bytes(text):
    return [RDS_CHARS.get(ch, ord(ch) if ord(ch) < 0x7F else ord("?")) for ch in text]


def af_code(mhz):
    return int(round((mhz - 87.5) * 10))


def af_method_a(freqs):
    """Count code with the first frequency, then the rest two by two."""
    codes = [af_code(f) for f in freqs]
    pairs = [(224 + len(codes), codes[0])]
    for i in range(1, len(codes), 2):
        pairs.append((codes[i], codes[i + 1] if i + 1 < len(codes) else 205))
    return pairs


def af_method_b(tuning, others):
    """Count code with the tuning frequency, then the tuning frequency paired
    with each of the others."""
    t = af_code(tuning)
    return [(225 + len(others), t)] + [(t, af_code(f)) for f in others]


def pin_word(day, hour, minute):
    return (day << 11) | (hour << 6) | minute


# --------------------------------------------------------------------------
# Stations


class Station:
    def __init__(self, **kw):
        self.__dict__.update(kw)


# PS texts are padded to 8; a list of (text, seconds) is a dynamic PS that
# cycles. RT entries are (text, seconds); each new text toggles A/B.
STATIONS = [
    Station(
        name="Kaiku Pop, Espoo (FIN)", freq=94.00, pi=0x6203, pty=10, tp=True, seconds=40,
        ps=[("KAIKUPOP", 0)],
        rt=[("KAIKU POP - parasta popmusiikkia koko päivän", 14),
            ("Nyt soi: Lumo Vaara - Kesäyön valo", 14),
            ("Uutiset tasatunnein, sää ja liikenne", 14)],
        af=[af_method_a([94.0, 87.9, 91.9, 97.5, 99.3, 101.1, 103.7])],
        eon=[(0x6201, "KAIKU KL", 14, [(94.0, 89.3)]),
             (0x6202, "K-PUHE  ", 9, [(94.0, 98.9)]),
             (0x6402, "K-HÄME  ", 1, [(87.9, 96.1)])],
        ecc=0xE1, lic=0x27, offset=6, pin=(14, 19, 0),
        status="94 19 00 00", errors=0.0, fades=[]),
    Station(
        name="Kustvågen, Norrtälje (SWE)", freq=96.70, pi=0xE5A7, pty=12, tp=False, seconds=38,
        ps=[(" RADIO  ", 2.5), ("KUSTVÅG-", 2.5), ("EN 96,7 ", 2.5), ("JUST NU:", 2.5),
            ("HANNA   ", 2.5), ("LIND    ", 2.5), ("SOMMAR- ", 2.5), ("NATT    ", 2.5)],
        rt=[("Kustvågen - din kanal längs kusten", 12),
            ("Just nu: Hanna Lind - Sommarnatt", 26)],
        af=[af_method_b(96.7, [101.3, 104.2, 105.5]), af_method_b(101.3, [96.7, 104.2])],
        eon=[], ecc=0xE3, lic=0x28, offset=4, pin=(14, 18, 0),
        status=None, errors=0.0005, fades=[]),
    Station(
        name="Laine Raadio, Tallinn (EST)", freq=100.20, pi=0x2202, pty=3, tp=True, seconds=35,
        ps=[("LAINE   ", 0)],
        rt=[("Laine Raadio - uudised iga tund", 12),
            ("Liiklusteade: Tallinna ringtee remont", 10),
            ("Eetris: Mari Kask - Suvi rannal", 13)],
        ta=(12, 22),
        af=[af_method_a([100.2, 88.5, 94.4, 97.9, 103.4, 107.2])],
        eon=[(0x2201, "KODU    ", 1, [(100.2, 89.7)]),
             (0x2203, "KLASSIKA", 14, [(100.2, 95.1)])],
        ecc=0xE4, lic=0x0C, offset=6, pin=(14, 19, 30),
        status=None, errors=0.001, fades=[]),
    Station(
        name="Nordlys Radio, Kongsvinger (NOR)", freq=102.40, pi=0xF203, pty=10, tp=False, seconds=35,
        ps=[("NORDLYS ", 0)],
        rt=[("Nordlys Radio - musikk hele kvelden", 17),
            ("Nå: Eirik Dahl - Fjellvind", 18)],
        af=[af_method_a([102.4, 92.3, 96.2, 99.4, 104.5, 107.6])],
        eon=[], ecc=0xE2, lic=0x1E, offset=4, pin=(14, 18, 0),
        status="94 08 80 00", errors=0.004, fades=[(5, 7), (21, 22.5)]),
    Station(
        name="Ostseewelle, Rostock (GER)", freq=88.80, pi=0xD3C2, pty=10, tp=True, seconds=36,
        ps=[("OSTSEE  ", 0)],
        rt=[("Ostseewelle - Hits und Küstenwetter", 12),
            ("Jetzt: Jonas Brand - Wellenreiter", 24)],
        af=[af_method_a([88.8, 87.9, 91.6, 96.6, 107.7])],
        eon=[(0xD311, "NK INFO ", 3, []), (0xD312, "NKULTUR ", 7, [])],
        ecc=0xE0, lic=0x08, offset=4, pin=(14, 18, 0),
        status="94 19 00 00", errors=0.002, fades=[(14, 16)]),
]

# The session's clock: a summer evening, UTC.
START_UTC_SECONDS = 16 * 3600 + 41 * 60 + 48
MJD = 61200  # the decoder reads no date; any plausible day


def block_b(st, group_type, version_b, low5):
    return (group_type << 12) | (0x0800 if version_b else 0) | (0x0400 if st.tp else 0) | \
        ((st.pty & 31) << 5) | (low5 & 31)


class StationGroups:
    """The groups one station sends, in a broadcaster-like mix: PS and AF in
    0A, radiotext in 2A, ECC and language in 1A, EON in 14A, and a 4A clock
    group at each change of minute."""

    # One slot per group; "X" takes turns between 1A and 14A.
    PATTERN = ["0A", "2A", "0A", "0A", "2A", "0A", "X", "0A", "2A", "0A", "0A", "2A", "X", "0A", "2A", "0A"]

    def __init__(self, st):
        self.st = st
        self.slot = 0
        self.ps_seg = 0
        self.af_index = 0
        self.rt_seg = 0
        self.rt_index = -1
        self.rt_flag = 0
        self.rt_text = []
        self.x_turn = 0
        self.eon_items = []
        for pi, ps, pty, mapped in st.eon:
            text = rds_bytes(ps.ljust(8)[:8])
            for v in range(4):
                self.eon_items.append((pi, v, (text[2 * v] << 8) | text[2 * v + 1]))
            for tuning, other in mapped:
                self.eon_items.append((pi, 5, (af_code(tuning) << 8) | af_code(other)))
            self.eon_items.append((pi, 13, (pty << 11)))
        self.eon_index = 0
        self.af_pairs = [p for lst in st.af for p in lst]

    def ps_at(self, t):
        texts = self.st.ps
        if len(texts) == 1:
            return texts[0][0]
        cycle = sum(s for _, s in texts)
        t %= cycle
        for text, seconds in texts:
            if t < seconds:
                return text
            t -= seconds
        return texts[-1][0]

    def rt_at(self, t):
        total = 0
        for i, (text, seconds) in enumerate(self.st.rt):
            total += seconds
            if t < total:
                return i
        return len(self.st.rt) - 1

    def ta_at(self, t):
        ta = getattr(self.st, "ta", None)
        return ta is not None and ta[0] <= t < ta[1]

    def next_group(self, t, utc_seconds, minute_changed):
        st = self.st
        pi = st.pi
        if minute_changed:
            hour, minute = (utc_seconds // 3600) % 24, (utc_seconds // 60) % 60
            return (pi, block_b(st, 4, False, (MJD >> 15) & 3), ((MJD & 0x7FFF) << 1) | (hour >> 4),
                    ((hour & 15) << 12) | (minute << 6) | (st.offset & 31))
        kind = self.PATTERN[self.slot % len(self.PATTERN)]
        self.slot += 1
        if kind == "X":
            self.x_turn += 1
            if self.eon_items and self.x_turn % 3 != 0:
                kind = "14A"
            else:
                kind = "1A"
        if kind == "0A":
            seg = self.ps_seg
            self.ps_seg = (seg + 1) % 4
            text = rds_bytes(self.ps_at(t).ljust(8)[:8])
            pair = self.af_pairs[self.af_index % len(self.af_pairs)] if self.af_pairs else (205, 205)
            self.af_index += 1
            ta = 0x10 if self.ta_at(t) else 0
            di = 0x04 if seg == 3 else 0  # DI: stereo, nothing else
            return (pi, block_b(st, 0, False, ta | 0x08 | di | seg), (pair[0] << 8) | pair[1],
                    (text[2 * seg] << 8) | text[2 * seg + 1])
        if kind == "2A":
            index = self.rt_at(t)
            if index != self.rt_index:
                self.rt_index = index
                self.rt_flag ^= 1
                self.rt_seg = 0
                text = rds_bytes(st.rt[index][0][:64])
                if len(text) < 64:
                    text.append(0x0D)
                while len(text) % 4:
                    text.append(0x20)
                self.rt_text = text
            seg = self.rt_seg
            self.rt_seg = (seg + 1) % (len(self.rt_text) // 4)
            p = seg * 4
            r = self.rt_text
            return (pi, block_b(st, 2, False, (0x10 if self.rt_flag else 0) | seg), (r[p] << 8) | r[p + 1],
                    (r[p + 2] << 8) | r[p + 3])
        if kind == "1A":
            day, hour, minute = st.pin
            variant = (0x0000 | st.ecc) if self.x_turn % 2 else (0x3000 | st.lic)
            return (pi, block_b(st, 1, False, 0), variant, pin_word(day, hour, minute))
        other_pi, variant, c = self.eon_items[self.eon_index % len(self.eon_items)]
        self.eon_index += 1
        return (pi, block_b(st, 14, False, variant), c, other_pi)


# --------------------------------------------------------------------------
# The capture


class Capture:
    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.bits = 0

    def comment(self, text):
        # The capture is plain ASCII; comments lose their accents.
        ascii_text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
        self.lines.append("# " + ascii_text)

    def chunk(self, hex_text):
        self.lines.append("x " + hex_text)

    def bit_line(self, blocks):
        self.lines.append("b " + " ".join(blocks))
        self.bits += sum(len(b) for b in blocks)

    def noise(self, seconds):
        """What the demodulator puts out without a signal: random bits."""
        count = int(seconds * BITS_PER_SECOND)
        while count > 0:
            n = min(count, GROUP_BITS)
            text = "".join("1" if self.rng.random() < 0.5 else "0" for _ in range(n))
            self.bit_line([text[i:i + 26] for i in range(0, n, 26)])
            count -= n

    def seconds(self):
        return self.bits / BITS_PER_SECOND


def flip(text, probability, rng):
    if probability <= 0:
        return text
    chars = list(text)
    for i, ch in enumerate(chars):
        if rng.random() < probability:
            chars[i] = "1" if ch == "0" else "0"
    return "".join(chars)


def sony_frequency_word(mhz):
    """An 8-byte ST-SE700 synthesizer word: marker 0x14, then the divider
    N = (f + 10.7 MHz) / 50 kHz with its 16 bits reversed."""
    n = int(round((mhz * 1000 + 10700) / 50))
    f = int("{:016b}".format(n)[::-1], 2)
    return "14 %02X %02X 00 00 00 00 00" % (f >> 8, f & 0xFF)


def play_station(cap, st, rng):
    groups = StationGroups(st)
    start = cap.seconds()
    last_minute = None
    while True:
        t = cap.seconds() - start
        if t >= st.seconds:
            break
        if any(a <= t < b for a, b in st.fades):
            cap.noise(GROUP_SECONDS)
            continue
        utc = START_UTC_SECONDS + int(cap.seconds())
        minute = utc // 60
        changed = last_minute is not None and minute != last_minute
        last_minute = minute
        a, b, c, d = groups.next_group(t, utc, changed)
        # The clock group comes once a minute; losing it to a bit error
        # would leave the demo without a clock for a whole station.
        errors = 0.0 if changed else st.errors
        blocks = [flip(x, errors, rng) for x in group_bits(a, b, c, d)]
        cap.bit_line(blocks)


def build(seed):
    rng = random.Random(seed)
    cap = Capture(rng)
    cap.comment("Farlo demo session: an evening of FM DX, replayed by `farlo --demo`.")
    cap.comment("Invented stations of the sample lists; tuner \"Sony ST-SE700\".")
    cap.comment("Written by scripts/gen-demo-capture.py; edit that, not this file.")
    previous = None
    for i, st in enumerate(STATIONS):
        cap.comment("%.2f MHz %s" % (st.freq, st.name))
        if previous is None or i == 1:
            # A preset: one synthesizer word.
            cap.chunk(sony_frequency_word(st.freq))
        else:
            # The tuning knob: a word for each 100 kHz step, then the station.
            step = 0.1 if st.freq > previous else -0.1
            f = previous
            steps = int(round(abs(st.freq - previous) / 0.1))
            if steps > 24:
                # A preset near the station first, then the last steps by hand.
                f = st.freq - step * 12
                cap.chunk(sony_frequency_word(f))
                cap.noise(0.4)
                steps = 12
            for _ in range(steps):
                f += step
                cap.chunk(sony_frequency_word(f))
                cap.noise(0.12)
        if st.status:
            cap.chunk(st.status)
        cap.noise(0.8 if i else 0.3)
        play_station(cap, st, rng)
        previous = st.freq
    cap.comment("end of the session; the demo starts again from the top")
    cap.noise(1.0)
    return cap


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=DEFAULT_OUT, help="capture file to write")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    cap = build(args.seed)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(cap.lines) + "\n")
    print("%s: %.0f s of reception, %d lines" % (args.out, cap.seconds(), len(cap.lines)))


if __name__ == "__main__":
    main()
