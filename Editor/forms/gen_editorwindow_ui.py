#!/usr/bin/env python3
"""Writes EditorWindow.ui, the main window's Designer form, from the widget table below.

The table is the form: geometry, palettes and images of the title bar and the masks. Run it after
changing the table and check in both files; a test regenerates it into the build tree and compares.
Usage: gen_editorwindow_ui.py [output folder, default: beside this script]
"""
import os
import sys
from ui_xml import QRC, boolean, palette, prop, rect, text






def pixmap(name, prop_name="pixmaps"):
    return prop(prop_name, f'<pixmap resource="{QRC}">:/Editor/Images/{name}</pixmap>')




class W:
    def __init__(self, cls, name, geo, *props, pal=None, fill=None, children=()):
        self.cls, self.name, self.geo, self.props = cls, name, geo, list(props)
        self.pal, self.fill, self.children = pal, fill, list(children)

    def xml(self, indent):
        pad = " " * indent
        lines = [f'{pad}<widget class="{self.cls}" name="{self.name}">', pad + " " + rect(*self.geo)]
        if self.pal:
            lines.append(pad + " " + palette(self.pal))
        fill = self.fill if self.fill is not None else bool(self.pal)
        if fill:
            lines.append(pad + " " + boolean("autoFillBackground", True))
        lines += [pad + " " + p for p in self.props]
        for child in self.children:
            lines.append(child.xml(indent + 1))
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


BLACK = (0, 0, 0)
separators = [W("QWidget", f"m_pSeparator{i + 1}", (x, 6, 1, 28), pal={"Window": BLACK})
              for i, x in enumerate([260, 311, 490, 584, 678, 772, 866, 960, 1054, 1148, 1242, 1246, 1301, 1356])]

VIEW_BUTTONS = [
    ("m_pMainButton", (0, 4, 93, 28), "Main", None),
    ("m_pSubButton", (94, 4, 93, 28), "Sub", None),
    ("m_pMonitorMatrixButton", (188, 0, 93, 32), "Monitor", "Matrix"),
    ("m_pSpeakerMatrixButton", (282, 0, 93, 32), "Speaker", "Matrix"),
    ("m_pSpeakerManagementButton", (376, 0, 93, 32), "Speaker", "Management"),
    ("m_pPatchButton", (470, 4, 93, 28), "Patch", None),
    ("m_pSettingsButton", (564, 4, 93, 28), "Settings", None),
    ("m_pInformationButton", (658, 4, 93, 28), "Information", None),
]


def view_button(name, geo, caption, caption2):
    props = [text(caption)]
    if caption2:
        props.append(text(caption2, "text2"))
    if name == "m_pMainButton":
        props.append(boolean("checked", True))
    return W("TabButtonController", name, geo, *props)


title_bar = W("QWidget", "m_pTitleBar", (0, 0, 1360, 34), pal={"Window": (153, 153, 153)}, children=[
    W("QWidget", "m_pEmergencyModeLabel", (0, 0, 1360, 34), pal={"Window": (255, 0, 0)}),
    *separators,
    W("QWidget", "m_pFileNameLabel", (0, 0, 1360, 34), children=[
        W("PushButtonController", "m_pFileButton", (261, 6, 50, 28), pixmap("icon_File.png")),
    ]),
    W("PushButtonController", "m_pCloseButton", (9, 4, 26, 26), pixmap("close_btn.png")),
    W("ColorPushButtonController", "m_pFileLabel", (315, 6, 172, 28),
      prop("textAlignment", "<set>Qt::AlignLeft|Qt::AlignHCenter|Qt::AlignJustify|Qt::AlignVCenter</set>"),
      prop("textRightMargin", "<number>17</number>"), pixmap("pulldown_172x28.png"), text("---"),
      pal={"Button": (46, 46, 46), "ButtonText": (235, 235, 235), "Highlight": (1, 152, 117),
           "HighlightedText": (255, 255, 255)}),
    W("ButtonGroupController", "m_pViewButtonGroup", (491, 2, 751, 32),
      pal={"ButtonText": {"all": BLACK, "disabled": (137, 137, 137)},
           "HighlightedText": {"all": (0, 255, 0), "disabled": (0, 102, 0)}},
      fill=False, children=[view_button(*b) for b in VIEW_BUTTONS]),
    W("QWidget", "m_pAlarmIcon", (1247, 6, 54, 28)),
    W("PushButtonController", "m_pSelectDeviceButton", (1302, 6, 54, 28), pixmap("btn_offline.png")),
    W("QWidget", "m_pTitleBarMask", (0, 0, 1360, 34), prop("focusPolicy", "<enum>Qt::WheelFocus</enum>"),
      pal={"Window": (153, 153, 153, 192)}),
    W("PushButtonController", "m_pMinimizeButton", (45, 9, 16, 16), pixmap("min_btn.png")),
    W("QLabel", "m_pTitleLabel", (111, 7, 90, 28), pixmap("logo_vesk.png", "pixmap")),
])

