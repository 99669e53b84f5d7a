#!/usr/bin/env python3
"""Writes monitor_matrix_budget.txt: random monitor matrix channel formats with one user choice each and
whether the channel budget lets it through. The model: the limit is 32 channels, 16 above sample-rate index 3;
the input side is the eight monitor source and eight cue source formats, the output side the main monitor,
eight cue and eight studio speaker formats; a choice of a parameter's minimum is always let through, any other
only when its side's sum with the chosen value in place fits the limit.

Line: fs, then the 8 monitor source, 8 cue source, main monitor, 8 cue and 8 studio speaker formats, then the
chosen address, x and value, then 1 (let through) or 0 (refused).

Run: python3 gen_budget_reference.py [output-dir] (default: tests/data/Editor/settings); the test
generated.monitor_matrix_budget_reference fails when the checked-in file differs.
"""
import os
import random
import sys

SOURCE, MAIN, CUE_SOURCE, CUE, SLS = 3, 5, 8, 10, 11
RANGE = {SOURCE: (0, 32), CUE_SOURCE: (0, 2), MAIN: (2, 32), CUE: (0, 2), SLS: (0, 2)}
INPUT = (SOURCE, CUE_SOURCE)
ORDER = ([(SOURCE, x) for x in range(8)] + [(CUE_SOURCE, x) for x in range(8)] + [(MAIN, 0)]
         + [(CUE, x) for x in range(8)] + [(SLS, x) for x in range(8)])


def limit(fs):
    return 16 if fs > 3 else 32


def let_through(fs, config, address, x, value):
    if value == RANGE[address][0]:
        return True
    side = INPUT if address in INPUT else (MAIN, CUE, SLS)
    cells = dict(config)
    cells[(address, x)] = value
    return sum(v for (a, _), v in cells.items() if a in side) <= limit(fs)


def random_config(rng, fs):
    top = limit(fs)
    # Mostly near the budget, so both answers come up; some over it, as after a rise of the sample rate.
    spread = rng.choice((top // 8, top // 4, top // 2))
    config = {}
    for x in range(8):
        config[(SOURCE, x)] = rng.randint(0, spread)
        config[(CUE_SOURCE, x)] = rng.randint(0, 2)
        config[(CUE, x)] = rng.randint(0, 2)
        config[(SLS, x)] = rng.randint(0, 2)
    config[(MAIN, 0)] = rng.randint(2, max(2, spread * 2))
    return config


def lines():
    rng = random.Random(46)
    out = []
    for _ in range(200):
        fs = rng.randint(0, 5)
        config = random_config(rng, fs)
        address = rng.choice((SOURCE, CUE_SOURCE, MAIN, CUE, SLS))
        x = 0 if address == MAIN else rng.randint(0, 7)
        low, high = RANGE[address]
        high = min(high, limit(fs))
        value = rng.randint(low, high)
        if value == config[(address, x)]:
            value = low if value != low else high
        fields = [fs] + [config[c] for c in ORDER] + [address, x, value, int(let_through(fs, config, address, x, value))]
        out.append(" ".join(map(str, fields)))
    return out


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "data", "Editor", "settings")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "monitor_matrix_budget.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines()) + "\n")
