#!/usr/bin/env python3
"""Reference tables for the routing menu tests, written from the rules of the routing menus on their own
(not from the C++): every ID query over IDs -5..260 x sample-rate index -1..7, and the menu trees of every
patch-point menu and of the setup wizard's three menus at index 0, 2 and 4.

Usage: gen_routing_reference.py [output folder]  (writes routing_ids.tsv and menu_trees.txt; default: the
checked-in copies under tests/data/Editor/views/patch)
"""
import sys
from pathlib import Path

IDS = range(-5, 261)
RATES = range(-1, 8)


# --- Block ends, stated as the block-end table gives them ---------------------------------------------
def end_menu_id(i, fs):
    def by_rate(low, mid, high):
        return low if fs <= 1 else mid if fs <= 3 else high
    if 1 <= i <= 8:
        return 8
    if 9 <= i <= 24:
        return 24
    if 25 <= i <= 88:
        return by_rate(88, 56, 40)
    if 89 <= i <= 96:
        return by_rate(96, 96, 92)
    if 97 <= i <= 104:
        return by_rate(104, 104, 100)
    if i in (105, 106, 107, 180):
        return i
    if 108 <= i <= 139:
        return by_rate(139, 139, 123)
    if i in (140, 141):
        return 141
    if i in (142, 143):
        return 143
    if 144 <= i <= 175:
        return by_rate(175, 175, 159)
    if i in (176, 177):
        return 177
    if i in (178, 179):
        return 179
    if 181 <= i <= 212:
        return by_rate(212, 212, 196)
    if 213 <= i <= 218:
        return 218
    return 0


# --- Existence, as the numbered existence rules state it ----------------------------------------------
def exist_source_channel(i, fs):
    if 25 <= i <= 88:
        if i <= 40:
            return True
        if i <= 56:
            return fs <= 3
        return fs <= 1
    for lo, hi, limit in ((89, 96, 93), (97, 104, 101), (108, 139, 124), (144, 175, 160), (181, 212, 197)):
        if lo <= i <= hi:
            return fs <= 3 or i < limit
    return True


def out_patch(i):
    if 1 <= i <= 8:
        return 162, i - 1
    if 9 <= i <= 24:
        return 165, i - 9
    if 25 <= i <= 88:
        return 168, i - 25
    return 0, None


# --- Default names with empty labels and all speaker-set and output formats 0 --------------------------
def channel_name(fs, i, output):
    none = "---"
    if 1 <= i <= 8:
        return ("Analog Out %0d" if output else "Analog In %0d") % (i - 1 + 1)
    if 9 <= i <= 24:
        return ("AES/EBU Out %02d" if output else "AES/EBU In %02d") % (i - 9 + 1)
    if 25 <= i <= 88:
        if (i >= 57 and fs >= 2) or (i >= 41 and fs >= 4):
            return none
        return ("Dante Out %02d" if output else "Dante In %02d") % (i - 25 + 1)
    if 89 <= i <= 96:
        return none if i >= 93 and fs >= 4 else "CH Strip Out%d" % (i - 88)
    if 97 <= i <= 104:
        return none if i >= 101 and fs >= 4 else "CH Strip%d Ins Send" % (i - 96)
    fixed = {105: "PFL Bus Out", 106: "AFL Bus Out", 107: "RTB Bus Out", 140: "Downmix Meter L",
             141: "Downmix Meter R", 142: "Headphone Meter L", 143: "Headphone Meter R", 176: "Downmix Out L",
             177: "Downmix Out R", 178: "Headphone Out L", 179: "Headphone Out R", 180: "Oscillator"}
    if i in fixed:
        return fixed[i]
    if 108 <= i <= 139:
        return none if i >= 124 and fs >= 4 else "Meter Out%d" % (i - 107)
    if 144 <= i <= 175:
        # No main monitor, cue or studio outputs: every output is an auxiliary one.
        return none if i >= 160 and fs >= 4 else "AUX %02d" % (i - 144 + 1)
    if 181 <= i <= 212:
        # No speaker set runs through the matrix.
        return none if i >= 197 and fs >= 4 else "SPK Matrix Out %02d" % (i - 181 + 1)
    if 213 <= i <= 218:
        # Every set goes to the direct outputs but has no outputs.
        return "Direct SPK Out %d" % (i - 212)
    return none


# --- Range writes: cells of a 40-cell run that setMultiValue writes --------------------------------------
def multi_cells(i, fs, cells=40):
    if i in (0, 105, 106, 107, 180):
        return cells
    last = {
        range(1, 9): 8, range(9, 25): 24,
        range(25, 89): 88 if fs <= 1 else 56 if fs <= 3 else 40,
        range(89, 97): 96 if fs <= 3 else 92, range(97, 105): 104 if fs <= 3 else 100,
        range(108, 140): 139 if fs <= 3 else 123, range(140, 142): 141, range(142, 144): 143,
        range(144, 176): 175 if fs <= 3 else 159, range(176, 178): 177, range(178, 180): 179,
        range(181, 213): 212 if fs <= 3 else 196, range(213, 219): 218,
    }
    for block, end in last.items():
        if i in block:
            return 0 if i > end else min(cells, end - i + 1)
    return 0


