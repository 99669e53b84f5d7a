// The generated form walked against the layout table of the sub view: every member with its class, parent,
// creation order and rectangle, the stacking of the regions, the bindings, captions, palettes and fonts, and
// nothing above the band the meter section covers.
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <map>

#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "GuiTest.h"
#include "KnobController.h"
#include "ui_SubView.h"

namespace {

// One row of the layout table: the member's object name, the class name its meta-object reports,
// its parent widget's object name, and its geometry in that parent's coordinates.
struct Member
{
    QString name, cls, parent;
    QRect rect;
};

// Number label and knob position of column n (1..8) in the four trim sections.
const QPoint kLabelAt[] = {{75, 20},  {143, 20}, {211, 21}, {277, 20},
                           {346, 21}, {413, 20}, {481, 21}, {548, 20}};
// Spacing is not uniform (67 or 68 apart, y 39 or 40), so each position is listed; column n of
// every trim section uses entry n - 1 of both tables.
const QPoint kKnobAt[] = {{52, 39},  {120, 39}, {188, 40}, {255, 39},
                          {323, 40}, {390, 39}, {458, 40}, {525, 39}};
// Creation order of labels and knobs in a trim section, read as pairs of a column digit and L or
// K: columns 1 to 4 and 7 put the label first, columns 5, 6 and 8 the knob, and the test compares
// this against children() order.
const char* const kColumnOrder = "1L1K2L2K3L3K4L4K5K5L6K6L7L7K8K8L";

std::vector<Member> layout()
{
    std::vector<Member> m;
    // add appends in call order, and that order is the expected creation order under each parent.
    auto add = [&m](const QString& name, const char* cls, const char* parent, int x, int y, int w, int h) {
        m.push_back({name, cls, parent, QRect(x, y, w, h)});
    };
    // Adds the 16 members of one trim section; with prefix m_pCueTrim the pair 5K adds
    // m_pCueTrim5Knob at (323, 40, 54, 52). The column is read as p[0] - '0', so only single-digit
    // columns fit the string.
    auto columns = [&](const char* prefix, const char* parent) {
        for (const char* p = kColumnOrder; *p; p += 2) {
            const int n = p[0] - '0';
            if (p[1] == 'L') {
                add(QString("%1%2Label").arg(prefix).arg(n), "QLabel", parent, kLabelAt[n - 1].x(),
                    kLabelAt[n - 1].y(), 16, 22);
            } else {
                add(QString("%1%2Knob").arg(prefix).arg(n), "KnobController", parent, kKnobAt[n - 1].x(),
                    kKnobAt[n - 1].y(), 54, 52);
            }
        }
    };
    // Regions directly under the host are filed under SubView; their order is checked against
    // kRaised instead of this table.
    const char* view = "SubView";
    add("m_freeWidget", "QWidget", view, 4, 148, 1146, 7);
    add("m_MonitorSourceWidget", "QWidget", view, 4, 157, 633, 21);
    add("m_pMonitorSourceLabel", "QLabel", "m_MonitorSourceWidget", 16, 2, 111, 16);
    add("m_MonitorSourceTrimWidget", "QWidget", view, 4, 180, 633, 90);
    add("m_pMonitorSourceTrimLabel", "QLabel", "m_MonitorSourceTrimWidget", 39, 2, 131, 16);
    columns("m_pTrim", "m_MonitorSourceTrimWidget");
    add("m_CueSourceTrimWidget", "QWidget", view, 4, 271, 633, 90);
    add("m_pCueSourceTrimLabel", "QLabel", "m_CueSourceTrimWidget", 39, 2, 111, 16);
    columns("m_pCueTrim", "m_CueSourceTrimWidget");
    add("m_CueSendWidget", "QWidget", view, 4, 362, 633, 113);
    add("m_pCueSendLabel", "QLabel", "m_CueSendWidget", 39, 2, 110, 16);
    columns("m_pCueSend", "m_CueSendWidget");
    add("m_CueSendBKLine", "QWidget", "m_CueSendWidget", 0, 91, 633, 1);
    add("m_CueSendBKLine_2", "QWidget", "m_CueSendWidget", 0, 111, 633, 1);
    // The CUT buttons are created in this order, not by number; each sits at column x 44 + 68 * (n
    // - 1), so button 7 is at x 452.
    for (int n : {7, 3, 2, 6, 4, 8, 1, 5}) {
        add(QString("m_pCueCUT%1Button").arg(n), "ColorPushButtonController", "m_CueSendWidget",
            44 + 68 * (n - 1), 91, 68, 21);
    }
    add("m_SLSSendWidget", "QWidget", view, 4, 475, 633, 113);
    add("m_pSLSSendLabel", "QLabel", "m_SLSSendWidget", 39, 2, 171, 16);
    columns("m_pSLSSend", "m_SLSSendWidget");
    add("m_SLSSendBKLine", "QWidget", "m_SLSSendWidget", 0, 91, 633, 1);
    add("m_SLSSendBKLine_2", "QWidget", "m_SLSSendWidget", 0, 111, 633, 1);
    // Each SLS CUT button is followed by its auto-cut label on the same rectangle, so in creation
    // order the label comes after the button and lies above it.
    for (int n = 1; n <= 8; ++n) {
        add(QString("m_pSLSCUT%1Button").arg(n), "ColorPushButtonController", "m_SLSSendWidget",
            44 + 68 * (n - 1), 91, 68, 21);
        add(QString("m_pSLSAutoCut%1Label").arg(n), "QLabel", "m_SLSSendWidget", 44 + 68 * (n - 1), 91, 68,
            21);
    }
    add("m_LipSyncDelayWidget", "QWidget", view, 4, 588, 633, 113);
    add("m_pLipSyncDelayLabel", "QLabel", "m_LipSyncDelayWidget", 39, 20, 101, 16);
    add("m_pLipSyncKnob", "KnobController", "m_LipSyncDelayWidget", 52, 39, 54, 52);
    add("m_LipSynkDelayBKLine", "QWidget", "m_LipSyncDelayWidget", 0, 93, 633, 1);
    add("m_pLFETrimButton", "ColorPushButtonController", "m_LipSyncDelayWidget", 180, 93, 68, 21);
    add("m_pLFEFilterButton", "ColorPushButtonController", "m_LipSyncDelayWidget", 316, 93, 68, 21);
    add("m_pLFETrimLabel", "QLabel", "m_LipSyncDelayWidget", 189, 71, 61, 16);
    add("m_pLFEFilterLabel", "QLabel", "m_LipSyncDelayWidget", 320, 71, 71, 16);
    add("m_freeWidget2", "QWidget", view, 4, 702, 633, 21);
    add("m_OSCSourceWidget", "QWidget", view, 640, 157, 140, 21);
    add("m_pOSCSourceLabel", "QLabel", "m_OSCSourceWidget", 16, 2, 111, 16);
    add("m_freeWidget3", "QWidget", view, 640, 180, 140, 14);
    add("m_pOSCButtonGroup", "ButtonGroupController", view, 640, 195, 140, 153);
    // Index k gives the button's y as 22 * k in the group; indexes 3 (m_p1kHzButton) and 5
    // (m_p2kHzButton) are the values OscillatorGroupSelectsByValue checks.
    const char* oscillators[] = {"m_p50HzButton",  "m_p100HzButton", "m_p400HzButton", "m_p1kHzButton",
                                 "m_p10kHzButton", "m_p2kHzButton",  "m_p20kHzButton"};
    for (int k = 0; k < 7; ++k) {
        add(oscillators[k], "ColorPushButtonController", "m_pOSCButtonGroup", 0, 22 * k, 140, 21);
    }
    add("m_freeWidget4", "QWidget", view, 640, 349, 140, 374);
    add("m_pOSCKnob", "KnobController", "m_freeWidget4", 45, 39, 54, 52);
    add("m_pOSCTrimLabel", "QLabel", "m_freeWidget4", 26, 20, 100, 16);
    add("m_SnapShotWidget", "QWidget", view, 783, 157, 185, 21);
    add("m_pSnapShotLabel", "QLabel", "m_SnapShotWidget", 16, 2, 111, 16);
    add("m_pStoreButton", "ColorPushButtonController", view, 969, 157, 78, 21);
    add("m_pRecallButton", "ColorPushButtonController", view, 1048, 157, 78, 21);
    add("m_freeWidget5", "QWidget", view, 1127, 157, 23, 21);
    add("m_SnapShotListBackGround", "QWidget", view, 783, 180, 367, 543);
    add("m_pNoLabel", "QLabel", "m_SnapShotListBackGround", 23, 15, 45, 22);
    add("m_pNameLabel", "QLabel", "m_SnapShotListBackGround", 69, 15, 220, 22);
    add("m_pLockLabel", "QLabel", "m_SnapShotListBackGround", 290, 15, 54, 22);
    // The content widget below is filed under m_pSnapShotList, though QScrollArea reparents it to
    // its viewport; the test reaches it through widget() instead.
    add("m_pSnapShotList", "QScrollArea", "m_SnapShotListBackGround", 21, 39, 342, 463);
    add("m_pSnapShotScrollArea", "QWidget", "m_pSnapShotList", 0, 0, 325, 463);
    add("m_LockIcon", "QLabel", "m_SnapShotListBackGround", 311, 20, 11, 12);
    add("m_TalkbackWidget", "QWidget", view, 1153, 157, 205, 375);
    add("m_pTalkBackLabel", "QLabel", "m_TalkbackWidget", 16, 2, 111, 16);
    add("m_TalkbackBKLine", "QWidget", "m_TalkbackWidget", 0, 21, 375, 2);
    // Two columns and rows 84 apart: n = 4 gives column (4 - 1) % 2 = 1 and row (4 - 1) / 2 = 1,
    // so x 110 and y 122; the list order is creation order.
    for (int n : {1, 2, 4, 3, 8, 6, 5, 7}) {
        add(QString("m_pTalkback%1Button").arg(n), "ColorPushButtonController", "m_TalkbackWidget",
            26 + 84 * ((n - 1) % 2), 38 + 84 * ((n - 1) / 2), 70, 70);
    }
    add("m_freeWidget6", "QWidget", view, 4, 1146, 1146, 7);
    add("m_freeWidget7", "QWidget", view, 1153, 148, 205, 7);
    add("m_TBTrimWidget", "QWidget", view, 1153, 533, 205, 190);
    add("m_pTBTrimLabel", "QLabel", "m_TBTrimWidget", 16, 2, 111, 16);
    add("m_TrimBKLine", "QWidget", "m_TBTrimWidget", 0, 21, 375, 1);
    // The talkback trim knobs are named by row and column (11, 12, 21, 22), their labels by other
    // numbers; label and knob alternate in creation order as listed.
    add("m_pTrim1Label_2", "QLabel", "m_TBTrimWidget", 57, 34, 31, 22);
    add("m_pTbTrim12Knob", "KnobController", "m_TBTrimWidget", 107, 53, 54, 52);
    add("m_pTrim2Label_2", "QLabel", "m_TBTrimWidget", 124, 34, 31, 22);
    add("m_pTbTrim11Knob", "KnobController", "m_TBTrimWidget", 40, 53, 54, 52);
    add("m_pTrim4Label_2", "QLabel", "m_TBTrimWidget", 124, 111, 31, 22);
    add("m_pTbTrim22Knob", "KnobController", "m_TBTrimWidget", 107, 130, 54, 52);
    add("m_pTrim3Label_2", "QLabel", "m_TBTrimWidget", 57, 112, 31, 22);
    add("m_pTbTrim21Knob", "KnobController", "m_TBTrimWidget", 40, 131, 54, 52);
    return m;
}

// Expected order of the host's named direct children, which children() reports in stacking order;
// it follows the table except that m_SnapShotListBackGround comes last, on top of its siblings.
// PalettesAndFonts also walks it as the list of regions.
const char* const kRaised[] = {"m_freeWidget",          "m_MonitorSourceWidget", "m_MonitorSourceTrimWidget",
                               "m_CueSourceTrimWidget", "m_CueSendWidget",       "m_SLSSendWidget",
                               "m_LipSyncDelayWidget",  "m_freeWidget2",         "m_OSCSourceWidget",
                               "m_freeWidget3",         "m_pOSCButtonGroup",     "m_freeWidget4",
                               "m_SnapShotWidget",      "m_pStoreButton",        "m_pRecallButton",
                               "m_freeWidget5",         "m_TalkbackWidget",      "m_freeWidget6",
                               "m_freeWidget7",         "m_TBTrimWidget",        "m_SnapShotListBackGround"};

class SubViewFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Runs before setupUi, which builds every member of the form as a descendant of host.
        EditorImages::initialize();
        ui.setupUi(&host);
        // The button group takes its children in as queued events.
        processEvents();
    }
    // Looks a member up anywhere below host by object name; a missing one records a failure and
    // yields nullptr, so callers skip it or assert.
    template <typename T = QWidget> T* get(const QString& name) const
    {
        T* widget = host.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Stands in for the view: setupUi names and sizes it unless, for the name, it already has one.
    QWidget host;
    Ui_SubView ui;
};

