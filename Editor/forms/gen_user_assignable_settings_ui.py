#!/usr/bin/env python3
"""Writes UserAssignableSettingsTab.ui and UserAssignableColorPopup.ui: the User Assignable tab (the key place
panel of 35 cells, five to a row, the arrow, 35 editor rows in two columns of 18 and 17 with their headers, the
white selection frame) and the 560 x 140 pop-up of 16 key colour buttons.

Run: python3 gen_user_assignable_settings_ui.py [output-dir] (default: beside this script) and check in the .ui
files with the script; the test generated.user_assignable_settings_form fails when they differ.
"""
from settings_ui import (DARK_TEXT, FORM_GREY, NUMBER_CELL, SMALL, W, address, align, colours, font, form, label,
                         pixmap, write_forms)
from ui_xml import boolean, number, palette, prop

KEYS = 35
LEFT_ROWS = 18
FILL = boolean("autoFillBackground", True)
CLICK_FOCUS = prop("focusPolicy", "<enum>Qt::ClickFocus</enum>")

PANEL = colours(Window="#323c44")
WHITE_TEXT = colours(WindowText=("#ffffff", "#6f6e6b"))
WHITE = colours(Window="#ffffff")
CELL = colours(WindowText=("#ffffff", "#6f6e6b"), Window="#019875")
LABEL_EDITOR = colours(WindowText=("#ffffff", "#6f6e6b"), Base=("#ffffff", "#666666"), Window="#666666")
COLOUR_BUTTON = colours(Button="#666666", ButtonText=("#ffffff", "#cccccc"), Highlight="#019875",
                        HighlightedText="#ffffff")
PULL_DOWN = colours(Button="#666666", ButtonText=("#ffffff", "#cccccc"), Highlight=("#019875", "#becada"),
                    HighlightedText="#ffffff")


def place_cell(n):
    i = n - 1
    geo = (7 + 74 * (i % 5), 32 + 75 * (i // 5), 70, 70)
    p = f"m_pUserAssignablePlace{n}"
    # The key label comes from the processor or a setup file: shown as plain text, never as markup.
    return W("QWidget", p, geo, CLICK_FOCUS, pal=CELL, fill=True, children=[
        label(f"{p}Number", (0, 0, 20, 15), str(n), SMALL, align()),
        W("QLabel", f"{p}Label", (0, 10, 70, 60), align(), boolean("wordWrap", True),
          prop("textFormat", "<enum>Qt::PlainText</enum>")),
    ])


def place_panel():
    return W("QWidget", "m_pUserAssignablePlace", (97, 52, 380, 575), pal=PANEL, fill=True, children=[
        label("m_pUserAssignablePlaceLabel", (7, 5, 366, 16), "User Assignable", align(), pal=WHITE_TEXT),
        W("QWidget", "m_pSelectPlace", (5, 30, 74, 74), pal=WHITE, fill=True),
    ] + [place_cell(n) for n in range(1, KEYS + 1)])


def headers(side, x):
    """The four column captions of one column of rows whose left edge is x."""
    return [label(f"m_pUserAssignable{side}{kind}Label", (x + dx, 15, w, 20), kind, align(), pal=DARK_TEXT)
            for kind, dx, w in (("Label", 20, 77), ("Color", 98, 40), ("Function", 139, 111),
                                ("Parameter", 251, 77))]


def row(n):
    k = n - 1
    p = f"m_pUserAssignable{n}"
    geo = (587 + 355 * (k // LEFT_ROWS), 35 + 34 * (k % LEFT_ROWS), 328, 33)
    editor = W("MultiLineTextEditController", f"{p}Label", (20, 0, 77, 33), SMALL,
               *([number("addressX", k)] if k else []), align(), number("editHeight", 40),
               address("SMD_ITEM_UID_UserAssignLabel"), pal=LABEL_EDITOR, fill=True)
    colour = W("ColorPushButtonController", f"{p}Color", (98, 0, 40, 33), SMALL,
               prop("textAlignment", "<set>Qt::AlignLeft|Qt::AlignVCenter</set>"), number("textRightMargin", 15),
               pixmap("pulldown_color_white.png"), pal=COLOUR_BUTTON, fill=True)

    def pull_down(kind, geo, image):
        return W("PullDownButtonController", f"{p}{kind}", geo, SMALL, number("maximumValue", 65535),
                 boolean("textSingleLine", False), number("textRightMargin", 10), pixmap(image), pal=PULL_DOWN,
                 fill=True)

    return W("QWidget", p, geo, CLICK_FOCUS, children=[
        label(f"{p}Number", (0, 0, 19, 33), str(n), SMALL, align(), pal=NUMBER_CELL, fill=True),
        editor,
        colour,
        pull_down("Function", (139, 0, 111, 33), "pulldown_111x33.png"),
        pull_down("Parameter", (251, 0, 77, 33), "pulldown_77x33.png"),
    ])


def frame_strips():
    return [W("QWidget", f"m_pSelectFrame{side}", geo, pal=WHITE, fill=True)
            for side, geo in (("Top", (585, 33, 332, 2)), ("Left", (585, 35, 2, 33)), ("Right", (915, 35, 2, 33)),
                              ("Bottom", (585, 68, 332, 2)))]


def user_assignable_settings_tab():
    top = [palette(colours(Window=FORM_GREY)), font(10, "M+ 1c regular", antialias=True), FILL]
    widgets = ([place_panel(), label("m_pArrowLabel", (501, 295, 61, 59), None,
                                     pixmap("arrow_user_assignable.png", "pixmap"))]
               + headers("Left", 587) + [row(n) for n in range(1, LEFT_ROWS + 1)]
               + headers("Right", 942) + [row(n) for n in range(LEFT_ROWS + 1, KEYS + 1)]
               + frame_strips())
    return form("UserAssignableSettingsTab", (1360, 663), top, widgets)


# The pop-up makes its buttons in this order; place, colour and slot follow from the number alone.
POPUP_ORDER = (1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 13, 12, 10, 9, 11)


def user_assignable_color_popup():
    buttons = [W("ColorPushButtonController", f"m_pColor{n}Button", (70 * ((n - 1) % 8), 70 * ((n - 1) // 8), 70, 70),
                 fill=True) for n in POPUP_ORDER]
    return form("UserAssignableColorPopup", (560, 140), [font(8, "M+ 1c regular")], buttons, top="QDialog")


if __name__ == "__main__":
    write_forms({"UserAssignableSettingsTab.ui": user_assignable_settings_tab(),
                 "UserAssignableColorPopup.ui": user_assignable_color_popup()})
