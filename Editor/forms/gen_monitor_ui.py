#!/usr/bin/env python3
"""Writes the Designer forms of the monitor control page and the user key panel from the tables below.

Run: python3 gen_monitor_ui.py [output-dir] (default: beside this script) and check in the .ui files with
the script; the test generated.monitor_forms fails when they differ from what the tables give.
"""
import os
import sys
from xml.sax.saxutils import escape

QRC = "../Images/EditorImages.qrc"
GROUPS = ("active", "inactive", "disabled")


def rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def color(value):
    r, g, b = rgb(value)
    return f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(normal, disabled=None):
    """normal: role -> colour of the active and inactive groups; disabled: role -> colour (default normal)."""
    disabled = normal if disabled is None else disabled
    out = ['<property name="palette">', "<palette>"]
    for group in GROUPS:
        roles = disabled if group == "disabled" else normal
        out.append(f"<{group}>")
        for role, value in roles.items():
            out.append(f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(value)}</brush>'
                       "</colorrole>")
        out.append(f"</{group}>")
    out += ["</palette>", "</property>"]
    return "".join(out)


def prop(name, inner, stdset=True):
    extra = "" if stdset else ' stdset="0"'
    return f'<property name="{name}"{extra}>{inner}</property>'


def geometry(x, y, w, h):
    return prop("geometry", f"<rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>")


def text(value, name="text"):
    return prop(name, f"<string>{escape(value)}</string>")


def address(name):
    return prop("addressName", f'<string notr="true">{escape(name)}</string>')


def number(name, value):
    return prop(name, f"<number>{value}</number>")


def boolean(name, value):
    return prop(name, f"<bool>{'true' if value else 'false'}</bool>")


def enum(name, value):
    return prop(name, f"<enum>{value}</enum>")


def flags(name, value):
    return prop(name, f"<set>{value}</set>")


def pixmap(image, name="pixmaps"):
    return prop(name, f'<pixmap resource="{QRC}">:/Editor/Images/{image}</pixmap>')


def font(points=None, family=None, antialias=False):
    inner = ""
    if family:
        inner += f"<family>{escape(family)}</family>"
    if points:
        inner += f"<pointsize>{points}</pointsize>"
    if antialias:
        inner += "<stylestrategy>PreferAntialias</stylestrategy>"
    return prop("font", f"<font>{inner}</font>")


class W:
    def __init__(self, cls, name, geo, *props, fill=True, children=()):
        self.cls, self.name, self.geo, self.props = cls, name, geo, list(props)
        self.fill, self.children = fill, list(children)

    def xml(self, indent):
        pad = " " * indent
        lines = [f'{pad}<widget class="{self.cls}" name="{self.name}">', pad + " " + geometry(*self.geo)]
        if self.fill:
            lines.append(pad + " " + boolean("autoFillBackground", True))
        lines += [pad + " " + p for p in self.props]
        for child in self.children:
            lines.append(child.xml(indent + 1))
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "IncDecButtonController": ("ColorPushButtonController", "IncDecButtonController.h", False),
    "TextLabelController": ("QWidget", "TextLabelController.h", False),
    "TextEditController": ("TextLabelController", "TextEditController.h", False),
    "ButtonGroupController": ("QGroupBox", "ButtonGroupController.h", True),
}


def used_classes(widgets):
    seen = []
    for w in widgets:
        if w.cls in CUSTOM and w.cls not in seen:
            seen.append(w.cls)
        for c in used_classes(w.children):
            if c not in seen:
                seen.append(c)
    return seen


def form(cls, size, top_props, widgets, tabstops=()):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', f" <class>{cls}</class>",
           f' <widget class="QWidget" name="{cls}">', "  " + geometry(0, 0, *size)]
    out += ["  " + p for p in top_props]
    out += [w.xml(2) for w in widgets]
    out.append(" </widget>")
    if tabstops:
        out.append(" <tabstops>")
        out += [f"  <tabstop>{t}</tabstop>" for t in tabstops]
        out.append(" </tabstops>")
    classes = used_classes(widgets)
    # uic includes the headers in this order; a class's base comes first.
    order = list(CUSTOM)
    out.append(" <customwidgets>")
    for c in sorted(classes, key=order.index):
        extends, header, container = CUSTOM[c]
        out += ["  <customwidget>", f"   <class>{c}</class>", f"   <extends>{extends}</extends>",
                f"   <header>{header}</header>"]
        if container:
            out.append("   <container>1</container>")
        out.append("  </customwidget>")
    out.append(" </customwidgets>")
    out += [" <resources>", f'  <include location="{QRC}"/>', " </resources>", " <connections/>", "</ui>", ""]
    return "\n".join(out)


