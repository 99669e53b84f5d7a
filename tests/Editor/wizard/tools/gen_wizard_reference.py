#!/usr/bin/env python3
"""Reference answers of the setup wizard's bookkeeping, written from the wizard's rules on their own (not from
the C++): block ends, spans, channel budget, destination clashes, block sizes, marks, page checks, the
sample-rate change and the high-rate budget, over seeded random answer sets at sample-rate indexes 0..5.

Every operation starts again from the case's answers. Lines are tab-separated; a message's line breaks are
written as "\\n".

Usage: gen_wizard_reference.py [output folder]  (writes wizard_reference.tsv; default: the checked-in copy
under tests/data/Editor/wizard)
"""
import random
import sys
from pathlib import Path

CASES = 2000
SEED = 20261217

SPEAKER_CHANNELS = {0: 2, 1: 6, 2: 8, 3: 10, 4: 12, 5: 12}
SOURCE_CHANNELS = {1: 1, 2: 2, 3: 6, 4: 8, 5: 10, 6: 12, 7: 12}
ORDERS = {0: 1, 1: 3, 2: 2, 3: 2, 4: 1, 5: 1}


def block_end(i, fs):
    """The last ID of the block holding i at rate index fs, 0 outside every block."""
    high = fs >= 4
    mid = fs >= 2
    table = [
        (1, 8, 8), (9, 24, 24), (25, 88, 40 if high else 56 if mid else 88),
        (89, 96, 92 if high else 96), (97, 104, 100 if high else 104),
        (108, 139, 123 if high else 139), (140, 141, 141), (142, 143, 143),
        (144, 175, 159 if high else 175), (176, 177, 177), (178, 179, 179),
        (181, 212, 196 if high else 212), (213, 218, 218),
    ]
    if i in (105, 106, 107, 180):
        return i
    for lo, hi, end in table:
        if lo <= i <= hi:
            return end
    return 0


def span(first, width, fs):
    if first == 0:
        return set()
    last = min(first + max(width, 1) - 1, block_end(first, fs))
    return set(range(first, last + 1))


