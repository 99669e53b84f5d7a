#!/usr/bin/env python3
"""Writes SpeakerMatrixSettingsTab.ui, the Speaker Matrix tab's Designer form: 32 input rows (number, source,
channel type, process type, change-to-IIR cell, filter, cut-off, slope) on a 17-pixel pitch, inputs 17-32 in
their own container so they hide as one, and the speaker allocation section (sets A-D: matrix check box and
format pull-down). Only the channel types are bound by address name; the tab binds the other row controls by
number and keeps the allocation controls unbound.

Run: python3 gen_speaker_matrix_settings_ui.py [output-dir] (default: beside this script) and check in the .ui
file with the script; the test generated.speaker_matrix_settings_form fails when they differ.
"""
from settings_ui import BOLD, SMALL, W, address, align, colours, font, form, indices, label, pixmap, write_forms
from ui_xml import boolean, number, palette, prop, text

TAB = colours(WindowText="#333333", Light="#878888", Window="#878888")
BLUE_BAR = colours(Window="#0068b7")
TITLE = colours(WindowText="#333333")
NUMBER = colours(WindowText=("#333333", "#000000"), Light="#cccccc", Window="#cccccc")
SOURCE = colours(WindowText="#999999", Window="#000000")
PULL_DOWN = colours(Button="#666666", ButtonText=("#ffffff", "#cccccc"), Highlight=("#019875", "#becada"),
                    HighlightedText="#ffffff")
IIR_BASE = colours(Window=("#666666", "#000000"))
IIR_BUTTON = colours(Button=("#666666", "#000000"), Highlight=("#666666", "#000000"))
ALLOCATION_BASE = colours(Window="#666666")
ALLOCATION_BUTTON = colours(Button="#666666", Highlight="#666666")

FILL = boolean("autoFillBackground", True)
CLICK_FOCUS = prop("focusPolicy", "<enum>Qt::ClickFocus</enum>")
CHECKABLE = boolean("checkable", True)
RIGHT_MARGIN = number("textRightMargin", 10)
ROW_PULL_DOWN = "pulldown_77x16 .png"
SET_PULL_DOWN = "pulldown_71x16 .png"
CHECK_BOX = "check_box_s.png"

# Column x on the tab and width; every cell is 16 high.
COLUMNS = {"Number": (17, 19), "Source": (37, 103), "ChannelType": (141, 77), "ProcessType": (219, 77),
           "ChangeToIIRBase": (297, 87), "Filter": (385, 77), "CutOff": (463, 77), "Slope": (541, 77)}
LISTS = {"ChannelType": ["---", "Monitor", "LFE"], "ProcessType": ["IIR", "FIR"],
         "Filter": ["HPF", "LPF", "THRU"], "CutOff": ["80Hz", "120Hz"], "Slope": None}
CONTAINER = (12, 381)


def text_list(items):
    inner = "".join(f"<string>{i}</string>" for i in items)
    return prop("textList", f"<stringlist>{inner}</stringlist>")


def name(n, suffix):
    return f"m_pSpeakerMatrix{n}{suffix}"


def cell(n, suffix, origin):
    """The rectangle of input n's cell of a column, in the parent whose tab position is origin."""
    x, w = COLUMNS[suffix]
    return (x - origin[0], 110 + 17 * (n - 1) - origin[1], w, 16)


def number_cell(n, origin):
    return label(name(n, "Number"), cell(n, "Number", origin), str(n), SMALL, FILL, align(), pal=NUMBER)


def source_cell(n, origin):
    # Contents margins have no Designer property; the tab sets them.
    return W("TextLabelController", name(n, "Source"), cell(n, "Source", origin), SMALL, FILL, pal=SOURCE)


def pull_down(n, suffix, origin):
    props = [SMALL, CLICK_FOCUS, FILL] + indices(n - 1) + [RIGHT_MARGIN, pixmap(ROW_PULL_DOWN)]
    if suffix == "ChannelType":
        props.append(address("SMD_ITEM_UID_SpProcMtrxInType"))
    if LISTS[suffix]:
        props.append(text_list(LISTS[suffix]))
    return W("PullDownButtonController", name(n, suffix), cell(n, suffix, origin), *props, pal=PULL_DOWN)