# --- The builders as the builder table gives them: (form, titles, IDs per rate band, entry text) ---------
def band(fs):
    return 0 if fs <= 1 else 1 if fs <= 3 else 2


def ids(bands, fs):
    lo, hi = bands[band(fs)]
    return list(range(lo, hi + 1))


def dante_subs(fs, fmt):
    if band(fs) == 0:
        return [("Dante1-32", [(i, fmt % (i - 24)) for i in range(25, 57)]),
                ("Dante33-64", [(i, fmt % (i - 24)) for i in range(57, 89)])]
    if band(fs) == 1:
        return [("Dante1-32", [(i, fmt % (i - 24)) for i in range(25, 57)])]
    return [("Dante1-16", [(i, fmt % (i - 24)) for i in range(25, 41)])]


def sub(title, bands, text):
    return lambda fs: [("sub", title, [(i, text(i)) for i in ids(bands, fs)])]


def single(i, text):
    return lambda fs: [("entry", i, text)]


BUILDERS = {
    "NoAssign": single(0, "---"),
    "Dante": lambda fs: [("sub", t, e) for t, e in dante_subs(fs, "Dante In %02d")],
    "DanteOut": lambda fs: [("sub", t, e) for t, e in dante_subs(fs, "Dante Out %02d")],
    "Analog": sub("Analog", [(1, 8)] * 3, lambda i: "Analog In %0d" % i),
    "AnalogOut": sub("Analog", [(1, 8)] * 3, lambda i: "Analog Out %0d" % i),
    "AES_EBU": sub("AES/EBU", [(9, 24)] * 3, lambda i: "AES/EBU In %02d" % (i - 8)),
    "AES_EBUOut": sub("AES/EBU", [(9, 24)] * 3, lambda i: "AES/EBU Out %02d" % (i - 8)),
    "ChStripOut": sub("CH Strip Out", [(89, 96), (89, 96), (89, 92)], lambda i: "CH Strip Out %d" % (i - 88)),
    "ChStripInsSend": sub("CH Strip Ins Send", [(97, 104), (97, 104), (97, 100)],
                          lambda i: "CH Strip%d Ins Send " % (i - 96)),
    "PFLBusOut": single(105, "PFL Bus Out"),
    "AFLBusOut": single(106, "AFL Bus Out"),
    "RTBBusOut": single(107, "RTB Bus Out"),
    "MonitorMatrixMeterOut": sub("Monitor Matrix Meter Out", [(108, 139), (108, 139), (108, 123)],
                                 lambda i: "Meter Out%d" % (i - 107)),
    "DownMixMeterOut": sub("Downmix Meter Out", [(140, 141)] * 3,
                           lambda i: "Downmix Meter " + "LR"[i - 140]),
    "HeadphoneMeterOut": sub("Headphone Meter Out", [(142, 143)] * 3,
                             lambda i: "Headphone Meter " + "LR"[i - 142]),
    "MonitorMatrixOut": sub("Monitor Matrix Out", [(144, 175), (144, 175), (144, 159)],
                            lambda i: "AUX %02d" % (i - 143)),
    "DownMixOut": sub("Downmix Out", [(176, 177)] * 3, lambda i: "Downmix Out " + "LR"[i - 176]),
    "HeadphoneOut": sub("Headphone Out", [(178, 179)] * 3, lambda i: "Headphone Out " + "LR"[i - 178]),
    "OSC": single(180, "Oscillator"),
    "SpMatrixOut": sub("SPK Matrix Out", [(181, 212), (181, 212), (181, 196)],
                       lambda i: "SPK Matrix Out %02d" % (i - 180)),
    "AltSpeakerOut": sub("Direct SPK Out", [(213, 218)] * 3, lambda i: "Direct SPK Out %d" % (i - 212)),
}

