// The MISC tab's form walked widget by widget against a table computed here from the layout rules (scene rows
// at 110 + 23(n - 1), output rows at 110 + 17k and 1 + 17k in the containers of rows 17 to 32, audio switches
// and groups 34 apart, creation order, palettes, fonts, texts and bindings), the one validator on all 84
// editors, every control bound to its cell of the real memory, and the tab's own registrations (value cells
// and scene list) withdrawn at its end.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "AbstractController.h"
#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "IMemAPIValueObserver.h"
#include "ISceneListObserver.h"
#include "ISceneManager.h"
#include "KnobController.h"
#include "MISCSettingsTab.h"
#include "PullDownButtonController.h"
#include "RecordingRegistrationsMemAPI.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"

namespace {

// One palette role with its expected colour in the Active and Inactive groups (normal) and in
// Disabled; the check masks off alpha, so only the 24 RGB bits are compared.
struct Colour
{
    QPalette::ColorRole role;
    QRgb normal, disabled; // Active and Inactive, Disabled
};
using Look = std::vector<Colour>;

// An empty look: the palette loop checks no colour for widgets whose palette the form leaves
// alone, such as the scene rows and the containers of rows 17 to 32.
const Look kNone;
const Look kBlack = {{QPalette::Window, 0x000000, 0x000000}};
const Look kWhite = {{QPalette::Window, 0xffffff, 0xffffff}};
const Look kSection = {{QPalette::WindowText, 0xffffff, 0x787878}};
const Look kStore = {{QPalette::Button, 0x373636, 0x373636},
                     {QPalette::ButtonText, 0x999999, 0x787878},
                     {QPalette::Highlight, 0xff9900, 0x3399ff},
                     {QPalette::HighlightedText, 0xe9f2ef, 0xe9f2ef}};
const Look kHeading = {{QPalette::WindowText, 0x333333, 0x6f6e6b}};
const Look kNumber = {{QPalette::WindowText, 0x333333, 0x6f6e6b}, {QPalette::Window, 0xcccccc, 0xcccccc}};
const Look kName = {{QPalette::WindowText, 0xffffff, 0x787878}, {QPalette::Window, 0x666666, 0x666666}};
const Look kFs = {{QPalette::WindowText, 0x999999, 0x787878},
                  {QPalette::Text, 0xffffff, 0x787878},
                  {QPalette::Window, 0x000000, 0x000000}};
const Look kGrey = {{QPalette::Window, 0x878888, 0x878888}};
const Look kCaptionBox = {{QPalette::WindowText, 0x000000, 0x787878}, {QPalette::Window, 0x878888, 0x878888}};
const Look kKnobCaption = {{QPalette::WindowText, 0x000000, 0x787878}};
const Look kPullDown = {{QPalette::Button, 0x373636, 0x373636},
                        {QPalette::ButtonText, 0x999999, 0x6f6e6b},
                        {QPalette::Highlight, 0x019875, 0x3399ff},
                        {QPalette::HighlightedText, 0xffffff, 0xffffff}};
const Look kKnob = {{QPalette::Base, 0x000000, 0xdfdcd6}, {QPalette::Highlight, 0x0068b7, 0xbecada}};
const Look kBlockBar = {{QPalette::Window, 0x333333, 0x333333}};
const Look kAudioButton = {{QPalette::Button, 0x373636, 0x373636},
                           {QPalette::ButtonText, 0x999999, 0x6f6e6b},
                           {QPalette::Base, 0x000000, 0xdfdcd6},
                           {QPalette::Highlight, 0x019875, 0xbecada},
                           {QPalette::HighlightedText, 0xffffff, 0xffffff}};
const Look kLevelGroup = {{QPalette::Window, 0x000000, 0x000000}, {QPalette::Base, 0xffffff, 0x000000}};
const Look kOrange = {{QPalette::Window, 0xff9900, 0xff9900}};
const Look kDerived = {{QPalette::WindowText, 0x999999, 0x999999}, {QPalette::Window, 0x000000, 0x000000}};
const Look kLabelEditor = {{QPalette::WindowText, 0xffffff, 0x6f6e6b},
                           {QPalette::Base, 0xffffff, 0x666666},
                           {QPalette::Window, 0x666666, 0x666666}};

// Inherit expects the tab's 10-point regular family, Small 8 points, Nine 9 points, and Bold the
// bold family at 10 points and weight 75.
enum Font { Inherit, Small, Nine, Bold };
// AnyAlign skips the alignment check; Centred expects Qt::AlignCenter; LeftAlign expects left and
// vertically centred, plus an indent of 5 on labels.
enum Align { AnyAlign, Centred, LeftAlign };

// One row of the expected form, listed in the order walk() meets the widgets, because the test
// compares the two lists index by index.
struct Expect
{
    QString name;
    const char* cls;
    QString parent; // object name; the tab for the top level
    QRect geometry;
    // Points into one of the namespace-level looks above, so it stays valid after expectedForm()
    // returns.
    const Look* look;
    // The expected autoFillBackground() of the widget.
    bool filled;
    Font font;
    // Compared only for labels and push buttons, and skipped for labels whose text is
    // kDerivedText.
    QString text;
    Align align;
    // Address name and x index, compared only for widgets that are AbstractController objects;
    // their y is always expected to be 0.
    QString address;
    int x;
};

const QString kTab = QStringLiteral("MISCSettingsTab");
const QString kDerivedText = QStringLiteral("*"); // written by the derivations, checked elsewhere

// Builds the table depth first, each parent before its children and siblings in creation order,
// which is the order in which walk() collects the widgets.
std::vector<Expect> expectedForm()
{
    std::vector<Expect> e;
    // Stores the address of the look it receives, so only the long-lived Look constants may be
    // passed; the defaulted tail keeps plain frame widgets to one short line.
    auto add = [&e](QString name, const char* cls, QString parent, QRect geometry, const Look& look,
                    bool filled, Font font = Inherit, QString text = QString(), Align align = AnyAlign,
                    QString address = QString(), int x = 0) {
        e.push_back({std::move(name), cls, std::move(parent), geometry, &look, filled, font, std::move(text),
                     align, std::move(address), x});
    };
    // Fills up to two %d slots; b is ignored by one-slot patterns. For example,
    // n("m_pAESEBUSRC%dAnd%dOnButton", 3, 4) gives "m_pAESEBUSRC3And4OnButton".
    auto n = [](const char* pattern, int a, int b = 0) { return QString::asprintf(pattern, a, b); };

    // Frame.
    add("widget", "QWidget", kTab, {0, 7, 1378, 2}, kBlack, true);
    add("widget_2", "QWidget", kTab, {0, 30, 1378, 2}, kBlack, true);
    add("widget_3", "QWidget", kTab, {415, 7, 4, 663}, kBlack, true);
    add("widget_4", "QWidget", kTab, {694, 7, 4, 663}, kBlack, true);
    add("m_pSceneManagementLabel", "QLabel", kTab, {42, 11, 121, 16}, kSection, false, Inherit,
        "Scene Management");
    add("m_pAudioLabel", "QLabel", kTab, {446, 12, 41, 16}, kSection, false, Inherit, "Audio");
    add("m_pLabelLabel", "QLabel", kTab, {740, 12, 41, 16}, kSection, false, Inherit, "Label");
    add("widget_5", "QWidget", kTab, {315, 9, 1, 21}, kBlack, true);
    add("m_pStore", "ColorPushButtonController", kTab, {316, 9, 78, 21}, kStore, true, Inherit, "Store");
    add("widget_6", "QWidget", kTab, {394, 9, 1, 21}, kBlack, true);

    // Scene list: rows 23 pixels apart, the white frame around row 1.
    add("m_Sm_No_Label", "QLabel", kTab, {45, 93, 45, 16}, kHeading, false, Inherit, "No.", Centred);
    add("m_Sm_Name_Label", "QLabel", kTab, {91, 93, 220, 16}, kHeading, false, Inherit, "Name", Centred);
    add("m_Sm_Fs_Label", "QLabel", kTab, {312, 76, 54, 31}, kHeading, false, Inherit, "Sample\nRate",
        Centred);
    // Row r sits at y = 110 + 23(r - 1), so row 1 is at 110 and row 20 at 547; the three children
    // of a row are added right after it, matching the depth-first walk.
    for (int r = 1; r <= 20; ++r) {
        const QString row = n("m_pSceneWidget_%d", r);
        add(row, "QWidget", kTab, {45, 110 + 23 * (r - 1), 321, 22}, kNone, false);
        add(n("m_pIndexLabel_%d", r), "QLabel", row, {0, 0, 45, 22}, kNumber, true, Inherit,
            QString::number(r), Centred);
        add(n("m_pSceneNameEdit_%d", r), "TextEditController", row, {46, 0, 220, 22}, kName, true, Inherit,
            QString(), LeftAlign);
        add(n("m_pFsLabel_%d", r), "QLabel", row, {267, 0, 54, 22}, kFs, true, Inherit, QString(), Centred);
    }
    // The white bars frame row 1: the top bar at 108 is two pixels above the row, the bottom bar
    // at 132 is 110 + 22, and the 26-pixel side bars span 108 to 134.
    add("m_pWhiteTopBar", "QWidget", kTab, {43, 108, 325, 2}, kWhite, true);
    add("m_pWhiteBottomBar", "QWidget", kTab, {43, 132, 325, 2}, kWhite, true);
    add("m_pWhiteLeftBar", "QWidget", kTab, {43, 108, 2, 26}, kWhite, true);
    add("m_pWhiteRightBar", "QWidget", kTab, {366, 108, 2, 26}, kWhite, true);

    // Audio: the sample-rate row, the knobs, 16 + 8 input numbers 17 apart, switches and groups 34 apart.
    add("widget_7", "QWidget", kTab, {419, 110, 275, 23}, kBlack, true);
    add("m_pSampleRateLabel", "QLabel", "widget_7", {0, 1, 140, 21}, kCaptionBox, true, Nine, "Sample Rate",
        Centred);
    add("widget_8", "QWidget", "widget_7", {265, 1, 10, 21}, kGrey, true);
    // The caption follows the stored index (48 kHz by default), which the constructor sets.
    add("m_pSampleRateSelect", "PullDownButtonController", "widget_7", {141, 1, 123, 21}, kPullDown, true,
        Nine, "48 kHz");
    // One knob with its caption lines, its geometries and the address name its control binds to;
    // lower is null where the caption has one line.
    struct Knob
    {
        const char* upper;
        const char* lower;
        QRect upperGeometry;
        const char* knob;
        QRect knobGeometry;
        const char* address;
    };
    const Knob knobs[] = {{"Mono to Stereo",
                           "Assign Attenuation",
                           {428, 152, 120, 21},
                           "m_pMonoToStereoAssignAttenuationKnob",
                           {464, 184, 48, 48},
                           "SMD_ITEM_UID_MonProcMainMonMonoAssignDim"},
                          {"Stereo to Mono",
                           "Assign Attenuation",
                           {557, 152, 120, 21},
                           "m_pStereoToMonoAssignAttenuationKnob",
                           {593, 184, 48, 48},
                           "SMD_ITEM_UID_MonProcMainMonStereoAssignDim"},
                          {"Talkback Dim Level",
                           nullptr,
                           {428, 245, 120, 21},
                           "m_pTalkbackMixDimLevelKnob",
                           {464, 263, 48, 48},
                           "SMD_ITEM_UID_ComProcTbMixDim"},
                          {"LFE Trim Level",
                           nullptr,
                           {557, 245, 120, 21},
                           "m_pLFETrimLevelKnob",
                           {593, 263, 48, 48},
                           "SMD_ITEM_UID_SpProcLfeTrim"}};
    // Entry 2k names knob k's upper caption and entry 2k + 1 its lower one; the null entries
    // belong to knobs without a lower line and are never read.
    const char* const captionNames[] = {"m_pMonoToStereoAssignAttenuationUpperLabel",
                                        "m_pMonoToStereoAssignAttenuationLowerLabel",
                                        "m_pStereoToMonoAssignAttenuationUpperLabel",
                                        "m_pStereoToMonoAssignAttenuationLowerLabel",
                                        "m_pTalkbackDimLevelLabel",
                                        nullptr,
                                        "m_pLFETrimLevelLabel",
                                        nullptr};
    for (int k = 0; k < 4; ++k) {
        const Knob& knob = knobs[k];
        add(captionNames[2 * k], "QLabel", kTab, knob.upperGeometry, kKnobCaption, false, Nine, knob.upper,
            Centred);
        if (knob.lower) {
            // The lower caption is the upper rectangle moved 14 pixels down; for the first knob it
            // gives {428, 166, 120, 21}.
            add(captionNames[2 * k + 1], "QLabel", kTab, knob.upperGeometry.translated(0, 14), kKnobCaption,
                false, Nine, knob.lower, Centred);
        }
        // Knobs leave x at its default, so each is expected at x 0 of its own address name.
        add(knob.knob, "KnobController", kTab, knob.knobGeometry, kKnob, false, Small, QString(), AnyAlign,
            knob.address);
    }
    add("m_pAESEBUSRCVerticalBar", "QWidget", kTab, {439, 332, 4, 321}, kBlockBar, true);
    add("m_pAESEBUSRCLabel", "QLabel", kTab, {452, 329, 111, 16}, kHeading, false, Bold, "AES / EBU SRC");
    add("m_pAESEBUSRCSRCLabel", "QLabel", kTab, {464, 365, 81, 16}, kHeading, false, Inherit, "SRC", Centred);
    // Numbers step 17 pixels from y 382, so number 16 ends at 382 + 255 = 637.
    for (int i = 1; i <= 16; ++i) {
        add(n("m_pAESEBUSRC%dNumber", i), "QLabel", kTab, {444, 382 + 17 * (i - 1), 19, 16}, kNumber, true,
            Small, QString::number(i), Centred);
    }
    // Each ON button covers two numbered rows: it is 33 high (2 × 17 − 1) and steps by 34. Button
    // k = 3 sits at 450, beside numbers 5 (450) and 6 (467); all eight share one address name and
    // differ only in x = k − 1.
    for (int k = 1; k <= 8; ++k) {
        add(n("m_pAESEBUSRC%dAnd%dOnButton", 2 * k - 1, 2 * k), "ColorPushButtonController", kTab,
            {464, 382 + 34 * (k - 1), 81, 33}, kAudioButton, true, Small, "ON", AnyAlign,
            "SMD_ITEM_UID_DevInputAesSrcOn", k - 1);
    }
    add("m_pAnalogInputLevelVerticalBar", "QWidget", kTab, {565, 332, 4, 185}, kBlockBar, true);
    add("m_pAnalogInputLevelUpperLabel", "QLabel", kTab, {578, 329, 101, 16}, kHeading, false, Bold,
        "Analog Input");
    add("m_pAnalogInputLevelLowerLabel", "QLabel", kTab, {578, 343, 101, 16}, kHeading, false, Bold, "Level");
    for (int i = 1; i <= 8; ++i) {
        add(n("m_pAnalogInputLevel%dNumber", i), "QLabel", kTab, {570, 382 + 17 * (i - 1), 19, 16}, kNumber,
            true, Small, QString::number(i), Centred);
    }
    // Each group binds one cell at x = k − 1 and holds the two level buttons of its pair, and
    // those buttons carry no address of their own.
    for (int k = 1; k <= 4; ++k) {
        const QString pair = n("m_pAnalogInputLevel%dAnd%d", 2 * k - 1, 2 * k);
        add(pair + "Group", "ButtonGroupController", kTab, {590, 382 + 34 * (k - 1), 85, 33}, kLevelGroup,
            true, Inherit, QString(), AnyAlign, "SMD_ITEM_UID_DevInputAnalogLevel", k - 1);
        add(pair + "Plus4dBuButton", "ColorPushButtonController", pair + "Group", {1, 1, 41, 31},
            kAudioButton, true, Small, "+4dBu");
        add(pair + "Minus10dBVButton", "ColorPushButtonController", pair + "Group", {43, 1, 41, 31},
            kAudioButton, true, Small, "-10dBV");
    }

    // Output blocks: the speaker block is the monitor block 295 pixels to the right.
    struct Block
    {
        QString prefix, heading, column, columnCaption, address;
        int dx;
    };
    // The speaker block repeats the monitor block with dx 295; its column object name "SpeakerSet"
    // differs from its caption "Speaker Set".
    const Block blocks[] = {
        {"m_pMonitorMatrixOut", "Monitor Matrix Out", "Type", "Type", "SMD_ITEM_UID_MonMtrxOutLabel", 0},
        {"m_pSpeakerMatrixOut", "Speaker Matrix Out", "SpeakerSet", "Speaker Set",
         "SMD_ITEM_UID_SpProcMtrxOutLabel", 295}};
    for (const Block& b : blocks) {
        const int x0 = 745 + b.dx;
        add(b.prefix + "VerticalBar", "QWidget", kTab, {x0, 59, 4, 322}, kOrange, true);
        add(b.prefix + "Label", "QLabel", kTab, {x0 + 13, 56, 151, 16}, kHeading, false, Bold, b.heading);
        add(b.prefix + b.column + "Label", "QLabel", kTab, {x0 + 25, 93, 97, 16}, kHeading, false, Inherit,
            b.columnCaption, Centred);
        add(b.prefix + "LabelLabel", "QLabel", kTab, {x0 + 123, 93, 153, 16}, kHeading, false, Inherit,
            "Label", Centred);
        // Adds a number, a derived column label and a label editor for row r at (x, y) inside
        // parent; the editor binds at x = r − 1, so rows 1 to 32 cover x 0 to 31 of the block's
        // address.
        auto row = [&](int r, const QString& parent, int x, int y) {
            add(b.prefix + n("%dNumber", r), "QLabel", parent, {x, y, 19, 16}, kNumber, true, Small,
                QString::number(r), Centred);
            add(b.prefix + n("%d", r) + b.column, "QLabel", parent, {x + 20, y, 97, 16}, kDerived, true,
                Small, kDerivedText, LeftAlign);
            add(b.prefix + n("%dLabel", r), "TextEditController", parent, {x + 118, y, 153, 16}, kLabelEditor,
                true, Small, QString(), AnyAlign, b.address, r - 1);
        };
        // Rows 1 to 16 are direct children of the tab at y = 110 + 17(r − 1), so row 16 is at 365.
        for (int r = 1; r <= 16; ++r) {
            row(r, kTab, x0 + 5, 110 + 17 * (r - 1));
        }
        // Rows 17 to 32 are placed relative to a container at y 381, so row 17 at local y 1 lands
        // at 382 on the tab and row 32 at local 256; the container's bar is created first and so
        // comes first in the walk.
        const QString lower = b.prefix + "17To32";
        add(lower, "QWidget", kTab, {x0, 381, 276, 272}, kNone, false);
        add(lower + "VerticalBar", "QWidget", lower, {0, 0, 4, 272}, kOrange, true);
        for (int r = 17; r <= 32; ++r) {
            row(r, lower, 5, 1 + 17 * (r - 17));
        }
    }
    return e;
}

// Collects widgets depth first in pre-order, following children(), which Qt keeps in insertion
// order; children that are not widgets, such as validators, are passed over.
void walk(const QWidget* widget, std::vector<const QWidget*>& out)
{
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child)) {
            // The editors' own inline line edits and the knobs' editors are not part of the form.
            if (qobject_cast<const QLineEdit*>(w) == nullptr) {
                out.push_back(w);
                walk(w, out);
            }
        }
    }
}

