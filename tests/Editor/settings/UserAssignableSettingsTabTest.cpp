// The User Assignable tab over a fake memory with a write spy: what a key's function code shows and what the
// user's choices write (the rulings: showing never writes, a code the lists cannot show stays stored), text
// colours and outlines against the Python model's table, the selection markers, the right-button runs from
// hand-made mouse events, the relay of notifications from another thread and plain-text key labels.
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "PullDownButtonController.h"
#include "UserAssignableColorPopup.h"
#include "UserAssignableSettingsTab.h"
#include "VeskMemAPI.h"
#include "ui_UserAssignableSettingsTab.h"

namespace {

// Addresses the fixture names in SetUp, one for each key's function code, label and colour.
// OnlyKeyItemsRefreshTheirOwnKey uses 170 and 174 as neighbouring addresses outside this set.
enum : int { Function = 171, Label = 172, Colour = 173 };

// Packs a function type into the upper 16 bits and a position into the lower 16, so code(12, 3) =
// 12 << 16 | 3 = 786435. The tests read the type back with >> 16 & 0xFFFF. Every position used
// here, up to 0x7FFF, stays below 0x10000 and so leaves the type bits alone.
constexpr int code(int type, int position = 0)
{
    return (type << 16) | position;
}

using Writes = std::vector<std::tuple<int, int, int, int>>; // address, x, y, value

// Every test builds its own tab over the fixture's fake memory. Checks read the fake's write log,
// and make() empties that log first.
class UserAssignableSettingsTabTest : public GuiTest
{
protected:
    // Sets up 35 keys. Each function cell takes any packed code up to 0x7FFFFFFF, and each label
    // is a string of at most 17 characters. The three colour channels (y = 0, 1, 2) range over
    // 0..255 and start at 255. Every key therefore begins white, which the QColor(255, 255, 255)
    // checks in later tests rely on.
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(Function, "SMD_ITEM_UID_UserAssignFunction");
        mem.defineAddress(Label, "SMD_ITEM_UID_UserAssignLabel");
        mem.defineAddress(Colour, "SMD_ITEM_UID_UserAssignColor");
        // Key indices run 0..34. That is why openColorPalette(0, 35) counts as a bad range and
        // selectUserAssignable(34) is the last key.
        for (int k = 0; k < 35; ++k) {
            mem.cell(Function, k).maximum = 0x7FFFFFFF;
            FakeMemAPI::Cell& label = mem.cell(Label, k);
            label.isString = true;
            label.maxLength = 17;
            for (int y = 0; y < 3; ++y) {
                mem.cell(Colour, k, y).maximum = 255;
                mem.cell(Colour, k, y).value = 255;
            }
        }
    }