// The named direct children of a widget, in creation (or stacking) order.
QStringList namedChildren(const QWidget* parent)
{
    // Leaves out layouts and other non-widget objects, and any widget whose name lacks the m_
    // prefix.
    QStringList names;
    for (QObject* child : parent->children()) {
        if (child->isWidgetType() && child->objectName().startsWith("m_")) {
            names << child->objectName();
        }
    }
    return names;
}

TEST_F(SubViewFormTest, MembersMatchTheLayoutTable)
{
    EXPECT_EQ(host.objectName(), "SubView");
    // setupUi resizes the host to the form's own size.
    EXPECT_EQ(host.size(), QSize(1360, 726));
    const std::vector<Member> members = layout();
    // Table and form must both hold exactly 162 members with an m_ name, so adding a member on one
    // side only fails here; the recursive findChildren also counts the scroll area's content
    // widget.
    ASSERT_EQ(members.size(), 162u);
    EXPECT_EQ(host.findChildren<QWidget*>(QRegularExpression("^m_")).size(), 162);
    std::map<QString, QStringList> order;
    for (const Member& m : members) {
        // A missing member has already failed in get; skipping it keeps the remaining checks
        // running.
        QWidget* w = get(m.name);
        if (!w) {
            continue;
        }
        // className is the most derived class, so a plain QWidget built where a KnobController is
        // listed fails here.
        EXPECT_EQ(w->metaObject()->className(), m.cls) << m.name.toStdString();
        EXPECT_EQ(w->geometry(), m.rect) << m.name.toStdString();
        if (m.parent == "m_pSnapShotList") {
            // widget() returns the content widget whatever its parent is.
            EXPECT_EQ(ui.m_pSnapShotList->widget(), w);
        } else {
            EXPECT_EQ(w->parentWidget()->objectName(), m.parent) << m.name.toStdString();
        }
        // Gathers each parent's members in table order for the creation-order check below.
        order[m.parent] << m.name;
    }
    for (const auto& parent : order) {
        // SubView's order is checked against kRaised, and the scroll area's children() holds its
        // viewport and scroll bars, not the content widget.
        if (parent.first == "SubView" || parent.first == "m_pSnapShotList") {
            continue;
        }
        EXPECT_EQ(namedChildren(get(parent.first)).join(" ").toStdString(),
                  parent.second.join(" ").toStdString());
    }
    QStringList raised;
    for (const char* name : kRaised) {
        raised << name;
    }
    EXPECT_EQ(namedChildren(&host).join(" ").toStdString(), raised.join(" ").toStdString());
    // An empty name with FindDirectChildrenOnly matches every direct child widget, unnamed ones
    // included, so none may start above y 148.
    for (QWidget* region : host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        EXPECT_GE(region->y(), 148) << region->objectName().toStdString();
    }
}

