#!/usr/bin/env python3
"""Writes user_assignable_reference.txt: the text colour of key colours and the outline of every run of keys
on the User Assignable place panel.

Lightness model: HSL lightness is the mean of the largest and smallest of red, green and blue (0 to 255),
computed in doubles on 16-bit channels as the toolkit does, so an exact half goes up or down with the rounding
of the doubles; text is white below 128, black from 128 on. Line: "light RRGGBB lightness white|black", for every
grey, the 16 palette colours and a fixed pseudo-random set.

Outline model: the run lo..hi covers, row by row (five keys to a row), the keys from lo (or column 0) to hi (or
column 4); each row spans from 3 pixels left of its first cell (x 4 + 74c) to 3 pixels right of its last
(x 79 + 74c), rows from y 29 + 75r to 104 + 75r. The outline walks down the right side (a step takes the new
row's top), along the bottom, up the left side (a step takes the old row's bottom) and closes on its first
point. Line: "outline lo hi" and the points "x,y".

Run: python3 gen_user_assignable_reference.py [output-dir] (default: tests/data/Editor/settings); the test
generated.user_assignable_reference fails when the checked-in file differs.
"""
import os
import sys

PALETTE = [0x001F3F, 0x0074D9, 0x7FDBFF, 0x39CCCC, 0x019875, 0x2ECC40, 0x01FF70, 0xFFDC00,
           0xAA7A40, 0xFF851B, 0xFF4136, 0x85144B, 0xF012BE, 0xB10DC9, 0xAAAAAA, 0xDDDDDD]


def lightness(rgb):
    # As the toolkit computes it: 16-bit channels as fractions in doubles, the mean of the largest and the
    # smallest rounded to 16 bits, then scaled to 0..255 to the nearest.
    channels = [((rgb >> shift) & 0xFF) * 257 / 65535.0 for shift in (16, 8, 0)]
    mean = 0.5 * (max(channels) + min(channels))
    wide = int(mean * 65535 + 0.5)
    return (wide + 128) // 257


def colours():
    out = [g * 0x010101 for g in range(256)] + PALETTE
    state = 12345
    for _ in range(200):
        state = (state * 1103515245 + 12345) % (1 << 31)
        out.append(state & 0xFFFFFF)
    return out


def outline(lo, hi):
    rows = list(range(lo // 5, hi // 5 + 1))
    first = {r: (lo % 5 if r == rows[0] else 0) for r in rows}
    last = {r: (hi % 5 if r == rows[-1] else 4) for r in rows}

    def left(r):
        return 4 + 74 * first[r]

    def right(r):
        return 79 + 74 * last[r]

    top = [29 + 75 * r for r in rows]
    bottom = [104 + 75 * r for r in rows]
    points = [(left(rows[0]), top[0]), (right(rows[0]), top[0])]
    for i in range(1, len(rows)):
        if right(rows[i]) != points[-1][0]:
            points += [(points[-1][0], top[i]), (right(rows[i]), top[i])]
    points.append((points[-1][0], bottom[-1]))
    points.append((left(rows[-1]), bottom[-1]))
    for i in range(len(rows) - 2, -1, -1):
        if left(rows[i]) != points[-1][0]:
            points += [(points[-1][0], bottom[i]), (left(rows[i]), bottom[i])]
    points.append(points[0])
    return points


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "Editor", "settings")
    os.makedirs(out, exist_ok=True)
    lines = []
    for rgb in colours():
        value = lightness(rgb)
        lines.append(f"light {rgb:06X} {value} {'white' if value < 128 else 'black'}")
    for lo in range(35):
        for hi in range(lo + 1, 35):
            lines.append(f"outline {lo} {hi} " + " ".join(f"{x},{y}" for x, y in outline(lo, hi)))
    with open(os.path.join(out, "user_assignable_reference.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
