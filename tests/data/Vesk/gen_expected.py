#!/usr/bin/env python3
"""Expected outputs for the value-table and formatter sweeps, computed independently of the C++ code:
tables from their defining rules (anchors, steps, decades), texts with printf-style formatting (Python's %
operator rounds as the C library does) and parsed values with float parsing and half-away-from-zero rounding.

Writes value_tables_expected.txt and formatters_expected.txt beside this script (or into the folder given). The formatter sweeps are
stored compactly: for each run of up to BLOCK consecutive values, the CRC-32 of the lines
"name<TAB>value<TAB>text<TAB>parsed<TAB>ok<LF>" (the test builds the same lines from the C++ output).
"""
import math
import zlib
import os
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else HERE
BLOCK = 500
INT_MIN, INT_MAX = -2**31, 2**31 - 1


def fader():
    anchors = [(0, -1351), (1, -1150), (2, -900), (5, -800), (9, -700), (14, -600), (21, -500), (31, -400),
               (49, -300), (84, -200), (110, -150), (137, -100), (163, -50), (190, 0), (223, 60), (255, 120)]
    out = []
    for i in range(256):
        for (a, va), (b, vb) in zip(anchors, anchors[1:]):
            if a <= i <= b:
                exact = va + Fraction((vb - va) * (i - a), b - a)
                out.append(math.floor(exact + Fraction(1, 2)))
                break
    return out


def master():
    # Start value, then (up to index, step) segments.
    out = [-1351, -1130, -905]
    for end, step in [(7, 20), (14, 15), (24, 10)]:
        while len(out) <= end:
            out.append(out[-1] + step)
    out.append(-591)
    for end, step in [(38, 7), (58, 5)]:
        while len(out) <= end:
            out.append(out[-1] + step)
    out.append(-396)
    for end, step in [(91, 3), (511, 1)]:
        while len(out) <= end:
            out.append(out[-1] + step)
    return out