# ---- Monitor control page -------------------------------------------------------------------------------

KEY = ({"Button": "#414d57", "ButtonText": "#7a7e81", "Base": "#000000", "Highlight": "#019875",
        "HighlightedText": "#ffffff"},
       {"Button": "#262d32", "ButtonText": "#000000", "Base": "#000000", "Highlight": "#262d32",
        "HighlightedText": "#000000"})
PAGE = (KEY[0], {"Button": "#414d57", "ButtonText": "#787878", "Base": "#262d32", "Highlight": "#019875",
                 "HighlightedText": "#ffffff"})
DIM = ({"Button": "#414d57", "ButtonText": "#999999", "Base": "#000000", "Highlight": "#019875",
        "HighlightedText": "#ffffff"},
       {"Button": "#414d57", "ButtonText": "#000000", "Base": "#000000", "Highlight": "#019875",
        "HighlightedText": "#000000"})
MUTE = ({"Button": "#c85104", "ButtonText": "#ffffff", "Base": "#000000", "Highlight": "#414d57",
         "HighlightedText": "#999999"},
        {"Button": "#c85104", "ButtonText": "#000000", "Base": "#000000", "Highlight": "#414d57",
         "HighlightedText": "#000000"})
REF = (KEY[0], {"Button": "#262d32", "ButtonText": "#000000", "Base": "#000000", "Highlight": "#3399ff",
                "HighlightedText": "#ffffff"})
INCDEC = ({"Button": "#414d57", "ButtonText": "#7a7e81", "Highlight": "#019875", "HighlightedText": "#ffffff"},
          {"Button": "#414d57", "ButtonText": "#000000", "Highlight": "#3399ff", "HighlightedText": "#ffffff"})
EDIT = ({"WindowText": "#cccccc", "Window": "#262626"}, {"WindowText": "#6f6e6b", "Window": "#262626"})
DB = ({"WindowText": "#cccccc", "Text": "#ffffff", "Base": "#000000", "Window": "#000000"},
      {"WindowText": "#787878", "Text": "#787878", "Base": "#000000", "Window": "#000000"})
TITLE = ({"WindowText": "#bfbfbf", "ButtonText": "#bfbfbf", "Window": "#505050"},
         {"WindowText": "#787878", "ButtonText": "#787878", "Window": "#505050"})
BAR = ({"Window": "#3b4247"},)
DOWNMIX = ({**KEY[0], "BrightText": "#ffffff"}, {**KEY[1], "BrightText": "#000000"})

COLUMNS = (39, 113, 187, 261)


def look(pair):
    return palette(*pair)


def key_button(name, geo, caption, *extra):
    return W("ColorPushButtonController", name, geo, text(caption), boolean("checkable", True), *extra,
             number("frameThick", 1), look(KEY))


def step_button(name, geo, addr, direction, image):
    return W("IncDecButtonController", name, geo, boolean("autoRepeat", True), address(addr),
             enum("direction", f"IncDecButtonController::{direction}"), pixmap(image), number("frameThick", 1),
             look(INCDEC))


def level_edit(name, geo, addr, points, db_label):
    return W("TextEditController", name, geo, font(points),
             flags("alignment", "Qt::AlignRight|Qt::AlignVCenter"), address(addr), number("wheelStep", 5),
             look(EDIT), children=[db_label])


def db_label(name, geo, points):
    return W("QLabel", name, geo, font(points), text("dB"), look(DB), fill=False)


def title_label(name, geo, caption, points=None):
    props = [font(points)] if points else []
    return W("QLabel", name, geo, *props, text(caption), flags("alignment", "Qt::AlignCenter"), look(TITLE))


