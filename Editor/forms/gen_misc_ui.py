#!/usr/bin/env python3
"""Writes MISCSettingsTab.ui, the MISC tab's Designer form: the header band with the Store button, the scene
list (20 rows and the white selection frame), the audio section (sample-rate pull-down, four knobs, eight
AES/EBU converter switches, four Analog level groups) and the monitor and speaker matrix output blocks (32 rows
each, rows 17 to 32 in a container of their own).

Run: python3 gen_misc_ui.py [output-dir] (default: beside this script) and check in the .ui file with the
script; the test generated.misc_settings_form fails when they differ.
"""
from settings_ui import (BLACK_FRAME, BOLD, FORM_GREY, HEADING, NUMBER_CELL, ORANGE_BAR, SMALL, W, address, align,
                         colours, font, form, indices, label, pixmap, tab_top, write_forms)
from ui_xml import boolean, number, prop, text

CLICK_FOCUS = prop("focusPolicy", "<enum>Qt::ClickFocus</enum>")
MOUSE_TRACKING = boolean("mouseTracking", True)
NINE = font(9)

# ---- Frame: header band, dividers, section headers, Store -------------------------------------------------

SECTION_HEADER = colours(WindowText=("#ffffff", "#787878"))
WHITE = colours(Window="#ffffff")
STORE_BUTTON = colours(Button="#373636", ButtonText=("#999999", "#787878"), Highlight=("#ff9900", "#3399ff"),
                       HighlightedText="#e9f2ef")


def frame():
    def black(name, geo):
        return W("QWidget", name, geo, pal=BLACK_FRAME, fill=True)

    return [black("widget", (0, 7, 1378, 2)), black("widget_2", (0, 30, 1378, 2)),
            black("widget_3", (415, 7, 4, 663)), black("widget_4", (694, 7, 4, 663)),
            label("m_pSceneManagementLabel", (42, 11, 121, 16), "Scene Management", pal=SECTION_HEADER),
            label("m_pAudioLabel", (446, 12, 41, 16), "Audio", pal=SECTION_HEADER),
            label("m_pLabelLabel", (740, 12, 41, 16), "Label", pal=SECTION_HEADER),
            black("widget_5", (315, 9, 1, 21)),
            W("ColorPushButtonController", "m_pStore", (316, 9, 78, 21), text("Store"), pal=STORE_BUTTON,
              fill=True),
            black("widget_6", (394, 9, 1, 21))]


# ---- Scene list: 20 rows 23 px apart from y 110, the white frame around row 1 -----------------------------

SCENES = 20
INDEX_CELL = colours(WindowText=("#333333", "#6f6e6b"), Window="#cccccc")
NAME_CELL = colours(WindowText=("#ffffff", "#787878"), Window="#666666")
FS_CELL = colours(WindowText=("#999999", "#787878"), Text=("#ffffff", "#787878"), Window="#000000")


def scene_row(n):
    return W("QWidget", f"m_pSceneWidget_{n}", (45, 110 + 23 * (n - 1), 321, 22), MOUSE_TRACKING, CLICK_FOCUS,
             children=[
                 label(f"m_pIndexLabel_{n}", (0, 0, 45, 22), str(n), align(), pal=INDEX_CELL, fill=True),
                 W("TextEditController", f"m_pSceneNameEdit_{n}", (46, 0, 220, 22),
                   align("Qt::AlignLeft|Qt::AlignVCenter"), pal=NAME_CELL, fill=True),
                 label(f"m_pFsLabel_{n}", (267, 0, 54, 22), None, align(), pal=FS_CELL, fill=True)])


def scene_list():
    widgets = [label("m_Sm_No_Label", (45, 93, 45, 16), "No.", align(), pal=HEADING),
               label("m_Sm_Name_Label", (91, 93, 220, 16), "Name", align(), pal=HEADING),
               label("m_Sm_Fs_Label", (312, 76, 54, 31), "Sample\nRate", align(), pal=HEADING)]
    widgets += [scene_row(n) for n in range(1, SCENES + 1)]
    widgets += [W("QWidget", f"m_pWhite{side}Bar", geo, pal=WHITE, fill=True)
                for side, geo in (("Top", (43, 108, 325, 2)), ("Bottom", (43, 132, 325, 2)),
                                  ("Left", (43, 108, 2, 26)), ("Right", (366, 108, 2, 26)))]
    return widgets


# ---- Audio section ----------------------------------------------------------------------------------------