// Google Test builds a fresh fixture for each test, so every test starts with its own VeskMemAPI.
class MISCSettingsTabFormTest : public GuiTest
{
protected:
    VeskMemAPI memory;
};

TEST_F(MISCSettingsTabFormTest, FormFollowsTheLayoutRulesWidgetByWidget)
{
    MISCSettingsTab tab(nullptr, nullptr, &memory);
    EXPECT_EQ(tab.objectName(), kTab);
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());
    EXPECT_TRUE(tab.hasMouseTracking());
    EXPECT_EQ(tab.focusPolicy(), Qt::ClickFocus);
    // At tab level only the disabled Window colour is pinned; the widgets below check their own
    // roles.
    EXPECT_EQ(tab.palette().color(QPalette::Disabled, QPalette::Window), QColor(0x878888));
    EXPECT_EQ(tab.font().family(), "M+ 1c regular");
    EXPECT_EQ(tab.font().pointSize(), 10);
    EXPECT_EQ(tab.font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);

    std::vector<const QWidget*> actual;
    walk(&tab, actual);
    const std::vector<Expect> expected = expectedForm();
    // Stops here if the counts differ, so the index-by-index loop can never read past either
    // vector.
    ASSERT_EQ(actual.size(), expected.size());
    int texts = 0;
    int names = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expect& e = expected[i];
        const QWidget* w = actual[i];
        // Tags each failure with the index and expected name, so a drift in order or layout can be
        // located.
        const std::string where = std::to_string(i) + " " + e.name.toStdString();
        // A name mismatch means the order has diverged and every later row would fail too, so the
        // test stops at the first one.
        ASSERT_EQ(w->objectName(), e.name) << where;
        EXPECT_STREQ(w->metaObject()->className(), e.cls) << where;
        const QWidget* parent = w->parentWidget();
        // A top-level widget's parent is the tab, whose expected name is kTab.
        EXPECT_EQ(parent == &tab ? kTab : parent->objectName(), e.parent) << where;
        EXPECT_EQ(w->geometry(), e.geometry) << where;
        EXPECT_EQ(w->autoFillBackground(), e.filled) << where;
        EXPECT_TRUE(w->isVisibleTo(&tab)) << where;
        // The scene-name editors are the only widgets allowed to be disabled relative to the tab.
        EXPECT_TRUE(w->isEnabledTo(&tab) || e.name.startsWith("m_pSceneNameEdit_")) << where;
        for (const Colour& c : *e.look) {
            // rgb() carries alpha in the top byte; masking it leaves RGB to match the constants.
            EXPECT_EQ(w->palette().color(QPalette::Active, c.role).rgb() & 0xffffff, c.normal) << where;
            EXPECT_EQ(w->palette().color(QPalette::Inactive, c.role).rgb() & 0xffffff, c.normal) << where;
            EXPECT_EQ(w->palette().color(QPalette::Disabled, c.role).rgb() & 0xffffff, c.disabled) << where;
        }
        switch (e.font) {
        case Inherit:
            EXPECT_EQ(w->font().pointSize(), 10) << where;
            EXPECT_EQ(w->font().family(), "M+ 1c regular") << where;
            break;
        case Small:
        case Nine:
            EXPECT_EQ(w->font().pointSize(), e.font == Small ? 8 : 9) << where;
            EXPECT_EQ(w->font().family(), "M+ 1c regular") << where;
            break;
        case Bold:
            EXPECT_EQ(w->font().family(), "M+ 1c bold") << where;
            EXPECT_EQ(w->font().pointSize(), 10) << where;
            EXPECT_EQ(w->font().weight(), 75) << where;
            break;
        }
        // texts counts every non-empty text that was actually compared; derived labels are
        // excluded because their text is written later.
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (e.text != kDerivedText) {
                EXPECT_EQ(label->text(), e.text) << where;
                texts += !e.text.isEmpty();
            }
            if (e.align == Centred) {
                EXPECT_EQ(label->alignment(), Qt::AlignCenter) << where;
            } else if (e.align == LeftAlign) {
                EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter) << where;
                EXPECT_EQ(label->indent(), 5) << where;
            }
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            EXPECT_EQ(button->text(), e.text) << where;
            texts += !e.text.isEmpty();
        }
        // Found through dynamic_cast, so any controller is checked whatever its widget class;
        // names counts the ones expected to carry an address name.
        if (const auto* control = dynamic_cast<const AbstractController*>(w)) {
            EXPECT_EQ(control->addressName(), e.address) << where;
            EXPECT_EQ(control->addressX(), e.x) << where;
            EXPECT_EQ(control->addressY(), 0) << where;
            names += !e.address.isEmpty();
        }
        // Scene-name editors are checked for left alignment, and every other editor for horizontal
        // margins of 4 with −1 above and below.
        if (const auto* editor = qobject_cast<const TextEditController*>(w)) {
            if (e.name.startsWith("m_pSceneNameEdit_")) {
                EXPECT_EQ(editor->alignment(), Qt::AlignLeft | Qt::AlignVCenter) << where;
            } else {
                EXPECT_EQ(editor->contentsMargins(), QMargins(4, -1, 4, -1)) << where;
            }
        }
        if (e.name.startsWith("m_pSceneWidget_")) {
            EXPECT_TRUE(w->hasMouseTracking()) << where;
            EXPECT_EQ(w->focusPolicy(), Qt::ClickFocus) << where;
        }
    }
    // Frame 4 (three section labels and Store), scene list 3 + 20, audio top 8 (caption box,
    // pull-down, six knob captions), AES 2 + 16 + 8, analog 2 + 8 + 8, and per output block 3
    // captions + 32 numbers.
    EXPECT_EQ(texts, 4 + 23 + 8 + (2 + 16 + 8) + (2 + 8 + 8) + 2 * 35);
    // 4 knobs + 8 ON buttons + 4 level groups + 2 × 32 label editors, the same 80 that the binding
    // test counts.
    EXPECT_EQ(names, 4 + 8 + 4 + 64);
}

