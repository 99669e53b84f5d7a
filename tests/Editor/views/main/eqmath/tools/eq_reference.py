#!/usr/bin/env python3
"""Expected section magnitudes for the EQ math test, computed with scipy.

Classic low-pass and high-pass sections are checked against scipy's Butterworth design, the other classic
sections against the bilinear transform of their analog prototypes (at the prewarped corner), and every
section type, musical ones included, against freqz of the single-precision coefficients the C++ code makes
(read through the coefficient dump tool). The output is the checked-in table the C++ test reads.

usage: eq_reference.py COEFDUMP [OUT_FOLDER]  (writes eq_reference.txt and, through speaker_eq_reference.py,
speaker_eq_reference.txt; default: the checked-in copy under
tests/data/eqmath)
"""
import math
import os
import subprocess
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import speaker_eq_reference  # noqa: E402

FS = 48000
BUTTER_Q = 0.707106

# Evaluation frequencies: log-spaced over the graph's range plus each case's own centre.
EVAL = [20.0, 31.5, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 15000.0, 20000.0]


def design_params(fs, q, freq):
    fs_d = max(fs, 44100)
    f = max(freq, 15.0)
    return fs_d, max(q, 0.1), f


def analog_prototype(ftype, q, gain, w):
    """Analog (b, a) in s for the classic filter types, w the prewarped corner in rad/s."""
    v = 10.0 ** (abs(gain) / 20.0)
    sv = math.sqrt(v)
    boost, cut = gain > 0, gain < 0

    def inv(ba):
        return ba[1], ba[0]

    if ftype == 0:
        ba = ([1, v * w / q, w * w], [1, w / q, w * w])
        return ba if boost else inv(ba) if cut else None
    if ftype == 1:
        if gain < 0:
            return [1, 0, w * w], [1, w / q, w * w]
        return [w / q, 0], [1, w / q, w * w]
    if ftype == 2:
        one = ([1, sv * w], [1, w])
        ba = (np.polymul(one[0], one[0]), np.polymul(one[1], one[1]))
        return ba if boost else inv(ba) if cut else None
    if ftype == 3:
        one = ([sv, w], [1, w])
        ba = (np.polymul(one[0], one[0]), np.polymul(one[1], one[1]))
        return ba if boost else inv(ba) if cut else None
    if ftype in (4, 5, 6, 7) and cut:
        return None
    if ftype == 6:
        return [w], [1, w]
    if ftype == 7:
        return [1, 0], [1, w]
    if ftype == 8:
        ba = ([1, v * w], [1, w])
    elif ftype == 9:
        ba = ([v, w], [1, w])
    elif ftype == 10:
        ba = ([1, w], [1, w / v])
    elif ftype == 11:
        ba = ([v, v * w], [1, v * w])
    else:
        raise ValueError(ftype)
    return ba if boost else inv(ba) if cut else None


def db(b, a, freqs, fs):
    _, h = signal.freqz(b, a, worN=np.asarray(freqs, dtype=float), fs=fs)
    with np.errstate(divide="ignore"):
        return 20.0 * np.log10(np.abs(h))


def eval_freqs(freq):
    return sorted(set(EVAL + [float(freq)]))


def classic_cases():
    cases = []
    for ftype in (4, 5):
        for freq in (30.0, 80.0, 1000.0, 16000.0):
            cases.append(("butter", FS, ftype, 3, BUTTER_Q, 1.0, freq))
    for ftype in (0, 2, 3, 8, 9, 10, 11):
        for gain in (-18.0, -3.5, 3.5, 12.0):
            for q in (0.5, 2.0, 8.0) if ftype == 0 else (1.0,):
                for freq in (250.0, 1000.0, 12000.0):
                    cases.append(("bilinear", FS, ftype, 3, q, gain, freq))
    # Corners below 30 Hz, where single precision moves the response most.
    for ftype in (0, 2, 3):
        for gain in (-12.0, 12.0):
            cases.append(("bilinear", FS, ftype, 3, 2.0, gain, 20.0))
    for gain in (-90.0, 0.0):
        for q in (0.7, 4.0):
            for freq in (250.0, 1000.0, 12000.0):
                cases.append(("bilinear", FS, 1, 3, q, gain, freq))
    for ftype in (6, 7):
        for freq in (250.0, 1000.0, 12000.0):
            cases.append(("bilinear", FS, ftype, 3, 1.0, 1.0, freq))
    return cases


def freqz_cases():
    cases = []
    for curve in (0, 1, 2):
        for gain in (-15.0, -6.0, 6.0, 15.0):
            for freq in (40.0, 1000.0, 15000.0):
                for q in (0.3, 1.4, 10.0):
                    cases.append(("freqz", FS, 0, curve, q, gain, freq))
                for q in (0.1, 1.0, 10.0):
                    cases.append(("freqz", FS, 2, curve, q, gain, freq))
                    cases.append(("freqz", FS, 3, curve, q, gain, freq))
    for curve in (0, 3):
        for ftype in range(12):
            cases.append(("freqz", FS, ftype, curve, 1.4, -6.0 if ftype != 1 else -90.0, 500.0))
            cases.append(("freqz", FS, ftype, curve, 0.707106, 1.0, 5000.0))
    return cases


def coefficients(tool, cases):
    text = "".join("%d %d %d %r %r %r\n" % (c[1], c[2], c[3], c[4], c[5], c[6]) for c in cases)
    out = subprocess.run([tool], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    rows = [line.split() for line in out if line.strip()]
    if len(rows) != len(cases):
        raise SystemExit("coefficient dump gave %d rows for %d cases" % (len(rows), len(cases)))
    return [([float(r[1]), float(r[2]), float(r[3])], [1.0, float(r[4]), float(r[5])]) for r in rows]


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..")
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(tests, "data", "eqmath")
    tool, out_path = sys.argv[1], os.path.join(folder, "eq_reference.txt")
    rows = []
    for case in classic_cases():
        source, fs, ftype, curve, q, gain, freq = case
        fs_d, qd, f = design_params(fs, q, freq)
        if source == "butter":
            b, a = signal.butter(2, f, btype="lowpass" if ftype == 4 else "highpass", fs=fs_d)
        else:
            w = 2.0 * fs_d * math.tan(math.pi * f / fs_d)
            proto = analog_prototype(ftype, qd, gain, w)
            if proto is None:
                b, a = [1.0], [1.0]
            else:
                b, a = signal.bilinear(proto[0], proto[1], fs=fs_d)
        freqs = eval_freqs(freq)
        rows += [(case, fe, m) for fe, m in zip(freqs, db(b, a, freqs, fs))]
    cases = freqz_cases()
    for case, (b, a) in zip(cases, coefficients(tool, cases)):
        freqs = eval_freqs(case[6])
        rows += [(case, fe, m) for fe, m in zip(freqs, db(b, a, freqs, case[1]))]

    with open(out_path, "w") as out:
        out.write("# Generated by tests/Editor/views/main/eqmath/tools/eq_reference.py; do not edit.\n")
        out.write("# source fs filterType curveType q gainDb freq evalFreq expectedDb\n")
        for (source, fs, ftype, curve, q, gain, freq), fe, m in rows:
            # Deep inside a notch the magnitude has no stable value to compare (or none at all at the centre).
            if not math.isfinite(m) or abs(m) > 60.0:
                continue
            out.write("%s %d %d %d %r %r %r %r %.6f\n" % (source, fs, ftype, curve, q, gain, freq, fe, m))
    speaker_eq_reference.write(tool, folder)


if __name__ == "__main__":
    main()
