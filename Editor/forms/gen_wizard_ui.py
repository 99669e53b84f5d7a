#!/usr/bin/env python3
"""Writes the Designer forms of the setup wizard's eight pages (IntroPage.ui .. LastPage.ui) from the tables
below.

Run: python3 gen_wizard_ui.py [output-dir] (default: beside this script) and check in the .ui files with the
script; the test generated.wizard_forms fails when they differ from what the tables give.
"""
import os
import sys
from xml.sax.saxutils import escape

from ui_xml import QRC, boolean, number, palette, prop, rect, text

REGULAR = "M+ 1c regular"
BOLD = "M+ 1c bold"
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
ACCENT = (1, 152, 117)
LIGHT_BLUE = (197, 217, 241)
LIGHT_GREY = (240, 240, 240)

PULLDOWN_LOOK = palette({"Button": WHITE, "ButtonText": BLACK, "Base": BLACK, "Highlight": ACCENT,
                         "HighlightedText": WHITE})
BUTTON_LOOK = palette({"Button": WHITE, "ButtonText": BLACK, "Highlight": ACCENT, "HighlightedText": WHITE})
PANEL_LOOK = palette({"Base": BLACK, "Window": BLACK})
NUMBER_LOOK = palette({"Base": {"active": WHITE, "inactive": WHITE, "disabled": LIGHT_BLUE},
                       "Window": LIGHT_BLUE})


def font(family=None, points=None, bold=False):
    inner = f"<family>{escape(family)}</family>" if family else ""
    if points:
        inner += f"<pointsize>{points}</pointsize>"
    if bold:
        inner += "<weight>75</weight><bold>true</bold>"
    return prop("font", f"<font>{inner}</font>")


TITLE = font(BOLD, 12, True)
CAPTION = font(BOLD, bold=True)
PLAIN = font(REGULAR)


def enum(name, value):
    return prop(name, f"<enum>{value}</enum>")


def align(value):
    return prop("alignment", f"<set>{value}</set>")


def strings(name, values):
    inner = "".join(f"<string>{escape(v)}</string>" for v in values)
    return prop(name, f"<stringlist>{inner}</stringlist>")


PIXMAPS = prop("pixmaps", f'<pixmap resource="{QRC}">:/Editor/Images/pulldown_wizard.png</pixmap>')
FILL = boolean("autoFillBackground", True)
CENTRE = align("Qt::AlignCenter")


class W:
    def __init__(self, cls, name, geo, *props, children=()):
        self.cls, self.name, self.geo, self.props, self.children = cls, name, geo, list(props), list(children)

    def xml(self, indent):
        pad = " " * indent
        lines = [f'{pad}<widget class="{self.cls}" name="{self.name}">', pad + " " + rect(*self.geo)]
        lines += [pad + " " + p for p in self.props]
        lines += [c.xml(indent + 1) for c in self.children]
        lines.append(f"{pad}</widget>")
        return "\n".join(lines)


CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "PullDownButtonController": ("ColorPushButtonController", "PullDownButtonController.h", False),
    "MultiLineTextEditController": ("QWidget", "MultiLineTextEditController.h", False),
    "ButtonGroupController": ("QGroupBox", "ButtonGroupController.h", True),
}


def used(widgets, seen):
    for w in widgets:
        if w.cls in CUSTOM and w.cls not in seen:
            seen.append(w.cls)
        used(w.children, seen)
    return seen


def form(cls, size, widgets, subtitle=False, focus=False):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', f" <class>{cls}</class>",
           f' <widget class="QWizardPage" name="{cls}">', "  " + rect(0, 0, *size),
           "  " + font(REGULAR, 9)]
    if focus:
        out.append("  " + enum("focusPolicy", "Qt::ClickFocus"))
    out.append("  " + text("WizardPage", "windowTitle"))
    if subtitle:
        out.append("  " + text("", "subTitle"))
    out += [w.xml(2) for w in widgets]
    out.append(" </widget>")
    classes = used(widgets, [])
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


def label(name, geo, caption, *props):
    return W("QLabel", name, geo, *props, text(caption))


def pulldown(cls, name, geo, *props):
    return W(cls, name, geo, PULLDOWN_LOOK, FILL, PIXMAPS, *props)