class Answers:
    def __init__(self):
        self.fs, self.fmt, self.order = 1, 0, 0
        self.ms = [[0, 0, ""] for _ in range(8)]
        self.ss = [0] * 4
        self.cue = [[0, 0] for _ in range(4)]
        self.dest = [0] * 4
        self.tb = 0

    def copy(self):
        a = Answers()
        a.fs, a.fmt, a.order = self.fs, self.fmt, self.order
        a.ms = [list(r) for r in self.ms]
        a.ss = list(self.ss)
        a.cue = [list(r) for r in self.cue]
        a.dest = list(self.dest)
        a.tb = self.tb
        return a

    def text(self):
        return "%d,%d,%d|%s|%s|%s|%s|%d" % (
            self.fs, self.fmt, self.order, ";".join("%d:%d:%s" % tuple(r) for r in self.ms),
            ",".join(map(str, self.ss)), ";".join("%d:%d" % tuple(r) for r in self.cue),
            ",".join(map(str, self.dest)), self.tb)

    # --- channel counts ---
    def budget(self):
        return 16 if self.fs >= 4 else 32

    def cue_sum(self):
        return sum(c[0] for c in self.cue)

    def inputs(self):
        return sum(SOURCE_CHANNELS.get(r[0], 0) for r in self.ms) + self.cue_sum()

    def outputs(self):
        return SPEAKER_CHANNELS.get(self.fmt, 0) + self.cue_sum()

    def set_width(self, s):
        return SPEAKER_CHANNELS.get(self.fmt, 0) if s == 0 else 2

    # --- marks ---
    def marked_inputs(self):
        taken = set()
        for f, i, _ in self.ms:
            taken |= span(i, SOURCE_CHANNELS.get(f, 0), self.fs)
        for f, i in self.cue:
            taken |= span(i, f, self.fs)
        if self.tb:
            taken.add(self.tb)
        return taken

    def marked_outputs(self):
        taken = set()
        for s in range(4):
            taken |= span(self.ss[s], self.set_width(s), self.fs)
        for c in range(4):
            taken |= span(self.dest[c], self.cue[c][0], self.fs)
        return taken

    # --- checks, each returning (result..., message) ---
    def entry(self, cue, row, first):
        if first == 0:
            return 0, ""
        width = self.cue[row][0] if cue else self.set_width(row)
        mine = span(first, width, self.fs)
        names = []
        for s in range(4):
            if (cue or s != row) and mine & span(self.ss[s], self.set_width(s), self.fs):
                names.append("Speaker Set " + "ABCD"[s])
        for c in range(4):
            if (not cue or c != row) and mine & span(self.dest[c], self.cue[c][0], self.fs):
                names.append("Cue Mix Output %d" % (c + 1))
        if not names:
            return 0, ""
        return 1, "The selected destination is already used in " + "/".join(names) + "."

    def size(self, first, channels):
        if first == 0 or channels == 0:
            return 0, ""
        if block_end(first, self.fs) - first + 1 < channels:
            return 1, "Insurfficient number of channels for the selected speaker format."
        return 0, ""

    def monitor_format(self, row, fmt):
        inputs = self.inputs() - SOURCE_CHANNELS.get(self.ms[row][0], 0) + SOURCE_CHANNELS.get(fmt, 0)
        if inputs > self.budget() or self.outputs() > self.budget():
            return 0, "", "Maximum number of channels exceeded."
        self.ms[row][0] = fmt
        return 1, str(self.budget() - inputs), ""

    def cue_format(self, row, fmt):
        change = SOURCE_CHANNELS.get(fmt, 0) - self.cue[row][0]
        inputs, outputs = self.inputs() + change, self.outputs() + change
        if inputs > self.budget() or outputs > self.budget():
            return 0, "", "Maximum number of channels exceeded."
        self.cue[row][0] = fmt
        return 1, str(self.budget() - inputs), ""

    def validate(self, cue):
        headings = [("F", "Select format in "), ("S", "Select source in "), ("D", "Select destination in "),
                    ("FS", "Select format, source in "), ("SD", "Select source, destination in "),
                    ("FD", "Select format, destination in ")]
        lists = {key: [] for key, _ in headings}
        rows = self.cue if cue else self.ms
        for n, r in enumerate(rows):
            missing = ("F" if r[0] == 0 else "") + ("S" if r[1] == 0 else "")
            if cue:
                missing += "D" if self.dest[n] == 0 else ""
            allowed = ("F", "S", "D", "FS", "SD", "FD") if cue else ("F", "S")
            if missing in allowed:
                lists[missing].append("#%d" % (n + 1))
        parts = [h + "/".join(lists[key]) for key, h in headings if lists[key]]
        if not parts:
            return 1, ""
        return 0, "\n".join(parts)

    # --- rate change and budget ---
    def set_fs(self, fs):
        old, self.fs = self.fs, fs

        def clear(pred, sources_only=None):
            for r in self.ms:
                if pred(r[1]):
                    r[1] = 0
            for r in self.cue:
                if pred(r[1]):
                    r[1] = 0
            if sources_only:
                return
            for s in range(4):
                if pred(self.ss[s]):
                    self.ss[s] = 0
            for c in range(4):
                if pred(self.dest[c]):
                    self.dest[c] = 0
            if pred(self.tb):
                self.tb = 0

        if old <= 1 and 2 <= fs <= 3:
            clear(lambda i: 57 <= i <= 88)
        elif old <= 3 and fs >= 4:
            clear(lambda i: 41 <= i <= 88)
            if 93 <= self.tb <= 96:
                self.tb = 0
            clear(lambda i: 93 <= i <= 96 or 101 <= i <= 104 or 197 <= i <= 212, sources_only=True)
        self.review()

    def drop_cues(self, total):
        for c in (3, 2, 1, 0):
            if total <= 16:
                break
            if self.cue[c][0] != 0:
                total -= self.cue[c][0]
                self.cue[c] = [0, 0]
                self.dest[c] = 0
        return total

    def review(self):
        if self.fs < 4:
            return
        self.drop_cues(self.outputs())
        if self.fmt in (4, 5):
            self.ss[3] = 0
        total = self.drop_cues(self.inputs())
        for k in range(7, -1, -1):
            if total <= 16:
                break
            if 1 <= self.ms[k][0] <= 7:
                total -= SOURCE_CHANNELS[self.ms[k][0]]
                self.ms[k][0] = 0
                self.ms[k][1] = 0


# --- Random answers, drawn only from what the wizard's menus offer at the case's rate -----------------------
def existing(lo, hi, fs):
    end = block_end(lo, fs)
    return list(range(lo, min(hi, end) + 1))