def change_to_iir(n, origin):
    button = W("ColorPushButtonController", name(n, "ChangeToIIRButton"), (37, 2, 13, 12), FILL, CHECKABLE,
               *indices(n - 1), pixmap(CHECK_BOX), pal=IIR_BUTTON)
    return W("QWidget", name(n, "ChangeToIIRBase"), cell(n, "ChangeToIIRBase", origin), SMALL, CLICK_FOCUS, FILL,
             pal=IIR_BASE, children=[button])


def rows(numbers, origin):
    """Input rows in creation order: column by column, the change-to-IIR cells with their boxes in between."""
    widgets = [number_cell(n, origin) for n in numbers] + [source_cell(n, origin) for n in numbers]
    widgets += [pull_down(n, "ChannelType", origin) for n in numbers]
    widgets += [pull_down(n, "ProcessType", origin) for n in numbers]
    widgets += [change_to_iir(n, origin) for n in numbers]
    for suffix in ("Filter", "CutOff", "Slope"):
        widgets += [pull_down(n, suffix, origin) for n in numbers]
    return widgets


def header():
    headings = [("Source", "Source", 37, 103), ("ChannelType", "CH Type", 141, 77),
                ("ProcessType", "Process Type", 219, 77), ("ChangeToIIR", "Change to IIR", 298, 87),
                ("Filter", "Filter", 385, 77), ("CutOff", "Cutoff", 463, 77), ("Slope", "IIR Slope", 541, 77)]
    return ([W("QWidget", "m_pSpeakerMatrixVerticalBar", (12, 59, 4, 322), pal=BLUE_BAR, fill=True),
             label("m_pSpeakerMatrixLabel", (25, 56, 111, 16), "Speaker Matrix", BOLD, pal=TITLE)]
            + [label(f"m_pSpeakerMatrix{key}Label", (x, 93, w, 16), caption, align(), pal=TITLE)
               for key, caption, x, w in headings])


def inputs_17_to_32():
    bar = W("QWidget", "m_pSpeakerMatrix17To32VerticalBar", (0, 0, 4, 272), pal=BLUE_BAR, fill=True)
    return W("QWidget", "m_pSpeakerMatrix17To32", (*CONTAINER, 606, 272),
             children=[bar] + rows(range(17, 33), CONTAINER))


def allocation():
    prefix = "m_pSpeakerAllocation"
    widgets = [W("QWidget", f"{prefix}VerticalBar", (0, 0, 4, 118), pal=BLUE_BAR, fill=True),
               label(f"{prefix}Label", (13, -3, 141, 16), "Speaker Allocation", BOLD, pal=TITLE),
               label(f"{prefix}SpeakerLabel", (5, 34, 51, 16), "Speaker", align(), pal=TITLE),
               label(f"{prefix}MatrixLabel", (57, 34, 47, 16), "Matrix", align(), pal=TITLE),
               label(f"{prefix}FormatLabel", (105, 34, 71, 16), "Format", align(), pal=TITLE)]
    sets = list(enumerate("ABCD"))
    widgets += [label(f"{prefix}Speaker{s}", (5, 51 + 17 * k, 51, 16), s, SMALL, FILL, align(), pal=NUMBER)
                for k, s in sets]
    for k, s in sets:
        button = W("ColorPushButtonController", f"{prefix}Speaker{s}MatrixButton", (17, 2, 13, 12), FILL, CHECKABLE,
                   pixmap(CHECK_BOX), pal=ALLOCATION_BUTTON)
        widgets.append(W("QWidget", f"{prefix}Speaker{s}MatrixBase", (57, 51 + 17 * k, 47, 16), pal=ALLOCATION_BASE,
                         fill=True, children=[button]))
    widgets += [W("PullDownButtonController", f"{prefix}Speaker{s}Format", (105, 51 + 17 * k, 71, 16), SMALL, FILL,
                  RIGHT_MARGIN, pixmap(SET_PULL_DOWN), pal=PULL_DOWN) for k, s in sets]
    return W("QWidget", prefix, (638, 59, 176, 118), children=widgets)


def speaker_matrix_settings_tab():
    top = [palette(TAB), font(10, "M+ 1c regular", antialias=True), FILL]
    widgets = header() + rows(range(1, 17), (0, 0)) + [inputs_17_to_32(), allocation()]
    return form("SpeakerMatrixSettingsTab", (1360, 663), top, widgets)


if __name__ == "__main__":
    write_forms({"SpeakerMatrixSettingsTab.ui": speaker_matrix_settings_tab()})
