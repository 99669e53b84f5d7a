#!/usr/bin/env python3
"""Writes SystemSettingsTab.ui, the System tab's Designer form: the studio speaker auto-mute grid, the metering
point and talkback filter blocks and the output patch locks (Dante 1-64, AES/EBU 1-16, Analog 1-8).

Run: python3 gen_system_ui.py [output-dir] (default: beside this script) and check in the .ui file with the
script; the test generated.system_settings_form fails when they differ.
"""
from settings_ui import (BLACK_FRAME, BOLD, CAPTION_CELL, CHECK_BASE, CHECK_BOX_L, CHECK_BOX_S, DARK_TEXT,
                         HEADING, ORANGE_BAR, SMALL, W, address, align, check_box_cell, colours, font, form,
                         label, lock_column_headers, lock_row, tab_top, write_forms)
from ui_xml import boolean, number, text

# ---- Studio speaker auto-mute grid: 8 studio speaker columns (c) against 8 channel rows (r) ----------------

GRID_COLUMN_LABEL = colours(WindowText="#333333", Window=("#cccccc", "#666666"), Light=("#cccccc", "#666666"))
GRID_ROW_LABEL = colours(WindowText=("#333333", "#000000"), Window="#cccccc")
GRID_BASE = colours(Window=("#666666", "#000000"))
GRID_BUTTON = colours(Button="#666666", Highlight="#666666")
MUTE = "m_pStudioListenSpeakerAutoMute"


def grid_row(r, x0, y):
    """Row label and the eight cells of channel r, the row's top at y in its parent, the label at x0."""
    widgets = [label(f"{MUTE}Channel{r}Label", (x0, y, 29, 33), f"CH {r}", SMALL, align(), pal=GRID_ROW_LABEL,
                     fill=True)]
    for c in range(1, 9):
        widgets.append(check_box_cell(f"{MUTE}Channel{r}Sls{c}Base", f"{MUTE}Channel{r}Sls{c}Button",
                                      (x0 + 30 + 42 * (c - 1), y, 41, 33), (8, 5, 25, 23), CHECK_BOX_L,
                                      "SMD_ITEM_UID_ComProcSlsAutoCutConf", c - 1, r - 1, base_pal=GRID_BASE,
                                      button_pal=GRID_BUTTON))
    return widgets


def auto_mute_grid():
    widgets = [label(f"{MUTE}Label", (12, 22, 141, 16), "Studio Speaker Mute", BOLD, pal=DARK_TEXT)]
    widgets += [label(f"{MUTE}Sls{c}Label", (42 + 42 * (c - 1), 59, 41, 17), f"STU {c}", SMALL, align(),
                      pal=GRID_COLUMN_LABEL, fill=True) for c in range(1, 9)]
    for r in range(1, 5):
        widgets += grid_row(r, 12, 77 + 34 * (r - 1))
    rows5to8 = [w for r in range(5, 9) for w in grid_row(r, 0, -2 + 34 * (r - 5))]
    widgets.append(W("QWidget", f"{MUTE}Channel5To8", (12, 213, 365, 133), children=rows5to8))
    return widgets


# ---- Metering point and talkback filter -------------------------------------------------------------------

METER_BUTTON = colours(Button="#373636", ButtonText=("#949494", "#6f6e6b"), Highlight=("#019875", "#becada"),
                       HighlightedText="#ffffff")


def metering_and_filter():
    def choice(name, x, caption, checked):
        return W("ColorPushButtonController", name, (x, 0, 78, 21), text(caption), boolean("checkable", True),
                 *([boolean("checked", True)] if checked else []), boolean("autoExclusive", True),
                 pal=METER_BUTTON, fill=True)

    meter = W("QWidget", "m_pMeterPosition", (12, 445, 335, 23), font(9), pal=BLACK_FRAME, fill=True, children=[
        label("m_pMeterPositionLabel", (1, 1, 175, 21), "Monitor Matrix Out Metering", number("margin", 3),
              pal=CAPTION_CELL, fill=True),
        W("ButtonGroupController", "m_pMeterPositionGroup", (177, 1, 157, 21),
          address("SMD_ITEM_UID_MonProcMtrxOutMeterPosition"), children=[
              choice("m_pMeterPositionPreChAttButton", 0, "Pre Trim", True),
              choice("m_pMeterPositionPostChAttButton", 79, "Post Trim", False)]),
    ])
    iir = W("QWidget", "m_pIIRFilterChange", (12, 514, 335, 23), font(9), pal=BLACK_FRAME, fill=True, children=[
        label("m_pIIRFilterChangeLabel", (1, 1, 310, 21), "Use IIR filter for main monitor while talkback is on",
              number("margin", 3), pal=CAPTION_CELL, fill=True),
        check_box_cell("m_pIIRFilterChangeBase", "m_pIIRFilterChangeButton", (311, 1, 23, 21), (5, 5, 13, 12),
                       CHECK_BOX_S, "SMD_ITEM_UID_ComProcTbSpfLink", base_pal=CHECK_BASE),
    ])
    return [meter, iir]


