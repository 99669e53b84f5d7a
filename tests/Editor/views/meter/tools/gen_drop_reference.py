#!/usr/bin/env python3
"""Writes drop_reference.txt: the meter order after every drop of the meter section, from a plain list model.

For n = 1..32 main monitor channels whose order starts reversed (position p shows channel n - 1 - p), every
dragged position src and every gap g (0..n) gives one line "n src g first run": the run of positions from
first on that the drop rewrites, as base-32 digits, or "-" when the drop changes nothing.
Usage: gen_drop_reference.py [output folder, default: tests/data/Editor/views/meter]
"""
import os
import sys

DIGITS = "0123456789abcdefghijklmnopqrstuv"


def drop(order, src, gap):
    if gap in (src, src + 1):
        return None
    out = list(order)
    out.insert(gap if gap < src else gap - 1, out.pop(src))
    return out


def lines():
    for n in range(1, 33):
        order = list(range(n - 1, -1, -1))
        for src in range(n):
            for gap in range(n + 1):
                out = drop(order, src, gap)
                if out is None:
                    yield f"{n} {src} {gap} -"
                    continue
                changed = [p for p in range(n) if out[p] != order[p]]
                first, last = changed[0], changed[-1]
                yield f"{n} {src} {gap} {first} {''.join(DIGITS[v] for v in out[first:last + 1])}"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "..", "..", "data", "Editor", "views", "meter")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(default)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "drop_reference.txt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines()) + "\n")


if __name__ == "__main__":
    main()