def monitor_control_tab():
    sources = [key_button(f"m_pMSrc0{i + 1}Button", (COLUMNS[i % 4], 24 if i < 4 else 99, 70, 70), f"0{i + 1}",
                          address(""), *( [number("addressX", i)] if i else [] )) for i in range(8)]
    sum_button = key_button("m_pSumButton", (379, 80, 107, 33), "SUM",
                            address("SMD_ITEM_UID_MonMtrxMainMonSourceSumForGui"))
    cues = [key_button(f"m_pCue0{k + 1}Button", (COLUMNS[k], 188, 70, 70), f"0{k + 1}",
                       address("SMD_ITEM_UID_MonMtrxCueSourceSel"), *([number("addressX", k)] if k else []))
            for k in range(4)]
    page_button = W("ColorPushButtonController", "m_pCUE5_8Button", (379, 205, 107, 33), text("CUE 5 - 8"),
                    boolean("checkable", True), number("frameThick", 1), look(PAGE))
    bars = [W("QWidget", name, geo, look(BAR)) for name, geo in (
        ("m_pHoriBar2", (334, 56, 39, 1)), ("m_pHoriBar1", (334, 132, 39, 1)), ("m_pVertiBar", (373, 56, 1, 77)),
        ("m_pHoriBar3", (334, 220, 39, 1)))]
    dim_button = W("ColorPushButtonController", "m_pDimButton", (39, 383, 220, 48), font(14), text("DIM"),
                   boolean("checkable", True), address("SMD_ITEM_UID_MonProcMainMonDimOnForGui"),
                   number("frameThick", 1), look(DIM))
    talkback = W("QLabel", "m_pDimOnForTalkbackLabel", (39, 383, 220, 48), font(14), text("DIM"),
                 flags("alignment", "Qt::AlignCenter"),
                 palette({"Window": "#019875", "WindowText": "#000000"},
                         {"Window": "#019875", "WindowText": "#6a6864"}))
    mute = W("ColorPushButtonController", "m_pMuteButton", (267, 383, 220, 48), font(14), text("MUTE"),
             boolean("checkable", True), number("value", 1), number("frameThick", 1), look(MUTE))
    ref = W("ColorPushButtonController", "m_pRefButton", (39, 458, 70, 70), font(10), text("REF"),
            number("frameThick", 1), look(REF))
    downmix = W("ColorPushButtonController", "m_pDownMixButton", (130, 458, 70, 70), font(10), text("DOWN\nMIX"),
                boolean("checkable", True), address("SMD_ITEM_UID_MonProcMainMonDMixInt"),
                number("frameThick", 1), look(DOWNMIX))
    strip = W("QWidget", "m_pDbBackGraund", (0, 279, 525, 79),
              palette({"Button": "#000000", "Base": "#000000", "Window": "#000000"}), children=[
        W("QWidget", "m_freeWidget1", (0, 1, 158, 17), palette({"Window": "#262626"})),
        W("QWidget", "m_freeWidget1_2", (367, 1, 158, 17), palette({"Window": "#262626"})),
        title_label("m_pDimLabel", (0, 19, 158, 15), "DIM Level"),
        title_label("m_pMainMonitorLabel", (159, 1, 207, 17), "Main Monitor Source", 11),
        title_label("m_pSplLabel", (367, 19, 158, 15), "SPL"),
        level_edit("m_pDimLevelEdit", (0, 35, 123, 43), "SMD_ITEM_UID_MonProcMainMonDimLevel", 16,
                   db_label("m_pDimDBLabel", (90, 14, 21, 21), 12)),
        step_button("m_pDimUpButton", (124, 35, 34, 21), "SMD_ITEM_UID_MonProcMainMonDimLevel", "Increment",
                    "btn_small_up.png"),
        step_button("m_pDimDownButton", (124, 57, 34, 21), "SMD_ITEM_UID_MonProcMainMonDimLevel", "Decrement",
                    "btn_small_dw.png"),
        level_edit("m_pMainLevelEdit", (159, 19, 168, 59), "SMD_ITEM_UID_MonProcMainMonOutLevel", 26,
                   db_label("m_pMainDBLabel", (128, 24, 33, 23), 16)),
        step_button("m_pMainUpButton", (328, 19, 38, 29), "SMD_ITEM_UID_MonProcMainMonOutLevel", "Increment",
                    "btn_large_up.png"),
        step_button("m_pMainDownButton", (328, 49, 38, 29), "SMD_ITEM_UID_MonProcMainMonOutLevel", "Decrement",
                    "btn_large_down.png"),
        level_edit("m_pSPLLevelEdit", (367, 35, 123, 43), "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel", 16,
                   db_label("m_pSPLDBLabel", (90, 14, 21, 21), 12)),
        step_button("m_pSPLUpButton", (491, 35, 34, 21), "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel", "Increment",
                    "btn_small_up.png"),
        step_button("m_pSPLDownButton", (491, 57, 34, 21), "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel",
                    "Decrement", "btn_small_dw.png"),
        W("QWidget", "m_pSPLMask", (367, 35, 158, 43), enum("focusPolicy", "Qt::ClickFocus"), fill=False,
          children=[W("QLabel", "m_pSPLLock", (124, 0, 34, 43), pixmap("icon_lock_spl.png", "pixmap"),
                      flags("alignment", "Qt::AlignCenter"), palette({"Window": "#262626"}))]),
    ])
    mode = W("ButtonGroupController", "m_pModeButtonGroup", (345, 458, 155, 70), number("maximumValue", 2),
             fill=False, children=[
        W("PushButtonController", "m_pMonitorSelectButton", (0, 0, 70, 70), pixmap("btn_Speaker.png"),
          boolean("checkable", True), boolean("checked", True), boolean("autoExclusive", True), number("value", 1),
          fill=False),
        W("QWidget", "m_pHoriBar4", (71, 34, 13, 1), palette({"Window": "#ffffff"})),
        W("PushButtonController", "m_pPhoneSelectButton", (85, 0, 70, 70), pixmap("btn_Headphone.png"),
          boolean("checkable", True), boolean("autoExclusive", True), number("value", 0), fill=False),
    ])
    widgets = sources + [sum_button] + cues + [page_button] + bars + [dim_button, talkback, mute, ref, downmix,
                                                                     strip, mode]
    tabstops = ([f"m_pMSrc0{i}Button" for i in range(1, 9)] + ["m_pSumButton"]
                + [f"m_pCue0{k}Button" for k in range(1, 5)]
                + ["m_pCUE5_8Button", "m_pDimButton", "m_pMuteButton", "m_pRefButton", "m_pDownMixButton",
                   "m_pDimUpButton", "m_pDimDownButton", "m_pSPLUpButton", "m_pSPLDownButton", "m_pMainUpButton",
                   "m_pMainDownButton", "m_pMonitorSelectButton", "m_pPhoneSelectButton"])
    top = [boolean("autoFillBackground", True), palette({"Window": "#262d32"}),
           font(9, "M+ 1c regular", antialias=True)]
    return form("MonitorControlTab", (525, 550), top, widgets, tabstops)


