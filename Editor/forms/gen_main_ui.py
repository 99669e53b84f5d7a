#!/usr/bin/env python3
"""Writes the Designer forms of the main view, the channel section and strip, the centre section and the
selected channel page from the tables below.

Run: python3 gen_main_ui.py [output-dir] (default: beside this script) and check in the .ui files with the
script; the test generated.main_view_forms fails when they differ from what the tables give.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_monitor_ui as base  # noqa: E402
from gen_monitor_ui import W, address, boolean, flags, font, number, palette, pixmap, prop, text  # noqa: E402

base.CUSTOM = {
    "PushButtonController": ("QPushButton", "PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "ColorPushButtonController.h", False),
    "PullDownButtonController": ("ColorPushButtonController", "PullDownButtonController.h", False),
    "TabButtonController": ("QRadioButton", "TabButtonController.h", False),
    "ButtonGroupController": ("QGroupBox", "ButtonGroupController.h", True),
    "KnobController": ("QWidget", "KnobController.h", False),
    "FaderController": ("QWidget", "FaderController.h", False),
    "TextLabelController": ("QWidget", "TextLabelController.h", False),
    "TextEditController": ("TextLabelController", "TextEditController.h", False),
    "MultiLineTextEditController": ("QWidget", "MultiLineTextEditController.h", False),
}

REGULAR = "M+ 1c regular"
MEDIUM = "M+ 1c medium"
DARK = "#262626"
CENTER = "Qt::AlignCenter"
LEFT = "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter"


def look(normal, disabled=None):
    return palette(normal, disabled)


def window(colour):
    return look({"Window": colour})


def text_list(items):
    inner = "".join(f"<string>{i}</string>" for i in items)
    return prop("textList", f"<stringlist>{inner}</stringlist>")


def align(value):
    return flags("alignment", value)


def y_of(y):
    return [number("addressY", y)] if y else []


def panel(name, geo, colour=DARK, children=()):
    return W("QWidget", name, geo, window(colour), children=children)


def label(name, geo, caption, pal, *extra):
    return W("QLabel", name, geo, text(caption), pal, *extra)


def icon(name, geo, image, *extra):
    return W("QLabel", name, geo, text(""), pixmap(image, "pixmap"), *extra, fill=False)


# ---- Channel section and strip ------------------------------------------------------------------------------

def channel_section():
    white = "#ffffff"
    widgets = [panel("m_pSelectFrameTop", (0, 0, 56, 1), white),
               panel("m_pSelectFrameLeft", (0, 0, 1, 577), white),
               panel("m_pSelectFrameRight", (55, 0, 1, 577), white),
               panel("m_pSelectFrameBottom", (0, 576, 56, 1), white),
               panel("m_pDisableStrip5To8", (221, 1, 219, 575), DARK)]
    return base.form("ChannelSection", (441, 577),
                     [window("#000000"), boolean("autoFillBackground", True), font(10, REGULAR, True)], widgets)


STRIP_PFL = ({"Button": "#373636", "ButtonText": "#999999", "Highlight": "#019875", "HighlightedText": "#ffffff"},)
STRIP_MUTE = ({"Button": "#e5b906", "ButtonText": "#ffffff", "Highlight": "#373636", "HighlightedText": "#999999"},)
STRIP_TEXT = {"WindowText": "#999999", "Window": DARK}


def channel_strip():
    def block(name, y, caption, colour, disabled=None):
        pal = {"WindowText": colour, "Window": DARK}
        dis = {"WindowText": disabled, "Window": DARK} if disabled else None
        return W("QLabel", name, (9, y, 50, 10), font(8), text(caption), look(pal, dis), fill=False)

    def strip_button(name, y, addr, caption, colours):
        return W("ColorPushButtonController", name, (0, y, 54, 21), font(8), text(caption),
                 boolean("checkable", True), address(addr), look(*colours))

    def cough(name, x, w, caption=None, image=None, colour=None, hidden=True):
        extra = [boolean("visible", False)] if hidden else []
        if image:
            return icon(name, (x, 0, w, 21), image, *extra)
        return W("QLabel", name, (x, 0, w, 21), text(caption), look({"WindowText": colour, "Window": DARK}),
                 *extra, fill=False)

    widgets = [
        panel("m_pEffectBackground", (0, 0, 54, 67), children=[
            block("m_pFilterLable", 5, "FILTER", "#55ff7f", "#787878"),
            block("m_pEqLable", 17, "EQ", "#3399ff"),
            block("m_pInsertLable", 29, "INSERT", "#c463f5"),
            block("m_pCompLable", 41, "COMP", "#ff9900"),
            block("m_pFaderLable", 53, "FADER", "#ffffff")]),
        panel("m_pEqualizerBackground", (0, 68, 54, 45)),
        panel("m_pCompressorBackground", (0, 114, 54, 45)),
        strip_button("m_pPFLButton", 161, "SMD_ITEM_UID_ChProcInOutputPfl", "PFL", STRIP_PFL),
        strip_button("m_pAFLButton", 183, "SMD_ITEM_UID_ChProcInOutputAfl", "AFL", STRIP_PFL),
        strip_button("m_pMuteButton", 205, "SMD_ITEM_UID_ChProcInFaderOn", "MUTE", STRIP_MUTE),
        W("KnobController", "m_pPanKnob", (0, 228, 54, 52), font(8), address("SMD_ITEM_UID_ChProcInOutputPan"),
          prop("appearanceType", "<enum>KnobController::Pan</enum>"),
          look({"WindowText": "#999999", "Window": DARK, "Base": "#000000", "Highlight": "#e26a6b"})),
        panel("m_pCoughBackground", (0, 282, 54, 21), children=[
            cough("m_pCoughOffIcon", 6, 14, image="icon_Cough_off.png"),
            cough("m_pCoughOffLabel", 25, 24, "OFF", colour="#f53202"),
            cough("m_pCoughOnIcon", 6, 14, image="icon_Cough_on.png"),
            cough("m_pCoughOnLabel", 25, 24, "ON", colour="#33ff00"),
            cough("m_pCoughDisableIcon", 6, 14, image="icon_Cough_dis.png", hidden=False),
            cough("m_pCoughDisableLabel", 25, 24, "---", colour="#ff9900", hidden=False)]),
        panel("m_pFaderBackground", (0, 305, 54, 211), children=[
            W("FaderController", "m_pChFader", (20, 0, 33, 211), address("SMD_ITEM_UID_ChProcInFaderLevel"),
              fill=False)]),
        W("TextEditController", "m_pLevelEdit", (0, 517, 54, 17), font(8), align(CENTER),
          address("SMD_ITEM_UID_ChProcInFaderLevel"), text("dB", "suffix"), look(STRIP_TEXT)),
        W("MultiLineTextEditController", "m_pNameEdit", (0, 535, 54, 40), font(8), align(CENTER),
          address("SMD_ITEM_UID_ChProcInName"), look(STRIP_TEXT)),
    ]
    return base.form("ChannelStrip", (54, 575),
                     [window("#000000"), boolean("autoFillBackground", True), font(10, REGULAR, True),
                      prop("focusPolicy", "<enum>Qt::ClickFocus</enum>")], widgets)


# ---- Centre section and main view -----------------------------------------------------------------------------

def center_section():
    def tab(name, x, caption, button_colour, shadow):
        pal = {"Button": button_colour, "ButtonText": "#666666", "HighlightedText": "#ffffff"}
        dis = dict(pal, ButtonText="#6f6e6b")
        return W("TabButtonController", name, (x, 0, 263, 25), text(caption), boolean("checked", False),
                 look(pal, dis), children=[
                     icon(shadow, (0, 17, 263, 8), "shadow1pix.png", boolean("scaledContents", True))])

    widgets = [W("ButtonGroupController", "m_pTabButtonGroup", (0, 0, 525, 25), number("value", 1),
                 prop("title", "<string/>"), fill=False, children=[
                     tab("m_pSelectedChannelButton", 0, "Selected Channel", "#262626", "m_pSelectedChannelShadow"),
                     tab("m_pMonitorControlButton", 262, "Monitor Control", "#262d32", "m_pMonitorControlShadow")])]
    return base.form("CenterSection", (525, 575),
                     [window("#000000"), boolean("autoFillBackground", True), font(10, REGULAR, True)], widgets)


def main_view():
    return base.form("MainView", (1360, 726),
                     [window("#000000"), boolean("autoFillBackground", True), font(10, REGULAR, True)], [])


# ---- Selected channel page --------------------------------------------------------------------------------------

SWITCH_ON = {"Button": "#373636", "ButtonText": "#999999", "Highlight": "#019875", "HighlightedText": "#ffffff"}
SWITCH = (SWITCH_ON, dict(SWITCH_ON, ButtonText="#787878", Highlight="#3399ff"))
PULLDOWN = (SWITCH_ON, dict(SWITCH_ON, ButtonText="#6f6e6b", Highlight="#3399ff"))
SMALL = (SWITCH_ON, dict(SWITCH_ON, ButtonText="#6f6e6b", Highlight="#becada"))
MUTE_ON = {"Button": "#e5b906", "ButtonText": "#ffffff", "Highlight": "#373636", "HighlightedText": "#999999"}
MUTE = (MUTE_ON, dict(MUTE_ON, ButtonText="#6f6e6b", Highlight="#becada"))
POINT = (dict(SWITCH_ON, Highlight="#ec6941"), dict(SWITCH_ON, ButtonText="#6f6e6b", Highlight="#becada"))
LABEL = ({"WindowText": "#999999", "Window": DARK}, {"WindowText": "#787878", "Window": DARK})
SCALE = ({"WindowText": "#636363", "Window": DARK}, {"WindowText": "#787878", "Window": DARK})
FILTER_KNOB, EQ_KNOB, COMP_KNOB, PAN_KNOB = "#019875", "#009ee6", "#ff9900", "#e26a6b"


def knob_look(highlight):
    return look({"WindowText": "#999999", "Window": DARK, "Base": "#000000", "Highlight": highlight},
                {"WindowText": "#6f6e6b", "Window": DARK, "Base": DARK, "Highlight": "#becada"})


def switch(name, geo, addr, caption, colours=SWITCH, *extra):
    props = [text(caption)] if caption else []
    props += [boolean("checkable", True)]
    if addr:
        props.append(address(addr))
    return W("ColorPushButtonController", name, geo, *props, *extra, look(*colours))


def knob(name, geo, addr, highlight, suffix=None, pan=False, y=0):
    props = [font(8), address(addr), *y_of(y)]
    if suffix:
        props.append(text(suffix, "suffix"))
    if pan:
        props.append(prop("appearanceType", "<enum>KnobController::Pan</enum>"))
    return W("KnobController", name, geo, *props, knob_look(highlight))


def caption(name, geo, caption_text, centred=True, pal=LABEL, *extra):
    return W("QLabel", name, geo, text(caption_text), align(CENTER if centred else LEFT), look(*pal), *extra)


def scale(name, geo, figure):
    return W("QLabel", name, geo, font(6), text(figure), align(CENTER), look(*SCALE))


def pulldown(name, geo, addr, items, image, y=0):
    return W("PullDownButtonController", name, geo, address(addr), *y_of(y), text_list(items),
             number("textRightMargin", 10), pixmap(image), look(*PULLDOWN))


def routing_button(name, geo):
    return W("ColorPushButtonController", name, geo, boolean("textSingleLine", True), number("textRightMargin", 15),
             pixmap("pulldown_large.png"), look(*PULLDOWN))


def grid(prefix, xs, ws, ys, hs):
    return [panel(f"{prefix}{r + 1}{c + 1}", (xs[c], ys[r], ws[c], hs[r]))
            for r in range(len(ys)) for c in range(len(xs))]


def selected_channel_tab():
    def cough(name, x, w, caption_text=None, image=None, colour=None):
        if image:
            return icon(name, (x, 0, w, 21), image)
        return W("QLabel", name, (x, 0, w, 21), text(caption_text), align(LEFT),
                 look({"WindowText": colour, "Window": DARK}), fill=False)

    def chain(name, y, caption_text, colour, h=21):
        return W("QLabel", name, (340, y, 129, h), font(10), text(caption_text), align(CENTER),
                 look({"WindowText": colour, "Window": DARK}, {"WindowText": "#787878", "Window": DARK}))

    header = [
        W("MultiLineTextEditController", "m_pChName", (0, 2, 366, 21), font(12, MEDIUM),
          address("SMD_ITEM_UID_ChProcInName"), boolean("singleLine", True), number("editHeight", 56),
          number("leftMargin", 10), number("rightMargin", 10),
          look({"WindowText": "#ffffff", "Window": DARK}, {"WindowText": "#6f6e6b", "Window": DARK})),
        W("ButtonGroupController", "m_pSourceButtonGroup", (368, 2, 157, 21), prop("title", "<string/>"),
          address("SMD_ITEM_UID_ChProcInSourceSel"), fill=False, children=[
              switch("m_pSourceAButton", (0, 0, 78, 21), None, "SOURCE A", SWITCH, boolean("checked", True),
                     boolean("autoExclusive", True)),
              switch("m_pSourceBButton", (79, 0, 78, 21), None, "SOURCE B", SWITCH,
                     boolean("autoExclusive", True))]),
        panel("m_pCoughBackground", (0, 25, 78, 21), children=[
            cough("m_pCoughOffIcon", 24, 14, image="icon_Cough_off.png"),
            cough("m_pCoughOffLabel", 43, 24, "OFF", colour="#f53202"),
            cough("m_pCoughOnIcon", 24, 14, image="icon_Cough_on.png"),
            cough("m_pCoughOnLabel", 43, 24, "ON", colour="#33ff00"),
            cough("m_pCoughDisableIcon", 24, 14, image="icon_Cough_dis.png"),
            cough("m_pCoughDisableLabel", 43, 24, "---", colour="#ff9900")]),
        switch("m_pPhaseButton", (80, 25, 78, 21), "SMD_ITEM_UID_ChProcInPhase", None, SWITCH,
               pixmap("btn_phase.png")),
        switch("m_pInsertButton", (160, 25, 78, 21), "SMD_ITEM_UID_ChProcInInsertOn", "INSERT"),
        caption("m_pEffectLabel", (340, 25, 129, 21), "SIGNAL CHAIN"),
        panel("m_pChTrimBackgroundwidget", (471, 25, 54, 106), children=[
            caption("m_pChTrimLabel", (0, 34, 54, 16), "Trim"),
            knob("m_pChTrimKnob", (0, 53, 54, 42), "SMD_ITEM_UID_ChProcInTrim", FILTER_KNOB, "dB", True)]),
    ]
    insert = [
        switch("m_pHPFButton", (0, 70, 78, 21), "SMD_ITEM_UID_ChProcInFilterHpfOn", "HPF"),
        switch("m_pLPFButton", (80, 70, 78, 21), "SMD_ITEM_UID_ChProcInFilterLpfOn", "LPF"),
        knob("m_pHPFKnob", (0, 92, 78, 61), "SMD_ITEM_UID_ChProcInFilterHpfFreq", FILTER_KNOB, "Hz"),
        knob("m_pLPFKnob", (80, 92, 78, 61), "SMD_ITEM_UID_ChProcInFilterLpfFreq", FILTER_KNOB, "Hz"),
        caption("m_pSndDestinationLabel", (160, 47, 123, 22), "  Send Destination", False),
        routing_button("m_pSndDestinationButton", (160, 70, 123, 21)),
        caption("m_pRtnSourceLabel", (160, 92, 123, 23), "  Return Source", False),
        routing_button("m_pRtnSourceButton", (160, 116, 123, 21)),
        knob("m_pInsertTrimKnob", (284, 47, 54, 106), "SMD_ITEM_UID_ChProcInInsertTrim", FILTER_KNOB, "dB", True),
        caption("m_pInsertTrimLabel", (298, 60, 31, 16), "Trim", False),
        chain("m_pFilterLable", 47, "FILTER", "#55ff7f"),
        chain("m_pEqLable", 68, "EQ", "#3399ff"),
        chain("m_pInsertLable", 89, "INSERT", "#c463f5"),
        chain("m_pCompLable", 110, "COMP", "#ff9900"),
        chain("m_pFaderLable", 131, "FADER", "#ffffff", 22),
    ]
    fader = [
        switch("m_pPFLButton", (471, 133, 54, 21), "SMD_ITEM_UID_ChProcInOutputPfl", "PFL", SMALL, font(8)),
        switch("m_pAFLButton", (471, 155, 54, 21), "SMD_ITEM_UID_ChProcInOutputAfl", "AFL", SMALL, font(8)),
        switch("m_pMuteButton", (471, 177, 54, 21), "SMD_ITEM_UID_ChProcInFaderOn", "MUTE", MUTE, font(8)),
        knob("m_pPanKnob", (471, 200, 54, 52), "SMD_ITEM_UID_ChProcInOutputPan", PAN_KNOB, None, True),
        W("ButtonGroupController", "m_pPrePostController", (471, 254, 54, 43), prop("title", "<string/>"),
          address("SMD_ITEM_UID_ChProcInMeterPosition"), number("maximumValue", 2), fill=False, children=[
              switch("m_pPREButton", (0, 0, 54, 21), None, "PRE", POINT, font(8), boolean("autoExclusive", True)),
              switch("m_pPOSTButton", (0, 22, 54, 21), None, "POST", POINT, font(8),
                     boolean("autoExclusive", True))]),
        panel("m_pFaderBackground", (471, 299, 54, 211), children=[
            W("FaderController", "m_pChFader", (20, 0, 33, 211), address("SMD_ITEM_UID_ChProcInFaderLevel"),
              fill=False)]),
        W("TextEditController", "m_pLevelEdit", (471, 510, 54, 17), font(8), align(CENTER),
          address("SMD_ITEM_UID_ChProcInFaderLevel"), text("dB", "suffix"),
          look({"WindowText": "#999999", "Window": DARK, "Base": "#ffffff"})),
    ]
    bands = []
    band_types = (("Peak", "Shelf"), ("Peak", "Notch"), ("Peak", "Notch"), ("Peak", "Shelf"))
    for b in range(1, 5):
        x = 250 + 55 * (b - 1)
        bands.append(panel(f"m_pBand{b}BackGround", (x, 155, 54, 178), children=[
            caption(f"m_pBand{b}Label", (23, 7, 16, 22), str(b), False),
            knob(f"m_pF{b}Knob", (0, 29, 54, 52), "SMD_ITEM_UID_ChProcInEqFreq", EQ_KNOB, "Hz", y=b - 1),
            knob(f"m_pG{b}Knob", (0, 79, 54, 52), "SMD_ITEM_UID_ChProcInEqGain", EQ_KNOB, "dB", True, y=b - 1),
            knob(f"m_pQ{b}Knob", (0, 129, 54, 52), "SMD_ITEM_UID_ChProcInEqQ", EQ_KNOB, y=b - 1)]))
    for b in range(1, 5):
        bands.append(pulldown(f"m_pEQBand{b}Type", (250 + 55 * (b - 1), 334, 54, 21), "SMD_ITEM_UID_ChProcInEqType",
                              band_types[b - 1], "pulldown_small.png", y=b - 1))
    eq = [
        switch("m_pEQButton", (0, 155, 78, 21), "SMD_ITEM_UID_ChProcInEqOn", "EQ"),
        pulldown("m_pEQTypeCombbox", (79, 155, 123, 21), "SMD_ITEM_UID_ChProcInEqCurveType",
                 ("PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"), "pulldown_large.png"),
        *bands,
        panel("m_pEQParamBackGround", (226, 180, 23, 179), children=[
            caption("m_pFlabel", (11, 21, 16, 16), "F", False),
            caption("m_pGlabel", (11, 72, 16, 16), "G", False),
            caption("m_pQuality", (11, 120, 16, 16), "Q", False)]),
        panel("m_pEQCurveTypeColorBackground", (0, 333, 226, 26), children=[
            panel("m_pEQCurveTypePreciseColor", (0, 0, 226, 8), "#b3b8bb"),
            panel("m_pEQCurveTypeAgressiveColor", (0, 0, 226, 8), "#80273f"),
            panel("m_pEQCurveTypeSmoothColor", (0, 0, 226, 8), "#343d55"),
            panel("m_pEQCurveTypeLegacyColor", (0, 0, 226, 8), "#515356")]),
        panel("m_pEQVerticalScaleBackGround", (0, 182, 20, 135), children=[
            scale(f"m_pEQVerticalScaleLabel{i + 1}", (0, y, 20, 16), f)
            for i, (y, f) in enumerate(zip((1, 31, 61, 91, 121), ("+20", "+10", "0", "-10", "-20")))]),
        panel("m_pEQHorizontalScaleBackGround", (0, 312, 225, 20), children=[
            scale(f"m_pEQHorizontalScaleLabel{i + 1}", (x, 3, w, 16), f)
            for i, (x, w, f) in enumerate(((12, 16, "20"), (55, 21, "100"), (119, 21, "1k"), (185, 21, "10k"),
                                           (206, 21, "20k")))]),
        panel("m_pEQGraphTop", (21, 182, 197, 9)),
        panel("m_pEQGraphRight", (218, 182, 7, 129)),
        *grid("m_pEQGraphPanel", (21, 67, 131, 197), (45, 63, 65, 20), (192, 222, 252, 282), (29, 29, 29, 29)),
    ]
    comp_knobs = [
        knob("m_pThesholdKnob", (24, 20, 54, 52), "SMD_ITEM_UID_ChProcInCompThreshold", COMP_KNOB, "dB"),
        caption("m_pThresholdLabel", (20, 71, 61, 21), "Threshold"),
        knob("m_pRatioKnob", (79, 20, 54, 52), "SMD_ITEM_UID_ChProcInCompRatio", COMP_KNOB),
        caption("m_pRatioLabel", (87, 71, 41, 21), "Ratio"),
        knob("m_pAttackKnob", (134, 20, 54, 52), "SMD_ITEM_UID_ChProcInCompAttack", COMP_KNOB, "ms"),
        caption("m_pAttackLabel", (140, 71, 41, 21), "Attack"),
        knob("m_pReleaseKnob", (189, 20, 54, 52), "SMD_ITEM_UID_ChProcInCompRelease", COMP_KNOB, "ms"),
        caption("m_pReleaseLabel", (192, 71, 51, 21), "Release"),
        knob("m_pKneeKnob", (24, 98, 54, 52), "SMD_ITEM_UID_ChProcInCompKnee", COMP_KNOB),
        caption("m_pKneeLabel", (31, 149, 41, 21), "Knee"),
        knob("m_pInputKnob", (79, 98, 54, 52), "SMD_ITEM_UID_ChProcInCompInGain", COMP_KNOB, "dB"),
        caption("m_pInputLabel", (86, 149, 41, 21), "Input"),
        knob("m_pOutputKnob", (134, 98, 54, 52), "SMD_ITEM_UID_ChProcInCompOutGain", COMP_KNOB, "dB"),
        caption("m_pOutputLabel", (141, 149, 41, 21), "Output"),
    ]
    meter = [
        panel("m_pCompGRMeterBackground", (17, 9, 6, 109), "#000000"),
        panel("m_pCompOutMeterBackground", (52, 9, 6, 109), "#000000"),
        W("QLabel", "m_pCompGRMeterLabel", (10, 116, 21, 21), font(8), text("GR"), align(CENTER), look(*LABEL)),
        W("QLabel", "m_pCompOutMeterLabel", (40, 116, 31, 21), font(8), text("OUT"), align(CENTER), look(*LABEL)),
    ]
    gr_names = ("m_pCompGRMeterScaleLabel1", "m_pCompGRMeterScaleLabel2", "m_pCompGRMeterScaleLabel3",
                "m_pCompGRMeterScaleLabel4", "m_pCompGRMeterScaleLabel4_2")
    for name, y, f in zip(gr_names, (3, 26, 49, 72, 95), ("0", "6", "12", "18", "30")):
        meter.append(scale(name, (22, y, 20, 16), f))
    for i, (y, f) in enumerate(zip((3, 22, 36, 50, 75, 104), ("Over", "-6", "-12", "-18", "-30", "-60"))):
        meter.append(scale(f"m_pCompOutMeterScaleLabel{i + 1}", (60, y, 24, 16), f))
    comp = [
        switch("m_pCOMPButton", (0, 361, 78, 21), "SMD_ITEM_UID_ChProcInCompOn", "COMP"),
        panel("m_pCOMPKnobBackGround", (226, 361, 243, 186), children=comp_knobs),
        panel("m_pCompMeterBackground", (141, 388, 84, 150), children=meter),
        *grid("m_pCompGraphPanel", (21, 37, 63, 89, 115), (15, 25, 25, 25, 25), (398, 424, 450, 476, 502),
              (25, 25, 25, 25, 15)),
        panel("m_pCompGraphTop", (21, 388, 120, 9)),
        panel("m_pCompVerticalScaleBackGround", (0, 388, 20, 130), children=[
            scale(f"m_pCompVerticalScaleLabel{i + 1}", (0, y, 20, 16), f)
            for i, (y, f) in enumerate(zip((1, 27, 53, 79, 105), ("+18", "0", "-20", "-40", "-60")))]),
        panel("m_pCompHorizontalScaleBackGround", (0, 518, 149, 20), children=[
            scale(f"m_pCompHorizontalScaleLabel{i + 1}", (x, 3, w, 16), f)
            for i, (x, w, f) in enumerate(((25, 21, "-60"), (51, 21, "-40"), (77, 21, "-20"), (107, 16, "0"),
                                           (128, 21, "+18")))]),
    ]
    fillers = [panel(f"m_freeWidget{s}", geo) for s, geo in (
        ("", (239, 25, 99, 21)), ("1", (160, 138, 123, 15)), ("2", (0, 48, 78, 21)), ("3", (80, 48, 78, 21)),
        ("4", (203, 155, 46, 22)), ("5", (0, 177, 249, 4)), ("6", (249, 356, 221, 3)), ("7", (471, 527, 54, 20)),
        ("8", (79, 361, 147, 22)), ("9", (0, 383, 226, 4)), ("10", (0, 539, 226, 8)))]
    background = panel("m_pSelectChBackGround", (0, 3, 525, 548), "#000000",
                       children=header + insert + fader + eq + comp + fillers)
    return base.form("SelectedChannelTab", (525, 550),
                     [look({"Base": "#ffffff", "Window": DARK}, {"Base": DARK, "Window": DARK}),
                      boolean("autoFillBackground", True), font(9, REGULAR, True)], [background])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    forms = (("MainView.ui", main_view()), ("ChannelSection.ui", channel_section()),
             ("ChannelStrip.ui", channel_strip()), ("CenterSection.ui", center_section()),
             ("SelectedChannelTab.ui", selected_channel_tab()))
    for name, content in forms:
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(content)


if __name__ == "__main__":
    main()