TEST_F(MISCSettingsTabFormTest, ControlsOfTheAudioSection)
{
    MISCSettingsTab tab(nullptr, nullptr, &memory);
    const auto* rate = tab.findChild<PullDownButtonController*>("m_pSampleRateSelect");
    ASSERT_NE(rate, nullptr);
    // Six entries, so the highest index is 5, matching maximumValue().
    EXPECT_EQ(rate->textList(),
              QStringList({"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz"}));
    // The pull-down has no address name; the tab drives it itself, as the binding test confirms.
    EXPECT_TRUE(rate->addressName().isEmpty());
    EXPECT_TRUE(rate->textSingleLine());
    EXPECT_EQ(rate->textRightMargin(), 10);
    // The pixmap width equals the control's 123-pixel width in the form.
    EXPECT_EQ(rate->pixmaps().size(), QSize(123, 63));
    EXPECT_EQ(rate->maximumValue(), 5);
    // Set from the stored index (48 kHz by default) before anything is connected.
    EXPECT_EQ(rate->value(), 1);
    EXPECT_EQ(rate->text(), "48 kHz");

    for (const char* name : {"m_pMonoToStereoAssignAttenuationKnob", "m_pStereoToMonoAssignAttenuationKnob",
                             "m_pTalkbackMixDimLevelKnob", "m_pLFETrimLevelKnob"}) {
        const auto* knob = tab.findChild<KnobController*>(name);
        ASSERT_NE(knob, nullptr) << name;
        EXPECT_EQ(knob->suffix(), "dB") << name;
        EXPECT_EQ(knob->appearanceType(),
                  QString(name) == "m_pLFETrimLevelKnob" ? KnobController::Pan : KnobController::Normal)
            << name;
    }
    // Store must be neither checkable nor exclusive and has frame 0; AES buttons are checkable
    // with frame 1; level buttons are checkable, exclusive within their group, and start with
    // +4dBu checked.
    for (const auto* button : tab.findChildren<ColorPushButtonController*>()) {
        if (button == rate) {
            continue;
        }
        const QString name = button->objectName();
        const bool aes = name.startsWith("m_pAESEBUSRC");
        const bool level = name.startsWith("m_pAnalogInputLevel");
        EXPECT_EQ(button->isCheckable(), aes || level) << name.toStdString();
        EXPECT_EQ(button->frameThick(), aes ? 1 : 0) << name.toStdString();
        EXPECT_EQ(button->autoExclusive(), level) << name.toStdString();
        EXPECT_EQ(button->isChecked(), level && name.endsWith("Plus4dBuButton")) << name.toStdString();
        EXPECT_EQ(button->pixmaps().isNull(), true) << name.toStdString();
    }
    for (const auto* group : tab.findChildren<ButtonGroupController*>()) {
        EXPECT_TRUE(group->title().isEmpty());
    }
}

