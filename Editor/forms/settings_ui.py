"""Designer XML pieces shared by the settings tabs' form generators (one generator per tab).

A tab form is a tree of W nodes written by form(). Colours are "#rrggbb" texts; a palette kind maps a colour
role to one colour for all three groups, or to a pair (active and inactive, disabled). Texts and address names
are translatable strings, so uic sets them in retranslateUi; address x and y are numbers set in setupUi, and
only where they are not 0. Every generator writes its files into the folder given as its last argument
(default: beside the generator) through write_forms().
"""
import os
import sys
from xml.sax.saxutils import escape

from ui_xml import QRC, boolean, number, palette, prop, rect, text


def rgb(value):
    value = value.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def colours(**roles):
    """A palette kind: role=colour (all groups) or role=(active and inactive colour, disabled colour)."""
    out = {}
    for role, value in roles.items():
        if isinstance(value, tuple):
            out[role] = {"active": rgb(value[0]), "inactive": rgb(value[0]), "disabled": rgb(value[1])}
        else:
            out[role] = rgb(value)
    return out


# Palette kinds of the settings tabs.
FORM_GREY = "#878888"
DARK_TEXT = colours(WindowText="#333333")
HEADING = colours(WindowText=("#333333", "#6f6e6b"))
NUMBER_CELL = colours(WindowText=("#333333", "#6f6e6b"), Window="#cccccc")
LABEL_CELL = colours(WindowText=("#999999", "#6f6e6b"), Window="#000000")
CHECK_BASE = colours(Window="#666666")
CHECK_BUTTON = colours(Button="#666666", Highlight=("#666666", "#becada"))
ORANGE_BAR = colours(Window="#ff9900")
BLACK_FRAME = colours(Window="#000000")
CAPTION_CELL = colours(Window=FORM_GREY)

CHECK_BOX_S = "check_box_s.png"  # six 13 x 12 frames
CHECK_BOX_L = "check_box_l.png"  # six 25 x 23 frames
LOCK_ICON = "icon_lock_bk.png"   # 11 x 12


def address(name):
    return prop("addressName", f"<string>{escape(name)}</string>")


def indices(x=0, y=0):
    """addressX and addressY, each only where it is not 0."""
    return ([number("addressX", x)] if x else []) + ([number("addressY", y)] if y else [])


def pixmap(image, name="pixmaps"):
    return prop(name, f'<pixmap resource="{QRC}">:/Editor/Images/{escape(image)}</pixmap>')


def align(value="Qt::AlignCenter"):
    return prop("alignment", f"<set>{value}</set>")


def font(points=None, family=None, weight=None, antialias=False):
    inner = ""
    if family:
        inner += f"<family>{escape(family)}</family>"
    if points:
        inner += f"<pointsize>{points}</pointsize>"
    if weight:
        inner += f"<weight>{weight}</weight><bold>{'true' if weight >= 75 else 'false'}</bold>"
    if antialias:
        inner += "<stylestrategy>PreferAntialias</stylestrategy>"
    return prop("font", f"<font>{inner}</font>")


SMALL = font(8)
BOLD = font(10, "M+ 1c bold", 75)


class W:
    """One widget: class, object name, (x, y, w, h) in its parent, a palette kind, filled or not, more
    Designer properties and the children in creation order."""

    def __init__(self, cls, name, geo, *props, pal=None, fill=False, children=()):
        self.cls, self.name, self.geo, self.props = cls, name, geo, list(props)
        self.pal, self.fill, self.children = pal, fill, list(children)

    def xml(self, indent):
        pad = " " * indent
        lines = [f'{pad}<widget class="{self.cls}" name="{self.name}">', pad + " " + rect(*self.geo)]
        if self.pal:
            lines.append(pad + " " + palette(self.pal))
        if self.fill:
            lines.append(pad + " " + boolean("autoFillBackground", True))
        lines += [pad + " " + p for p in self.props]
        lines += [child.xml(indent + 1) for child in self.children]
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


def label(name, geo, caption=None, *props, pal=None, fill=False):
    return W("QLabel", name, geo, *props, *([text(caption)] if caption is not None else []), pal=pal, fill=fill)


