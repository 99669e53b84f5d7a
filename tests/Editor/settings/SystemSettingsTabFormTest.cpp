// The System tab's form walked widget by widget against a table computed here from the layout rules (grid
// pitch, lock rows at 110 + 17k, the lower Dante container restarting at 1 + 17k, creation order, palettes,
// texts and bindings), and the whole tab bound to the real parameter memory.
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "AbstractController.h"
#include "ButtonGroupController.h"
#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "SystemSettingsTab.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"

namespace {

// Colour expectations: role -> (Active and Inactive, Disabled).
struct Colour
{
    // The colour loop reads `normal` against both the Active and Inactive groups and `disabled`
    // against the Disabled group, masking off alpha so only the RGB part has to match.
    QPalette::ColorRole role;
    QRgb normal, disabled;
};
using Look = std::vector<Colour>;

// Empty look: the colour loop checks nothing for plain containers and the button group.
const Look kNone;
// kHeader keeps its text colour when disabled, while kHeading changes it; other tables differ in
// the same way.
const Look kHeader = {{QPalette::WindowText, 0x333333, 0x333333}};
const Look kHeading = {{QPalette::WindowText, 0x333333, 0x6f6e6b}};
const Look kColumnLabel = {{QPalette::WindowText, 0x333333, 0x333333},
                           {QPalette::Window, 0xcccccc, 0x666666},
                           {QPalette::Light, 0xcccccc, 0x666666}};
const Look kRowLabel = {{QPalette::WindowText, 0x333333, 0x000000}, {QPalette::Window, 0xcccccc, 0xcccccc}};
const Look kGridBase = {{QPalette::Window, 0x666666, 0x000000}};
const Look kGridButton = {{QPalette::Button, 0x666666, 0x666666}, {QPalette::Highlight, 0x666666, 0x666666}};
const Look kNumber = {{QPalette::WindowText, 0x333333, 0x6f6e6b}, {QPalette::Window, 0xcccccc, 0xcccccc}};
const Look kField = {{QPalette::WindowText, 0x999999, 0x6f6e6b}, {QPalette::Window, 0x000000, 0x000000}};
const Look kLockBase = {{QPalette::Window, 0x666666, 0x666666}};
const Look kCheck = {{QPalette::Button, 0x666666, 0x666666}, {QPalette::Highlight, 0x666666, 0xbecada}};
const Look kBar = {{QPalette::Window, 0xff9900, 0xff9900}};
const Look kBlack = {{QPalette::Window, 0x000000, 0x000000}};
const Look kCaption = {{QPalette::Window, 0x878888, 0x878888}};
const Look kMeter = {{QPalette::Button, 0x373636, 0x373636},
                     {QPalette::ButtonText, 0x949494, 0x6f6e6b},
                     {QPalette::Highlight, 0x019875, 0xbecada},
                     {QPalette::HighlightedText, 0xffffff, 0xffffff}};

// Inherit checks only that the point size equals the parent's. Small and Nine check 8 or 9 points
// in the regular family. Bold checks the bold family, 10 points and weight 75.
enum Font { Inherit, Small, Nine, Bold };

// One row per widget, compared by position against the depth-first walk of the real tab, so row
// order must match creation order exactly.
struct Expect
{
    QString name;
    const char* cls;
    QString parent; // object name; the tab for the top level
    // Relative to the parent widget named above, as QWidget::geometry is.
    QRect geometry;
    // Points at one of the file-scope Look tables, so rows share those tables rather than holding
    // copies.
    const Look* look;
    bool filled;
    Font font;
    QString text; // label or button caption
    QString address; // address name
    // Expected addressX and addressY of a controller. They stay 0 for rows without an address.
    int x, y;
};

// Stands for the tab itself: the parent check maps the tab to this name, and the first test checks
// that the tab's objectName equals it.
const QString kTab = QStringLiteral("SystemSettingsTab");
// Shared prefix of every auto-mute widget name; the concurrency and tab tests build names from it
// too.
const QString kMute = QStringLiteral("m_pStudioListenSpeakerAutoMute");

// The expected widgets in creation order, from the layout rules.
std::vector<Expect> expectedForm()
{
    // Parameters after `filled` default, so plain containers and bases need only the first six
    // arguments.
    std::vector<Expect> e;
    auto add = [&e](QString name, const char* cls, QString parent, QRect geometry, const Look& look,
                    bool filled, Font font = Inherit, QString text = QString(), QString address = QString(),
                    int x = 0, int y = 0) {
        e.push_back({std::move(name), cls, std::move(parent), geometry, &look, filled, font, std::move(text),
                     std::move(address), x, y});
    };
    // Formats up to two integers; patterns with one %d ignore b. For example, n("Channel%dSls%d",
    // 2, 5) gives "Channel2Sls5".
    auto n = [](const char* pattern, int a, int b = 0) { return QString::asprintf(pattern, a, b); };

    // Auto-mute grid: columns 42 apart, rows 34 apart; rows 5 to 8 in a container, starting 2 pixels above
    // it.
    add(kMute + "Label", "QLabel", kTab, {12, 22, 141, 16}, kHeader, false, Bold, "Studio Speaker Mute");
    // Column c starts at 42 + 42(c - 1): column 1 is at 42, column 8 at 336.
    for (int c = 1; c <= 8; ++c) {
        add(kMute + n("Sls%dLabel", c), "QLabel", kTab, {42 + 42 * (c - 1), 59, 41, 17}, kColumnLabel, true,
            Small, n("STU %d", c));
    }
    // One row: a 29-wide row label at x0, then eight 41-wide cell bases starting 30 further right.
    // Each base holds its button at (8, 5). The address is (column - 1, row - 1). For row 2,
    // column 5: base x = 12 + 30 + 42·4 = 210, address (4, 1).
    auto gridRow = [&](int r, const QString& parent, int x0, int y) {
        add(kMute + n("Channel%dLabel", r), "QLabel", parent, {x0, y, 29, 33}, kRowLabel, true, Small,
            n("CH %d", r));
        for (int c = 1; c <= 8; ++c) {
            const QString cell = kMute + n("Channel%dSls%d", r, c);
            add(cell + "Base", "QWidget", parent, {x0 + 30 + 42 * (c - 1), y, 41, 33}, kGridBase, true);
            add(cell + "Button", "ColorPushButtonController", cell + "Base", {8, 5, 25, 23}, kGridButton,
                true, Inherit, QString(), "SMD_ITEM_UID_ComProcSlsAutoCutConf", c - 1, r - 1);
        }
    };
    // Rows 1 to 4 are at y = 77, 111, 145, 179 on the tab itself.
    for (int r = 1; r <= 4; ++r) {
        gridRow(r, kTab, 12, 77 + 34 * (r - 1));
    }
    // The container starts at 77 + 34·4 = 213. Its width 365 is the right edge of the last cell
    // (30 + 42·7 + 41). Its height 133 is where row 8 ends (100 + 33).
    add(kMute + "Channel5To8", "QWidget", kTab, {12, 213, 365, 133}, kNone, false);
    for (int r = 5; r <= 8; ++r) {
        // Rows 5 to 8 sit at y = -2, 32, 66, 100 inside the container, so row 5 is at 211 on the
        // tab.
        gridRow(r, kMute + "Channel5To8", 0, -2 + 34 * (r - 5));
    }

    // Metering point and talkback filter.
    add("m_pMeterPosition", "QWidget", kTab, {12, 445, 335, 23}, kBlack, true, Nine);
    add("m_pMeterPositionLabel", "QLabel", "m_pMeterPosition", {1, 1, 175, 21}, kCaption, true, Inherit,
        "Monitor Matrix Out Metering");
    add("m_pMeterPositionGroup", "ButtonGroupController", "m_pMeterPosition", {177, 1, 157, 21}, kNone, false,
        Inherit, QString(), "SMD_ITEM_UID_MonProcMtrxOutMeterPosition");
    // The two buttons are 78 wide with a one-pixel gap, so the second starts at 79 and ends at the
    // group's width, 157.
    add("m_pMeterPositionPreChAttButton", "ColorPushButtonController", "m_pMeterPositionGroup",
        {0, 0, 78, 21}, kMeter, true, Inherit, "Pre Trim");
    add("m_pMeterPositionPostChAttButton", "ColorPushButtonController", "m_pMeterPositionGroup",
        {79, 0, 78, 21}, kMeter, true, Inherit, "Post Trim");
    // Same frame pattern as the metering strip: caption 310 wide, then a 23-wide base at 311
    // holding the check box.
    add("m_pIIRFilterChange", "QWidget", kTab, {12, 514, 335, 23}, kBlack, true, Nine);
    add("m_pIIRFilterChangeLabel", "QLabel", "m_pIIRFilterChange", {1, 1, 310, 21}, kCaption, true, Inherit,
        "Use IIR filter for main monitor while talkback is on");
    add("m_pIIRFilterChangeBase", "QWidget", "m_pIIRFilterChange", {311, 1, 23, 21}, kLockBase, true);
    add("m_pIIRFilterChangeButton", "ColorPushButtonController", "m_pIIRFilterChangeBase", {5, 5, 13, 12},
        kCheck, true, Inherit, QString(), "SMD_ITEM_UID_ComProcTbSpfLink");

    // Output-lock rows: number, label field, lock base holding its box, rows 17 pixels apart.
    struct Bus
    {
        QString prefix, label, lock;
    };
    const Bus dante{"m_pDanteOut", "SMD_ITEM_UID_OutPatchDanteDescript", "SMD_ITEM_UID_OutPatchDanteLock"};
    const Bus aes{"m_pAESEBUOut", "SMD_ITEM_UID_OutPatchAesDescript", "SMD_ITEM_UID_OutPatchAesLock"};
    const Bus analog{"m_pAnalogOut", "SMD_ITEM_UID_OutPatchAnalogDescript",
                     "SMD_ITEM_UID_OutPatchAnalogLock"};
    // Number labels from `first` to `last`, 17 pixels apart, starting at y0.
    auto numbers = [&](const Bus& bus, const QString& parent, int x, int y0, int first, int last) {
        for (int k = 0; k <= last - first; ++k) {
            add(bus.prefix + n("%dNumber", first + k), "QLabel", parent, {x, y0 + 17 * k, 19, 16}, kNumber,
                true, Small, QString::number(first + k));
        }
    };
    // Label fields sit 20 right of the numbers and are 128 wide. Their address x is zero-based:
    // Dante 17 binds x = 16.
    auto fields = [&](const Bus& bus, const QString& parent, int x, int y0, int first, int last) {
        for (int k = 0; k <= last - first; ++k) {
            add(bus.prefix + n("%dLabel", first + k), "TextLabelController", parent,
                {x + 20, y0 + 17 * k, 128, 16}, kField, true, Small, QString(), bus.label, first + k - 1);
        }
    };
    // Each lock base is 149 right of the numbers and holds a 13 × 12 button at (3, 2). Its address
    // x is zero-based, like the fields.
    auto locks = [&](const Bus& bus, const QString& parent, int x, int y0, int first, int last) {
        for (int k = 0; k <= last - first; ++k) {
            const QString base = bus.prefix + n("%dLockBase", first + k);
            add(base, "QWidget", parent, {x + 149, y0 + 17 * k, 19, 16}, kLockBase, true);
            add(bus.prefix + n("%dLockButton", first + k), "ColorPushButtonController", base, {3, 2, 13, 12},
                kCheck, true, Inherit, QString(), bus.lock, first + k - 1);
        }
    };
    // Column headings sit one pitch above the first row (y0 - 17). The lock heading is an icon
    // label nudged to (x + 153, y0 - 15).
    auto headers = [&](const QString& label, const QString& lock, const QString& parent, int x, int y0) {
        add(label, "QLabel", parent, {x + 20, y0 - 17, 128, 16}, kHeading, false, Inherit, "Label");
        add(lock, "QLabel", parent, {x + 153, y0 - 15, 11, 12}, kHeading, false, Small);
    };

    add("m_pOutputPatchLockLabel", "QLabel", kTab, {397, 22, 141, 16}, kHeader, false, Bold,
        "Output Patch Lock");
    add("m_pDanteOutVerticalBar", "QWidget", kTab, {397, 59, 4, 322}, kBar, true);
    add("m_pDanteOutLabel", "QLabel", kTab, {410, 56, 81, 16}, kHeading, false, Bold, "Dante Out");
    // Dante rows 1 to 16 start at y 110, so row k is at 110 + 17(k - 1).
    headers("m_pDanteOutLeftLabellLabel", "m_pDanteOutLeftLockLabel", kTab, 402, 110);
    numbers(dante, kTab, 402, 110, 1, 16);
    // The lower container starts at 381 and its rows restart at 1, so row 17 lands at 382 = 110 +
    // 17·16, continuing the pitch. Its height 272 is 16 rows of 17.
    add("m_pDanteOut17To32", "QWidget", kTab, {397, 381, 173, 272}, kNone, false);
    add("m_pDanteOut17To32VerticalBar", "QWidget", "m_pDanteOut17To32", {0, 0, 4, 272}, kBar, true);
    // Creation order is interleaved: numbers 1 to 16, then the whole lower container, and only
    // then fields and locks 1 to 16. The positional walk expects exactly this order.
    numbers(dante, "m_pDanteOut17To32", 5, 1, 17, 32);
    fields(dante, "m_pDanteOut17To32", 5, 1, 17, 32);
    locks(dante, "m_pDanteOut17To32", 5, 1, 17, 32);
    fields(dante, kTab, 402, 110, 1, 16);
    locks(dante, kTab, 402, 110, 1, 16);

    // Headers at y0 = 17 inside the container put row 33 at 93 + 17 = 110, level with row 1 on the
    // left. The height 560 ends row 64 (17 + 17·31 + 16).
    add("m_pDanteOut33To64", "QWidget", kTab, {580, 93, 168, 560}, kNone, false);
    headers("m_pDanteOutRightLabelLabel", "m_pDanteOutRightLockLabel", "m_pDanteOut33To64", 0, 17);
    numbers(dante, "m_pDanteOut33To64", 0, 17, 33, 64);
    fields(dante, "m_pDanteOut33To64", 0, 17, 33, 64);
    locks(dante, "m_pDanteOut33To64", 0, 17, 33, 64);

    // AES and Analog follow one pattern on the tab itself: bar at 768, heading at 781, rows from x
    // 773, in the order bar, heading, headers, numbers, fields, locks.
    auto block = [&](const Bus& bus, const QString& heading, int width, QRect bar, int headingY, int y0,
                     int count, const QString& columnLabel) {
        add(bus.prefix + "VerticalBar", "QWidget", kTab, bar, kBar, true);
        add(bus.prefix + "Label", "QLabel", kTab, {781, headingY, width, 16}, kHeading, false, Bold, heading);
        headers(columnLabel, bus.prefix + "LockLabel", kTab, 773, y0);
        numbers(bus, kTab, 773, y0, 1, count);
        fields(bus, kTab, 773, y0, 1, count);
        locks(bus, kTab, 773, y0, 1, count);
    };
    block(aes, "AES / EBU Out", 111, {768, 59, 4, 322}, 56, 110, 16, "m_pAESEBUOutLabellLabel");
    block(analog, "Analog Out", 81, {768, 467, 4, 186}, 467, 518, 8, "m_pAnalogOutLabelLabel");
    return e;
}

// Pre-order depth-first walk in QObject child order. Non-widget children are skipped and the
// starting widget is not included.
void walk(const QWidget* widget, std::vector<const QWidget*>& out)
{
    for (const QObject* child : widget->children()) {
        if (const auto* w = qobject_cast<const QWidget*>(child)) {
            out.push_back(w);
            walk(w, out);
        }
    }
}

class SystemSettingsTabFormTest : public GuiTest
{
protected:
    // The real parameter memory, so the second test checks names against the actual address table.
    VeskMemAPI memory;
};

TEST_F(SystemSettingsTabFormTest, FormFollowsTheLayoutRulesWidgetByWidget)
{
    SystemSettingsTab tab(nullptr, nullptr, &memory);
    EXPECT_EQ(tab.objectName(), kTab);
    EXPECT_EQ(tab.size(), QSize(1360, 663));
    EXPECT_TRUE(tab.autoFillBackground());
    EXPECT_EQ(tab.palette().color(QPalette::Disabled, QPalette::Window), QColor(0x878888));
    EXPECT_EQ(tab.font().family(), "M+ 1c regular");
    EXPECT_EQ(tab.font().pointSize(), 10);

    std::vector<const QWidget*> actual;
    walk(&tab, actual);
    const std::vector<Expect> expected = expectedForm();
    // ASSERT so that a count mismatch stops the test before indexing past either vector.
    ASSERT_EQ(actual.size(), expected.size());
    int texts = 0;
    int names = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expect& e = expected[i];
        const QWidget* w = actual[i];
        const std::string where = std::to_string(i) + " " + e.name.toStdString();
        // ASSERT because one misplaced widget shifts every later row, and the remaining checks
        // would only repeat that failure.
        ASSERT_EQ(w->objectName(), e.name) << where;
        EXPECT_STREQ(w->metaObject()->className(), e.cls) << where;
        const QWidget* parent = w->parentWidget();
        EXPECT_EQ(parent == &tab ? kTab : parent->objectName(), e.parent) << where;
        EXPECT_EQ(w->geometry(), e.geometry) << where;
        EXPECT_EQ(w->autoFillBackground(), e.filled) << where;
        for (const Colour& c : *e.look) {
            EXPECT_EQ(w->palette().color(QPalette::Active, c.role).rgb() & 0xffffff, c.normal) << where;
            EXPECT_EQ(w->palette().color(QPalette::Inactive, c.role).rgb() & 0xffffff, c.normal) << where;
            EXPECT_EQ(w->palette().color(QPalette::Disabled, c.role).rgb() & 0xffffff, c.disabled) << where;
        }
        switch (e.font) {
        case Inherit:
            // Only the size is inherited here; the family is not checked for these rows.
            EXPECT_EQ(w->font().pointSize(), w->parentWidget()->font().pointSize()) << where;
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
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            EXPECT_EQ(label->text(), e.text) << where;
            texts += !e.text.isEmpty();
            // Only the four lock headings carry a pixmap (Left, Right, AES and Analog; the last
            // two match "OutLockLabel"). Every other label must have none.
            const bool lockIcon = e.name.endsWith("OutLockLabel") || e.name.endsWith("LeftLockLabel") ||
                                  e.name.endsWith("RightLockLabel");
            EXPECT_EQ(!label->pixmap(Qt::ReturnByValue).isNull(), lockIcon) << where;
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            EXPECT_EQ(button->text(), e.text) << where;
            texts += !e.text.isEmpty();
        }
        // Any widget that is not an AbstractController must have an expected row without an
        // address.
        if (const auto* control = dynamic_cast<const AbstractController*>(w)) {
            EXPECT_EQ(control->addressName(), e.address) << where;
            EXPECT_EQ(control->addressX(), e.x) << where;
            EXPECT_EQ(control->addressY(), e.y) << where;
            names += !e.address.isEmpty();
        } else {
            EXPECT_TRUE(e.address.isEmpty()) << where;
        }
        if (const auto* button = qobject_cast<const ColorPushButtonController*>(w)) {
            EXPECT_TRUE(button->isCheckable()) << where;
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << where;
            // Only the two metering buttons are auto-exclusive, and of all the buttons only Pre
            // Trim starts checked.
            const bool meter = e.parent == "m_pMeterPositionGroup";
            EXPECT_EQ(button->autoExclusive(), meter) << where;
            EXPECT_EQ(button->isChecked(), e.name == "m_pMeterPositionPreChAttButton") << where;
        }
        if (const auto* field = qobject_cast<const TextLabelController*>(w)) {
            EXPECT_EQ(field->contentsMargins(), QMargins(4, -1, 4, -1)) << where;
        }
    }
    // 117 non-empty texts: 17 in the auto-mute grid, 3 in metering, 1 for the filter, 2 tab
    // headings, 4 column "Label" headings, 3 bus headings and 88 row numbers.
    EXPECT_EQ(texts, 117);
    // 242 addressed controls: 64 auto-mute buttons, the metering group, the filter box, and 88
    // label fields plus 88 lock boxes. The two metering buttons carry no address.
    EXPECT_EQ(names, 242);
}