def wizard_button(cls, name, geo, *props):
    return W(cls, name, geo, BUTTON_LOOK, FILL, PIXMAPS, *props)


def panel(name, geo, children):
    return W("QWidget", name, geo, PANEL_LOOK, FILL, children=children)


def row_y(n):
    return 1 + 17 * (n - 1)


# ---- Intro and sample-rate pages ---------------------------------------------------------------------------

def intro_page():
    return form("IntroPage", (500, 500), [
        label("m_Title", (27, 17, 220, 20), "Vesk Setup Wizard", TITLE),
        label("label_3", (27, 60, 460, 50), "This Setup Wizard is designed to help you setup your \nVesk for the "
              "following speaker configurations :\nStereo / 5.1 /  7.1 / 7.1.2 / 7.1.4 / 9.1.2.",
              boolean("wordWrap", True)),
    ])


def sample_rate_page():
    def radio(name, geo, caption, *props):
        return W("QRadioButton", name, geo, *props, text(caption))
    group = W("ButtonGroupController", "m_OrderGroupController", (12, 312, 481, 71), boolean("enabled", True),
              text("", "title"), children=[
                  radio("m_OrderButton_1", (17, -3, 410, 21), "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2",
                        boolean("enabled", True)),
                  radio("m_OrderButton_2", (17, 24, 410, 21), "L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts"),
                  radio("m_OrderButton_3", (17, 51, 410, 21), "RadioButton"),
              ])
    return form("SampleRatePage", (500, 500), [
        group,
        label("m_Title", (27, 17, 391, 21), "Sample Rate / Speaker Format Settings", TITLE),
        label("label_3", (27, 73, 220, 16), "Select the sample rate.", PLAIN),
        pulldown("PullDownButtonController", "m_FsPullDown", (27, 127, 128, 16), number("frameThick", 1),
                 number("defaultValue", 1),
                 strings("textList", ["44.1kHz", "48kHz", "88.2kHz", "96kHz", "176.4kHz", "192kHz"])),
        pulldown("PullDownButtonController", "m_FormatPullDown", (27, 227, 128, 16), number("frameThick", 1),
                 number("value", 1), strings("textList", ["Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"])),
        label("label_4", (27, 177, 280, 16), "Select the speaker format", PLAIN),
        label("label_5", (27, 108, 80, 20), "Sample Rate", CAPTION),
        label("label_6", (27, 210, 110, 16), "Speaker Format", CAPTION),
        label("label_7", (27, 293, 160, 12), "Surround Channel Order", CAPTION),
        label("m_OrderLabel", (50, 313, 430, 12), "TextLabel", boolean("enabled", True)),
    ], subtitle=True)


# ---- LFE channel page --------------------------------------------------------------------------------------

def lfe_channel_page():
    def group(name, y, first, second):
        return W("ButtonGroupController", name, (27, y, 241, 21), text("", "title"), children=[
            W("QRadioButton", first[0], (0, 0, 86, 21), text(first[1])),
            W("QRadioButton", second[0], (120, 0, 86, 21), text(second[1])),
        ])
    return form("LfeChannelPage", (500, 500), [
        label("m_Title", (27, 17, 381, 20), "LFE Channel / Bass Management Settings", TITLE),
        label("label_5", (27, 73, 70, 12), "LFE Filter", CAPTION),
        group("m_FilterGroupController", 90, ("m_Unused", "Off"), ("m_Used", "On")),
        label("label_3", (50, 112, 391, 33), "Select if low-pass filter is desired for the LFE channel. \n If "
              "activated, the low-pass filter is applied at 120 Hz.", boolean("wordWrap", True)),
        label("label_6", (27, 170, 70, 12), "LFE Trim", CAPTION),
        group("m_TrimGroupController", 189, ("m_0dB", "0dB"), ("m_10dB", "+10dB")),
        label("label_4", (50, 212, 391, 33), "Select the trim level for the LFE channel. \nSelect 0dB if the level "
              "is adjusted with power amplifier.", boolean("wordWrap", True)),
        label("m_BassManageTitle", (27, 267, 120, 20), "Bass Management", CAPTION),
        group("m_BaseManageGroupController", 289, ("m_Disapply", "Off"), ("m_Apply", "On")),
    ])