def check_box_cell(base, button, base_geo, button_geo, strip, address_name=None, x=0, y=0,
                   base_pal=CHECK_BASE, button_pal=CHECK_BUTTON, base_props=()):
    """A check-box cell: a filled base holding a checkable ColorPushButtonController one strip frame large."""
    props = [boolean("checkable", True), pixmap(strip)] + indices(x, y)
    if address_name:
        props.append(address(address_name))
    check = W("ColorPushButtonController", button, button_geo, *props, pal=button_pal, fill=True)
    return W("QWidget", base, base_geo, *base_props, pal=base_pal, fill=True, children=[check])


def lock_row(prefix, n, origin, label_address, lock_address):
    """The output-lock row n at origin (X, Y) of its parent: number, label field, lock cell (base and box).
    Returned as the three widgets a form places in its own creation order."""
    x, y = origin
    number_cell = label(f"{prefix}{n}Number", (x, y, 19, 16), str(n), SMALL, align(), pal=NUMBER_CELL, fill=True)
    field = W("TextLabelController", f"{prefix}{n}Label", (x + 20, y, 128, 16), SMALL, address(label_address),
              *indices(n - 1), pal=LABEL_CELL, fill=True)
    lock = check_box_cell(f"{prefix}{n}LockBase", f"{prefix}{n}LockButton", (x + 149, y, 19, 16), (3, 2, 13, 12),
                          CHECK_BOX_S, lock_address, n - 1)
    return number_cell, field, lock


def lock_column_headers(label_name, lock_name, origin, label_font=()):
    """The "Label" caption and the padlock over a column of lock rows whose first row is at origin."""
    x, y = origin
    return [label(label_name, (x + 20, y - 17, 128, 16), "Label", *label_font, align(), pal=HEADING),
            label(lock_name, (x + 153, y - 15, 11, 12), None, SMALL, pixmap(LOCK_ICON, "pixmap"), pal=HEADING)]


# Promoted controls: class -> (base class, header, is a container). uic includes the headers in this order.
CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "PullDownButtonController": ("ColorPushButtonController", "PullDownButtonController.h", False),
    "TextLabelController": ("QWidget", "TextLabelController.h", False),
    "TextEditController": ("TextLabelController", "TextEditController.h", False),
    "MultiLineTextEditController": ("QWidget", "MultiLineTextEditController.h", False),
    "ButtonGroupController": ("QGroupBox", "ButtonGroupController.h", True),
    "KnobController": ("QWidget", "KnobController.h", False),
}


def used_classes(widgets, seen=None):
    seen = [] if seen is None else seen
    for w in widgets:
        if w.cls in CUSTOM and w.cls not in seen:
            seen.append(w.cls)
        used_classes(w.children, seen)
    return seen


def tab_top(size=(1360, 663)):
    """The top widget's properties every settings tab shares: grey window, "M+ 1c regular" 10 pt."""
    return [boolean("autoFillBackground", True), palette(colours(Window=FORM_GREY)),
            font(10, "M+ 1c regular", antialias=True)], size


def form(cls, size, top_props, widgets, top="QWidget"):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', f" <class>{cls}</class>",
           f' <widget class="{top}" name="{cls}">', "  " + rect(0, 0, *size)]
    out += ["  " + p for p in top_props]
    out += [w.xml(2) for w in widgets]
    out.append(" </widget>")
    classes = used_classes(widgets)
    if classes:
        out.append(" <customwidgets>")
        for c in sorted(classes, key=list(CUSTOM).index):
            extends, header, container = CUSTOM[c]
            out += ["  <customwidget>", f"   <class>{c}</class>", f"   <extends>{extends}</extends>",
                    f"   <header>{header}</header>"]
            if container:
                out.append("   <container>1</container>")
            out.append("  </customwidget>")
        out.append(" </customwidgets>")
    out += [" <resources>", f'  <include location="{QRC}"/>', " </resources>", " <connections/>", "</ui>", ""]
    return "\n".join(out)


def write_forms(files):
    """files: {file name: form text}; written into the folder given as the last argument."""
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
