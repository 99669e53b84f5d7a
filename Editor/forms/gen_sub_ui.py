#!/usr/bin/env python3
"""Writes the Designer form of the sub view (trims, MUTE rows, lip-sync and LFE, oscillator, snapshot area,
talkback keys and mic trims) from the tables below.

Run: python3 gen_sub_ui.py [output-dir] (default: beside this script) and check in the .ui file with the
script; the test generated.sub_forms fails when it differs from what the tables give.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_monitor_ui as base  # noqa: E402
from gen_monitor_ui import W, address, boolean, enum, flags, font, number, pixmap, prop, text  # noqa: E402

base.CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "ButtonGroupController": ("QGroupBox", "ButtonGroupController.h", True),
    "KnobController": ("QWidget", "KnobController.h", False),
}

REGULAR = "M+ 1c regular"
CENTRED = "Qt::AlignHCenter|Qt::AlignVCenter"


def rgb(r, g=None, b=None):
    g = r if g is None else g
    b = r if b is None else b
    return f"#{r:02x}{g:02x}{b:02x}"


def look(roles):
    """roles: role -> (active and inactive colour, disabled colour)."""
    return base.palette({k: v[0] for k, v in roles.items()}, {k: v[1] for k, v in roles.items()})


VIEW = look({"Window": (rgb(0), rgb(0)), "Base": (rgb(255), rgb(0))})
SECTION = look({"Window": (rgb(38), rgb(38))})
LINE = look({"Window": (rgb(0), rgb(0))})
CAPTION = look({"WindowText": (rgb(153), rgb(120))})
TITLE = look({"WindowText": (rgb(141), rgb(120))})
NUMBER = look({"WindowText": (rgb(153), rgb(120)), "Window": (rgb(38), rgb(38))})
KNOB = look({"WindowText": (rgb(153), rgb(0)), "Text": (rgb(0), rgb(121)), "ButtonText": (rgb(0), rgb(124)),
             "Base": (rgb(0), rgb(0)), "Window": (rgb(38), rgb(38)),
             "Highlight": (rgb(0, 158, 230), rgb(0, 56, 99))})
MUTE = look({"Button": (rgb(236, 105, 65), rgb(38)), "ButtonText": (rgb(255), rgb(255)), "Base": (rgb(0), rgb(0)),
             "Highlight": (rgb(55, 54, 54), rgb(38)), "HighlightedText": (rgb(153), rgb(0))})
AUTO_CUT = look({"WindowText": (rgb(0), rgb(106, 104, 100)), "Base": (rgb(255), rgb(236, 105, 65)),
                 "Window": (rgb(236, 105, 65), rgb(236, 105, 65))})
SWITCH = look({"Button": (rgb(55, 54, 54), rgb(38)), "ButtonText": (rgb(153), rgb(0)), "Base": (rgb(0), rgb(0)),
               "Highlight": (rgb(1, 152, 117), rgb(38)), "HighlightedText": (rgb(255), rgb(0))})
OSCILLATOR = look({"Button": (rgb(55, 54, 54), rgb(55, 54, 54)), "ButtonText": (rgb(153), rgb(111, 110, 107)),
                   "Highlight": (rgb(1, 152, 117), rgb(190, 202, 218)), "HighlightedText": (rgb(255), rgb(255))})
STORE = look({"Button": (rgb(55, 54, 54), rgb(38)), "ButtonText": (rgb(153), rgb(0)),
              "Highlight": (rgb(255, 153, 0), rgb(190, 202, 218)), "HighlightedText": (rgb(255), rgb(255))})
HEADING = look({"WindowText": (rgb(238), rgb(120)), "Window": (rgb(102), rgb(102))})
TALKBACK = look({"Button": (rgb(65, 77, 87), rgb(38)), "ButtonText": (rgb(122, 126, 129), rgb(0)),
                 "Base": (rgb(0), rgb(0)), "Highlight": (rgb(1, 152, 117), rgb(51, 153, 255)),
                 "HighlightedText": (rgb(255), rgb(255))})

PAN = prop("appearanceType", "<enum>KnobController::Pan</enum>")

# Column n = 1..8 of the four trim sections: number label (x, y), knob (x, y).
COLUMNS = {1: ((75, 20), (52, 39)), 2: ((143, 20), (120, 39)), 3: ((211, 21), (188, 40)), 4: ((277, 20), (255, 39)),
           5: ((346, 21), (323, 40)), 6: ((413, 20), (390, 39)), 7: ((481, 21), (458, 40)), 8: ((548, 20), (525, 39))}
# The order in which the columns' widgets were laid down.
COLUMN_ORDER = ((1, "Label"), (1, "Knob"), (2, "Label"), (2, "Knob"), (3, "Label"), (3, "Knob"), (4, "Label"),
                (4, "Knob"), (5, "Knob"), (5, "Label"), (6, "Knob"), (6, "Label"), (7, "Label"), (7, "Knob"),
                (8, "Knob"), (8, "Label"))
CUE_MUTE_ORDER = (7, 3, 2, 6, 4, 8, 1, 5)
TALKBACK_ORDER = (1, 2, 4, 3, 8, 6, 5, 7)
# Talkback mic trims: label name, caption, label rect, knob name, knob rect, x, y.
MIC_TRIMS = (("m_pTrim1Label_2", "1-1", (57, 34, 31, 22), "m_pTbTrim12Knob", (107, 53, 54, 52), 0, 1),
             ("m_pTrim2Label_2", "1-2", (124, 34, 31, 22), "m_pTbTrim11Knob", (40, 53, 54, 52), 0, 0),
             ("m_pTrim4Label_2", "2-2", (124, 111, 31, 22), "m_pTbTrim22Knob", (107, 130, 54, 52), 1, 1),
             ("m_pTrim3Label_2", "2-1", (57, 112, 31, 22), "m_pTbTrim21Knob", (40, 131, 54, 52), 1, 0))
OSCILLATORS = (("m_p50HzButton", "50Hz"), ("m_p100HzButton", "100Hz"), ("m_p400HzButton", "400Hz"),
               ("m_p1kHzButton", "1kHz"), ("m_p10kHzButton", "10kHz"), ("m_p2kHzButton", "Pink Noise(500Hz-2kHz)"),
               ("m_p20kHzButton", "Pink Noise(20Hz-20kHz)"))
RAISED = ("m_freeWidget", "m_MonitorSourceWidget", "m_MonitorSourceTrimWidget", "m_CueSourceTrimWidget",
          "m_CueSendWidget", "m_SLSSendWidget", "m_LipSyncDelayWidget", "m_freeWidget2", "m_OSCSourceWidget",
          "m_freeWidget3", "m_pOSCButtonGroup", "m_freeWidget4", "m_SnapShotWidget", "m_pStoreButton",
          "m_pRecallButton", "m_freeWidget5", "m_TalkbackWidget", "m_freeWidget6", "m_freeWidget7", "m_TBTrimWidget",
          "m_SnapShotListBackGround")


class ZOrder:
    """A <zorder> entry of the view: uic raises the named widget, in list order, after building all."""
    cls, children = "", ()

    def __init__(self, name):
        self.name = name

    def xml(self, indent):
        return f"{' ' * indent}<zorder>{self.name}</zorder>"


def x_of(x):
    return [number("addressX", x)] if x else []


def y_of(y):
    return [number("addressY", y)] if y else []


def region(name, geo, children=()):
    return W("QWidget", name, geo, SECTION, children=children)


def line(name, geo):
    return W("QWidget", name, geo, LINE)


def header(name, caption):
    return W("QLabel", name, (16, 2, 111, 16), CAPTION, text(caption), fill=False)


def title(name, geo, caption):
    return W("QLabel", name, geo, TITLE, text(caption), fill=False)


def knob(name, geo, addr, suffix, x=0, y=0, pan=True, points=8, extra=()):
    props = [KNOB, font(points)] + ([PAN] if pan else []) + list(extra) + [address(addr)] + x_of(x) + y_of(y)
    return W("KnobController", name, geo, *props, text(suffix, "suffix"))


def number_label(name, geo, caption):
    return W("QLabel", name, geo, NUMBER, text(caption))


def trim_section(name, prefix, title_name, width, caption, addr, geo, extra=()):
    columns = []
    for n, kind in COLUMN_ORDER:
        (lx, ly), (kx, ky) = COLUMNS[n]
        if kind == "Label":
            columns.append(number_label(f"{prefix}{n}Label", (lx, ly, 16, 22), str(n)))
        else:
            columns.append(knob(f"{prefix}{n}Knob", (kx, ky, 54, 52), addr, "dB", n - 1))
    return region(name, geo, [title(title_name, (39, 2, width, 16), caption)] + columns + list(extra))


def mute(name, n, addr):
    return W("ColorPushButtonController", name, (44 + 68 * (n - 1), 91, 68, 21), MUTE, font(8), text("MUTE"),
             boolean("checkable", True), number("frameThick", 1), address(addr), *x_of(n - 1))


def auto_cut(n):
    return W("QLabel", f"m_pSLSAutoCut{n}Label", (44 + 68 * (n - 1), 91, 68, 21), AUTO_CUT, font(8), text("MUTE"),
             flags("alignment", CENTRED))


def lfe_switch(name, x, addr):
    return W("ColorPushButtonController", name, (x, 93, 68, 21), SWITCH, font(8), text("ON"),
             boolean("checkable", True), number("frameThick", 1), address(addr))


def heading(name, geo, caption):
    return W("QLabel", name, geo, HEADING, text(caption), flags("alignment", CENTRED))


def talkback_key(n):
    k = n - 1
    return W("ColorPushButtonController", f"m_pTalkback{n}Button", (26 + 84 * (k % 2), 38 + 84 * (k // 2), 70, 70),
             TALKBACK, text(f"Talkback\nDest {n}"), boolean("checkable", True), number("frameThick", 1),
             address("SMD_ITEM_UID_ComProcTbDestOnForGui"), *x_of(k))


def sub_view():
    cue_mutes = [line("m_CueSendBKLine", (0, 91, 633, 1)), line("m_CueSendBKLine_2", (0, 111, 633, 1))]
    cue_mutes += [mute(f"m_pCueCUT{n}Button", n, "SMD_ITEM_UID_ComProcCueOnForGui") for n in CUE_MUTE_ORDER]
    sls_mutes = [line("m_SLSSendBKLine", (0, 91, 633, 1)), line("m_SLSSendBKLine_2", (0, 111, 633, 1))]
    for n in range(1, 9):
        sls_mutes += [mute(f"m_pSLSCUT{n}Button", n, "SMD_ITEM_UID_ComProcSlsOnForGui"), auto_cut(n)]
    lip_sync = [
        title("m_pLipSyncDelayLabel", (39, 20, 101, 16), "Lip Sync Delay"),
        knob("m_pLipSyncKnob", (52, 39, 54, 52), "SMD_ITEM_UID_MonProcMainMonLipSyncDlyExt", "ms", pan=False,
             points=7, extra=[number("stepAmount", 50)]),
        line("m_LipSynkDelayBKLine", (0, 93, 633, 1)),
        lfe_switch("m_pLFETrimButton", 180, "SMD_ITEM_UID_SpProcLfeTrimOn"),
        lfe_switch("m_pLFEFilterButton", 316, "SMD_ITEM_UID_SpProcLfeFilter"),
        title("m_pLFETrimLabel", (189, 71, 61, 16), "LFE Trim"),
        title("m_pLFEFilterLabel", (320, 71, 71, 16), "LFE Filter"),
    ]
    oscillators = [W("ColorPushButtonController", name, (0, 22 * k, 140, 21), OSCILLATOR, font(8), text(caption),
                     boolean("checkable", True), boolean("autoExclusive", True))
                   for k, (name, caption) in enumerate(OSCILLATORS)]
    snapshot_list = W("QScrollArea", "m_pSnapShotList", (21, 39, 342, 463), enum("frameShape", "QFrame::NoFrame"),
                      enum("verticalScrollBarPolicy", "Qt::ScrollBarAsNeeded"),
                      enum("horizontalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"), boolean("widgetResizable", False),
                      fill=False, children=[W("QWidget", "m_pSnapShotScrollArea", (0, 0, 325, 463), fill=False)])
    mic_trims = []
    for label_name, caption, label_geo, knob_name, knob_geo, x, y in MIC_TRIMS:
        mic_trims += [number_label(label_name, label_geo, caption),
                      knob(knob_name, knob_geo, "SMD_ITEM_UID_ComProcTbDestLevel", "dB", x, y)]
    widgets = [
        region("m_freeWidget", (4, 148, 1146, 7)),
        region("m_MonitorSourceWidget", (4, 157, 633, 21), [header("m_pMonitorSourceLabel", "Monitor")]),
        trim_section("m_MonitorSourceTrimWidget", "m_pTrim", "m_pMonitorSourceTrimLabel", 131, "Monitor Source Trim",
                     "SMD_ITEM_UID_MonMtrxMainMonSourceTrim", (4, 180, 633, 90)),
        trim_section("m_CueSourceTrimWidget", "m_pCueTrim", "m_pCueSourceTrimLabel", 111, "Cue Source Trim",
                     "SMD_ITEM_UID_MonMtrxCueSourceTrim", (4, 271, 633, 90)),
        trim_section("m_CueSendWidget", "m_pCueSend", "m_pCueSendLabel", 110, "Cue Output Trim",
                     "SMD_ITEM_UID_ComProcCueChAtt", (4, 362, 633, 113), cue_mutes),
        trim_section("m_SLSSendWidget", "m_pSLSSend", "m_pSLSSendLabel", 171, "Studio Speaker Output Trim",
                     "SMD_ITEM_UID_ComProcSlsChAtt", (4, 475, 633, 113), sls_mutes),
        region("m_LipSyncDelayWidget", (4, 588, 633, 113), lip_sync),
        region("m_freeWidget2", (4, 702, 633, 21)),
        region("m_OSCSourceWidget", (640, 157, 140, 21), [header("m_pOSCSourceLabel", "Oscillator")]),
        region("m_freeWidget3", (640, 180, 140, 14)),
        W("ButtonGroupController", "m_pOSCButtonGroup", (640, 195, 140, 153),
          address("SMD_ITEM_UID_MonProcOscSourceSel"), fill=False, children=oscillators),
        region("m_freeWidget4", (640, 349, 140, 374), [
            knob("m_pOSCKnob", (45, 39, 54, 52), "SMD_ITEM_UID_MonProcOscTrim", "dB", pan=False),
            title("m_pOSCTrimLabel", (26, 20, 100, 16), "Oscillator Trim")]),
        region("m_SnapShotWidget", (783, 157, 185, 21), [header("m_pSnapShotLabel", "Snapshot")]),
        W("ColorPushButtonController", "m_pStoreButton", (969, 157, 78, 21), STORE, font(8), text("Store"),
          number("frameThick", 0)),
        W("ColorPushButtonController", "m_pRecallButton", (1048, 157, 78, 21), STORE, font(8), text("Recall"),
          number("frameThick", 0)),
        region("m_freeWidget5", (1127, 157, 23, 21)),
        region("m_SnapShotListBackGround", (783, 180, 367, 543), [
            heading("m_pNoLabel", (23, 15, 45, 22), "No"),
            heading("m_pNameLabel", (69, 15, 220, 22), "Name"),
            heading("m_pLockLabel", (290, 15, 54, 22), ""),
            snapshot_list,
            W("QLabel", "m_LockIcon", (311, 20, 11, 12), text(""), pixmap("icon_lock_bk.png", "pixmap"), fill=False)]),
        region("m_TalkbackWidget", (1153, 157, 205, 375), [
            header("m_pTalkBackLabel", "Talkback"), line("m_TalkbackBKLine", (0, 21, 375, 2))]
            + [talkback_key(n) for n in TALKBACK_ORDER]),
        region("m_freeWidget6", (4, 1146, 1146, 7)),
        region("m_freeWidget7", (1153, 148, 205, 7)),
        region("m_TBTrimWidget", (1153, 533, 205, 190), [
            header("m_pTBTrimLabel", "Trim"), line("m_TrimBKLine", (0, 21, 375, 1))] + mic_trims),
    ] + [ZOrder(name) for name in RAISED]
    top = [VIEW, boolean("autoFillBackground", True), font(10, REGULAR, antialias=True)]
    return base.form("SubView", (1360, 726), top, widgets)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "SubView.ui"), "w", encoding="utf-8", newline="\n") as f:
        f.write(sub_view())


if __name__ == "__main__":
    main()