# ---- Monitor source page -----------------------------------------------------------------------------------

MONITOR_TEXT_1 = ("Setting the Monitor Source selection buttons:\nConfigure the parameters in the table below-\n"
                  "- Monitor Source format\n(number of remaining channels available:\n")
MONITOR_TEXT_2 = ("- Monitor Source input channel (select the starting input channel,\n   remaining channels will be "
                  "assigned in increasing order up to the\n   maximum number of channels in the format chosen)\n"
                  "- Source name to be displayed on Monitor Source select button\n   (maximum 17 characters)")


def number_cell(name, geo, caption, *props):
    return W("QLabel", name, geo, NUMBER_LOOK, FILL, *props, CENTRE, text(caption))


def monitor_source_page():
    rows = []
    for n in range(1, 9):
        y = row_y(n)
        rows += [
            number_cell(f"m_MonitorNo_{n}", (1, y, 16, 16), str(n), enum("frameShape", "QFrame::NoFrame")),
            wizard_button("ColorPushButtonController", f"m_FormatPullDown_{n}", (18, y, 128, 16)),
            wizard_button("PullDownButtonController", f"m_SourcePullDown_{n}", (147, y, 128, 16),
                          number("textRightMargin", 8), text(""), strings("textList", [])),
            W("MultiLineTextEditController", f"m_MonitorLabel_{n}", (276, y, 180, 16),
              palette({"Button": WHITE, "Base": WHITE, "Window": WHITE}), FILL, boolean("singleLine", True),
              number("editHeight", 32)),
        ]
    numbers = [label(f"label_{10 + n}", (50 + 80 * ((n - 1) % 4), 434 if n <= 4 else 534, 20, 20), str(n), PLAIN,
                     CENTRE) for n in range(1, 9)]
    tiles = [W("QLabel", f"m_Monitor_{n}", (27 + 80 * ((n - 1) % 4), 454 if n <= 4 else 554, 70, 70),
               enum("frameShape", "QFrame::Box"), text(""), CENTRE, boolean("wordWrap", True)) for n in range(1, 9)]
    return form("MonitorSourcePage", (545, 652), [
        label("m_Title", (27, 17, 320, 21), "Monitor Source Settings", TITLE),
        label("label_3", (27, 60, 280, 90), MONITOR_TEXT_1, PLAIN),
        label("label_20", (262, 116, 40, 16), "Input"),
        label("m_FreeChNums", (302, 116, 21, 16), "32", CAPTION, CENTRE),
        label("label_19", (322, 116, 55, 16), "/ Output"),
        label("m_FreeOutChNums", (380, 116, 21, 16), "32", CAPTION, CENTRE),
        label("label_2", (400, 116, 10, 16), ")"),
        label("label_5", (27, 140, 520, 90), MONITOR_TEXT_2, PLAIN),
        label("label_7", (80, 247, 50, 12), "Format", CAPTION),
        label("label_8", (210, 247, 50, 12), "Source", CAPTION),
        label("label_9", (370, 247, 40, 12), "Label", CAPTION),
        panel("m_ListBackGround", (26, 262, 457, 137), rows),
        label("label_10", (28, 414, 440, 15), "The Monitor Source select button will be displayed as follows.",
              PLAIN),
    ] + numbers + tiles, focus=True)


# ---- Speaker set page --------------------------------------------------------------------------------------

def speaker_set_page():
    rows = []
    for k, letter in enumerate("ABCD", 1):
        y = row_y(k)
        frame = (enum("frameShape", "QFrame::Box"), number("lineWidth", 0))
        rows += [
            number_cell(f"m_MonitorNo_{k}", (1, y, 106, 16), letter, *frame),
            W("QLabel", f"m_Format_{k}", (108, y, 106, 16), palette({"Window": WHITE}), FILL, *frame, CENTRE,
              text("" if k == 1 else "Stereo")),
            wizard_button("PullDownButtonController", f"m_SourcePullDown_{k}", (215, y, 128, 16), text(""),
                          strings("textList", [])),
        ]
    return form("SpeakerSetPage", (500, 500), [
        label("m_Title", (27, 17, 320, 21), "Speaker Set Output Settings", TITLE),
        label("label_3", (27, 50, 480, 60), "Select the first output channel to which each speaker set is to be "
              "assigned\n(select the starting output channel, remaining channels will be assigned in\n increasing "
              "order up to the maximum number of channels in the format chosen)", PLAIN),
        label("label_9", (41, 144, 90, 20), "Speaker Set", CAPTION),
        label("label_7", (163, 148, 50, 12), "Format", CAPTION),
        label("label_8", (260, 148, 90, 12), "Destination", CAPTION),
        panel("m_ListBackGround", (27, 164, 344, 69), rows),
    ])