def input_blocks(fs):
    return [existing(25, 88, fs), existing(1, 8, fs), existing(9, 24, fs), existing(89, 96, fs),
            existing(97, 104, fs), [105, 106, 107, 180], existing(181, 212, fs), existing(213, 218, fs)]


def output_blocks(fs):
    return [existing(25, 88, fs), existing(1, 8, fs), existing(9, 24, fs)]


def tb_blocks(fs):
    return [existing(25, 88, fs), existing(1, 8, fs), existing(9, 24, fs), existing(89, 96, fs), [180]]


def pick(rng, blocks, empty=0.3):
    if rng.random() < empty:
        return 0
    block = rng.choice(blocks)
    if rng.random() < 0.4:
        return rng.choice(block[-4:])  # near the block's end
    return rng.choice(block)


def random_answers(rng):
    a = Answers()
    a.fs = rng.randrange(6)
    a.fmt = rng.randrange(6)
    a.order = rng.randrange(ORDERS[a.fmt])
    busy = rng.random()
    for k in range(8):
        a.ms[k] = [rng.randrange(1, 8) if rng.random() < busy else 0, pick(rng, input_blocks(a.fs)),
                   "S%d" % (k + 1) if rng.random() < 0.5 else ""]
    a.ss = [pick(rng, output_blocks(a.fs), 0.5) for _ in range(4)]
    a.cue = [[rng.randrange(3), pick(rng, input_blocks(a.fs))] for _ in range(4)]
    a.dest = [pick(rng, output_blocks(a.fs), 0.4) for _ in range(4)]
    a.tb = pick(rng, tb_blocks(a.fs), 0.5)
    return a


def ranges(ids):
    out, run = [], None
    for i in sorted(ids):
        if run and i == run[1] + 1:
            run[1] = i
        else:
            run = [i, i]
            out.append(run)
    return ",".join(str(a) if a == b else "%d-%d" % (a, b) for a, b in out) or "-"


def esc(message):
    return message.replace("\n", "\\n")


def case_lines(n, rng):
    a = random_answers(rng)
    lines = ["case\t%d" % n, "answers\t" + a.text(),
             "nums\t%d\t%d" % (a.inputs(), SPEAKER_CHANNELS.get(a.fmt, 0)),
             "marksIn\t" + ranges(a.marked_inputs()), "marksOut\t" + ranges(a.marked_outputs())]
    for _ in range(3):
        cue = rng.randrange(2)
        row = rng.randrange(4)
        first = pick(rng, output_blocks(a.fs), 0.1)
        result, message = a.copy().entry(cue, row, first)
        lines.append("entry\t%d\t%d\t%d\t%d\t%s" % (cue, row, first, result, message))
    for _ in range(2):
        first = pick(rng, input_blocks(a.fs), 0.1)
        channels = rng.choice([0, 1, 2, 2, 6, 8, 10, 12])
        result, message = a.copy().size(first, channels)
        lines.append("size\t%d\t%d\t%d\t%s" % (first, channels, result, message))
    row, fmt = rng.randrange(8), rng.randrange(8)
    b = a.copy()
    ok, text, message = b.monitor_format(row, fmt)
    lines.append("monitorFormat\t%d\t%d\t%d\t%s\t%s\t%d" % (row, fmt, ok, text, message, b.ms[row][0]))
    row, fmt = rng.randrange(4), rng.randrange(3)
    b = a.copy()
    ok, text, message = b.cue_format(row, fmt)
    lines.append("cueFormat\t%d\t%d\t%d\t%s\t%s\t%d" % (row, fmt, ok, text, message, b.cue[row][0]))
    lines.append("remain\t%d\t%d" % (a.outputs(), a.budget() - a.outputs()))
    for cue in (0, 1):
        result, message = a.copy().validate(cue)
        lines.append("validate\t%d\t%d\t%s" % (cue, result, esc(message)))
    b = a.copy()
    fs = rng.randrange(6)
    b.set_fs(fs)
    lines.append("setFs\t%d\t%s" % (fs, b.text()))
    b = a.copy()
    b.review()
    lines.append("review\t" + b.text())
    return lines


def reference():
    rng = random.Random(SEED)
    lines = []
    for n in range(CASES):
        lines.extend(case_lines(n, rng))
    return "\n".join(lines) + "\n"


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[4] / \
        "tests/data/Editor/wizard"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "wizard_reference.tsv").write_text(reference())


if __name__ == "__main__":
    main()