# ---- Output patch locks -----------------------------------------------------------------------------------

DANTE = "m_pDanteOut"
DANTE_LABEL = "SMD_ITEM_UID_OutPatchDanteDescript"
DANTE_LOCK = "SMD_ITEM_UID_OutPatchDanteLock"


def rows(prefix, numbers, origin, label_address, lock_address):
    """Lock rows in the order the forms create them: all numbers, all label fields, then each lock cell."""
    x, y0 = origin
    made = [lock_row(prefix, n, (x, y0 + 17 * k), label_address, lock_address) for k, n in enumerate(numbers)]
    return [m[0] for m in made], [m[1] for m in made], [m[2] for m in made]


def dante_1_to_32():
    widgets = [label("m_pOutputPatchLockLabel", (397, 22, 141, 16), "Output Patch Lock", BOLD, pal=DARK_TEXT),
               W("QWidget", f"{DANTE}VerticalBar", (397, 59, 4, 322), pal=ORANGE_BAR, fill=True),
               label(f"{DANTE}Label", (410, 56, 81, 16), "Dante Out", BOLD, pal=HEADING)]
    widgets += lock_column_headers(f"{DANTE}LeftLabellLabel", f"{DANTE}LeftLockLabel", (402, 110))
    numbers, fields, locks = rows(DANTE, range(1, 17), (402, 110), DANTE_LABEL, DANTE_LOCK)
    lower_numbers, lower_fields, lower_locks = rows(DANTE, range(17, 33), (5, 1), DANTE_LABEL, DANTE_LOCK)
    container = W("QWidget", f"{DANTE}17To32", (397, 381, 173, 272), children=[
        W("QWidget", f"{DANTE}17To32VerticalBar", (0, 0, 4, 272), pal=ORANGE_BAR, fill=True),
        *lower_numbers, *lower_fields, *lower_locks])
    return widgets + numbers + [container] + fields + locks


def dante_33_to_64():
    headers = lock_column_headers(f"{DANTE}RightLabelLabel", f"{DANTE}RightLockLabel", (0, 17))
    numbers, fields, locks = rows(DANTE, range(33, 65), (0, 17), DANTE_LABEL, DANTE_LOCK)
    return [W("QWidget", f"{DANTE}33To64", (580, 93, 168, 560), children=headers + numbers + fields + locks)]


def block(prefix, heading, heading_width, bar_top, bar_height, heading_y, first_row, count, column_label, item):
    widgets = [W("QWidget", f"{prefix}VerticalBar", (768, bar_top, 4, bar_height), pal=ORANGE_BAR, fill=True),
               label(f"{prefix}Label", (781, heading_y, heading_width, 16), heading, BOLD, pal=HEADING)]
    widgets += lock_column_headers(column_label, f"{prefix}LockLabel", (773, first_row))
    numbers, fields, locks = rows(prefix, range(1, count + 1), (773, first_row),
                                  f"SMD_ITEM_UID_OutPatch{item}Descript", f"SMD_ITEM_UID_OutPatch{item}Lock")
    return widgets + numbers + fields + locks


def aes_and_analog():
    return (block("m_pAESEBUOut", "AES / EBU Out", 111, 59, 322, 56, 110, 16, "m_pAESEBUOutLabellLabel", "Aes")
            + block("m_pAnalogOut", "Analog Out", 81, 467, 186, 467, 518, 8, "m_pAnalogOutLabelLabel", "Analog"))


def system_settings_tab():
    top, size = tab_top()
    widgets = auto_mute_grid() + metering_and_filter() + dante_1_to_32() + dante_33_to_64() + aes_and_analog()
    return form("SystemSettingsTab", size, top, widgets)


if __name__ == "__main__":
    write_forms({"SystemSettingsTab.ui": system_settings_tab()})