RATES = ("44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz")
GREY_CELL = colours(Window=FORM_GREY)
CAPTION_BOX = colours(WindowText=("#000000", "#787878"), Window=FORM_GREY)
KNOB_CAPTION = colours(WindowText=("#000000", "#787878"))
PULL_DOWN = colours(Button="#373636", ButtonText=("#999999", "#6f6e6b"), Highlight=("#019875", "#3399ff"),
                    HighlightedText="#ffffff")
KNOB = colours(Base=("#000000", "#dfdcd6"), Highlight=("#0068b7", "#becada"))
BLOCK_BAR = colours(Window="#333333")
AUDIO_BUTTON = colours(Button="#373636", ButtonText=("#999999", "#6f6e6b"), Base=("#000000", "#dfdcd6"),
                       Highlight=("#019875", "#becada"), HighlightedText="#ffffff")
LEVEL_GROUP = colours(Window="#000000", Base=("#ffffff", "#000000"))


def string_list(items):
    inner = "".join(f"<string>{item}</string>" for item in items)
    return prop("textList", f"<stringlist>{inner}</stringlist>")


def sample_rate_row():
    return W("QWidget", "widget_7", (419, 110, 275, 23), pal=BLACK_FRAME, fill=True, children=[
        label("m_pSampleRateLabel", (0, 1, 140, 21), "Sample Rate", NINE, align(), pal=CAPTION_BOX, fill=True),
        W("QWidget", "widget_8", (265, 1, 10, 21), pal=GREY_CELL, fill=True),
        W("PullDownButtonController", "m_pSampleRateSelect", (141, 1, 123, 21), NINE,
          boolean("textSingleLine", True), number("textRightMargin", 10), pixmap("pulldown_large.png"),
          string_list(RATES), pal=PULL_DOWN, fill=True)])


def knobs():
    def caption(name, geo, words):
        return label(name, geo, words, NINE, align(), pal=KNOB_CAPTION)

    def knob(name, geo, item, pan=False):
        props = [SMALL, text("dB", "suffix"), address(item)]
        if pan:
            props.append(prop("appearanceType", "<enum>KnobController::Pan</enum>"))
        return W("KnobController", name, geo, *props, pal=KNOB)

    mono, stereo = "m_pMonoToStereoAssignAttenuation", "m_pStereoToMonoAssignAttenuation"
    return [caption(f"{mono}UpperLabel", (428, 152, 120, 21), "Mono to Stereo"),
            caption(f"{mono}LowerLabel", (428, 166, 120, 21), "Assign Attenuation"),
            knob(f"{mono}Knob", (464, 184, 48, 48), "SMD_ITEM_UID_MonProcMainMonMonoAssignDim"),
            caption(f"{stereo}UpperLabel", (557, 152, 120, 21), "Stereo to Mono"),
            caption(f"{stereo}LowerLabel", (557, 166, 120, 21), "Assign Attenuation"),
            knob(f"{stereo}Knob", (593, 184, 48, 48), "SMD_ITEM_UID_MonProcMainMonStereoAssignDim"),
            caption("m_pTalkbackDimLevelLabel", (428, 245, 120, 21), "Talkback Dim Level"),
            knob("m_pTalkbackMixDimLevelKnob", (464, 263, 48, 48), "SMD_ITEM_UID_ComProcTbMixDim"),
            caption("m_pLFETrimLevelLabel", (557, 245, 120, 21), "LFE Trim Level"),
            knob("m_pLFETrimLevelKnob", (593, 263, 48, 48), "SMD_ITEM_UID_SpProcLfeTrim", pan=True)]


def input_numbers(prefix, x, count):
    return [label(f"{prefix}{n}Number", (x, 382 + 17 * (n - 1), 19, 16), str(n), SMALL, align(), pal=NUMBER_CELL,
                  fill=True) for n in range(1, count + 1)]


def aes_src():
    widgets = [W("QWidget", "m_pAESEBUSRCVerticalBar", (439, 332, 4, 321), pal=BLOCK_BAR, fill=True),
               label("m_pAESEBUSRCLabel", (452, 329, 111, 16), "AES / EBU SRC", BOLD, pal=HEADING),
               label("m_pAESEBUSRCSRCLabel", (464, 365, 81, 16), "SRC", align(), pal=HEADING)]
    widgets += input_numbers("m_pAESEBUSRC", 444, 16)
    widgets += [W("ColorPushButtonController", f"m_pAESEBUSRC{2 * k - 1}And{2 * k}OnButton",
                  (464, 382 + 34 * (k - 1), 81, 33), SMALL, text("ON"), boolean("checkable", True),
                  number("frameThick", 1), *indices(k - 1), address("SMD_ITEM_UID_DevInputAesSrcOn"),
                  pal=AUDIO_BUTTON, fill=True) for k in range(1, 9)]
    return widgets