    // Clears the log after show() and processEvents(), so a later write check counts only what
    // happens after the tab is on screen.
    void make()
    {
        // Passes no parent and no editor window. The fake memory is passed in but not handed over:
        // it is a fixture member that outlives the tab.
        tab = std::make_unique<UserAssignableSettingsTab>(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
        tab->show();
        processEvents();
        mem.clearLog();
    }

    const Ui_UserAssignableSettingsTab* ui() const { return tab->ui(); }
    // Looks a child up by object name. The result is null if no child of that name and type
    // exists.
    template <typename T = QWidget> T* w(const QString& name) const { return tab->findChild<T*>(name); }
    // Key indices here are zero-based and object names one-based, so function(3) finds
    // "m_pUserAssignable4Function". The same holds for the lookups below.
    PullDownButtonController* function(int k) const
    {
        return w<PullDownButtonController>(QStringLiteral("m_pUserAssignable%1Function").arg(k + 1));
    }
    PullDownButtonController* parameter(int k) const
    {
        return w<PullDownButtonController>(QStringLiteral("m_pUserAssignable%1Parameter").arg(k + 1));
    }
    ColorPushButtonController* colour(int k) const
    {
        return w<ColorPushButtonController>(QStringLiteral("m_pUserAssignable%1Color").arg(k + 1));
    }
    QWidget* cell(int k) const { return w(QStringLiteral("m_pUserAssignablePlace%1").arg(k + 1)); }
    QLabel* placeLabel(int k) const
    {
        return w<QLabel>(QStringLiteral("m_pUserAssignablePlace%1Label").arg(k + 1));
    }

    // Turns the log into comparable tuples in write order, so the tests can check both which cells
    // were written and their order.
    Writes writes() const
    {
        Writes out;
        for (const auto& wr : mem.writes()) {
            out.emplace_back(wr.address, wr.x, wr.y, wr.value);
        }
        return out;
    }

    // Builds the event with both the local position and its global mapping. sendEvent delivers it
    // synchronously, so the tab's handlers have run by the time this returns.
    static void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A right-button press on start and a move, with the button held, over the centre of `to`.
    void rightDrag(QWidget* start, QWidget* to)
    {
        mouse(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        // The move goes to start, as a real drag would, while the pointer is over `to`. The offset
        // is to's centre in tab coordinates minus start's origin, which gives to's centre in
        // start's own coordinates.
        const QPoint over = to->mapTo(tab.get(), to->rect().center()) - start->mapTo(tab.get(), QPoint(0, 0));
        mouse(start, QEvent::MouseMove, over, Qt::NoButton, Qt::RightButton);
    }
    // Releases inside start at (5, 5). What a run does on release depends on the range built
    // during the drag, not on where the pointer is let go.
    static void rightRelease(QWidget* start)
    {
        mouse(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    }
    // True only when the key frame and all four row frames are visible. The tests expect them
    // hidden during a right-button run and shown again once it ends.
    bool markersShown() const
    {
        return ui()->m_pSelectPlace->isVisible() && ui()->m_pSelectFrameTop->isVisible() &&
               ui()->m_pSelectFrameLeft->isVisible() && ui()->m_pSelectFrameRight->isVisible() &&
               ui()->m_pSelectFrameBottom->isVisible();
    }

    FakeMemAPI mem;
    std::unique_ptr<UserAssignableSettingsTab> tab;
};

// Keeps lines whose first word is `kind` followed by a space; rfind with position 0 is a prefix
// test. A missing file gives an empty list. The outline test then fails its size assertion, and
// the lightness test fails its count check.
std::vector<std::string> referenceLines(const std::string& kind)
{
    std::ifstream in(VESK_TEST_DATA_DIR "/Editor/settings/user_assignable_reference.txt");
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kind + " ", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// Covers each code twice for key 3: once already stored when the tab is built, and once as a
// change notice on a tab showing something else. Both paths must show the same text and write
// nothing.
TEST_F(UserAssignableSettingsTabTest, CodesShowWithoutWritingFromConstructionOrNotice)
{
    struct Case
    {
        int code;
        QString function, parameter;
        bool parameterEnabled;
    };
    // In the listed cases, a type with no parameter list, such as 0 or code(3), shows "---" and
    // disables the parameter. A position past the end of its list shows an empty parameter but
    // leaves it enabled.
    const Case cases[] = {
        {0, "---", "---", false},
        {code(12, 3), "Oscillator Source", "1k", true},
        {code(4, 31), "Main Monitor\nCH Solo/Mute", "32", true},
        {code(6, 2), "Speaker Select", "C", true},
        {code(18, 19), "Snapshot Recall", "20", true},
        {code(20, 9), "Generic Function", "10", true},
        {code(3), "Headphone Source\nSum", "---", false},
        // Codes the lists cannot show: nothing else is named, nothing is written.
        {code(1), "Custom Function", "---", false},
        {code(21, 2), "", "", false},
        {code(2, 8), "Headphone Source", "", true},
        {code(6, 0x7FFF), "Speaker Select", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.toStdString() + " / " + std::to_string(c.code));
        mem.cell(Function, 3).value = c.code;
        mem.clearLog();
        make();
        EXPECT_TRUE(mem.writes().empty());
        EXPECT_EQ(function(3)->text(), c.function);
        EXPECT_EQ(parameter(3)->text(), c.parameter);
        EXPECT_EQ(parameter(3)->isEnabled(), c.parameterEnabled);

        // The same code as a processor notice on a tab that showed something else.
        mem.cell(Function, 3).value = code(14, 6);
        make();
        mem.changeValue(Function, 3, 0, c.code);
        EXPECT_TRUE(mem.writes().empty());
        EXPECT_EQ(function(3)->text(), c.function);
        EXPECT_EQ(parameter(3)->text(), c.parameter);
        // The stored value stays as the notice left it, including codes the lists cannot show.
        EXPECT_EQ(mem.cell(Function, 3).value, c.code);
    }
}

// The choice is a list index, not a type. In these cases choice 5 writes type 6, 7 writes 8, 11
// writes 12 and 19 writes 20, because type 1 is missing from the 20-entry list. A function choice
// writes its type with position 0. Choosing what is already shown writes nothing.
TEST_F(UserAssignableSettingsTabTest, UserChoicesWriteTheirCodeOnce)
{
    struct Case
    {
        const char* what;
        int stored;
        bool onFunction;
        int choice;
        Writes expected;
        QString parameterShown;
    };
    // For example, "a parameter" keeps type 12 and writes position 5: code(12, 5) = 786437.
    const Case cases[] = {
        {"Speaker Select from channel 32", code(4, 31), true, 5, {{Function, 6, 0, code(6)}}, "A"},
        {"Cough Mute from nothing", 0, true, 7, {{Function, 6, 0, code(8)}}, "1"},
        {"the function already shown", code(12, 3), true, 11, {}, "1k"},
        {"Generic Function over Custom Function", code(1), true, 19, {{Function, 6, 0, code(20)}}, "1"},
        {"--- over an unknown type", code(21, 2), true, 0, {{Function, 6, 0, 0}}, "---"},
        {"a parameter", code(12, 3), false, 5, {{Function, 6, 0, code(12, 5)}}, "Pink20-20k"},
        {"a parameter over one beyond the list", code(2, 8), false, 0, {{Function, 6, 0, code(2, 0)}}, "1"},
        {"the parameter already shown", code(18, 19), false, 19, {}, "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mem.cell(Function, 6).value = c.stored;
        make();
        (c.onFunction ? function(6) : parameter(6))->setValue(c.choice);
        EXPECT_EQ(writes(), c.expected);
        EXPECT_EQ(parameter(6)->text(), c.parameterShown);
        // The function text must match the type in the stored value, whether or not a write
        // happened.
        EXPECT_EQ(function(6)->text(),
                  QString::fromLatin1(g_uaFunctionNames[(mem.cell(Function, 6).value >> 16) & 0xFFFF]));
    }
    // Type 1 is never offered.
    EXPECT_EQ(function(0)->textList().size(), 20);
    EXPECT_FALSE(function(0)->textList().contains("Custom Function"));
}

// Neither 170 nor 174 may refresh key 3's label; only the Label address does. Key 5's colour is
// changed in the fake with no notice, so its panel must stay white.
TEST_F(UserAssignableSettingsTabTest, OnlyKeyItemsRefreshTheirOwnKey)
{
    make();
    mem.cell(Label, 3).text = "Talk";
    mem.cell(Colour, 5, 0).value = 0;
    mem.notify(170, 3, 0);
    mem.notify(174, 3, 0);
    EXPECT_TRUE(placeLabel(3)->text().isEmpty());
    mem.notify(Label, 3, 0);
    EXPECT_EQ(placeLabel(3)->text(), "Talk");
    EXPECT_EQ(cell(5)->palette().color(QPalette::Window), QColor(255, 255, 255)); // key 6 not refreshed
    EXPECT_TRUE(mem.writes().empty());
    // Indices just past either end are only called; the test expects them to return without
    // crashing.
    tab->updateUserAssignable(35);
    tab->updateUserAssignable(-1);
}

TEST_F(UserAssignableSettingsTabTest, KeyLabelsShowAsPlainText)
{
    mem.cell(Label, 4).text = "<img src=x>";
    mem.cell(Label, 5).text = "<b>Talk</b>";
    make();
    // Both strings look like markup. With plain-text format they must be shown exactly as stored.
    for (int k : {4, 5}) {
        EXPECT_EQ(placeLabel(k)->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(placeLabel(4)->text(), "<img src=x>");
    EXPECT_EQ(placeLabel(5)->text(), "<b>Talk</b>");
    // What is drawn is the characters: as wide as the plain text, not an image or bold text.
    const QImage drawn = placeLabel(4)->grab().toImage();
    // Counts pixels darker than lightness 60. More than 20 of them means visible characters were
    // drawn.
    int inked = 0;
    for (int x = 0; x < drawn.width(); ++x) {
        for (int y = 0; y < drawn.height(); ++y) {
            inked += QColor(drawn.pixel(x, y)).lightness() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
}

// Each reference line reads "light <hex> <lightness> <white|black>". Every line checks QColor's
// lightness and textColor against the model. Only the nine hexes in `shown` are also driven
// through the key-9 notices and the widgets.
TEST_F(UserAssignableSettingsTabTest, TextColourFollowsTheLightnessModel)
{
    make();
    const QImage white =
        QImage(":/Editor/Images/pulldown_color_white.png").convertToFormat(QImage::Format_ARGB32);
    const QImage black =
        QImage(":/Editor/Images/pulldown_color_black.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_NE(white, black);
    const std::set<std::string> shown{"7F7F7F", "808080", "000000", "FFFFFF", "01FF70",
                                      "FFDC00", "2ECC40", "F012BE", "39CCCC"};
    int checked = 0;
    for (const std::string& line : referenceLines("light")) {
        std::istringstream in(line);
        std::string kind, hex, text;
        int lightness = 0;
        in >> kind >> hex >> lightness >> text;
        // fromRgb on a QRgb ignores the alpha byte, so a six-digit hex gives an opaque colour.
        const QColor c = QColor::fromRgb(QRgb(std::stoul(hex, nullptr, 16)));
        SCOPED_TRACE(line);
        EXPECT_EQ(c.lightness(), lightness);
        const QColor expected = text == "white" ? QColor(Qt::white) : QColor(Qt::black);
        EXPECT_EQ(UserAssignableColorPopup::textColor(c), expected);
        if (!shown.count(hex)) {
            continue;
        }
        ++checked;
        mem.changeValue(Colour, 9, 0, c.red());
        mem.changeValue(Colour, 9, 1, c.green());
        mem.changeValue(Colour, 9, 2, c.blue());
        for (QWidget* x : {cell(9), static_cast<QWidget*>(placeLabel(9))}) {
            EXPECT_EQ(x->palette().color(QPalette::Disabled, QPalette::Window), c);
            EXPECT_EQ(x->palette().color(QPalette::Active, QPalette::WindowText), expected);
        }
        EXPECT_EQ(colour(9)->palette().color(QPalette::Disabled, QPalette::Button), c);
        // lighter(140) raises the colour's value by 40 percent.
        EXPECT_EQ(colour(9)->palette().color(QPalette::Active, QPalette::Highlight), c.lighter(140));
        EXPECT_EQ(colour(9)->pixmaps().toImage().convertToFormat(QImage::Format_ARGB32),
                  text == "white" ? white : black);
    }
    // Each hex in `shown` must occur in the reference file, or this count comes up short.
    EXPECT_EQ(checked, int(shown.size()));
    // Any writes the notices cause may only go to the colour address; nothing goes to function or
    // label.
    EXPECT_TRUE(std::all_of(mem.writes().begin(), mem.writes().end(),
                            [](const FakeMemAPI::Write& wr) { return wr.address == Colour; }));
}

TEST_F(UserAssignableSettingsTabTest, SelectionMarkersFollowTheFocusedKey)
{
    make();
    struct Case
    {
        int k;
        QPoint place, top, left, right, bottom;
    };
    // Keys 0..17 sit in the left row column at x = 585 and keys 18..34 in the right one at x =
    // 940, with rows 34 px apart. For key 17, the top frame is at 33 + 17 * 34 = 611. The left and
    // right frames start 2 px below the top frame and the bottom frame 35 px below it.
    const Case cases[] = {
        {0, {5, 30}, {585, 33}, {585, 35}, {915, 35}, {585, 68}},
        {17, {153, 255}, {585, 611}, {585, 613}, {915, 613}, {585, 646}},
        {18, {227, 255}, {940, 33}, {940, 35}, {1270, 35}, {940, 68}},
        {34, {301, 480}, {940, 577}, {940, 579}, {1270, 579}, {940, 612}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        tab->selectUserAssignable(c.k);
        EXPECT_EQ(ui()->m_pSelectPlace->geometry(), QRect(c.place, QSize(74, 74)));
        EXPECT_EQ(ui()->m_pSelectFrameTop->geometry(), QRect(c.top, QSize(332, 2)));
        EXPECT_EQ(ui()->m_pSelectFrameLeft->geometry(), QRect(c.left, QSize(2, 33)));
        EXPECT_EQ(ui()->m_pSelectFrameRight->geometry(), QRect(c.right, QSize(2, 33)));
        EXPECT_EQ(ui()->m_pSelectFrameBottom->geometry(), QRect(c.bottom, QSize(332, 2)));
    }
    // Focus on a place cell, a row or one of its controls selects that key.
    const struct
    {
        QWidget* target;
        int k;
    } focus[] = {{cell(18), 18},
                 {w(QStringLiteral("m_pUserAssignable3")), 2},
                 {colour(33), 33},
                 {function(5), 5},
                 {parameter(20), 20}};
    for (const auto& f : focus) {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(f.target, &in);
        // The key frame lies on a 5-wide grid of 74 x 75 px steps. Key 17 gives 5 + 74 * 2 = 153
        // and 30 + 75 * 3 = 255, matching the case table.
        EXPECT_EQ(ui()->m_pSelectPlace->pos(), QPoint(5 + 74 * (f.k % 5), 30 + 75 * (f.k / 5)));
    }
}

TEST_F(UserAssignableSettingsTabTest, OutlinesMatchTheModelForEveryRun)
{
    const std::vector<std::string> lines = referenceLines("outline");
    // One line for each unordered pair of distinct keys: 35 * 34 / 2 = 595.
    ASSERT_EQ(lines.size(), 35u * 34u / 2u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string kind, point;
        int lo = 0, hi = 0;
        in >> kind >> lo >> hi;
        QPolygon expected;
        while (in >> point) {
            const auto comma = point.find(',');
            expected << QPoint(std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1)));
        }
        EXPECT_EQ(UserAssignableSettingsTab::placeOutline(lo, hi), expected) << line;
    }
}

TEST_F(UserAssignableSettingsTabTest, ColourRunOpensThePopupAndIsDrawnUntilItCloses)
{
    make();
    rightDrag(colour(2), colour(20));
    EXPECT_FALSE(markersShown());
    // The range spans key 2 to key 20 across both columns, and the markers stay hidden while it is
    // drawn.
    EXPECT_EQ(tab->selection().top(), 2);
    EXPECT_EQ(tab->selection().bottom(), 20);
    // Outline on the panel and frames in the gaps around the colour buttons.
    const QImage panel = ui()->m_pUserAssignablePlace->grab().toImage();
    EXPECT_EQ(QColor(panel.pixel(152, 60)), QColor(Qt::white));
    EXPECT_EQ(QColor(panel.pixel(375, 200)), QColor(Qt::white));
    EXPECT_EQ(QColor(panel.pixel(227, 60)), QColor(Qt::darkGray));
    EXPECT_EQ(QColor(panel.pixel(78, 60)), QColor(50, 60, 68));
    const QImage page = tab->grab().toImage();
    for (QPoint p : {QPoint(684, 300), QPoint(725, 300), QPoint(700, 102), QPoint(700, 646),
                     QPoint(1039, 100), QPoint(1080, 100), QPoint(1060, 34), QPoint(1060, 136)}) {
        EXPECT_EQ(QColor(page.pixel(p)), QColor(Qt::white)) << p.x() << "," << p.y();
    }
    for (QPoint p : {QPoint(684, 90), QPoint(1039, 160)}) {
        EXPECT_NE(QColor(page.pixel(p)), QColor(Qt::white)) << p.x() << "," << p.y();
    }

    rightRelease(colour(2));
    UserAssignableColorPopup* popup = tab->colorPalette();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->first(), 2);
    EXPECT_EQ(popup->last(), 20);
    EXPECT_TRUE(popup->isVisible());
    // The popup is placed at the bottom-left corner of the starting colour button. If that point
    // is on no screen, the primary screen is used, as the tab is expected to do too.
    const QPoint anchor = colour(2)->mapToGlobal(QPoint(0, colour(2)->height()));
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    EXPECT_EQ(popup->pos(),
              UserAssignableSettingsTab::clampToScreen(anchor, popup->size(), screen->geometry()));
    EXPECT_TRUE(tab->selection().hasRange()); // still drawn while the pop-up is open
    EXPECT_FALSE(markersShown());

    // A press outside hides it: nothing written, deleted by the queued close, the run ended.
    QPointer<UserAssignableColorPopup> guard(popup);
    // (-20, -20) lies outside the popup's rectangle.
    mouse(popup, QEvent::MouseButtonPress, {-20, -20}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(guard.isNull()); // alive until the event loop runs the queued close
    processEvents();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(tab->colorPalette(), nullptr);
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_TRUE(markersShown());
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(UserAssignableSettingsTabTest, ColourChoiceWritesEveryKeyOnceInKeyOrder)
{
    make();
    // Opens the popup for keys 0..34 without a drag.
    tab->openColorPalette(0, 34);
    QPointer<UserAssignableColorPopup> popup(tab->colorPalette());
    ASSERT_FALSE(popup.isNull());
    popup->findChild<ColorPushButtonController*>("m_pColor1Button")->click(); // Navy
    Writes expected;
    // 105 writes are expected: for each key in ascending order, channels 0, 1 and 2 in turn.
    for (int k = 0; k < 35; ++k) {
        expected.emplace_back(Colour, k, 0, 0x00);
        expected.emplace_back(Colour, k, 1, 0x1F);
        expected.emplace_back(Colour, k, 2, 0x3F);
    }
    EXPECT_EQ(writes(), expected);
    EXPECT_FALSE(popup->isVisible());
    processEvents();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(cell(34)->palette().color(QPalette::Window), QColor(0x00, 0x1F, 0x3F));

    // Escape closes without a write; a second close signal finds nothing to delete.
    tab->openColorPalette(5, -1);
    popup = tab->colorPalette();
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(popup->first(), 5);
    EXPECT_EQ(popup->last(), 5);
    mem.clearLog();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &escape);
    EXPECT_FALSE(popup->isVisible());
    processEvents();
    EXPECT_TRUE(popup.isNull());
    // Runs the close slot again after the popup is gone; it must find nothing to delete and write
    // nothing.
    QMetaObject::invokeMethod(tab.get(), "colorPaletteClose");
    EXPECT_TRUE(mem.writes().empty());
}

// The pop-up is not modal: the tab can go (deleteLater) while the pop-up is open. The pop-up goes with it
// and writes nothing.
TEST_F(UserAssignableSettingsTabTest, DeletingTheTabTakesItsOpenPopupWithIt)
{
    make();
    tab->openColorPalette(3, 7);
    QPointer<UserAssignableColorPopup> popup(tab->colorPalette());
    ASSERT_FALSE(popup.isNull());
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->isModal());
    // release() hands ownership to the QPointer check, so the unique_ptr does not delete the tab a
    // second time.
    QPointer<UserAssignableSettingsTab> gone(tab.release());
    gone->deleteLater();
    // Runs the pending deferred delete now, so the popup's disappearance can be checked before any
    // other events are handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(popup.isNull());
    processEvents();
    // No popup may be left as a top-level window after the remaining events run.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<UserAssignableColorPopup*>(w));
    }
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(UserAssignableSettingsTabTest, ClicksAndBadRangesOpenWhatTheyShould)
{
    make();
    colour(34)->click();
    ASSERT_NE(tab->colorPalette(), nullptr);
    EXPECT_EQ(tab->colorPalette()->first(), 34);
    EXPECT_EQ(tab->colorPalette()->last(), 34);
    // The close and its event processing finish before the next open, so every null check below
    // concerns only that open.
    tab->colorPalette()->close();
    processEvents();
    // Rejects a negative first key, a reversed range and a last key past 34; none of them opens a
    // popup.
    for (auto range : {std::make_pair(-1, 3), std::make_pair(10, 9), std::make_pair(0, 35)}) {
        tab->openColorPalette(range.first, range.second);
        EXPECT_EQ(tab->colorPalette(), nullptr);
    }
}

TEST_F(UserAssignableSettingsTabTest, PopupPlacementStaysOnTheScreen)
{
    const QRect screen(100, 50, 1920, 1080);
    const QSize size(560, 140);
    const struct
    {
        QPoint anchor, expected;
    } cases[] = {
        {{500, 400}, {500, 400}},
        {{1900, 1100}, {100 + 1920 - 560, 50 + 1080 - 140}}, // lower right corner
        {{20, 10}, {100, 50}}, // left of and above the screen
        {{1500, 60}, {1460, 60}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserAssignableSettingsTab::clampToScreen(c.anchor, size, screen), c.expected);
    }
}

TEST_F(UserAssignableSettingsTabTest, FunctionRunGivesEveryKeyTheChosenFunction)
{
    // Key 2 already holds type 8 at position 3, and key 3 holds type 1, which the list cannot
    // show.
    mem.cell(Function, 2).value = code(8, 3);
    mem.cell(Function, 3).value = code(1);
    make();
    ModalResponder responder;
    responder.chooseMenuAction(7); // "Cough Mute"
    // Dragging upward from key 4 to key 1 selects keys 1..4.
    rightDrag(function(4), function(1));
    rightRelease(function(4));
    ASSERT_EQ(responder.seen().size(), 1);
    QStringList names;
    for (int p = 0; p < 20; ++p) {
        names << QString::fromLatin1(g_uaFunctionNames[g_uaFunctionListTypes[p]]);
    }
    // The menu lists the 20 names in g_uaFunctionListTypes order. checkedAction -1 means no entry
    // is checked.
    EXPECT_EQ(responder.seen().at(0).actions, names);
    EXPECT_EQ(responder.seen().at(0).checkedAction, -1);
    // Keys 1, 3 and 4 get code(8) in ascending key order. Key 2 is skipped because it already has
    // type 8, so its position 3 survives.
    EXPECT_EQ(writes(),
              Writes({{Function, 1, 0, code(8)}, {Function, 3, 0, code(8)}, {Function, 4, 0, code(8)}}));
    EXPECT_EQ(mem.cell(Function, 2).value, code(8, 3));
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_TRUE(markersShown());

    // A dismissed menu writes nothing.
    mem.clearLog();
    // -1 dismisses the menu without choosing an action.
    responder.chooseMenuAction(-1);
    rightDrag(function(20), function(22));
    rightRelease(function(20));
    EXPECT_TRUE(mem.writes().empty());
}

// The main window's interruption while a function run's menu is open ends the run: the choice made in the
// menu is not applied.
TEST_F(UserAssignableSettingsTabTest, InterruptionWhileTheMenuIsOpenSetsNothing)
{
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI windowMemory;
    EditorWindow window(&windowMemory, nullptr);
    // Declared after the window, so it is destroyed first while the window it was given still
    // exists.
    UserAssignableSettingsTab ua(nullptr, &window, static_cast<IMemAPI*>(&mem));
    ua.show();
    processEvents();
    mem.clearLog();
    auto functionCell = [&](int k) {
        return ua.findChild<PullDownButtonController*>(
            QStringLiteral("m_pUserAssignable%1Function").arg(k + 1));
    };
    ModalResponder responder;
    // The interruption is emitted before Return picks action 7. The run must already be over when
    // the choice arrives.
    responder.respond([&](QWidget* widget) {
        emit window.interrupted();
        auto* menu = qobject_cast<QMenu*>(widget);
        menu->setActiveAction(menu->actions().at(7));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QWidget* start = functionCell(1);
    mouse(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    QWidget* to = functionCell(4);
    mouse(start, QEvent::MouseMove, to->mapTo(&ua, to->rect().center()) - start->mapTo(&ua, QPoint(0, 0)),
          Qt::NoButton, Qt::RightButton);
    ASSERT_TRUE(ua.selection().hasRange());
    rightRelease(start);
    EXPECT_EQ(responder.seen().size(), 1);
    EXPECT_FALSE(ua.selection().isActive());
    EXPECT_TRUE(mem.writes().empty());
    // The fake's function cells all start at 0, which shows as "---", so every key must still read
    // so.
    for (int k = 0; k < 35; ++k) {
        EXPECT_EQ(functionCell(k)->text().toStdString(), "---") << k;
    }
}

TEST_F(UserAssignableSettingsTabTest, RunsEndWithoutActingWhenTheyShould)
{
    make();
    // Press and release on one button: no pop-up, no write, the button saw neither.
    mouse(colour(4), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(colour(4)->isDown());
    rightRelease(colour(4));
    EXPECT_EQ(tab->colorPalette(), nullptr);
    EXPECT_TRUE(markersShown());

    // Off the column: the end is lost and a release opens nothing.
    rightDrag(colour(1), colour(5));
    EXPECT_TRUE(tab->selection().hasRange());
    // Moving onto a function button leaves the colour column, so the range is dropped and the
    // release opens nothing.
    rightDrag(colour(1), function(5));
    EXPECT_FALSE(tab->selection().hasRange());
    rightRelease(colour(1));
    EXPECT_EQ(tab->colorPalette(), nullptr);
    EXPECT_FALSE(tab->selection().isActive());

    // Leave, a left press and the window's interruption each end a run.
    rightDrag(colour(1), colour(5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(colour(1), &leave);
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_TRUE(markersShown());
    rightDrag(function(1), function(5));
    mouse(function(7), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // The release lands outside the button's rectangle, so only the left press itself is meant to
    // end the run.
    mouse(function(7), QEvent::MouseButtonRelease, {-50, -50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(tab->selection().isActive());
    rightDrag(function(1), function(5));
    QMetaObject::invokeMethod(tab.get(), "cancelMultiSelect");
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_TRUE(markersShown());

    // A parameter pull-down starts no run.
    mouse(parameter(3), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(tab->selection().isActive());
    mouse(parameter(3), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(mem.writes().empty());
}

TEST_F(UserAssignableSettingsTabTest, NoticesFromAnotherThreadWaitForTheGuiThread)
{
    make();
    // Both changes arrive off the GUI thread before any event processing, so the panel must stay
    // white until processEvents.
    std::thread device([this] {
        mem.changeValue(Colour, 4, 0, 0);
        mem.changeValue(Colour, 4, 1, 0); // while the first refresh still waits
    });
    device.join();
    EXPECT_EQ(cell(4)->palette().color(QPalette::Window), QColor(255, 255, 255));
    processEvents();
    // Red and green are both zero, so the second notice, sent while the first refresh was still
    // queued, was not lost.
    EXPECT_EQ(cell(4)->palette().color(QPalette::Window), QColor(0, 0, 255));
    // A later notice after that refresh is shown as well.
    std::thread later([this] { mem.changeValue(Colour, 4, 2, 0); });
    later.join();
    processEvents();
    // The blue notice arrives after the earlier refresh ran and still gets through. Key 3 next to
    // it stays white.
    EXPECT_EQ(cell(4)->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(cell(3)->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(mem.writes().empty());
}

} // namespace