// 84 is 20 scene-name editors plus 2 × 32 label editors.
TEST_F(MISCSettingsTabFormTest, OneValidatorOnAllEightyFourEditors)
{
    MISCSettingsTab tab(nullptr, nullptr, &memory);
    const QList<TextEditController*> editors = tab.findChildren<TextEditController*>();
    ASSERT_EQ(editors.size(), 84);
    // The first editor's validator is taken as the shared one, and every editor is then required
    // to hold the same pointer.
    const QValidator* shared = editors.first()->lineEdit()->validator();
    const auto* validator = qobject_cast<const QRegExpValidator*>(shared);
    ASSERT_NE(validator, nullptr);
    // Parented to the tab, so the tab owns the validator and it lives as long as the editors that
    // use it.
    EXPECT_EQ(validator->parent(), &tab);
    // Anchored, 0 to 17 characters, each from space through tilde.
    EXPECT_EQ(validator->regExp().pattern(), "^[ !-~]{0,17}$");
    EXPECT_EQ(validator->regExp().caseSensitivity(), Qt::CaseSensitive);
    for (const TextEditController* editor : editors) {
        EXPECT_EQ(editor->lineEdit()->validator(), shared) << editor->objectName().toStdString();
    }
    struct Case
    {
        QString text;
        QValidator::State state;
    };
    // The empty string passes because of {0,17}; 17 characters pass and 18 fail; é and the tab
    // character fall outside space to tilde.
    const Case cases[] = {{"", QValidator::Acceptable},
                          {"Main L ~!", QValidator::Acceptable},
                          {QString(17, 'x'), QValidator::Acceptable},
                          {QString(18, 'x'), QValidator::Invalid},
                          {QString("Caf") + QChar(0xe9), QValidator::Invalid},
                          {"Tab\tstop", QValidator::Invalid}};
    for (const Case& c : cases) {
        // validate() takes its arguments by non-const reference, so a copy of the text and a
        // position are passed.
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(validator->validate(text, position), c.state) << c.text.toStdString();
    }
}