# ---- User key panel --------------------------------------------------------------------------------------

KEY_COLUMNS = (7, 81, 155, 229, 303)
KEY_ROWS = (33, 107, 182, 257, 332, 407, 482)


def custom_section():
    title = W("QLabel", "m_pTitle", (0, 5, 380, 16), text("User Assignable"), flags("alignment", "Qt::AlignCenter"),
              palette({"WindowText": "#ffffff"}, {"WindowText": "#6f6e6b"}), fill=False)
    keys = []
    for k in range(35):
        props = [text("User\nAssign"), boolean("checkable", True), address("ITEM_UID_UserAssignable")]
        if k:
            props.append(number("addressX", k))
        props += [number("frameThick", 1), palette({"Base": "#000000"})]
        keys.append(W("ColorPushButtonController", f"m_pUserAssign{k + 1}Button",
                      (KEY_COLUMNS[k % 5], KEY_ROWS[k // 5], 70, 70), *props))
    top = [boolean("autoFillBackground", True), palette({"Window": "#323c44"}),
           font(10, "M+ 1c regular", antialias=True)]
    return form("CustomSection", (380, 575), top, [title] + keys)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, content in (("MonitorControlTab.ui", monitor_control_tab()), ("CustomSection.ui", custom_section())):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)


if __name__ == "__main__":
    main()
