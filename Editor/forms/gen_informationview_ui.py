#!/usr/bin/env python3
"""Writes InformationView.ui, the device information view's Designer form, from the widget table below.

Run it after changing the table and check in both files; a test regenerates it into the build tree and
compares. Usage: gen_informationview_ui.py [output folder, default: beside this script]
"""
import os
import sys
from ui_xml import QRC, boolean, number, palette, prop, rect, text

GREY = (135, 136, 136)
BLACK = (0, 0, 0)
ROW = {"Window": {"all": BLACK, "disabled": (111, 110, 107)}}
CAPTION = {"Window": GREY}
EDITOR = {"Window": {"all": (102, 102, 102), "disabled": BLACK},
          "WindowText": {"all": (255, 255, 255), "disabled": (148, 148, 148)},
          "Text": {"all": (255, 255, 255), "disabled": (148, 148, 148)},
          "Base": {"all": (102, 102, 102), "disabled": BLACK}}
VALUE = {"WindowText": (148, 148, 148), "Text": (148, 148, 148)}
TEXT_BOX = {"Base": BLACK, "Text": (148, 148, 148), "Window": BLACK}
BUTTON = {"Button": (55, 54, 54), "ButtonText": (153, 153, 153), "Highlight": (1, 152, 117),
          "HighlightedText": (233, 242, 239)}
DARK_TEXT = {"WindowText": (51, 51, 51)}







def font(points, family="M+ 1c regular"):
    return prop("font", f"<font><family>{family}</family><pointsize>{points}</pointsize>"
                        "<kerning>true</kerning><stylestrategy>PreferAntialias</stylestrategy></font>")




class W:
    def __init__(self, cls, name, geo, *props, pal=None, fill=None, children=()):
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
        for child in self.children:
            lines.append(child.xml(indent + 1))
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


def caption(name, geo, value):
    return W("QLabel", name, geo, text(value), number("margin", 2), pal=CAPTION, fill=True)


def row(base, label, caption_text, value, width=246):
    """A row of a group: black frame, caption cell and value cell."""
    return lambda x, y: W("QWidget", base, (x, y, width, 23), font(9), pal=ROW, fill=True, children=[
        caption(label, (1, 1, 120, 21), caption_text), value])


def editor(name, width=123):
    return W("TextEditController", name, (122, 1, width, 21), pal=EDITOR, fill=True)


def value_label(name):
    return W("QLabel", name, (122, 1, 123, 21), number("margin", 3), pal=VALUE)


def line(name, geo):
    return W("QWidget", name, geo, pal=ROW, fill=True)


def button(name, geo, caption_text, frame):
    props = [text(caption_text), font(9)]
    if frame:
        props.append(number("frameThick", 1))
    return W("ColorPushButtonController", name, geo, *props, pal=BUTTON, fill=True)


def text_box(base, geo, box):
    return W("QWidget", base, geo, font(9), pal=ROW, fill=True, children=[
        W("QPlainTextEdit", box, (0, 0, geo[2], geo[3]), prop("frameShape", "<enum>QFrame::NoFrame</enum>"),
          boolean("readOnly", True), prop("textInteractionFlags", "<set>Qt::NoTextInteraction</set>"),
          pal=TEXT_BOX, fill=True)])


def caption_cell(base, geo, label, caption_text):
    return W("QWidget", base, geo, font(9), pal=ROW, fill=True, children=[
        caption(label, (1, 1, 120, 21), caption_text)])