# ---- Cue mix page ------------------------------------------------------------------------------------------

CUE_TEXT = ("Settings for Cue Mix.\n- Select the speaker format\n- Select the first input channel to which each "
            "cue mix is to be connected from\n- Select the first output channel to which each Cue Mix is to be "
            "assigned\n(select the starting channel, remaining channels will be assigned in increasing\n order up "
            "to the maximum number of channels in the format chosen)")


def cue_mix_page():
    rows = []
    for n in range(1, 5):
        y = row_y(n)
        rows += [
            number_cell(f"m_MonitorNo_{n}", (1, y, 106, 16), str(n), enum("frameShape", "QFrame::Box"),
                        number("lineWidth", 0)),
            wizard_button("PullDownButtonController", f"m_FormatPullDown_{n}", (108, y, 128, 16), text("")),
            wizard_button("PullDownButtonController", f"m_SourcePullDown_{n}", (237, y, 128, 16),
                          number("textRightMargin", 8), text(""), strings("textList", [])),
            wizard_button("PullDownButtonController", f"m_DestPullDown_{n}", (366, y, 128, 16), text(""),
                          strings("textList", [])),
        ]
    return form("CueMixInPage", (545, 500), [
        label("m_Title", (27, 17, 430, 21), "Cue Mix Input and Output Settings", TITLE),
        label("label_6", (27, 50, 520, 120), CUE_TEXT, PLAIN),
        label("label", (30, 172, 250, 16), "(number of remaining channels available:"),
        label("label_3", (263, 172, 40, 16), "Input"),
        label("m_FreeChNums", (303, 172, 21, 16), "32", CAPTION, CENTRE),
        label("label_4", (323, 172, 55, 16), "/ Output"),
        label("m_FreeOutChNums", (380, 172, 21, 16), "32", CAPTION, CENTRE),
        label("label_2", (400, 172, 16, 16), ")"),
        label("label_9", (57, 216, 50, 12), "Cue Mix", CAPTION),
        label("label_7", (175, 216, 50, 12), "Format", CAPTION),
        label("label_8", (300, 216, 50, 12), "Source", CAPTION),
        label("label_10", (420, 216, 90, 12), "Destination", CAPTION),
        panel("m_ListBackGround", (27, 231, 495, 69), rows),
    ])


# ---- Talkback microphone page ------------------------------------------------------------------------------

def talkback_mic_page():
    return form("TalkbackMicPage", (500, 500), [
        label("m_Title", (27, 17, 320, 21), "Talkback Mic Input Setting", TITLE),
        label("label_3", (27, 60, 441, 16), "Select the input channel to which talkback mic is connected.", PLAIN),
        label("label_5", (27, 109, 141, 16), "Talkback Mic Input", CAPTION),
        panel("m_ListBackGround", (27, 127, 130, 18), [
            wizard_button("PullDownButtonController", "m_SourcePullDown", (1, 1, 128, 16),
                          number("textRightMargin", 8), text(""), strings("textList", [])),
        ]),
    ])


# ---- Summary page ------------------------------------------------------------------------------------------

CAPTION_LOOK = palette({"Window": LIGHT_BLUE, "Base": {"active": WHITE, "inactive": WHITE,
                                                         "disabled": LIGHT_BLUE}})
VALUE_LOOK = palette({"Window": LIGHT_GREY, "Button": LIGHT_GREY,
                      "Base": {"active": BLACK, "inactive": BLACK, "disabled": LIGHT_GREY}})
LABEL_LOOK = palette({"WindowText": BLACK, "Text": BLACK, "ButtonText": BLACK, "Button": WHITE, "Window": LIGHT_GREY,
                      "Base": {"active": BLACK, "inactive": BLACK, "disabled": LIGHT_GREY}})