// Expected binding of one control: the address name and the x and y indexes into it.
struct Binding
{
    QString name;
    const char* address;
    int x, y;
    const char* suffix; // knobs; nullptr for buttons
};

TEST_F(SubViewFormTest, ControlsCarryTheirBindings)
{
    std::vector<Binding> bindings;
    const std::pair<const char*, const char*> sections[] = {
        {"m_pTrim", "SMD_ITEM_UID_MonMtrxMainMonSourceTrim"},
        {"m_pCueTrim", "SMD_ITEM_UID_MonMtrxCueSourceTrim"},
        {"m_pCueSend", "SMD_ITEM_UID_ComProcCueChAtt"},
        {"m_pSLSSend", "SMD_ITEM_UID_ComProcSlsChAtt"}};
    // For column n, the four trim sections' knobs and the three button rows all bind x = n - 1, y
    // 0; e.g. m_pCueSend3Knob binds SMD_ITEM_UID_ComProcCueChAtt at (2, 0).
    for (int n = 1; n <= 8; ++n) {
        for (const auto& s : sections) {
            bindings.push_back({QString("%1%2Knob").arg(s.first).arg(n), s.second, n - 1, 0, "dB"});
        }
        bindings.push_back(
            {QString("m_pCueCUT%1Button").arg(n), "SMD_ITEM_UID_ComProcCueOnForGui", n - 1, 0, nullptr});
        bindings.push_back(
            {QString("m_pSLSCUT%1Button").arg(n), "SMD_ITEM_UID_ComProcSlsOnForGui", n - 1, 0, nullptr});
        bindings.push_back(
            {QString("m_pTalkback%1Button").arg(n), "SMD_ITEM_UID_ComProcTbDestOnForGui", n - 1, 0, nullptr});
    }
    bindings.push_back({"m_pLipSyncKnob", "SMD_ITEM_UID_MonProcMainMonLipSyncDlyExt", 0, 0, "ms"});
    bindings.push_back({"m_pOSCKnob", "SMD_ITEM_UID_MonProcOscTrim", 0, 0, "dB"});
    bindings.push_back({"m_pLFETrimButton", "SMD_ITEM_UID_SpProcLfeTrimOn", 0, 0, nullptr});
    bindings.push_back({"m_pLFEFilterButton", "SMD_ITEM_UID_SpProcLfeFilter", 0, 0, nullptr});
    // The four talkback trim knobs share one address; the two digits of the name, each minus one,
    // give x and y, so m_pTbTrim21Knob is (1, 0).
    bindings.push_back({"m_pTbTrim11Knob", "SMD_ITEM_UID_ComProcTbDestLevel", 0, 0, "dB"});
    bindings.push_back({"m_pTbTrim12Knob", "SMD_ITEM_UID_ComProcTbDestLevel", 0, 1, "dB"});
    bindings.push_back({"m_pTbTrim21Knob", "SMD_ITEM_UID_ComProcTbDestLevel", 1, 0, "dB"});
    bindings.push_back({"m_pTbTrim22Knob", "SMD_ITEM_UID_ComProcTbDestLevel", 1, 1, "dB"});
    bindings.push_back({"m_pStoreButton", "", 0, 0, nullptr});
    bindings.push_back({"m_pRecallButton", "", 0, 0, nullptr});
    for (const Binding& b : bindings) {
        const std::string name = b.name.toStdString();
        if (b.suffix) {
            auto* knob = get<KnobController>(b.name);
            ASSERT_NE(knob, nullptr) << name;
            EXPECT_EQ(knob->addressName(), b.address) << name;
            EXPECT_EQ(knob->addressX(), b.x) << name;
            EXPECT_EQ(knob->addressY(), b.y) << name;
            EXPECT_EQ(knob->suffix(), b.suffix) << name;
            // Only the lip sync and oscillator knobs use the Normal look, all others Pan; the lip
            // sync knob alone steps by 50 and uses point size 7, every other knob 8.
            const bool normal = b.name == "m_pLipSyncKnob" || b.name == "m_pOSCKnob";
            EXPECT_EQ(knob->appearanceType(), normal ? KnobController::Normal : KnobController::Pan) << name;
            EXPECT_EQ(knob->stepAmount(), b.name == "m_pLipSyncKnob" ? 50 : 0) << name;
            EXPECT_EQ(knob->font().pointSize(), b.name == "m_pLipSyncKnob" ? 7 : 8) << name;
        } else {
            auto* button = get<ColorPushButtonController>(b.name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->addressName(), b.address) << name;
            EXPECT_EQ(button->addressX(), b.x) << name;
            EXPECT_EQ(button->addressY(), b.y) << name;
            // Only store and recall are non-checkable and frameless; every other listed button is
            // checkable with a frame of 1.
            const bool store = b.name == "m_pStoreButton" || b.name == "m_pRecallButton";
            EXPECT_EQ(button->isCheckable(), !store) << name;
            EXPECT_EQ(button->frameThick(), store ? 0 : 1) << name;
        }
    }
    // The rest pins one sample of each caption, icon and scroll-area setting rather than every
    // member.
    EXPECT_EQ(ui.m_pOSCButtonGroup->addressName(), "SMD_ITEM_UID_MonProcOscSourceSel");
    EXPECT_EQ(ui.m_pTalkback5Button->text(), "Talkback\nDest 5");
    EXPECT_EQ(ui.m_pCueCUT3Button->text(), "MUTE");
    EXPECT_EQ(ui.m_pLFEFilterButton->text(), "ON");
    EXPECT_EQ(ui.m_p2kHzButton->text(), "Pink Noise(500Hz-2kHz)");
    EXPECT_EQ(ui.m_p20kHzButton->text(), "Pink Noise(20Hz-20kHz)");
    EXPECT_EQ(ui.m_pTrim2Label_2->text(), "1-2");
    EXPECT_EQ(ui.m_pTrim6Label->text(), "6");
    EXPECT_EQ(ui.m_pSLSSendLabel->text(), "Studio Speaker Output Trim");
    EXPECT_EQ(ui.m_pLockLabel->text(), "");
    // A null pixmap has size 0 x 0, so this also fails when the icon image is not loaded.
    EXPECT_EQ(ui.m_LockIcon->pixmap(Qt::ReturnByValue).size(), QSize(11, 12));
    EXPECT_EQ(ui.m_pSnapShotList->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.m_pSnapShotList->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(ui.m_pSnapShotList->widgetResizable());
    EXPECT_EQ(ui.m_pSLSAutoCut1Label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

// Expected colour of one palette role: active holds for both the Active and Inactive groups,
// disabled for the Disabled group.
struct Colours
{
    QPalette::ColorRole role;
    const char* active;
    const char* disabled;
};

// Compares the Active and Inactive colours with c.active and the Disabled colour with c.disabled;
// QColor parses the #rrggbb strings, so their letter case does not matter.
void expectPalette(const QWidget* w, std::initializer_list<Colours> colours)
{
    for (const Colours& c : colours) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(w->palette().color(group, c.role), QColor(c.active)) << w->objectName().toStdString();
        }
        EXPECT_EQ(w->palette().color(QPalette::Disabled, c.role), QColor(c.disabled))
            << w->objectName().toStdString() << " role " << c.role;
    }
}

TEST_F(SubViewFormTest, PalettesAndFonts)
{
    // Base is white when enabled and black when disabled, while the window stays black in every
    // group.
    expectPalette(&host, {{QPalette::Window, "#000000", "#000000"}, {QPalette::Base, "#ffffff", "#000000"}});
    EXPECT_EQ(host.font().family(), "M+ 1c regular");
    EXPECT_EQ(host.font().pointSize(), 10);
    EXPECT_EQ(host.font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_TRUE(host.autoFillBackground());
    // The listed regions share a #262626 window and fill their background; buttons and the button
    // group are skipped, and the group is checked below to leave its background unfilled.
    for (const char* region : kRaised) {
        QWidget* w = get(region);
        if (QString(region) == "m_pOSCButtonGroup" || QString(region).endsWith("Button")) {
            continue;
        }
        expectPalette(w, {{QPalette::Window, "#262626", "#262626"}});
        EXPECT_TRUE(w->autoFillBackground()) << region;
    }
    EXPECT_FALSE(ui.m_pOSCButtonGroup->autoFillBackground());
    expectPalette(ui.m_pSnapShotLabel, {{QPalette::WindowText, "#999999", "#787878"}});
    expectPalette(ui.m_pLFETrimLabel, {{QPalette::WindowText, "#8d8d8d", "#787878"}});
    expectPalette(ui.m_pTrim1Label_2,
                  {{QPalette::WindowText, "#999999", "#787878"}, {QPalette::Window, "#262626", "#262626"}});
    expectPalette(ui.m_pCueTrim4Knob, {{QPalette::WindowText, "#999999", "#000000"},
                                       {QPalette::Text, "#000000", "#797979"},
                                       {QPalette::ButtonText, "#000000", "#7c7c7c"},
                                       {QPalette::Highlight, "#009ee6", "#003863"}});
    expectPalette(ui.m_pSLSCUT2Button, {{QPalette::Button, "#ec6941", "#262626"},
                                        {QPalette::ButtonText, "#ffffff", "#ffffff"},
                                        {QPalette::Highlight, "#373636", "#262626"},
                                        {QPalette::HighlightedText, "#999999", "#000000"}});
    // The auto-cut label keeps an #ec6941 window in every group while its text turns from black to
    // #6a6864 when disabled.
    expectPalette(ui.m_pSLSAutoCut2Label, {{QPalette::WindowText, "#000000", "#6a6864"},
                                           {QPalette::Base, "#ffffff", "#ec6941"},
                                           {QPalette::Window, "#ec6941", "#ec6941"}});
    expectPalette(ui.m_pLFETrimButton, {{QPalette::Highlight, "#019875", "#262626"},
                                        {QPalette::HighlightedText, "#ffffff", "#000000"}});
    expectPalette(ui.m_p400HzButton, {{QPalette::ButtonText, "#999999", "#6f6e6b"},
                                      {QPalette::Highlight, "#019875", "#becada"}});
    expectPalette(ui.m_pRecallButton, {{QPalette::Highlight, "#ff9900", "#becada"}});
    expectPalette(ui.m_pNameLabel,
                  {{QPalette::WindowText, "#eeeeee", "#787878"}, {QPalette::Window, "#666666", "#666666"}});
    expectPalette(ui.m_pTalkback8Button,
                  {{QPalette::Button, "#414d57", "#262626"}, {QPalette::Highlight, "#019875", "#3399ff"}});
    expectPalette(ui.m_TrimBKLine, {{QPalette::Window, "#000000", "#000000"}});
    EXPECT_EQ(ui.m_pTalkback1Button->font().pointSize(), 10);
    EXPECT_EQ(ui.m_pSLSAutoCut1Label->font().pointSize(), 8);
    EXPECT_EQ(ui.m_pStoreButton->font().pointSize(), 8);
    EXPECT_EQ(ui.m_pStoreButton->font().family(), "M+ 1c regular");
}

// Value 3 checks the fourth button in the group, m_p1kHzButton; clicking the sixth, m_p2kHzButton,
// sets the value to 5 and leaves it the only checked button.
TEST_F(SubViewFormTest, OscillatorGroupSelectsByValue)
{
    ui.m_pOSCButtonGroup->setValue(3);
    EXPECT_TRUE(ui.m_p1kHzButton->isChecked());
    ui.m_p2kHzButton->click();
    EXPECT_EQ(ui.m_pOSCButtonGroup->value(), 5);
    for (QAbstractButton* b : ui.m_pOSCButtonGroup->findChildren<QAbstractButton*>()) {
        EXPECT_EQ(b->isChecked(), b == ui.m_p2kHzButton) << b->objectName().toStdString();
    }
}

TEST_F(SubViewFormTest, AutoCutMarkTakesTheClick)
{
    host.show();
    // The host is shown and exposed before the clicks are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const int before = ui.m_pSLSCUT3Button->value();
    // The auto-cut label shares CUT button 3's rectangle; a click on it must leave the button's
    // value unchanged.
    QTest::mouseClick(ui.m_pSLSAutoCut3Label, Qt::LeftButton);
    EXPECT_EQ(ui.m_pSLSCUT3Button->value(), before);
    ui.m_pSLSAutoCut3Label->hide();
    // With the label hidden, a click on the button itself changes its value.
    QTest::mouseClick(ui.m_pSLSCUT3Button, Qt::LeftButton);
    EXPECT_NE(ui.m_pSLSCUT3Button->value(), before);
}

TEST(SubViewFormNameTest, NamedHostKeepsItsName)
{
    // Runs without the fixture, so the application is reached through GuiTest::application()
    // before any widget is built.
    GuiTest::application();
    QWidget host;
    host.setObjectName("Mine");
    Ui_SubView ui;
    // setupUi names the fixture's unnamed host SubView; here the name given beforehand must
    // survive the call.
    ui.setupUi(&host);
    EXPECT_EQ(host.objectName(), "Mine");
}

} // namespace