view_mask = W("QWidget", "m_pViewMask", (0, 34, 1360, 726),
              prop("cursor", "<cursorShape>WaitCursor</cursorShape>"),
              prop("focusPolicy", "<enum>Qt::WheelFocus</enum>"),
              pal={"Window": (64, 64, 64, 192), "Base": {"all": (255, 255, 255), "disabled": (64, 64, 64, 192)}},
              children=[
    W("QProgressBar", "m_pProgressBar", (480, 343, 400, 40), prop("value", "<number>0</number>"),
      boolean("textVisible", False)),
    W("QProgressBar", "m_pSubProgressBar", (480, 403, 400, 40), prop("value", "<number>0</number>"),
      boolean("textVisible", False)),
    W("QLabel", "m_pMessageLabel", (20, 463, 1320, 40), prop("font", "<font><pointsize>22</pointsize></font>"),
      prop("alignment", "<set>Qt::AlignCenter</set>"), text(""),
      pal={"WindowText": {"all": (255, 255, 255), "disabled": (111, 110, 107)}}, fill=False),
])

CUSTOM = [("PushButtonController", "QPushButton"), ("ColorPushButtonController", "PushButtonController"),
          ("TabButtonController", "QRadioButton"), ("ButtonGroupController", "QGroupBox")]


def main():
    size = "<size><width>1360</width><height>760</height></size>"
    head = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Generated by gen_editorwindow_ui.py; edit the table there. -->",
        '<ui version="4.0">',
        " <class>EditorWindow</class>",
        ' <widget class="QWidget" name="EditorWindow">',
        "  " + rect(0, 0, 1360, 760),
        "  " + prop("sizePolicy", '<sizepolicy hsizetype="Fixed" vsizetype="Fixed"><horstretch>0</horstretch>'
                    "<verstretch>0</verstretch></sizepolicy>"),
        "  " + prop("minimumSize", size),
        "  " + prop("maximumSize", size),
        "  " + prop("font", "<font><family>M+ 1c regular</family><pointsize>10</pointsize>"
                    "<stylestrategy>PreferAntialias</stylestrategy></font>"),
        "  " + prop("focusPolicy", "<enum>Qt::ClickFocus</enum>"),
        "  " + text("Vesk Editor", "windowTitle"),
    ]
    body = [title_bar.xml(2), view_mask.xml(2)]
    tail = [" </widget>", " <customwidgets>"]
    for cls, base in CUSTOM:
        tail += ["  <customwidget>", f"   <class>{cls}</class>", f"   <extends>{base}</extends>",
                 f"   <header>{cls}.h</header>", "  </customwidget>"]
    tail += [" </customwidgets>", " <resources>", f'  <include location="{QRC}"/>', " </resources>",
             " <connections/>", "</ui>", ""]
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(out, "EditorWindow.ui"), "w", encoding="utf-8") as f:
        f.write("\n".join(head + body + tail))


if __name__ == "__main__":
    main()