// The names that the form gives resolve in the real memory, and every control ends bound at its cell.
TEST_F(MISCSettingsTabFormTest, BindsEveryControlToItsCellOfTheRealMemory)
{
    // Static, so the capture-less lambda, which must convert to a plain QtMessageHandler, can
    // reach it; cleared in case the test runs more than once in a process.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages.append(text); });
    QWidget window;
    // Parented to window, which deletes the tab when it goes out of scope, so the raw new has no
    // matching delete.
    MISCSettingsTab& tab = *new MISCSettingsTab(&window, nullptr, &memory);
    // Messages stay captured through initialisation and setMemAPI, so any name that fails to
    // resolve while the controls bind is recorded.
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    // The previous handler is restored before the checks, so later output is not swallowed.
    qInstallMessageHandler(previous);
    for (const QString& message : messages) {
        EXPECT_FALSE(message.contains("unknown address name")) << message.toStdString();
    }
    // The address that each name must resolve to in VeskMemAPI.
    const std::map<QString, int> real = {{"SMD_ITEM_UID_MonProcMainMonMonoAssignDim", 26},
                                         {"SMD_ITEM_UID_MonProcMainMonStereoAssignDim", 27},
                                         {"SMD_ITEM_UID_ComProcTbMixDim", 57},
                                         {"SMD_ITEM_UID_SpProcLfeTrim", 122},
                                         {"SMD_ITEM_UID_DevInputAesSrcOn", 193},
                                         {"SMD_ITEM_UID_DevInputAnalogLevel", 192},
                                         {"SMD_ITEM_UID_MonMtrxOutLabel", 12},
                                         {"SMD_ITEM_UID_SpProcMtrxOutLabel", 137}};
    int bound = 0;
    // Each addressed control is looked up by name, so binding must keep both its resolved address
    // and its x index.
    for (const Expect& e : expectedForm()) {
        if (e.address.isEmpty()) {
            continue;
        }
        const auto* control = dynamic_cast<const AbstractController*>(tab.findChild<QWidget*>(e.name));
        ASSERT_NE(control, nullptr) << e.name.toStdString();
        EXPECT_TRUE(control->isBound()) << e.name.toStdString();
        EXPECT_EQ(control->address(), real.at(e.address)) << e.name.toStdString();
        EXPECT_EQ(control->addressX(), e.x) << e.name.toStdString();
        ++bound;
    }
    // Matches the names count of 80 in the form test.
    EXPECT_EQ(bound, 80);
    // The scene-name editors and the pull-down stay unbound: the tab fills them.
    for (const auto* control :
         tab.findChildren<TextEditController*>(QRegularExpression("^m_pSceneNameEdit_"))) {
        EXPECT_FALSE(control->isBound());
    }
    EXPECT_FALSE(tab.findChild<PullDownButtonController*>("m_pSampleRateSelect")->isBound());
    // Bound controls show the stored values: the label text and the talkback dim default.
    ASSERT_TRUE(memory.setString(12, 4, 0, "Desk L"));
    EXPECT_EQ(tab.findChild<TextEditController*>("m_pMonitorMatrixOut5Label")->string(), "Desk L");
    // The value the knob reads from its cell in fresh memory.
    EXPECT_EQ(tab.findChild<KnobController*>("m_pTalkbackMixDimLevelKnob")->value(), -200);
}

