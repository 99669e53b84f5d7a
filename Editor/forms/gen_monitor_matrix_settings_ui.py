#!/usr/bin/env python3
"""Writes MonitorMatrixSettingsTab.ui, the Monitor Matrix tab's Designer form: one caption and one channel
format pull-down per row, the In section (monitor sources 1-8, cue sources 1-8) beside the Out section (main
monitor, cues 1-8, studio speakers 1-8). Nothing is bound by address name; the tab reads and writes the formats.

Run: python3 gen_monitor_matrix_settings_ui.py [output-dir] (default: beside this script) and check in the .ui
file with the script; the test generated.monitor_matrix_settings_form fails when they differ.
"""
from settings_ui import BOLD, SMALL, W, colours, font, form, label, pixmap, write_forms
from ui_xml import boolean, number, palette, prop

TAB = colours(WindowText="#333333", Light="#878888", Window="#878888")
GREEN_BAR = colours(Window="#33cc00")
ORANGE_BAR = colours(Window="#ff9900")
ROW_CAPTION = colours(WindowText="#999999", Light="#000000", Window="#000000")
FORMAT = colours(Button="#666666", ButtonText=("#ffffff", "#cccccc"), Highlight=("#019875", "#becada"),
                 HighlightedText="#ffffff")
FILL = boolean("autoFillBackground", True)

WIDE = [str(k) for k in range(33)]
MAIN = [str(k) for k in range(2, 33)]
NARROW = ["0", "1", "2"]


def y(r):
    return 110 + 17 * r


def text_list(items):
    inner = "".join(f"<string>{i}</string>" for i in items)
    return prop("textList", f"<stringlist>{inner}</stringlist>")


def caption(name, x, r, text):
    return label(name, (x, y(r), 103, 16), text, SMALL, FILL, number("indent", 5), pal=ROW_CAPTION)


def pull_down(name, x, r, items, minimum=None):
    props = [SMALL, FILL] + ([number("minimumValue", minimum)] if minimum is not None else [])
    props += [number("textRightMargin", 10), pixmap("pulldown_53x16.png"), text_list(items)]
    return W("PullDownButtonController", name, (x, y(r), 53, 16), *props, pal=FORMAT)


def in_section():
    sources = [(f"m_pMonitorSource{n}", f"Monitor Source {n}", WIDE) for n in range(1, 9)]
    cues = [(f"m_pCueSource{n}", f"Cue Source {n}", NARROW) for n in range(1, 9)]
    rows = sources + cues
    return ([W("QWidget", "m_pMonitorMatrixInVerticalBar", (12, 59, 4, 322), pal=GREEN_BAR, fill=True),
             label("m_pMonitorMatrixInLabel", (25, 56, 141, 16), "Monitor Matrix In", BOLD)]
            + [caption(f"{p}Label", 17, r, t) for r, (p, t, _) in enumerate(rows)]
            + [pull_down(f"{p}Format", 121, r, items) for r, (p, _, items) in enumerate(rows)])


def out_section():
    rows = ([("m_pMainMonitor", "Main Monitor", MAIN)] + [(f"m_pCue{n}", f"Cue {n}", NARROW) for n in range(1, 9)]
            + [(f"m_pSls{n}", f"Studio Speaker {n}", NARROW) for n in range(1, 9)])
    return ([W("QWidget", "m_pMonitorMatrixOutVerticalBar", (194, 59, 4, 339), pal=ORANGE_BAR, fill=True),
             label("m_pMonitorMatrixOutLabel", (207, 56, 151, 16), "Monitor Matrix Out", BOLD)]
            + [caption(f"{p}Label", 199, r, t) for r, (p, t, _) in enumerate(rows)]
            + [pull_down(f"{p}Format", 303, r, items, 2 if r == 0 else None) for r, (p, _, items) in enumerate(rows)])


def monitor_matrix_settings_tab():
    top = [palette(TAB), font(10, "M+ 1c regular", antialias=True), FILL]
    return form("MonitorMatrixSettingsTab", (1360, 663), top, in_section() + out_section())


if __name__ == "__main__":
    write_forms({"MonitorMatrixSettingsTab.ui": monitor_matrix_settings_tab()})
