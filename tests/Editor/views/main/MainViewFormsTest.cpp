// The generated forms against tables transcribed from the layout: object name, class, parent, geometry and,
// for bound controls, address name, x and y as the set-up step leaves them (before any code rebinds x).
#include <QLabel>
#include <QWidget>
#include <set>

#include "AbstractController.h"
#include "GuiTest.h"
#include "ui_CenterSection.h"
#include "ui_ChannelSection.h"
#include "ui_ChannelStrip.h"
#include "ui_MainView.h"
#include "ui_SelectedChannelTab.h"

namespace {

// One expected widget: its object name, its exact meta-object class name, its direct parent's
// object name, and its geometry in parent coordinates. Bound controls also carry their address
// name with x and y indices.
struct Row
{
    const char* name;
    // This is compared with metaObject()->className(), so it must be the most-derived class and
    // not a base class.
    const char* cls;
    const char* parent;
    int x, y, w, h;
    const char* address; // null: not a bound control
    // These are only compared when address is non-null; rows for unbound widgets carry 0, 0.
    int ax, ay;
};

// The static check helper is shared by all three tests.
class MainViewFormsTest : public GuiTest
{
protected:
    // Checks every row; with complete, also that every named widget of the tree is in the table.
    static void check(QWidget* top, const std::vector<Row>& rows, bool complete)
    {
        // Every table name is recorded so the second pass can report named widgets that the table
        // leaves out.
        std::set<QString> listed;
        for (const Row& r : rows) {
            listed.insert(QString::fromLatin1(r.name));
            // findChild searches the whole tree and returns a single match, so a row only pins the
            // intended widget if its name is unique in that tree.
            QWidget* w = top->findChild<QWidget*>(QString::fromLatin1(r.name));
            // The ASSERT ends this check call at the first missing widget, because the lines below
            // dereference w.
            ASSERT_NE(w, nullptr) << r.name;
            EXPECT_STREQ(w->metaObject()->className(), r.cls) << r.name;
            // The parent is dereferenced unchecked; every widget found lies below top, so it has
            // one. For direct children the parent is top itself, whose name comes from setupUi,
            // which is why rows pass the form name as parent.
            EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(r.parent)) << r.name;
            // Geometry is relative to the parent. For example, m_pChFader at 20, 0 sits inside
            // m_pFaderBackground, which itself sits at 0, 305.
            EXPECT_EQ(w->geometry(), QRect(r.x, r.y, r.w, r.h)) << r.name;
            // This is null for plain QWidget and QLabel rows.
            auto* control = dynamic_cast<AbstractController*>(w);
            if (r.address) {
                // A row with an address must name an AbstractController, or its binding could not
                // be read.
                ASSERT_NE(control, nullptr) << r.name;
                EXPECT_EQ(control->addressName(), QString::fromLatin1(r.address)) << r.name;
                EXPECT_EQ(control->addressX(), r.ax) << r.name;
                EXPECT_EQ(control->addressY(), r.ay) << r.name;
            } else if (control) {
                EXPECT_TRUE(control->addressName().isEmpty()) << r.name;
            }
        }
        // The second pass walks every descendant widget, not only the direct children.
        for (QWidget* w : top->findChildren<QWidget*>()) {
            // Only names with the m_ prefix count; widgets with other or empty names are ignored.
            const bool named = w->objectName().startsWith(QStringLiteral("m_"));
            // Without complete, only controllers must be listed. Decorative panels can then be
            // omitted while no control slips past the table.
            if (named && (complete || dynamic_cast<AbstractController*>(w))) {
                EXPECT_TRUE(listed.count(w->objectName()))
                    << "not in the table: " << w->objectName().toStdString();
            }
        }
    }
};

// These address names are shared by the strip and selected-channel tables, since both forms bind
// the same parameters.
const char* const kPfl = "SMD_ITEM_UID_ChProcInOutputPfl";
const char* const kAfl = "SMD_ITEM_UID_ChProcInOutputAfl";
const char* const kFaderOn = "SMD_ITEM_UID_ChProcInFaderOn";
const char* const kPan = "SMD_ITEM_UID_ChProcInOutputPan";
const char* const kFaderLevel = "SMD_ITEM_UID_ChProcInFaderLevel";
const char* const kName = "SMD_ITEM_UID_ChProcInName";