static_ip = W("QWidget", "m_pStaticIP", (680, 102, 255, 193), boolean("enabled", False), children=[
    W("QLabel", "m_pStaticIPLabel", (15, 0, 121, 21), text("Static IP (Manual)")),
    row("m_pStaticIPAddressBase", "m_pStaticIPAddressLabel", "IP Address", editor("m_pStaticIPAddress"))(9, 22),
    row("m_pStaticIPSubnetMaskBase", "m_pStaticIPSubnetMaskLabel", "Subnet Mask",
        editor("m_pStaticIPSubnetMask"))(9, 48),
    row("m_pStaticIPGatewayBase", "m_pStaticIPGatewayLabel", "Gateway", editor("m_pStaticIPGateway"))(9, 74),
    row("m_pNetworkModeBase", "m_pNetworkModeLabel", "Mode",
        W("TextLabelController", "m_pNetworkMode", (122, 1, 123, 21),
          text("SMD_ITEM_UID_DevIpSelectMode", "addressName", translate=False), number("leftMargin", 3),
          pal=VALUE))(9, 106),
    row("m_pNetworkMACAddressBase", "m_pNetworkMACAddressLabel", "MAC Address",
        value_label("m_pNetworkMACAddress"))(9, 138),
    line("m_pStaticIPLine1", (0, 33, 9, 1)),
    line("m_pStaticIPLine2", (0, 85, 9, 1)),
    line("m_pStaticIPLine3", (0, 33, 1, 53)),
    button("m_pChangePasscodeButton", (130, 170, 125, 23), "Change Passcode", True),
])

information = W("QWidget", "m_pInformation", (967, 102, 361, 199), boolean("enabled", False), children=[
    W("QLabel", "m_pInformationLabel", (6, 0, 81, 21), text("Information")),
    row("m_pInformationNicknameBase", "m_pInformationNicknameLabel", "Nickname",
        editor("m_pInformationNickname", 238), width=361)(0, 22),
    row("m_pInformationVersionBase", "m_pInformationVersionLabel", "Version",
        value_label("m_pInformationVersion"))(0, 48),
    line("m_pUpdateLine", (249, 59, 29, 1)),
    button("m_pUpdateButton", (281, 48, 80, 23), "Update", True),
    caption_cell("m_pInformationConnectInformationBaseLeft", (0, 80, 121, 23),
                 "m_pInformationConnectInformationLabel", "Connect Information"),
    text_box("m_pInformationConnectInformationBaseRight", (121, 80, 240, 55), "m_pInformationConnectInformation"),
    caption_cell("m_pInformationErrorInformationBaseLeft", (0, 144, 121, 23),
                 "m_pInformationErrorInformationLabel", "Error Information"),
    text_box("m_pInformationErrorInformationBaseRight", (121, 144, 240, 55), "m_pInformationErrorInformation"),
])

WIDGETS = [
    W("QLabel", "m_pBackground", (0, 0, 1360, 726),
      prop("pixmap", f'<pixmap resource="{QRC}">:/Editor/Images/info_back.png</pixmap>')),
    W("QLabel", "m_pEditorVersionLabel", (125, 219, 500, 30), font(18), pal=DARK_TEXT),
    button("m_pLegalButton", (33, 224, 78, 21), "Legal", False),
    W("QLabel", "m_pCopyrightLabel", (528, 666, 800, 25), font(14),
      prop("alignment", "<set>Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter</set>"), pal=DARK_TEXT),
    static_ip,
    information,
]

CUSTOM = [("ColorPushButtonController", "QPushButton"), ("TextLabelController", "QWidget"),
          ("TextEditController", "TextLabelController")]


def form():
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">',
           " <!-- Generated by gen_informationview_ui.py; edit the table there. -->",
           " <class>InformationView</class>",
           ' <widget class="QWidget" name="InformationView">',
           "  " + rect(0, 0, 1360, 726),
           "  " + palette({"Window": GREY}),
           "  " + boolean("autoFillBackground", True),
           "  " + font(10)]
    out += [w.xml(2) for w in WIDGETS]
    out.append(" </widget>")
    out.append(" <customwidgets>")
    for cls, base in CUSTOM:
        out.append(f"  <customwidget><class>{cls}</class><extends>{base}</extends>"
                   f"<header>{cls}.h</header></customwidget>")
    out.append(" </customwidgets>")
    out.append(f' <resources><include location="{QRC}"/></resources>')
    out.append(" <connections/>")
    out.append("</ui>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(out, "InformationView.ui"), "w", encoding="utf-8") as f:
        f.write(form())
