#!/usr/bin/env python3
"""Writes the Designer forms of the speaker management view's windows from the tables below: the view's
background (headings, section bars, the EQ block's scroll area with its six band headers, the dimming mask)
and the EQ pop-up window (six EQ bands of one speaker matrix output over the EQ graph's grid and scales).

Run: python3 gen_speaker_ui.py [output-dir] (default: beside this script) and check in the .ui files with the
script; the test generated.speaker_forms fails when they differ from what the tables give.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_monitor_ui as base  # noqa: E402
import ui_xml  # noqa: E402
from gen_monitor_ui import W, address, boolean, enum, flags, font, number, palette, pixmap, prop, text  # noqa: E402

base.CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "PullDownButtonController": ("ColorPushButtonController", "PullDownButtonController.h", False),
    "KnobController": ("QWidget", "KnobController.h", False),
}

REGULAR = "M+ 1c regular"
CENTER = "Qt::AlignCenter"
GREY = "#878888"
DARK = "#262626"


def panel(name, geo, colour, *extra, children=()):
    return W("QWidget", name, geo, palette({"Window": colour}), *extra, children=children)


def label(name, geo, caption, colour):
    return W("QLabel", name, geo, text(caption), flags("alignment", CENTER), palette({"WindowText": colour}),
             fill=False)


def text_list(items):
    inner = "".join(f"<string>{i}</string>" for i in items)
    return prop("textList", f"<stringlist>{inner}</stringlist>")


def y_of(y):
    return [number("addressY", y)] if y else []


# ---- Speaker EQ pop-up window ----------------------------------------------------------------------------

# Grid columns (x, width) on the log axis 20 Hz..20 kHz: the 1-pixel gaps fall on 50, 100, 200, 500 Hz, 1, 2,
# 5, 10 kHz; rows are 5 dB apart from +20 dB.
GRID_COLUMNS = ((22, 105), (128, 77), (206, 79), (286, 103), (390, 77), (468, 79), (548, 103), (652, 77),
                (730, 79))
GRID_BLOCK_COLUMNS = ((1, 2, 22, 183), (3, 5, 206, 261), (6, 8, 468, 261), (9, 9, 730, 261))
FREQUENCY_LABELS = ((13, 16, "20"), (119, 16, "50"), (195, 21, "100"), (275, 21, "200"), (379, 21, "500"),
                    (457, 21, "1k"), (537, 21, "2k"), (641, 21, "5k"), (719, 21, "10k"), (798, 21, "20k"))
GAIN_LABELS = ("+20", "+15", "+10", "+5", "0", "-5", "-10", "-15", "-20")
SCALE_TEXT = "#333333"
CAPTION = "#999999"
KNOB = {"WindowText": "#999999", "Base": "#000000", "Highlight": "#009ee6"}
BAND_TYPE = {"Button": "#373636", "ButtonText": "#999999", "Highlight": "#019875", "HighlightedText": "#ffffff"}
OUTPUT_SELECT = {"Button": "#2e2e2e", "ButtonText": "#ebebeb", "Highlight": "#019875",
                 "HighlightedText": "#ffffff"}


def knob(name, y_pos, addr, y, suffix=None, pan=False):
    props = [font(8), address(addr), *y_of(y)]
    if suffix:
        props.append(text(suffix, "suffix"))
    if pan:
        props.append(prop("appearanceType", "<enum>KnobController::Pan</enum>"))
    return W("KnobController", name, (0, y_pos, 54, 52), *props, palette(KNOB), fill=False)


def equalizer_popup():
    title = panel("m_pTitleBar", (0, 0, 820, 34), "#999999", children=[
        W("PushButtonController", "m_pCloseButton", (9, 4, 26, 26), pixmap("close_btn.png"), fill=False),
        W("PullDownButtonController", "m_pSpeakerMatrixOutputSelect", (64, 6, 172, 28), font(9),
          flags("textAlignment", "Qt::AlignLeft|Qt::AlignVCenter"), number("textLeftMargin", 8),
          number("textRightMargin", 17), pixmap("pulldown_172x28.png"), palette(OUTPUT_SELECT)),
    ])
    horizontal = panel("m_pGraphHorizontalScaleBackGround", (0, 285, 820, 20), GREY, font(6), children=[
        label(f"m_pGraphHorizontalScaleLabel{k + 1}", (x, 3, w, 16), t, SCALE_TEXT)
        for k, (x, w, t) in enumerate(FREQUENCY_LABELS)])
    vertical = panel("m_pGraphVerticalScaleBackGround", (0, 35, 21, 255), GREY, font(6), children=[
        label(f"m_pGraphVerticalScaleLabel{k + 1}", (0, 1 + 30 * k, 20, 16), t, SCALE_TEXT)
        for k, t in enumerate(GAIN_LABELS)])
    top = panel("m_pGraphTop", (22, 35, 788, 9), GREY)
    block_look = palette({"Window": "#1e1e1e", "Base": "#ffffff"}, {"Window": "#1e1e1e", "Base": "#1e1e1e"})
    blocks = [W("QWidget", f"m_pGraphPanel{r}{c1}{r + 1}{c2}", (x, 45 + 30 * (r - 1), w, 59), block_look)
              for c1, c2, x, w in GRID_BLOCK_COLUMNS for r in (1, 3, 5, 7)]
    cells = [panel(f"m_pGraphPanel{r}{c + 1}", (x, 45 + 30 * (r - 1), w, 29), DARK)
             for r in range(1, 9) for c, (x, w) in enumerate(GRID_COLUMNS)]
    parameters = [
        panel("m_pGraphRight", (810, 35, 10, 249), GREY),
        panel("m_pParameterLeft", (0, 306, 228, 218), GREY),
        panel("m_pParameterLabelBackGround", (229, 306, 31, 200), DARK, children=[
            label("m_pFrequencyLabel", (0, 48, 31, 16), "F", CAPTION),
            label("m_pGainLabel", (1, 99, 31, 16), "G", CAPTION),
            label("m_pQualityLabel", (1, 147, 31, 16), "Q", CAPTION),
            label("m_pTypeLabel", (0, 181, 31, 16), "Type", CAPTION)]),
    ]
    bands = [panel(f"m_pBand{n}BackGround", (261 + 55 * (n - 1), 306, 54, 178), DARK, children=[
        label(f"m_pBand{n}Label", (19, 7, 16, 22), str(n), CAPTION),
        knob(f"m_pBand{n}FrequencyKnob", 29, "SMD_ITEM_UID_SpProcMtrxOutEqFreq", n - 1, "Hz"),
        knob(f"m_pBand{n}GainKnob", 79, "SMD_ITEM_UID_SpProcMtrxOutEqGain", n - 1, "dB", pan=True),
        # Names no parameter: the window binds each Q knob by number to the Q of the band's type.
        knob(f"m_pBand{n}QualityKnob", 129, "SMD_ITEM_UID_SpProcMtrxOutEqQ", n - 1)]) for n in range(1, 7)]
    types = [W("PullDownButtonController", f"m_pBand{n}Type", (261 + 55 * (n - 1), 485, 54, 21),
               address("SMD_ITEM_UID_SpProcMtrxOutEqType"), *y_of(n - 1),
               text_list(("Peak", "Shelf") if n in (1, 6) else ("Peak", "Notch")), number("textRightMargin", 10),
               pixmap("pulldown_small.png"), palette(BAND_TYPE)) for n in range(1, 7)]
    bottom = [panel("m_pParameterBottom", (228, 507, 363, 17), GREY),
              panel("m_pParameterRight", (591, 306, 229, 218), GREY)]
    widgets = [title, horizontal, vertical, top] + blocks + cells + parameters + bands + types + bottom
    window = [palette({"Window": "#000000"}), font(8, REGULAR, antialias=True), enum("focusPolicy", "Qt::WheelFocus"),
              boolean("autoFillBackground", True)]
    ui = base.form("SpeakerManagementEqualizerPopup", (820, 524), window, widgets)
    close = ("<connections>\n  <connection>\n   <sender>m_pCloseButton</sender>\n   <signal>clicked()</signal>\n"
             "   <receiver>SpeakerManagementEqualizerPopup</receiver>\n   <slot>close()</slot>\n  </connection>\n"
             " </connections>")
    return ui.replace("<connections/>", close)


# ---- Speaker management view ----------------------------------------------------------------------------

HEADING = prop("font", "<font><family>M+ 1c bold</family><pointsize>10</pointsize><weight>75</weight>"
                       "<bold>true</bold></font>")
CAPTION_FONT = font(9)
EQ_GREY = "#cccccc"


def caption(name, geo, words, centred=True, *extra):
    props = [text(words), CAPTION_FONT]
    if centred:
        props.append(flags("alignment", CENTER))
    return W("QLabel", name, geo, *props, *extra, fill=False)


def eq_header(k):
    n = k + 1
    return W("QWidget", f"m_pEQWidget_{n}", (216 * k + 1, 0, 211, 49), fill=False, children=[
        W("QLabel", f"m_pEQWidgetLabel_{n}", (0, 0, 211, 25), text(f"  EQ {n}"), palette({"Window": EQ_GREY})),
        W("QWidget", f"m_vert_{n}", (0, 25, 2, 24), palette({"Window": EQ_GREY})),
        caption(f"m_pF_Label_{n}", (20, 30, 16, 16), "F"),
        caption(f"m_pG_Label_{n}", (70, 30, 16, 16), "G"),
        caption(f"m_pQ_Label_{n}", (124, 30, 16, 16), "Q"),
        caption(f"m_pType_Label_{n}", (169, 30, 31, 16), "Type"),
    ])


def management_view():
    area = W("QScrollArea", "m_pScrollArea", (427, 7, 927, 609), enum("frameShape", "QFrame::NoFrame"),
             enum("verticalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"),
             enum("horizontalScrollBarPolicy", "Qt::ScrollBarAlwaysOn"), boolean("widgetResizable", False),
             fill=False, children=[
                 W("QWidget", "m_pScrollAreaView", (0, 0, 1293, 592), fill=False,
                   children=[eq_header(k) for k in range(6)])])
    mask = ui_xml.palette({"Window": (0x40, 0x40, 0x40, 192),
                           "Base": {"active": (255, 255, 255), "inactive": (255, 255, 255),
                                    "disabled": (0x40, 0x40, 0x40, 192)}})
    widgets = [
        W("QWidget", "m_blueLine", (7, 5, 4, 594), palette({"Window": "#ff9900"})),
        W("QLabel", "m_SpeakerMatrixOutLabel_2", (20, 2, 141, 16), text("Speaker Matrix Out"), HEADING, fill=False),
        caption("label_1", (204, 24, 51, 16), "Speaker"),
        caption("label_3", (274, 39, 31, 16), "Trim", False),
        caption("label_4", (337, 39, 31, 16), "Delay", False),
        area,
        W("QWidget", "m_blueLine_2", (7, 599, 4, 119), palette({"Window": "#ff6600"})),
        W("QLabel", "m_AltSpeakerSendLabel", (20, 599, 131, 16), text("Direct Speaker Send"), HEADING, fill=False),
        caption("label_2", (204, 39, 51, 16), "Set", True, palette({"Text": "#333333"}, {"Text": "#787878"})),
        W("QWidget", "m_pEqualizerPopupMask", (0, 0, 1360, 726), mask, enum("focusPolicy", "Qt::ClickFocus")),
    ]
    view = [palette({"WindowText": "#333333", "Window": GREY}, {"WindowText": "#787878", "Window": GREY}),
            font(10, REGULAR, antialias=True), boolean("autoFillBackground", True)]
    return base.form("SpeakerManagementView", (1360, 726), view, widgets)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    for name, content in (("SpeakerManagementEqualizerPopup.ui", equalizer_popup()),
                          ("SpeakerManagementView.ui", management_view())):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)


if __name__ == "__main__":
    main()