// The names that the form gives resolve in the real memory, and every control ends bound at its cell.
TEST_F(SystemSettingsTabFormTest, BindsEveryControlToItsCellOfTheRealMemory)
{
    // Static because the handler lambda must convert to a plain function pointer, so it cannot
    // capture.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages.append(text); });
    QWidget window; // the window's passes start at its children
    // Owned by `window` through the Qt parent, so it is deleted with the window.
    SystemSettingsTab& tab = *new SystemSettingsTab(&window, nullptr, &memory);
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    // The previous handler is restored before any EXPECT runs, so only messages from the two
    // passes are collected.
    qInstallMessageHandler(previous);
    for (const QString& message : messages) {
        EXPECT_FALSE(message.contains("unknown address name")) << message.toStdString();
    }

    std::map<QString, int> numbers;
    for (const Expect& e : expectedForm()) {
        if (!e.address.isEmpty()) {
            // Each distinct address name is resolved once through the real memory.
            numbers.emplace(e.address, memory.getAddress(e.address.toStdString()));
        }
    }
    const std::map<QString, int> real = {
        {"SMD_ITEM_UID_ComProcSlsAutoCutConf", 67},  {"SMD_ITEM_UID_MonProcMtrxOutMeterPosition", 51},
        {"SMD_ITEM_UID_ComProcTbSpfLink", 59},       {"SMD_ITEM_UID_OutPatchDanteLock", 169},
        {"SMD_ITEM_UID_OutPatchDanteDescript", 170}, {"SMD_ITEM_UID_OutPatchAesLock", 166},
        {"SMD_ITEM_UID_OutPatchAesDescript", 167},   {"SMD_ITEM_UID_OutPatchAnalogLock", 163},
        {"SMD_ITEM_UID_OutPatchAnalogDescript", 164}};
    EXPECT_EQ(numbers, real);
    int bound = 0;
    for (const Expect& e : expectedForm()) {
        if (e.address.isEmpty()) {
            continue;
        }
        // findChild searches recursively, reaching controls inside containers and bases.
        const auto* control = dynamic_cast<const AbstractController*>(tab.findChild<QWidget*>(e.name));
        ASSERT_NE(control, nullptr) << e.name.toStdString();
        EXPECT_TRUE(control->isBound()) << e.name.toStdString();
        EXPECT_EQ(control->address(), real.at(e.address)) << e.name.toStdString();
        EXPECT_EQ(control->addressX(), e.x) << e.name.toStdString();
        EXPECT_EQ(control->addressY(), e.y) << e.name.toStdString();
        ++bound;
    }
    // Must match the 242 counted by the form test.
    EXPECT_EQ(bound, 242);
}

} // namespace