def freq():
    decade = [200, 205, 212, 218, 224, 230, 236, 244, 250, 259, 265, 274, 280, 290, 300, 307, 315, 325, 335,
              345, 355, 365, 375, 387, 400, 410, 425, 434, 450, 460, 475, 487, 500, 516, 530, 546, 560, 579,
              600, 613, 630, 649, 670, 688, 710, 729, 750, 772, 800, 818, 850, 866, 900, 917, 950, 972, 1000,
              1030, 1060, 1090, 1120, 1150, 1180, 1220, 1250, 1300, 1320, 1370, 1400, 1450, 1500, 1540, 1600,
              1630, 1700, 1730, 1800, 1830, 1900, 1940]
    return [v * 10 ** (i // 80) for i, v in enumerate(decade * 3)] + [200000]


Q = [100, 110, 125, 140, 160, 180, 200, 220, 250, 280, 320, 350, 400, 450, 500, 560, 630, 700, 800, 900]


def ratio():
    out = []
    for lo, hi, step in [(100, 400, 5), (410, 500, 10), (520, 700, 20), (750, 1000, 50), (1100, 2000, 100)]:
        out += list(range(lo, hi + 1, step))
    out += [2300, 2400] + list(range(2600, 4001, 200)) + list(range(4500, 7001, 500))
    return out + [8000, 9000, 10000, 15000, 20000, 30000, 50000, 65535]


TABLES = {
    "PTFreq": freq(),
    "PTEqQShelv": [100, 300, 500, 1000, 1500, 2000] + list(range(2400, 10001, 200)),
    "PTEqQPeak": Q + [q * 10 for q in Q] + [10000, 11000, 12500, 14000, 16000],
    "PTEqQNotch": Q + [q * 10 for q in Q] + [q * 100 for q in Q[:17]],
    "PTFaderLv": fader(),
    "PTMasterLv": master(),
    "PTCompRatio": ratio(),
}


def round_away(x):
    if math.isnan(x):
        return INT_MIN
    r = math.floor(abs(x) + 0.5) * (1 if x >= 0 else -1)
    return max(INT_MIN, min(INT_MAX, r))


def number(text):
    """Leading decimal number of text as the formatters read it: (value, end index) or None."""
    i = 0
    while i < len(text) and text[i] in " \t\n\v\f\r":
        i += 1
    j = i
    if j < len(text) and text[j] in "+-":
        j += 1
    k = j
    while k < len(text) and text[k].isdigit():
        k += 1
    digits = k - j
    if k < len(text) and text[k] == ".":
        k += 1
        while k < len(text) and text[k].isdigit():
            k += 1
            digits += 1
    if digits == 0:
        return None
    if k < len(text) and text[k] in "eE":
        m = k + 1
        if m < len(text) and text[m] in "+-":
            m += 1
        if m < len(text) and text[m].isdigit():
            while m < len(text) and text[m].isdigit():
                m += 1
            k = m
    return float(text[i:k]), k


def scaled(text, factor):
    n = number(text)
    return (round_away(n[0] * factor), 1) if n else (0, 0)


def fmt_freq(v):
    f = v / 10
    if f >= 1000:
        k = f / 1000
        return ("%.2fk" if k < 10 else "%.1fk") % k
    return "%.1f" % f


def parse_freq(t):
    n = number(t)
    if not n:
        return 0, 0
    x = n[0] * 1000 if n[1] < len(t) and t[n[1]] == "k" else n[0]
    return round_away(x * 10), 1


def fmt_ratio(v):
    if v >= 65535:
        return "oo:1"
    return ("%.0f:1" if v >= 1000 else "%.2f:1") % (v / 100)


def parse_ratio(t):
    head = t.split(":", 1)[0].lower()
    if head in ("oo", "inf"):
        return 65535, 1
    return scaled(t, 100)


def fmt_level(v):
    return "-oo" if v <= -1351 else "%.1f" % (v / 10)


def parse_level(t):
    if t.lower() in ("-oo", "-inf"):
        return -1351, 1
    return scaled(t, 10)


def fmt_pan(v):
    return "C" if v == 0 else ("L%d" % -v if v < 0 else "R%d" % v)


def parse_pan(t):
    # Only the texts the formatter itself prints are swept: C, L<n>, R<n>.
    if t == "C":
        return 0, 1
    n = int(t[1:])
    return (-n if t[0] == "L" else n), 1


def spl(level):
    def f(v):
        s = v + level
        if v == 0 or s < 400 or s > 1200 or level == -1351:
            return "--.-"
        return "%.1f" % (s / 10)

    def p(t):
        n = number(t)
        s = n[0] if n else 0
        if s == 0:
            return 0, (1 if n else 0)
        return max(INT_MIN, min(INT_MAX, round_away(s * 10) - level)), 1
    return f, p


def sweep(out, name, values, fmt, parse):
    for v in values:
        t = fmt(v)
        p, ok = parse(t)
        out.append("%s\t%d\t%s\t%d\t%d" % (name, v, t, p, ok))


def base_int(t):
    s = t.lstrip(" \t\n\v\f\r")
    k = 1 if s[:1] in ("+", "-") else 0
    while k < len(s) and s[k].isdigit():
        k += 1
    if k == 0 or not s[k - 1].isdigit():
        return 0, 0
    v = int(s[:k])
    return (v, 1) if INT_MIN <= v <= INT_MAX else (0, 0)


def names(out, name, entries, by_name=False):
    def parse(t):
        if by_name:
            low = [e.lower() for e in entries]
            return (low.index(t.lower()), 1) if t.lower() in low else (0, 0)
        return base_int(t)
    sweep(out, name, range(-1, len(entries) + 1), lambda v: entries[v] if 0 <= v < len(entries) else "", parse)


def main():
    with open(os.path.join(OUT, "value_tables_expected.txt"), "w") as f:
        for name, values in TABLES.items():
            f.write("%s %s\n" % (name, " ".join(str(v) for v in values)))

    out = []
    sweep(out, "VTSFreq", range(0, 200001), fmt_freq, parse_freq)
    sweep(out, "VTSEqQ", range(0, 63001), lambda v: "%.2f" % (v / 1000), lambda t: scaled(t, 1000))
    sweep(out, "VTSCompThreshold", range(-6000, 1), lambda v: "%.1f" % (v / 100), lambda t: scaled(t, 100))
    sweep(out, "VTSCompRatio", range(100, 65536), fmt_ratio, parse_ratio)
    sweep(out, "VTSLevel", range(-1400, 121), fmt_level, parse_level)
    sweep(out, "VTSAssignDim", range(-120, 1), lambda v: "%.1f" % (v / 10), lambda t: scaled(t, 10))
    sweep(out, "VTSPart10", range(-1000, 10001), lambda v: "%.1f" % (v / 10), lambda t: scaled(t, 10))
    sweep(out, "VTSPart100", range(0, 30001), lambda v: "%.2f" % (v / 100), lambda t: scaled(t, 100))
    sweep(out, "VTSPart1000", range(0, 80001), lambda v: "%.3f" % (v / 1000), lambda t: scaled(t, 1000))
    sweep(out, "VTSPan", range(-63, 64), fmt_pan, parse_pan)
    for level in (120, -300, 0, -1351):
        f, p = spl(level)
        sweep(out, "VTSSPL@%d" % level, range(0, 2551), f, p)
    sweep(out, "VTSSPMatrixInTrim", range(-120, 121), lambda v: "%.1f" % (v / 10), lambda t: scaled(t, 10))
    sweep(out, "VTSSPMatrixInTrim@lfe-35", range(-120, 121), lambda v: "%.1f" % ((v - 35) / 10),
          lambda t: scaled(t, 10))
    names(out, "VTSOffOn", ["Off", "On"])
    names(out, "VTSPhase", ["Normal", "Reverse"])
    names(out, "VTSEQCurveType", ["PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"])
    names(out, "VTSMuteSwMode", ["Mute", "On"])
    names(out, "VTSSpeakerSelect", ["A", "B", "C", "D"])
    names(out, "VTSSPMatrixChType", ["---", "Monitor", "LFE"])
    names(out, "VTSSPMatrixFilterMethod", ["IIR", "FIR", "THRU"])
    names(out, "VTSSPMatrixFilterType", ["HPF", "LPF", "THRU"])
    names(out, "VTSSPMatrixFilterTypeLfe", ["LPF", "THRU"])
    names(out, "VTSSPMatrixFilterLpfFreq", ["80", "120"])
    names(out, "VTSSPMatrixFilterHPFSlope", ["12dB/Butt", "12dB/Link", "24dB/Butt", "24dB/Link"])
    names(out, "VTSSPMatrixFilterLPFSlope", ["24dB/Butt", "24dB/Link"])
    names(out, "VTSLockStatus", ["Unlock", "Lock"])
    names(out, "VTSIpSelectMode", ["Link Local", "DHCP", "Static IP(UnitID)", "Static IP(Manual)"])
    names(out, "VTSCompKnee", ["Hard", "Soft1", "Soft2", "Soft3", "Soft4", "Soft5"], by_name=True)
    blocks, i = [], 0
    while i < len(out):
        name = out[i].split("\t", 1)[0]
        j = i
        while j < len(out) and j - i < BLOCK and out[j].split("\t", 1)[0] == name:
            j += 1
        crc = zlib.crc32("".join(line + "\n" for line in out[i:j]).encode("ascii"))
        blocks.append("%s\t%s\t%d\t%08x" % (name, out[i].split("\t")[1], j - i, crc))
        i = j
    with open(os.path.join(OUT, "formatters_expected.txt"), "w") as f:
        f.write("\n".join(blocks) + "\n")


if __name__ == "__main__":
    main()
