#!/usr/bin/env python3
"""Block commands of the crosspoint grid over every anchor and release cell of a 6 x 6 grid.

Run: python3 gen_block_reference.py [output-dir]. Written independently of the C++ code from the grid's
block table and the memory's local rule for block writes. One line per (anchor, release) pair:

    anchor release | QA a b d e | on r,c r,c ... | ON a b d e

with cells as (row, column) and the anchor and release as cell indexes (row * 6 + column). "QA" is the
Quick Assign command the grid sends, "on" the crosspoints it then switches on, "ON" the command of "On"
(the same corners are sent for "Off").
"""
import os
import sys

ROWS = COLUMNS = 6


def quick_assign_command(anchor, release):
    lo, hi = min(anchor, release), max(anchor, release)
    r1, c1 = divmod(lo, COLUMNS)
    r2, c2 = divmod(hi, COLUMNS)
    n = min(r2 - r1, abs(c2 - c1))
    if r1 == r2:
        return (r1, c1, r1, c2)
    if c1 == c2:
        return (r1, c1, r2, c1)
    if release > anchor:
        return (r1, c1, r1 + n, c2)
    if c2 > c1:
        return (r2 - n, c2 - n, r2, c2)
    return (r2 - n, c2 + n, r2, c2)


def on_command(anchor, release):
    lo, hi = min(anchor, release), max(anchor, release)
    r1, c1 = divmod(lo, COLUMNS)
    r2, c2 = divmod(hi, COLUMNS)
    return (r1, min(c1, c2), r2, max(c1, c2))


def quick_assign_cells(first_row, first_column, last_row, last_column):
    """The memory's rule: a row run, a column run, or one crosspoint per row stepping toward the last
    column."""
    if last_row < first_row:
        return []
    if first_row == last_row:
        return [(first_row, c) for c in range(first_column, last_column + 1)]
    if first_column == last_column:
        return [(r, first_column) for r in range(first_row, last_row + 1)]
    step = 1 if last_column > first_column else -1
    cells = []
    for k, r in enumerate(range(first_row, last_row + 1)):
        c = first_column + step * k
        if 0 <= c < COLUMNS:
            cells.append((r, c))
    return cells


def lines():
    out = []
    for anchor in range(ROWS * COLUMNS):
        for release in range(ROWS * COLUMNS):
            if anchor == release:
                continue
            qa = quick_assign_command(anchor, release)
            cells = sorted(set(quick_assign_cells(*qa)))
            out.append("%d %d | QA %d %d %d %d | on %s | ON %d %d %d %d" % (
                anchor, release, *qa, " ".join("%d,%d" % rc for rc in cells), *on_command(anchor, release)))
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "data", "Editor", "views", "matrix")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "block_commands_6x6.txt"), "w") as f:
        f.write("\n".join(lines()) + "\n")


if __name__ == "__main__":
    main()