// The channel strip form is checked in three steps: its top-level properties, the full widget
// table, then single properties of some controls.
TEST_F(MainViewFormsTest, ChannelStrip)
{
    QWidget top;
    Ui_ChannelStrip ui;
    ui.setupUi(&top);
    EXPECT_EQ(top.objectName(), QStringLiteral("ChannelStrip"));
    EXPECT_EQ(top.size(), QSize(54, 575));
    EXPECT_EQ(top.focusPolicy(), Qt::ClickFocus);
    // The font comes from the form, so family and size are fixed rather than left to the platform
    // default.
    EXPECT_EQ(top.font().family(), QStringLiteral("M+ 1c regular"));
    EXPECT_EQ(top.font().pointSize(), 10);
    const char* S = "ChannelStrip";
    // Because complete is true, any m_ widget the form has beyond these rows fails the test.
    check(&top,
          {
              {"m_pEffectBackground", "QWidget", S, 0, 0, 54, 67, nullptr, 0, 0},
              {"m_pFilterLable", "QLabel", "m_pEffectBackground", 9, 5, 50, 10, nullptr, 0, 0},
              {"m_pEqLable", "QLabel", "m_pEffectBackground", 9, 17, 50, 10, nullptr, 0, 0},
              {"m_pInsertLable", "QLabel", "m_pEffectBackground", 9, 29, 50, 10, nullptr, 0, 0},
              {"m_pCompLable", "QLabel", "m_pEffectBackground", 9, 41, 50, 10, nullptr, 0, 0},
              {"m_pFaderLable", "QLabel", "m_pEffectBackground", 9, 53, 50, 10, nullptr, 0, 0},
              {"m_pEqualizerBackground", "QWidget", S, 0, 68, 54, 45, nullptr, 0, 0},
              {"m_pCompressorBackground", "QWidget", S, 0, 114, 54, 45, nullptr, 0, 0},
              {"m_pPFLButton", "ColorPushButtonController", S, 0, 161, 54, 21, kPfl, 0, 0},
              {"m_pAFLButton", "ColorPushButtonController", S, 0, 183, 54, 21, kAfl, 0, 0},
              {"m_pMuteButton", "ColorPushButtonController", S, 0, 205, 54, 21, kFaderOn, 0, 0},
              {"m_pPanKnob", "KnobController", S, 0, 228, 54, 52, kPan, 0, 0},
              {"m_pCoughBackground", "QWidget", S, 0, 282, 54, 21, nullptr, 0, 0},
              {"m_pCoughOffIcon", "QLabel", "m_pCoughBackground", 6, 0, 14, 21, nullptr, 0, 0},
              {"m_pCoughOffLabel", "QLabel", "m_pCoughBackground", 25, 0, 24, 21, nullptr, 0, 0},
              {"m_pCoughOnIcon", "QLabel", "m_pCoughBackground", 6, 0, 14, 21, nullptr, 0, 0},
              {"m_pCoughOnLabel", "QLabel", "m_pCoughBackground", 25, 0, 24, 21, nullptr, 0, 0},
              {"m_pCoughDisableIcon", "QLabel", "m_pCoughBackground", 6, 0, 14, 21, nullptr, 0, 0},
              {"m_pCoughDisableLabel", "QLabel", "m_pCoughBackground", 25, 0, 24, 21, nullptr, 0, 0},
              {"m_pFaderBackground", "QWidget", S, 0, 305, 54, 211, nullptr, 0, 0},
              {"m_pChFader", "FaderController", "m_pFaderBackground", 20, 0, 33, 211, kFaderLevel, 0, 0},
              {"m_pLevelEdit", "TextEditController", S, 0, 517, 54, 17, kFaderLevel, 0, 0},
              {"m_pNameEdit", "MultiLineTextEditController", S, 0, 535, 54, 40, kName, 0, 0},
          },
          true);
    // The cough disable label shows a dash placeholder while its icon has no text.
    EXPECT_EQ(ui.m_pFilterLable->text(), QStringLiteral("FILTER"));
    EXPECT_EQ(ui.m_pCoughDisableLabel->text(), QStringLiteral("---"));
    EXPECT_TRUE(ui.m_pCoughDisableIcon->text().isEmpty());
    EXPECT_TRUE(ui.m_pPFLButton->isCheckable());
    // The pan knob uses the Pan appearance, not the default one.
    EXPECT_EQ(ui.m_pPanKnob->appearanceType(), KnobController::Pan);
    EXPECT_EQ(ui.m_pLevelEdit->suffix(), QStringLiteral("dB"));
    // The off, on and disable cough pairs share the same geometry inside m_pCoughBackground, so
    // they overlap. Only the disable pair starts visible.
    for (QLabel* hidden : {ui.m_pCoughOffIcon, ui.m_pCoughOffLabel, ui.m_pCoughOnIcon, ui.m_pCoughOnLabel}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    }
    // isHidden reads the widget's own flag, so this holds although top is never shown.
    EXPECT_FALSE(ui.m_pCoughDisableLabel->isHidden());
}