LEFT = align("Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter")


def caption_cell(name, geo, caption):
    return W("QLabel", name, geo, CAPTION_LOOK, FILL, font(bold=True), enum("frameShape", "QFrame::NoFrame"), LEFT,
             text(caption))


def centred_cell(name, geo, caption):
    return W("QLabel", name, geo, CAPTION_LOOK, FILL, enum("frameShape", "QFrame::NoFrame"), CENTRE, text(caption))


def value_cell(name, geo):
    return W("QLabel", name, geo, VALUE_LOOK, FILL, LEFT, text(""))


def label_cell(name, geo):
    return W("MultiLineTextEditController", name, geo, boolean("enabled", False), LABEL_LOOK, FILL,
             boolean("singleLine", True), number("editHeight", 32))


def last_page():
    params = []
    for r, (cap, caption, value) in enumerate((("m_SampleRateLabel", "Sample Rate", "m_SampleRate"),
                                               ("m_MonitorFmtLabel", "Speaker Format", "m_Format"),
                                               ("m_LFEFilterLabel", "LFE Filter", "m_LfeFilter"),
                                               ("m_LFETrimLabel", "LFE Trim", "m_LfeTrim"),
                                               ("m_BaseMngLabel", "Bass Management", "m_BaseManage")), 1):
        params += [caption_cell(cap, (1, row_y(r), 130, 16), caption), value_cell(value, (132, row_y(r), 373, 16))]
    monitors = []
    for n in range(1, 9):
        monitors += [centred_cell(f"m_MonitorNo{n}", (1, row_y(n), 16, 16), str(n)),
                     value_cell(f"m_Monitor{n}", (18, row_y(n), 243, 16)),
                     label_cell(f"m_MonitorLabel_{n}", (262, row_y(n), 243, 16))]
    speakers = []
    for k, letter in enumerate("ABCD", 1):
        speakers += [centred_cell(f"m_SpeakerSet{letter}Label", (1, row_y(k), 16, 16), letter),
                     value_cell(f"m_SpeakerSet{letter}", (18, row_y(k), 243, 16))]
    cues = []
    for n in range(1, 5):
        cues += [centred_cell(f"m_CueIn_{n}", (1, row_y(n), 16, 16), str(n)),
                 value_cell(f"m_CueMixIn{n}", (18, row_y(n), 243, 16)),
                 value_cell(f"m_CueMixOut{n}", (262, row_y(n), 243, 16))]
    heading = font(REGULAR, bold=True)
    return form("LastPage", (560, 634), [
        label("m_Title", (27, 1, 290, 21), "Completed Vesk Setting Wizard", TITLE),
        label("label_3", (27, 32, 391, 16), "Vesk will be initialized with the following settings", PLAIN),
        panel("m_ParamListBackGround", (28, 58, 506, 86), params),
        label("m_MonitorSourceLabel", (28, 157, 201, 16), "Monitor Source", heading),
        panel("m_MonListBackGround", (28, 175, 506, 137), monitors),
        label("m_SpeakerSet", (28, 325, 160, 16), "Speaker Set", heading),
        panel("m_SpkListBackGround", (28, 345, 262, 69), speakers),
        label("m_CueMixIn", (28, 430, 201, 16), "Cue Mix Input Channel", heading),
        label("m_CueMixOut", (290, 430, 221, 16), "Cue Mix Output Channel", heading),
        panel("m_CueInListBackGround", (28, 449, 506, 69), cues),
        panel("m_TBListBackGround", (28, 542, 506, 18), [
            caption_cell("m_TalkbackMicLabel", (1, 1, 200, 16), "Talkback Mic Input Channel"),
            value_cell("m_TalkbackMic", (202, 1, 303, 16)),
        ]),
    ])


FORMS = {
    "IntroPage.ui": intro_page, "SampleRatePage.ui": sample_rate_page, "LfeChannelPage.ui": lfe_channel_page,
    "MonitorSourcePage.ui": monitor_source_page, "SpeakerSetPage.ui": speaker_set_page,
    "CueMixInPage.ui": cue_mix_page, "TalkbackMicPage.ui": talkback_mic_page, "LastPage.ui": last_page,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, make in FORMS.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(make())


if __name__ == "__main__":
    main()
