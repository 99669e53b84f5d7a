#!/usr/bin/env python3
"""Writes GPISettingsTab.ui, the GPI tab's Designer form: 16 input rows (number, trigger, function, parameter)
and 10 output rows (number, function, parameter, behaviour), 17 pixels apart from y 110.

Run: python3 gen_gpi_settings_ui.py [output-dir] (default: beside this script) and check in the .ui file with
the script; the test generated.gpi_settings_form fails when they differ.
"""
from xml.sax.saxutils import escape

from settings_ui import (BOLD, DARK_TEXT, FORM_GREY, ORANGE_BAR, SMALL, W, address, align, colours, font, form,
                         label, pixmap, write_forms)
from ui_xml import boolean, number, palette, prop, text

INPUT_BAR = colours(Window="#00ff00")
ROW_NUMBER = colours(WindowText=("#333333", "#000000"), Window="#cccccc")
PULL_DOWN = colours(Button="#666666", ButtonText=("#ffffff", "#cccccc"), Highlight=("#019875", "#becada"),
                    HighlightedText="#ffffff")
CLICK_FOCUS = prop("focusPolicy", "<enum>Qt::ClickFocus</enum>")
FILL = boolean("autoFillBackground", True)
BEHAVIOURS = ["Make", "Break", "Pulse"]


def row_y(n):
    return 110 + 17 * (n - 1)


def numbers(prefix, count, x):
    return [label(f"{prefix}{n}Number", (x, row_y(n), 19, 16), str(n), SMALL, FILL, align(), pal=ROW_NUMBER)
            for n in range(1, count + 1)]


def pull_downs(prefix, kind, count, x, width, image, focus=True, extra=lambda n: []):
    """A column of pull-downs: palette, row font, focus policy, filling, then the rest in the form's order."""
    return [W("PullDownButtonController", f"{prefix}{n}{kind}", (x, row_y(n), width, 16), SMALL,
              *([CLICK_FOCUS] if focus else []), FILL, *extra(n), number("textRightMargin", 10), pixmap(image),
              pal=PULL_DOWN) for n in range(1, count + 1)]


def caption(name, x, width, value):
    return label(name, (x, 93, width, 16), value, align(), pal=DARK_TEXT)


def input_section():
    p = "m_pGPIIn"
    return ([W("QWidget", f"{p}VerticalBar", (12, 59, 4, 322), FILL, pal=INPUT_BAR),
             label(f"{p}Label", (25, 56, 51, 16), "GPI In", BOLD, pal=DARK_TEXT)]
            + numbers(p, 16, 17)
            + [caption(f"{p}TriggerLabel", 273, 63, "Trigger")]
            + pull_downs(p, "Trigger", 16, 273, 63, "pulldown_63x16.png")
            + [caption(f"{p}FunctionLabel", 37, 171, "Function")]
            + pull_downs(p, "Function", 16, 37, 171, "pulldown_171x16.png")
            + [caption(f"{p}ParameterLabel", 209, 63, "Parameter")]
            + pull_downs(p, "Parameter", 16, 209, 63, "pulldown_63x16.png", focus=False))


def behaviour_binding(n):
    items = "".join(f"<string>{escape(t)}</string>" for t in BEHAVIOURS)
    x = [number("addressX", n - 1)] if n > 1 else []
    return x + [address("SMD_ITEM_UID_ComProcGpiOutBehave"), prop("textList", f"<stringlist>{items}</stringlist>")]


def output_section():
    p = "m_pGPIOut"
    return ([W("QWidget", f"{p}VerticalBar", (356, 59, 4, 220), FILL, pal=ORANGE_BAR),
             label(f"{p}Label", (369, 56, 61, 16), "GPI Out", BOLD, pal=DARK_TEXT)]
            + numbers(p, 10, 361)
            + [caption(f"{p}FunctionLabel", 381, 206, "Function")]
            + pull_downs(p, "Function", 10, 381, 206, "pulldown_206x16.png")
            + [caption(f"{p}ParameterLabel", 588, 63, "Parameter")]
            + pull_downs(p, "Parameter", 10, 588, 63, "pulldown_63x16.png", focus=False)
            + [caption(f"{p}BehaviorLabel", 652, 63, "Behavior")]
            + pull_downs(p, "Behavior", 10, 652, 63, "pulldown_63x16.png", extra=behaviour_binding))


def gpi_settings_tab():
    top = [palette(colours(Window=FORM_GREY)), font(10, "M+ 1c regular", antialias=True), FILL]
    return form("GPISettingsTab", (1360, 663), top, input_section() + output_section())


if __name__ == "__main__":
    write_forms({"GPISettingsTab.ui": gpi_settings_tab()})