// Three forms are checked in one test: the channel section, the centre section and the main view.
TEST_F(MainViewFormsTest, ChannelSectionCenterSectionAndMainView)
{
    QWidget section;
    Ui_ChannelSection sectionUi;
    sectionUi.setupUi(&section);
    EXPECT_EQ(section.size(), QSize(441, 577));
    // Four one-pixel edges outline a 56 by 577 area: the right edge sits at x 55 and the bottom
    // edge at y 576. The table also holds m_pDisableStrip5To8 from x 221.
    const char* S = "ChannelSection";
    check(&section,
          {
              {"m_pSelectFrameTop", "QWidget", S, 0, 0, 56, 1, nullptr, 0, 0},
              {"m_pSelectFrameLeft", "QWidget", S, 0, 0, 1, 577, nullptr, 0, 0},
              {"m_pSelectFrameRight", "QWidget", S, 55, 0, 1, 577, nullptr, 0, 0},
              {"m_pSelectFrameBottom", "QWidget", S, 0, 576, 56, 1, nullptr, 0, 0},
              {"m_pDisableStrip5To8", "QWidget", S, 221, 1, 219, 575, nullptr, 0, 0},
          },
          true);
    // The frame edges are white and m_pDisableStrip5To8 is 38, 38, 38.
    EXPECT_EQ(sectionUi.m_pSelectFrameTop->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(sectionUi.m_pDisableStrip5To8->palette().color(QPalette::Window), QColor(38, 38, 38));

    QWidget centre;
    Ui_CenterSection centreUi;
    centreUi.setupUi(&centre);
    EXPECT_EQ(centre.size(), QSize(525, 575));
    const char* C = "CenterSection";
    // The two 263-wide tab buttons overlap by one pixel: 262 + 263 = 525, the group's width. Each
    // has an 8-pixel shadow label along its bottom, since 17 + 8 = 25.
    check(
        &centre,
        {
            {"m_pTabButtonGroup", "ButtonGroupController", C, 0, 0, 525, 25, nullptr, 0, 0},
            {"m_pSelectedChannelButton", "TabButtonController", "m_pTabButtonGroup", 0, 0, 263, 25, nullptr,
             0, 0},
            {"m_pSelectedChannelShadow", "QLabel", "m_pSelectedChannelButton", 0, 17, 263, 8, nullptr, 0, 0},
            {"m_pMonitorControlButton", "TabButtonController", "m_pTabButtonGroup", 262, 0, 263, 25, nullptr,
             0, 0},
            {"m_pMonitorControlShadow", "QLabel", "m_pMonitorControlButton", 0, 17, 263, 8, nullptr, 0, 0},
        },
        true);
    // The tab button group starts at value 1.
    EXPECT_EQ(centreUi.m_pTabButtonGroup->value(), 1);
    EXPECT_EQ(centreUi.m_pSelectedChannelButton->text(), QStringLiteral("Selected Channel"));
    EXPECT_EQ(centreUi.m_pMonitorControlButton->text(), QStringLiteral("Monitor Control"));

    QWidget view;
    Ui_MainView viewUi;
    viewUi.setupUi(&view);
    EXPECT_EQ(view.objectName(), QStringLiteral("MainView"));
    EXPECT_EQ(view.size(), QSize(1360, 726));
    // The MainView form creates no child widgets at all. Only its own name, size, palette and
    // background fill are checked.
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
    // Only the disabled-group window colour is checked here.
    EXPECT_EQ(view.palette().color(QPalette::Disabled, QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(view.autoFillBackground());
}

// Short names for the parent and the classes that repeat throughout the selected-channel table.
const char* const BG = "m_pSelectChBackGround";
const char* const KB = "KnobController";
const char* const CB = "ColorPushButtonController";
const char* const PD = "PullDownButtonController";

// Builds the selected-channel table: the fixed rows first, then six rows for each of the four EQ
// bands, generated in a loop.
std::vector<Row> selectedChannelControls()
{
    std::vector<Row> rows = {
        {"m_pSelectChBackGround", "QWidget", "SelectedChannelTab", 0, 3, 525, 548, nullptr, 0, 0},
        {"m_pChName", "MultiLineTextEditController", BG, 0, 2, 366, 21, kName, 0, 0},
        {"m_pSourceButtonGroup", "ButtonGroupController", BG, 368, 2, 157, 21,
         "SMD_ITEM_UID_ChProcInSourceSel", 0, 0},
        {"m_pSourceAButton", CB, "m_pSourceButtonGroup", 0, 0, 78, 21, nullptr, 0, 0},
        {"m_pSourceBButton", CB, "m_pSourceButtonGroup", 79, 0, 78, 21, nullptr, 0, 0},
        {"m_pCoughBackground", "QWidget", BG, 0, 25, 78, 21, nullptr, 0, 0},
        {"m_pCoughOffIcon", "QLabel", "m_pCoughBackground", 24, 0, 14, 21, nullptr, 0, 0},
        {"m_pCoughOffLabel", "QLabel", "m_pCoughBackground", 43, 0, 24, 21, nullptr, 0, 0},
        {"m_pCoughOnIcon", "QLabel", "m_pCoughBackground", 24, 0, 14, 21, nullptr, 0, 0},
        {"m_pCoughOnLabel", "QLabel", "m_pCoughBackground", 43, 0, 24, 21, nullptr, 0, 0},
        {"m_pCoughDisableIcon", "QLabel", "m_pCoughBackground", 24, 0, 14, 21, nullptr, 0, 0},
        {"m_pCoughDisableLabel", "QLabel", "m_pCoughBackground", 43, 0, 24, 21, nullptr, 0, 0},
        {"m_pPhaseButton", CB, BG, 80, 25, 78, 21, "SMD_ITEM_UID_ChProcInPhase", 0, 0},
        {"m_pInsertButton", CB, BG, 160, 25, 78, 21, "SMD_ITEM_UID_ChProcInInsertOn", 0, 0},
        {"m_pEffectLabel", "QLabel", BG, 340, 25, 129, 21, nullptr, 0, 0},
        {"m_pChTrimBackgroundwidget", "QWidget", BG, 471, 25, 54, 106, nullptr, 0, 0},
        {"m_pChTrimLabel", "QLabel", "m_pChTrimBackgroundwidget", 0, 34, 54, 16, nullptr, 0, 0},
        {"m_pChTrimKnob", KB, "m_pChTrimBackgroundwidget", 0, 53, 54, 42, "SMD_ITEM_UID_ChProcInTrim", 0, 0},
        {"m_pHPFButton", CB, BG, 0, 70, 78, 21, "SMD_ITEM_UID_ChProcInFilterHpfOn", 0, 0},
        {"m_pLPFButton", CB, BG, 80, 70, 78, 21, "SMD_ITEM_UID_ChProcInFilterLpfOn", 0, 0},
        {"m_pHPFKnob", KB, BG, 0, 92, 78, 61, "SMD_ITEM_UID_ChProcInFilterHpfFreq", 0, 0},
        {"m_pLPFKnob", KB, BG, 80, 92, 78, 61, "SMD_ITEM_UID_ChProcInFilterLpfFreq", 0, 0},
        {"m_pSndDestinationLabel", "QLabel", BG, 160, 47, 123, 22, nullptr, 0, 0},
        {"m_pSndDestinationButton", CB, BG, 160, 70, 123, 21, nullptr, 0, 0},
        {"m_pRtnSourceLabel", "QLabel", BG, 160, 92, 123, 23, nullptr, 0, 0},
        {"m_pRtnSourceButton", CB, BG, 160, 116, 123, 21, nullptr, 0, 0},
        {"m_pInsertTrimLabel", "QLabel", BG, 298, 60, 31, 16, nullptr, 0, 0},
        {"m_pInsertTrimKnob", KB, BG, 284, 47, 54, 106, "SMD_ITEM_UID_ChProcInInsertTrim", 0, 0},
        {"m_pFilterLable", "QLabel", BG, 340, 47, 129, 21, nullptr, 0, 0},
        {"m_pEqLable", "QLabel", BG, 340, 68, 129, 21, nullptr, 0, 0},
        {"m_pInsertLable", "QLabel", BG, 340, 89, 129, 21, nullptr, 0, 0},
        {"m_pCompLable", "QLabel", BG, 340, 110, 129, 21, nullptr, 0, 0},
        {"m_pFaderLable", "QLabel", BG, 340, 131, 129, 22, nullptr, 0, 0},
        {"m_pPFLButton", CB, BG, 471, 133, 54, 21, kPfl, 0, 0},
        {"m_pAFLButton", CB, BG, 471, 155, 54, 21, kAfl, 0, 0},
        {"m_pMuteButton", CB, BG, 471, 177, 54, 21, kFaderOn, 0, 0},
        {"m_pPanKnob", KB, BG, 471, 200, 54, 52, kPan, 0, 0},
        {"m_pPrePostController", "ButtonGroupController", BG, 471, 254, 54, 43,
         "SMD_ITEM_UID_ChProcInMeterPosition", 0, 0},
        {"m_pPREButton", CB, "m_pPrePostController", 0, 0, 54, 21, nullptr, 0, 0},
        {"m_pPOSTButton", CB, "m_pPrePostController", 0, 22, 54, 21, nullptr, 0, 0},
        {"m_pFaderBackground", "QWidget", BG, 471, 299, 54, 211, nullptr, 0, 0},
        {"m_pChFader", "FaderController", "m_pFaderBackground", 20, 0, 33, 211, kFaderLevel, 0, 0},
        {"m_pLevelEdit", "TextEditController", BG, 471, 510, 54, 17, kFaderLevel, 0, 0},
        {"m_pEQButton", CB, BG, 0, 155, 78, 21, "SMD_ITEM_UID_ChProcInEqOn", 0, 0},
        {"m_pEQTypeCombbox", PD, BG, 79, 155, 123, 21, "SMD_ITEM_UID_ChProcInEqCurveType", 0, 0},
        {"m_pEQParamBackGround", "QWidget", BG, 226, 180, 23, 179, nullptr, 0, 0},
        {"m_pEQCurveTypeColorBackground", "QWidget", BG, 0, 333, 226, 26, nullptr, 0, 0},
        {"m_pEQCurveTypePreciseColor", "QWidget", "m_pEQCurveTypeColorBackground", 0, 0, 226, 8, nullptr, 0,
         0},
        {"m_pEQCurveTypeAgressiveColor", "QWidget", "m_pEQCurveTypeColorBackground", 0, 0, 226, 8, nullptr, 0,
         0},
        {"m_pEQCurveTypeSmoothColor", "QWidget", "m_pEQCurveTypeColorBackground", 0, 0, 226, 8, nullptr, 0,
         0},
        {"m_pEQCurveTypeLegacyColor", "QWidget", "m_pEQCurveTypeColorBackground", 0, 0, 226, 8, nullptr, 0,
         0},
        {"m_pEQVerticalScaleBackGround", "QWidget", BG, 0, 182, 20, 135, nullptr, 0, 0},
        {"m_pEQHorizontalScaleBackGround", "QWidget", BG, 0, 312, 225, 20, nullptr, 0, 0},
        {"m_pEQGraphTop", "QWidget", BG, 21, 182, 197, 9, nullptr, 0, 0},
        {"m_pEQGraphRight", "QWidget", BG, 218, 182, 7, 129, nullptr, 0, 0},
        {"m_pCOMPButton", CB, BG, 0, 361, 78, 21, "SMD_ITEM_UID_ChProcInCompOn", 0, 0},
        {"m_pCOMPKnobBackGround", "QWidget", BG, 226, 361, 243, 186, nullptr, 0, 0},
        {"m_pThesholdKnob", KB, "m_pCOMPKnobBackGround", 24, 20, 54, 52, "SMD_ITEM_UID_ChProcInCompThreshold",
         0, 0},
        {"m_pRatioKnob", KB, "m_pCOMPKnobBackGround", 79, 20, 54, 52, "SMD_ITEM_UID_ChProcInCompRatio", 0, 0},
        {"m_pAttackKnob", KB, "m_pCOMPKnobBackGround", 134, 20, 54, 52, "SMD_ITEM_UID_ChProcInCompAttack", 0,
         0},
        {"m_pReleaseKnob", KB, "m_pCOMPKnobBackGround", 189, 20, 54, 52, "SMD_ITEM_UID_ChProcInCompRelease",
         0, 0},
        {"m_pKneeKnob", KB, "m_pCOMPKnobBackGround", 24, 98, 54, 52, "SMD_ITEM_UID_ChProcInCompKnee", 0, 0},
        {"m_pInputKnob", KB, "m_pCOMPKnobBackGround", 79, 98, 54, 52, "SMD_ITEM_UID_ChProcInCompInGain", 0,
         0},
        {"m_pOutputKnob", KB, "m_pCOMPKnobBackGround", 134, 98, 54, 52, "SMD_ITEM_UID_ChProcInCompOutGain", 0,
         0},
        {"m_pThresholdLabel", "QLabel", "m_pCOMPKnobBackGround", 20, 71, 61, 21, nullptr, 0, 0},
        {"m_pKneeLabel", "QLabel", "m_pCOMPKnobBackGround", 31, 149, 41, 21, nullptr, 0, 0},
        {"m_pCompMeterBackground", "QWidget", BG, 141, 388, 84, 150, nullptr, 0, 0},
        {"m_pCompGRMeterBackground", "QWidget", "m_pCompMeterBackground", 17, 9, 6, 109, nullptr, 0, 0},
        {"m_pCompOutMeterBackground", "QWidget", "m_pCompMeterBackground", 52, 9, 6, 109, nullptr, 0, 0},
        {"m_pCompGRMeterScaleLabel4_2", "QLabel", "m_pCompMeterBackground", 22, 95, 20, 16, nullptr, 0, 0},
        {"m_pCompOutMeterScaleLabel6", "QLabel", "m_pCompMeterBackground", 60, 104, 24, 16, nullptr, 0, 0},
        {"m_pCompGraphTop", "QWidget", BG, 21, 388, 120, 9, nullptr, 0, 0},
        {"m_pCompGraphPanel55", "QWidget", BG, 115, 502, 25, 15, nullptr, 0, 0},
        {"m_pEQGraphPanel44", "QWidget", BG, 197, 282, 20, 29, nullptr, 0, 0},
        {"m_pCompHorizontalScaleLabel4", "QLabel", "m_pCompHorizontalScaleBackGround", 107, 3, 16, 16,
         nullptr, 0, 0},
        {"m_freeWidget", "QWidget", BG, 239, 25, 99, 21, nullptr, 0, 0},
        {"m_freeWidget10", "QWidget", BG, 0, 539, 226, 8, nullptr, 0, 0},
    };
    // All four band-type pull-downs share this one address name and differ only in address y.
    const char* const bandTypes = "SMD_ITEM_UID_ChProcInEqType";
    // This array must be static because Row keeps the raw c_str() pointers. Strings local to this
    // function would leave the returned rows dangling.
    static const std::string names[4][6] = {
        {"m_pBand1BackGround", "m_pBand1Label", "m_pF1Knob", "m_pG1Knob", "m_pQ1Knob", "m_pEQBand1Type"},
        {"m_pBand2BackGround", "m_pBand2Label", "m_pF2Knob", "m_pG2Knob", "m_pQ2Knob", "m_pEQBand2Type"},
        {"m_pBand3BackGround", "m_pBand3Label", "m_pF3Knob", "m_pG3Knob", "m_pQ3Knob", "m_pEQBand3Type"},
        {"m_pBand4BackGround", "m_pBand4Label", "m_pF4Knob", "m_pG4Knob", "m_pQ4Knob", "m_pEQBand4Type"},
    };
    // Each band gets a column background holding a label and three knobs. A type pull-down is
    // placed on BG beneath the column.
    for (int b = 0; b < 4; ++b) {
        // Columns are 54 wide and step by 55, leaving a one-pixel gap: b from 0 to 3 gives x 250,
        // 305, 360 and 415. The pull-down reuses x at y 334, just below the column's end at 155 +
        // 178 = 333.
        const int x = 250 + 55 * b;
        const char* column = names[b][0].c_str();
        rows.push_back({column, "QWidget", BG, x, 155, 54, 178, nullptr, 0, 0});
        // The label and knobs use coordinates inside their band column, not inside BG.
        rows.push_back({names[b][1].c_str(), "QLabel", column, 23, 7, 16, 22, nullptr, 0, 0});
        // The band index becomes address y, with address x 0. The three 52-high knobs start at y
        // 29, 79 and 129, so each overlaps the next by two pixels (29 + 52 = 81).
        rows.push_back({names[b][2].c_str(), KB, column, 0, 29, 54, 52, "SMD_ITEM_UID_ChProcInEqFreq", 0, b});
        rows.push_back({names[b][3].c_str(), KB, column, 0, 79, 54, 52, "SMD_ITEM_UID_ChProcInEqGain", 0, b});
        rows.push_back({names[b][4].c_str(), KB, column, 0, 129, 54, 52, "SMD_ITEM_UID_ChProcInEqQ", 0, b});
        rows.push_back({names[b][5].c_str(), PD, BG, x, 334, 54, 21, bandTypes, 0, b});
    }
    return rows;
}

// The selected-channel tab is checked through its table, then pull-down lists, texts and styling,
// then the grid cell counts.
TEST_F(MainViewFormsTest, SelectedChannelTabControlsAndPanels)
{
    QWidget top;
    Ui_SelectedChannelTab ui;
    ui.setupUi(&top);
    EXPECT_EQ(top.objectName(), QStringLiteral("SelectedChannelTab"));
    EXPECT_EQ(top.size(), QSize(525, 550));
    EXPECT_EQ(top.font().pointSize(), 9);
    // complete is false because many m_ panels and scale labels of this tab have no row. Only
    // controllers must all be listed.
    check(&top, selectedChannelControls(), false);

    // The lists are compared in order: bands 1 and 4 offer Shelf, while bands 2 and 3 offer Notch.
    EXPECT_EQ(ui.m_pEQTypeCombbox->textList(), (QStringList{"PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"}));
    EXPECT_EQ(ui.m_pEQBand1Type->textList(), (QStringList{"Peak", "Shelf"}));
    EXPECT_EQ(ui.m_pEQBand2Type->textList(), (QStringList{"Peak", "Notch"}));
    EXPECT_EQ(ui.m_pEQBand3Type->textList(), (QStringList{"Peak", "Notch"}));
    EXPECT_EQ(ui.m_pEQBand4Type->textList(), (QStringList{"Peak", "Shelf"}));
    EXPECT_EQ(ui.m_pSndDestinationLabel->text(), QStringLiteral("  Send Destination"));
    EXPECT_EQ(ui.m_pRtnSourceLabel->text(), QStringLiteral("  Return Source"));
    // m_pPrePostController has a maximum value of 2.
    EXPECT_EQ(ui.m_pPrePostController->maximumValue(), 2);
    EXPECT_TRUE(ui.m_pSourceAButton->isChecked());
    // The second gain knob uses the Pan appearance, unlike the other knobs checked here.
    EXPECT_EQ(ui.m_pG2Knob->appearanceType(), KnobController::Pan);
    EXPECT_EQ(ui.m_pF2Knob->suffix(), QStringLiteral("Hz"));
    EXPECT_EQ(ui.m_pReleaseKnob->suffix(), QStringLiteral("ms"));
    EXPECT_EQ(ui.m_pChName->font().family(), QStringLiteral("M+ 1c medium"));
    EXPECT_EQ(ui.m_pChName->font().pointSize(), 12);
    EXPECT_EQ(ui.m_pEQCurveTypeAgressiveColor->palette().color(QPalette::Window), QColor(0x80, 0x27, 0x3f));
    // The grid cells: 4 x 4 under the EQ graph, 5 x 5 under the compressor graph.
    int eqCells = 0;
    // Counting by prefix includes every cell, not only m_pEQGraphPanel44 and m_pCompGraphPanel55,
    // the two that have table rows.
    int compCells = 0;
    for (QWidget* w : top.findChildren<QWidget*>()) {
        // startsWith gives a bool that adds 0 or 1, so each widget is counted at most once per
        // prefix.
        eqCells += w->objectName().startsWith(QStringLiteral("m_pEQGraphPanel"));
        compCells += w->objectName().startsWith(QStringLiteral("m_pCompGraphPanel"));
    }
    // An extra or missing cell changes these counts, and so does any other widget that starts with
    // the same prefix.
    EXPECT_EQ(eqCells, 16);
    EXPECT_EQ(compCells, 25);
}

} // namespace
