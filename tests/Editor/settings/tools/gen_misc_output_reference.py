#!/usr/bin/env python3
"""Writes misc_output_columns.txt: the MISC tab's derived output columns for the examples of the layout rules
and for random format sets. The model lists every channel in order (main monitor, cue 1-8, studio speaker
1-8; speaker sets A-D, bypassed sets left out), keeps the first 32 and fills the rest (AUX nn from 1, or
blank).

Lines: "monitor <main> <8 cue formats> <8 studio speaker formats>" or "speaker <4 output counts> <4 processing
switches>", then " : " and the 32 row texts joined by "|".

Run: python3 gen_misc_output_reference.py [output-dir] (default: tests/data/Editor/settings); the test
generated.misc_output_columns_reference fails when the checked-in file differs.
"""
import os
import random
import sys

ROWS = 32


def monitor(main, cue, studio):
    channels = [f"Main Monitor {n:02d}" for n in range(1, main + 1)]
    for name, formats in (("Cue", cue), ("STU", studio)):
        for k, f in enumerate(formats, 1):
            channels += {1: [f"{name} {k} (Mono)"], 2: [f"{name} {k} - L", f"{name} {k} - R"]}.get(f, [])
    rows = channels[:ROWS]
    return rows + [f"AUX {m:02d}" for m in range(1, ROWS - len(rows) + 1)]


def speaker(counts, process):
    channels = [letter for letter, n, p in zip("ABCD", counts, process) if p for _ in range(n)]
    rows = channels[:ROWS]
    return rows + [""] * (ROWS - len(rows))


EXAMPLES_MONITOR = [
    (2, [0] * 8, [0] * 8),
    (6, [2, 1] + [0] * 6, [2] + [0] * 7),
    (2, [0, 0, 1] + [0] * 5, [0] * 8),
    (31, [2] + [0] * 7, [0] * 8),
    (32, [2] * 8, [2] * 8),
    (2, [2, 2] + [0] * 6, [0] * 8),
    (2, [0, 2] + [0] * 6, [0] * 8),
]
EXAMPLES_SPEAKER = [
    ([0, 0, 0, 0], [1, 1, 1, 1]),
    ([6, 2, 0, 2], [1, 1, 1, 0]),
    ([2, 6, 0, 0], [0, 1, 1, 1]),
    ([20, 20, 5, 5], [1, 1, 1, 1]),
    ([6, 2, 4, 0], [1, 0, 1, 1]),
]


def lines():
    rng = random.Random(45)
    monitors = list(EXAMPLES_MONITOR)
    speakers = list(EXAMPLES_SPEAKER)
    for _ in range(60):
        main = rng.choice((2, 2, rng.randint(2, 12), rng.randint(2, 32)))
        monitors.append((main, [rng.randint(0, 2) for _ in range(8)], [rng.randint(0, 2) for _ in range(8)]))
        speakers.append(([rng.choice((0, rng.randint(0, 8), rng.randint(0, 32))) for _ in range(4)],
                         [rng.randint(0, 1) for _ in range(4)]))
    out = []
    for main, cue, studio in monitors:
        values = " ".join(str(v) for v in [main] + cue + studio)
        out.append(f"monitor {values} : " + "|".join(monitor(main, cue, studio)))
    for counts, process in speakers:
        values = " ".join(str(v) for v in counts + process)
        out.append(f"speaker {values} : " + "|".join(speaker(counts, process)))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "..", "data", "Editor", "settings")
    out = sys.argv[1] if len(sys.argv) > 1 else default
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "misc_output_columns.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines()) + "\n")


if __name__ == "__main__":
    main()
