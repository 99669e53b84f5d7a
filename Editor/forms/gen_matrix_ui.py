#!/usr/bin/env python3
"""Writes the Designer forms of the monitor matrix view and the speaker matrix view from the tables below.

Run: python3 gen_matrix_ui.py [output-dir] (default: beside this script) and check in the .ui files with the
script; the test generated.matrix_forms fails when they differ from what the tables give.
"""
import os
import sys
from xml.sax.saxutils import escape

from ui_xml import boolean, number, prop, rect, text

GROUPS = ("active", "inactive", "disabled")


def color(rgb):
    r, g, b = rgb
    return f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(roles):
    """roles: role -> (normal, disabled): normal for the active and inactive groups."""
    out = ['<property name="palette"><palette>']
    for group in GROUPS:
        out.append(f"<{group}>")
        for role, (normal, disabled) in roles.items():
            rgb = disabled if group == "disabled" else normal
            out.append(f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(rgb)}</brush></colorrole>')
        out.append(f"</{group}>")
    out.append("</palette></property>")
    return "".join(out)


def font(points, family=None, bold=False, antialias=False):
    inner = f"<family>{escape(family)}</family>" if family else ""
    inner += f"<pointsize>{points}</pointsize>"
    if bold:
        inner += "<weight>75</weight><bold>true</bold>"
    if antialias:
        inner += "<stylestrategy>PreferAntialias</stylestrategy>"
    return prop("font", f"<font>{inner}</font>")


def enum(name, value):
    return prop(name, f"<enum>{value}</enum>")


def flags(name, value):
    return prop(name, f"<set>{value}</set>")


class W:
    def __init__(self, cls, name, geo, *props, children=()):
        self.cls, self.name, self.geo, self.props, self.children = cls, name, geo, list(props), list(children)

    def xml(self, indent):
        pad = " " * indent
        lines = [f'{pad}<widget class="{self.cls}" name="{self.name}">', pad + " " + rect(*self.geo)]
        lines += [pad + " " + p for p in self.props]
        lines += [child.xml(indent + 1) for child in self.children]
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


def form(cls, size, top_props, widgets, custom):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', f" <class>{cls}</class>",
           f' <widget class="QWidget" name="{cls}">', "  " + rect(0, 0, *size)]
    out += ["  " + p for p in top_props]
    out += [w.xml(2) for w in widgets]
    out.append(" </widget>")
    if custom:
        out.append(" <customwidgets>")
        for c, extends, header in custom:
            out += ["  <customwidget>", f"   <class>{c}</class>", f"   <extends>{extends}</extends>",
                    f"   <header>{header}</header>", "  </customwidget>"]
        out.append(" </customwidgets>")
    out += [" <resources/>", " <connections/>", "</ui>", ""]
    return "\n".join(out)


FILL = boolean("autoFillBackground", True)
CENTRED = flags("alignment", "Qt::AlignHCenter|Qt::AlignVCenter")


# ---- Monitor matrix view -------------------------------------------------------------------------------

def monitor_matrix_view():
    view = palette({"WindowText": ((51, 51, 51), (111, 110, 107)), "Window": ((135, 136, 136), (135, 136, 136))})
    title = font(10, "M+ 1c bold", bold=True)
    orange = (255, 153, 0)
    area = W("QWidget", "m_pScrollMatrixArea", (0, 0, 1326, 543), enum("focusPolicy", "Qt::WheelFocus"))
    widgets = [
        W("QWidget", "m_purpleLine", (220, 5, 1111, 4), FILL,
          palette({"Window": (orange, orange), "Base": ((255, 255, 255), orange)})),
        W("QLabel", "m_MonitorMatrixOutLabel", (220, 10, 141, 16), title, text("Monitor Matrix Out")),
        W("QWidget", "m_greenLine", (7, 122, 4, 594), FILL, palette({"Window": ((51, 204, 0), (51, 204, 0))})),
        W("QLabel", "m_MonitorMatrixInLabel", (20, 119, 131, 16), title, text("Monitor Matrix In")),
        W("QScrollArea", "m_pScrollMatrix", (12, 173, 1318, 543), enum("frameShape", "QFrame::NoFrame"),
          enum("verticalScrollBarPolicy", "Qt::ScrollBarAsNeeded"),
          enum("horizontalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"), boolean("widgetResizable", False),
          children=[area]),
        W("QLabel", "label_2", (73, 156, 41, 16), text("Source")),
        W("QLabel", "label_3", (172, 156, 31, 16), text("Type")),
        W("QLabel", "label_4", (216, 156, 21, 16), text("No")),
        W("QLabel", "label_5", (261, 156, 80, 16), text("Source Label")),
        W("QLabel", "label_6", (374, 156, 31, 16), text("Trim")),
        W("QLabel", "label_7", (384, 31, 31, 16), text("Trim")),
    ]
    top = [view, font(10, "M+ 1c regular"), FILL]
    return form("MonitorMatrixView", (1360, 726), top, widgets, [])