def analog_levels():
    widgets = [W("QWidget", "m_pAnalogInputLevelVerticalBar", (565, 332, 4, 185), pal=BLOCK_BAR, fill=True),
               label("m_pAnalogInputLevelUpperLabel", (578, 329, 101, 16), "Analog Input", BOLD, pal=HEADING),
               label("m_pAnalogInputLevelLowerLabel", (578, 343, 101, 16), "Level", BOLD, pal=HEADING)]
    widgets += input_numbers("m_pAnalogInputLevel", 570, 8)
    for k in range(1, 5):
        pair = f"m_pAnalogInputLevel{2 * k - 1}And{2 * k}"

        def choice(kind, x, caption, checked):
            return W("ColorPushButtonController", f"{pair}{kind}Button", (x, 1, 41, 31), SMALL, text(caption),
                     boolean("checkable", True), *([boolean("checked", True)] if checked else []),
                     boolean("autoExclusive", True), pal=AUDIO_BUTTON, fill=True)

        widgets.append(W("ButtonGroupController", f"{pair}Group", (590, 382 + 34 * (k - 1), 85, 33),
                         *indices(k - 1), address("SMD_ITEM_UID_DevInputAnalogLevel"),
                         pal=LEVEL_GROUP, fill=True,
                         children=[choice("Plus4dBu", 1, "+4dBu", True), choice("Minus10dBV", 43, "-10dBV", False)]))
    return widgets


def audio():
    return [sample_rate_row()] + knobs() + aes_src() + analog_levels()


# ---- Matrix output blocks: 32 rows 17 px apart from y 110, rows 17 to 32 in a container ---------------------

DERIVED_CELL = colours(WindowText="#999999", Window="#000000")
LABEL_EDITOR = colours(WindowText=("#ffffff", "#6f6e6b"), Base=("#ffffff", "#666666"), Window="#666666")


def output_row(prefix, column, n, x0, y, item):
    """Number, derived cell and label editor of output n, the number at (x0, y) of its parent."""
    return [label(f"{prefix}{n}Number", (x0, y, 19, 16), str(n), SMALL, align(), pal=NUMBER_CELL, fill=True),
            label(f"{prefix}{n}{column}", (x0 + 20, y, 97, 16), None, SMALL, number("indent", 5),
                  pal=DERIVED_CELL, fill=True),
            W("TextEditController", f"{prefix}{n}Label", (x0 + 118, y, 153, 16), SMALL, *indices(n - 1),
              address(item), pal=LABEL_EDITOR, fill=True)]


def output_block(prefix, heading, column, column_caption, dx, item):
    bar_x = 745 + dx
    widgets = [W("QWidget", f"{prefix}VerticalBar", (bar_x, 59, 4, 322), pal=ORANGE_BAR, fill=True),
               label(f"{prefix}Label", (bar_x + 13, 56, 151, 16), heading, BOLD, pal=HEADING),
               label(f"{prefix}{column}Label", (bar_x + 25, 93, 97, 16), column_caption, align(), pal=HEADING),
               label(f"{prefix}LabelLabel", (bar_x + 123, 93, 153, 16), "Label", align(), pal=HEADING)]
    for n in range(1, 17):
        widgets += output_row(prefix, column, n, bar_x + 5, 110 + 17 * (n - 1), item)
    lower = [W("QWidget", f"{prefix}17To32VerticalBar", (0, 0, 4, 272), pal=ORANGE_BAR, fill=True)]
    for n in range(17, 33):
        lower += output_row(prefix, column, n, 5, 1 + 17 * (n - 17), item)
    widgets.append(W("QWidget", f"{prefix}17To32", (bar_x, 381, 276, 272), children=lower))
    return widgets


def outputs():
    return (output_block("m_pMonitorMatrixOut", "Monitor Matrix Out", "Type", "Type", 0,
                         "SMD_ITEM_UID_MonMtrxOutLabel")
            + output_block("m_pSpeakerMatrixOut", "Speaker Matrix Out", "SpeakerSet", "Speaker Set", 295,
                           "SMD_ITEM_UID_SpProcMtrxOutLabel"))


def misc_settings_tab():
    top, size = tab_top()
    top += [MOUSE_TRACKING, CLICK_FOCUS]
    return form("MISCSettingsTab", size, top, frame() + scene_list() + audio() + outputs())


if __name__ == "__main__":
    write_forms({"MISCSettingsTab.ui": misc_settings_tab()})