# The menus of the selection operations, builders in order.
MENUS = {
    "MonitorSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "ChStripOut", "ChStripInsSend", "PFLBusOut",
                      "AFLBusOut", "RTBBusOut", "SpMatrixOut", "AltSpeakerOut", "OSC"],
    "SpeakerSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "ChStripOut", "ChStripInsSend", "PFLBusOut",
                      "AFLBusOut", "RTBBusOut", "MonitorMatrixMeterOut", "DownMixMeterOut", "HeadphoneMeterOut",
                      "MonitorMatrixOut", "DownMixOut", "HeadphoneOut", "OSC"],
    "ReturnSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "SpMatrixOut", "AltSpeakerOut"],
    "ChannelStripSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "SpMatrixOut", "AltSpeakerOut", "OSC"],
    "TbMicSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "ChStripOut", "OSC"],
    "OutputSource": ["NoAssign", "Dante", "Analog", "AES_EBU", "ChStripOut", "PFLBusOut", "AFLBusOut",
                     "RTBBusOut", "MonitorMatrixMeterOut", "DownMixMeterOut", "HeadphoneMeterOut",
                     "MonitorMatrixOut", "DownMixOut", "HeadphoneOut", "SpMatrixOut", "AltSpeakerOut", "OSC"],
    "OutputPort": ["NoAssign", "DanteOut", "AnalogOut", "AES_EBUOut"],
}

# Every source builder once: the IDs some source menu can offer.
SOURCE_BUILDERS = [b for b in BUILDERS if b not in ("DanteOut", "AnalogOut", "AES_EBUOut")]


def offered(i, fs):
    for b in SOURCE_BUILDERS:
        for item in BUILDERS[b](fs):
            if item[0] == "entry" and item[1] == i:
                return True
            if item[0] == "sub" and any(e[0] == i for e in item[2]):
                return True
    return False


def flag(b):
    return "1" if b else "0"


def id_table():
    rows = ["id\tfs\tend\texists\toutAddress\toutIndex\tinName\toutName\tmultiCells\toffered"]
    for fs in RATES:
        for i in IDS:
            address, index = out_patch(i)
            rows.append("\t".join([
                str(i), str(fs), str(end_menu_id(i, fs)), flag(exist_source_channel(i, fs)), str(address),
                "-" if index is None else str(index), channel_name(fs, i, False), channel_name(fs, i, True),
                str(multi_cells(i, fs)), flag(offered(i, fs))]))
    return "\n".join(rows) + "\n"


# The setup wizard's menus: the same builders with default names, asked for marks by a wizard that holds a
# fixed set of taken inputs and outputs and names the direct speaker outputs itself.
WIZARD_MENUS = {
    "WizardMonitorSource": MENUS["MonitorSource"],
    "WizardOutput": MENUS["OutputPort"],
    "WizardTbMicSource": MENUS["TbMicSource"],
}
WIZARD_TAKEN_INPUTS = {25, 26, 90, 105, 180, 214}
WIZARD_TAKEN_OUTPUTS = {1, 2, 25, 57}
OUTPUT_BUILDERS = ("DanteOut", "AnalogOut", "AES_EBUOut")


def wizard_alt_label(n):
    return "Speaker Set B %d" % (n + 1) if n < 2 else "Direct SPK Out %d" % (n - 1)


def wizard_builder(b):
    def build(fs):
        items = []
        for item in BUILDERS[b](fs):
            if item[0] == "entry":
                entries = [(item[1], item[2])]
            else:
                entries = item[2]
            marked = []
            for i, text in entries:
                if b == "AltSpeakerOut":
                    text = wizard_alt_label(i - 213)
                if b != "NoAssign":
                    taken = WIZARD_TAKEN_OUTPUTS if b in OUTPUT_BUILDERS else WIZARD_TAKEN_INPUTS
                    text += "*" if i in taken else ""
                marked.append((i, text))
            items.append(("entry", marked[0][0], marked[0][1]) if item[0] == "entry"
                         else ("sub", item[1], marked))
        return items
    return build


def menu_trees(current=60):
    out = []
    menus = [(name, builders, lambda b: BUILDERS[b]) for name, builders in MENUS.items()]
    menus += [(name, builders, wizard_builder) for name, builders in WIZARD_MENUS.items()]
    for name, builders, builder in menus:
        for fs in (0, 2, 4):
            lines, leaves = [], 0
            for b in builders:
                for item in builder(b)(fs):
                    if item[0] == "entry":
                        _, i, text = item
                        t = i == current
                        lines.append('"%s" id=%d checkable=%d checked=%d' % (text, i, t, t))
                        leaves += 1
                    else:
                        _, title, entries = item
                        ticked = any(i == current for i, _ in entries)
                        lines.append('menu "%s" entries=%d checkable=%d checked=%d'
                                     % (title, len(entries), ticked, ticked))
                        for i, text in entries:
                            t = i == current
                            lines.append('  "%s" id=%d checkable=%d checked=%d' % (text, i, t, t))
                        leaves += len(entries)
            out.append("== %s fs=%d current=%d leaves=%d" % (name, fs, current, leaves))
            out.extend(lines)
    return "\n".join(out) + "\n"


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[5] / \
        "tests/data/Editor/views/patch"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "routing_ids.tsv").write_text(id_table())
    (folder / "menu_trees.txt").write_text(menu_trees())


if __name__ == "__main__":
    main()