# ---- Speaker matrix view -------------------------------------------------------------------------------

GREY_TEXT = ((153, 153, 153), (120, 120, 120))
BLACK = ((0, 0, 0), (0, 0, 0))
NUMBER = palette({"WindowText": ((51, 51, 51), (120, 120, 120)), "Window": ((204, 204, 204), (204, 204, 204))})
SPEAKER = palette({"WindowText": GREY_TEXT, "Base": ((255, 255, 255), (0, 0, 0)), "Window": BLACK})
NAME = palette({"WindowText": GREY_TEXT, "Text": ((255, 255, 255), (120, 120, 120)),
                "Base": ((255, 255, 255), (0, 0, 0)), "Window": BLACK})


def head(n):
    x = [] if n == 1 else [number("addressX", n - 1)]
    return W("QWidget", f"m_pSMatrixOut_{n}", (439 + 25 * (n - 1), 12, 24, 160), font(8), children=[
        W("QLabel", f"m_pSMOutNumber_{n}", (0, 144, 24, 16), font(8), NUMBER, FILL, CENTRED, text(str(n))),
        W("TextLabelController", f"m_pSMOutSpeaker_{n}", (0, 0, 24, 33), font(8), SPEAKER, FILL, CENTRED, *x),
        W("TextLabelController", f"m_SMOutName_{n}", (0, 34, 24, 109), font(8), NAME, FILL,
          enum("orientation", "Qt::Vertical"), *x),
    ])


def speaker_matrix_view():
    view = palette({"WindowText": ((51, 51, 51), (120, 120, 120)), "Window": ((135, 136, 136), (135, 136, 136))})
    title = font(10, "M+ 1c bold", bold=True)
    widgets = [
        W("QWidget", "m_blueLine", (7, 122, 4, 594), FILL, palette({"Window": ((0, 104, 183), (0, 104, 183))})),
        W("QWidget", "m_orangeLine", (220, 5, 1018, 4), FILL,
          palette({"Window": ((255, 153, 0), (255, 153, 0))})),
        head(1),
        W("QLabel", "m_SpeakerMatrixInLabel", (20, 119, 131, 16), title, text("Speaker Matrix In")),
        W("QLabel", "m_SpeakerMatrixOutLabel", (220, 10, 141, 16), title, text("Speaker Matrix Out")),
        W("QLabel", "label", (73, 156, 41, 16), text("Source")),
        W("QLabel", "label_2", (172, 156, 30, 16), text("Type")),
        W("QLabel", "label_3", (222, 156, 30, 16), text("Trim")),
        W("QLabel", "label_4", (266, 141, 51, 16), text("Process")),
        W("QLabel", "label_5", (331, 156, 90, 16), text("Filter Setting")),
    ]
    widgets += [head(n) for n in range(2, 33)]
    widgets.append(W("QLabel", "label_6", (275, 156, 31, 16), text("Type")))
    top = [view, font(10, "M+ 1c regular", antialias=True), FILL]
    return form("SpeakerMatrixView", (1360, 726), top, widgets,
                [("TextLabelController", "QWidget", "TextLabelController.h")])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, content in (("MonitorMatrixView.ui", monitor_matrix_view()),
                          ("SpeakerMatrixView.ui", speaker_matrix_view())):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)


if __name__ == "__main__":
    main()