using RecordingMemAPI = RecordingRegistrationsMemAPI<MISCSettingsTab>;

// A tab that left a registration behind would be called after its end, at the next change of that cell or of
// the scene library.
TEST_F(MISCSettingsTabFormTest, RegistersItsCellsAndTheSceneListAndWithdrawsThemAll)
{
    // Expected order: (5, 0), then 10 and 11 at x 0 to 7, then 123 and 124 interleaved for k 0 to
    // 3, then (177, 0), which makes 26 cells.
    std::vector<std::pair<int, int>> cells = {{5, 0}};
    for (int address : {10, 11}) {
        for (int x = 0; x < 8; ++x) {
            cells.emplace_back(address, x);
        }
    }
    for (int k = 0; k < 4; ++k) {
        cells.emplace_back(123, k);
        cells.emplace_back(124, k);
    }
    cells.emplace_back(177, 0);
    // (174, 0) is registered after all cells and withdrawn before them, with the cells withdrawn
    // in their registration order.
    std::vector<std::pair<int, int>> registered = cells, withdrawn = {{174, 0}};
    registered.emplace_back(174, 0);
    withdrawn.insert(withdrawn.end(), cells.begin(), cells.end());

    RecordingMemAPI recording;
    // Held in a unique_ptr, so reset() runs the destructor at a chosen moment while the recorder
    // is still alive.
    auto tab = std::make_unique<MISCSettingsTab>(nullptr, nullptr, &recording);
    EXPECT_EQ(recording.registered, registered);
    EXPECT_TRUE(recording.unregistered.empty());
    // Taken before the reset; listObserver is only compared afterwards and never dereferenced.
    ISceneManager* scenes = recording.getSceneIF();
    // Converted to the ISceneListObserver base, so the pointer equals the one the tab would have
    // registered.
    ISceneListObserver* const listObserver = tab.get();
    // Destroying the tab must record every withdrawal listed above.
    tab.reset();
    ASSERT_EQ(recording.unregistered, withdrawn); // else the store below would call the ended tab
    // No longer a list observer (were it one still, this would remove it before the change below).
    EXPECT_FALSE(scenes->unregisterObserver(listObserver));
    // A store changes the scene library, which would reach any observer still registered.
    EXPECT_TRUE(scenes->store(0));
}

} // namespace
