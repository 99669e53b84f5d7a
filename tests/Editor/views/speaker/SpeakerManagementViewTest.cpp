// The speaker management view over the real memory and main window, with a recording processor: its form,
// the layout of the outputs by speaker set and the protection by user type, the right-button range copy and
// paste, the direct-source range menu and the EQ pop-up's placement and life.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "RecordingDeviceModel.h"
#include "SpeakerAltSourceWidget.h"
#include "SpeakerManagementEQList.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "SpeakerManagementView.h"
#include "SpeakerOutSourceWidget.h"
#include "TextEditController.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerManagementView.h"

namespace {

// Addresses as the tests hand them to the memory. Format and Process take a speaker set (0 to 3)
// as x and Fs is read at x 0. The EQ items take an output line as x and a band slot as y.
enum : int {
    Format = 123,
    Process = 124,
    SubOutTrim = 125,
    OutTrim = 138,
    OutDelay = 139,
    Freq = 140,
    Gain = 141,
    QPeak = 142,
    QShelf = 143,
    QNotch = 144,
    Type = 145,
    SubInPatch = 150,
    Fs = 177,
};

// What rightDrag saw of a context menu: whether one opened at all, and each entry's text and
// enabled state in action order, so texts and enabled line up by index.
struct Menu
{
    bool shown = false;
    QStringList texts;
    QList<bool> enabled;
};

// Builds the memory, main window, recording processor model and view in that order and takes them
// down in reverse. The view is held as a raw pointer and deleted by hand first.
class SpeakerViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memory = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
        m_model = std::make_unique<RecordingDeviceModel>();
        // The model is connected before the view is built, so every write the view sends to the
        // memory shows up in the model's recorded calls.
        m_memory->connectDeviceModel(m_model.get());
        m_view = new SpeakerManagementView(m_window.get(), m_memory.get());
        m_window->show();
        m_view->show();
        m_view->raise();
        processEvents();
        // Calls made while the view is built and first shown are dropped, so pasted() and the
        // write checks see only what the test itself does.
        m_model->clearCalls();
    }
    void TearDown() override
    {
        // The view goes first, while the window and memory it was built with still exist. The
        // model is disconnected before it is reset, so the memory holds no pointer to it once it
        // is gone.
        delete m_view;
        m_memory->disconnectDeviceModel();
        m_window.reset();
        m_model.reset();
        m_memory.reset();
        GuiTest::TearDown();
    }

    // y defaults to 0, the slot read for items that have no band, such as trims, delays and the
    // set formats.
    int get(int address, int x, int y = 0) const { return m_memory->getValue(address, x, y, nullptr); }
    void set(int address, int x, int y, int value) { m_memory->setValue(address, x, y, value); }
    // Applies the process flags and formats of sets 0 to 3. Cases first reset to all-unused
    // formats, so each one starts from the same empty layout.
    void sets(std::array<int, 4> formats, std::array<int, 4> process)
    {
        // The formats last and in set order: every layout on the way protects only lines of the final one.
        for (int s = 0; s < 4; ++s) {
            set(Process, s, 0, process[s]);
        }
        for (int s = 0; s < 4; ++s) {
            set(Format, s, 0, formats[s]);
        }
    }
    void user(IEditorWindow::UserType type) { m_window->setUserType(type); }

    static QPoint outPoint(int line, int localX) { return {12 + localX, 56 + 17 * line + 8}; }
    static QPoint directPoint(int line, int localX) { return {12 + localX, 617 + 17 * line + 8}; }
    QPoint eqPoint(int line, int band) const
    {
        return m_view->form()->m_pScrollArea->pos() + QPoint(216 * band + 100, 49 + 17 * line + 8);
    }

    // Right press on row at localX, drags through the view points, releases on row; the menu that opens (if
    // any) is recorded, during() runs while it is open, then the entry named choose is taken.
    Menu rightDrag(QWidget* row, int localX, const std::vector<QPoint>& moves, const QString& choose,
                   const std::function<void()>& during = {})
    {
        Menu seen;
        // The responder hands each modal widget to the callback. Anything that is not a QMenu is
        // closed at once, so an unexpected dialog does not hold up the test.
        ModalResponder responder;
        responder.respond([&](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            if (!menu) {
                w->close();
                return;
            }
            // Every entry is recorded, not only the chosen one, so tests can check the whole menu.
            // When more than one text matches, the last one is picked.
            seen.shown = true;
            QAction* pick = nullptr;
            for (QAction* a : menu->actions()) {
                seen.texts << a->text();
                seen.enabled << a->isEnabled();
                if (a->text() == choose) {
                    pick = a;
                }
            }
            // Runs while the menu is still open and before any entry fires, so a test can change
            // memory between the menu opening and the paste.
            if (during) {
                during();
            }
            // The menu is closed first and the chosen action is triggered afterwards. When no
            // entry matched, pick stays null and the menu just closes, which is how tests only
            // inspect it.
            menu->close();
            if (pick) {
                pick->trigger();
            }
        });
        // Press and release go to the row in its own coordinates, with y 8 as the row's middle.
        // The moves go to the view in view coordinates, which is why callers build them with
        // outPoint or directPoint.
        InputEvents::press(row, {localX, 8}, Qt::RightButton);
        for (const QPoint& p : moves) {
            InputEvents::move(m_view, p, Qt::RightButton);
        }
        InputEvents::release(row, {localX, 8}, Qt::RightButton);
        // Lets the work queued by the release, including the menu and its answer, run before the
        // record is returned.
        processEvents();
        return seen;
    }
    Menu rightClick(QWidget* row, int localX, const QString& choose)
    {
        return rightDrag(row, localX, {}, choose);
    }

    // The writes the processor received between one startPaste and endPaste, as {address, x, y}; fails when
    // there is not exactly one bracket.
    std::vector<std::array<int, 3>> pasted() const
    {
        std::vector<std::array<int, 3>> out;
        int brackets = 0;
        bool open = false;
        // Walks the recorded calls in order. A setValue is counted only between startPaste and
        // endPaste, and its first three ints are taken as address, x and y.
        for (const auto& c : m_model->calls()) {
            if (c.name == "startPaste") {
                open = true;
                ++brackets;
            } else if (c.name == "endPaste") {
                open = false;
            } else if (c.name == "setValue") {
                EXPECT_TRUE(open) << "write outside the paste bracket";
                out.push_back({c.ints[0], c.ints[1], c.ints[2]});
            }
        }
        // Exactly one bracket, closed by the end, so a paste split over two brackets or left open
        // fails here.
        EXPECT_EQ(brackets, 1);
        EXPECT_FALSE(open);
        return out;
    }

    std::unique_ptr<VeskMemAPI> m_memory;
    std::unique_ptr<RecordingDeviceModel> m_model;
    std::unique_ptr<EditorWindow> m_window;
    SpeakerManagementView* m_view = nullptr;
};

// ---- form ----------------------------------------------------------------------------------------------

TEST_F(SpeakerViewTest, FormHasTheWidgetsInTheirPlaces)
{
    // One expected widget: its object name, class name, the object name of its parent widget, and
    // its geometry relative to that parent.
    struct Row
    {
        const char* name;
        const char* cls;
        const char* parent;
        QRect rect;
    };
    const Row table[] = {
        {"m_blueLine", "QWidget", "SpeakerManagementView", {7, 5, 4, 594}},
        {"m_SpeakerMatrixOutLabel_2", "QLabel", "SpeakerManagementView", {20, 2, 141, 16}},
        {"label_1", "QLabel", "SpeakerManagementView", {204, 24, 51, 16}},
        {"label_3", "QLabel", "SpeakerManagementView", {274, 39, 31, 16}},
        {"label_4", "QLabel", "SpeakerManagementView", {337, 39, 31, 16}},
        {"m_pScrollArea", "QScrollArea", "SpeakerManagementView", {427, 7, 927, 608}},
        {"m_pScrollAreaView", "QWidget", "qt_scrollarea_viewport", {0, 0, 1293, 594}},
        {"m_pEQWidget_1", "QWidget", "m_pScrollAreaView", {1, 0, 211, 49}},
        {"m_pEQWidget_6", "QWidget", "m_pScrollAreaView", {1081, 0, 211, 49}},
        {"m_pEQWidgetLabel_3", "QLabel", "m_pEQWidget_3", {0, 0, 211, 25}},
        {"m_vert_4", "QWidget", "m_pEQWidget_4", {0, 25, 2, 24}},
        {"m_pF_Label_2", "QLabel", "m_pEQWidget_2", {20, 30, 16, 16}},
        {"m_pG_Label_5", "QLabel", "m_pEQWidget_5", {70, 30, 16, 16}},
        {"m_pQ_Label_6", "QLabel", "m_pEQWidget_6", {124, 30, 16, 16}},
        {"m_pType_Label_1", "QLabel", "m_pEQWidget_1", {169, 30, 31, 16}},
        {"m_blueLine_2", "QWidget", "SpeakerManagementView", {7, 599, 4, 119}},
        {"m_AltSpeakerSendLabel", "QLabel", "SpeakerManagementView", {20, 600, 131, 16}},
        {"label_2", "QLabel", "SpeakerManagementView", {204, 39, 51, 16}},
        {"m_pEqualizerPopupMask", "QWidget", "SpeakerManagementView", {0, 0, 1360, 726}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // findChild searches all descendants, so widgets nested inside the scroll area and the EQ
        // lists are found from the view.
        auto* w = m_view->findChild<QWidget*>(QString::fromLatin1(r.name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), r.cls);
        // Parents are compared by object name. QScrollArea names its viewport
        // qt_scrollarea_viewport, and that viewport is the parent of the scroll contents.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(r.parent));
        EXPECT_EQ(w->geometry(), r.rect);
    }
    Ui_SpeakerManagementView* ui = m_view->form();
    EXPECT_EQ(ui->m_pEQWidgetLabel_2->text(), QStringLiteral("  EQ 2"));
    EXPECT_EQ(ui->m_AltSpeakerSendLabel->text(), QStringLiteral("Direct Speaker Send"));
    EXPECT_EQ(ui->m_pScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(ui->m_pScrollArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(ui->m_pEqualizerPopupMask->palette().color(QPalette::Window), QColor(0x40, 0x40, 0x40, 192));
    // The mask starts hidden; the pop-up test below shows it while an EQ pop-up is open.
    EXPECT_TRUE(ui->m_pEqualizerPopupMask->isHidden());
}

TEST_F(SpeakerViewTest, RowCellsMatchTheItemRanges)
{
    SpeakerOutSourceWidget* row = m_view->outputRow(31);
    SpeakerAltSourceWidget* direct = m_view->directRow(5);
    EXPECT_EQ(row->geometry(), QRect(12, 56 + 17 * 31, 413, 16));
    EXPECT_EQ(direct->geometry(), QRect(12, 617 + 17 * 5, 308, 16));
    EXPECT_EQ(row->numberLabel()->text(), QStringLiteral("32"));
    EXPECT_EQ(direct->numberLabel()->text(), QStringLiteral("6"));
    struct Cell
    {
        QWidget* widget;
        int kind; // 0 output row, 2 direct row
        int item;
    };
    const Cell cells[] = {
        {row->outLabel(), 0, 1},           {row->speakerSetLabel(), 0, 2}, {row->trimField(), 0, 3},
        {row->delayField(), 0, 4},         {row->eqButton(), 0, 5},        {direct->sourceButton(), 2, 1},
        {direct->speakerSetLabel(), 2, 2}, {direct->trimField(), 2, 3},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.item);
        const QRect g = c.widget->geometry();
        // Both edge pixels of each cell map to its item and the pixels just outside do not, so the
        // x ranges in itemAt match the widget geometry exactly.
        EXPECT_EQ(SpeakerManagementView::itemAt(g.left(), c.kind), c.item);
        EXPECT_EQ(SpeakerManagementView::itemAt(g.right(), c.kind), c.item);
        EXPECT_NE(SpeakerManagementView::itemAt(g.left() - 1, c.kind), c.item);
        EXPECT_NE(SpeakerManagementView::itemAt(g.right() + 1, c.kind), c.item);
    }
    // Only three items on a direct row; six band items on an EQ list, with the 5-pixel gaps between bands.
    EXPECT_EQ(SpeakerManagementView::itemAt(330, 2), -1);
    // Kind 1 is an EQ list with 216 pixels per band. x 643 (216 × 2 + 211) is the last pixel of
    // the third band and gives 8, and x 644 falls in the gap and gives -1.
    EXPECT_EQ(SpeakerManagementView::itemAt(216 * 2 + 211, 1), 8);
    EXPECT_EQ(SpeakerManagementView::itemAt(216 * 2 + 212, 1), -1);
}

// ---- layout and protection -------------------------------------------------------------------------------

TEST_F(SpeakerViewTest, LayoutAndProtectionFollowSetsAndUserType)
{
    struct Case
    {
        const char* name;
        std::array<int, 4> formats, process;
        // One character per line, so index i of lines is output line i and index j of direct is
        // direct line j.
        QString lines; // letter per output line, '.' for none
        QString direct; // letter per direct line
    };
    const QString none32(32, QLatin1Char('.'));
    // Sets with process 1 fill the output lines in set order, each taking as many lines as its
    // format. Sets with process 0 fill the six direct lines the same way. In the third case, A
    // takes 30 lines, B gets 2 of its 4 and C gets none.
    const Case cases[] = {
        {"all sets unused", {0, 0, 0, 0}, {1, 1, 1, 1}, none32, "......"},
        {"A and C processed, B direct",
         {8, 2, 6, 0},
         {1, 0, 1, 1},
         "AAAAAAAACCCCCC" + QString(18, QLatin1Char('.')),
         "BB...."},
        {"a set past line 31", {30, 4, 3, 0}, {1, 1, 1, 1}, QString(30, QLatin1Char('A')) + "BB", "......"},
        {"direct sets past line 5", {4, 4, 0, 0}, {0, 0, 1, 1}, none32, "AAAABB"},
    };
    for (IEditorWindow::UserType type : {IEditorWindow::Administrator, IEditorWindow::AdvancedUser}) {
        user(type);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type ? " / advanced" : " / administrator"));
            sets({0, 0, 0, 0}, {1, 1, 1, 1});
            m_view->updateHighlight(3);
            sets(c.formats, c.process);
            for (int i = 0; i < 32; ++i) {
                const QString letter = c.lines[i] == '.' ? QString() : QString(c.lines[i]);
                EXPECT_EQ(m_view->outputRow(i)->speakerSetLabel()->string(), letter) << "line " << i;
                // A line is protected only for a non-administrator and only when it belongs to a
                // set. Its trim, or its source button on a direct line, is then disabled.
                const bool guarded = type != IEditorWindow::Administrator && !letter.isEmpty();
                EXPECT_EQ(m_view->isProtect(i, false), guarded) << "line " << i;
                EXPECT_EQ(m_view->outputRow(i)->trimField()->isEnabled(), !guarded) << "line " << i;
            }
            for (int j = 0; j < 6; ++j) {
                const QString letter = c.direct[j] == '.' ? QString() : QString(c.direct[j]);
                EXPECT_EQ(m_view->directRow(j)->speakerSetLabel()->text(), letter) << "direct " << j;
                const bool guarded = type != IEditorWindow::Administrator && !letter.isEmpty();
                EXPECT_EQ(m_view->isProtect(j, true), guarded) << "direct " << j;
                EXPECT_EQ(m_view->directRow(j)->sourceButton()->isEnabled(), !guarded) << "direct " << j;
            }
            // A highlight on a line that becomes protected is cleared to -1.
            EXPECT_EQ(m_view->highlightedLine(), m_view->isProtect(3, false) ? -1 : 3);
        }
    }
    // Lines out of range, -1 for outputs and 6 for the six direct lines, are never reported
    // protected.
    EXPECT_FALSE(m_view->isProtect(-1, false));
    EXPECT_FALSE(m_view->isProtect(6, true));
}

TEST_F(SpeakerViewTest, ProtectionFollowsAUserTypeChangeWithoutASetChange)
{
    sets({4, 2, 0, 0}, {1, 0, 1, 1});
    EXPECT_FALSE(m_view->isProtect(0, false));
    EXPECT_FALSE(m_view->outputRow(0)->isProtected());

    user(IEditorWindow::AdvancedUser);
    EXPECT_TRUE(m_view->isProtect(3, false));
    EXPECT_FALSE(m_view->isProtect(4, false));
    EXPECT_TRUE(m_view->isProtect(1, true));
    // On a protected line, the EQ list or the EQ button is disabled; the check holds if either one
    // is.
    EXPECT_FALSE(m_view->eqList(3)->isEnabled() && m_view->outputRow(3)->eqButton()->isEnabled());

    user(IEditorWindow::Administrator);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(m_view->outputRow(i)->isProtected()) << i;
        // Back to administrator, every line is unprotected again and its delay field is enabled.
        EXPECT_TRUE(m_view->outputRow(i)->delayField()->isEnabled()) << i;
    }
    EXPECT_FALSE(m_view->directRow(0)->isProtected());
    EXPECT_TRUE(m_view->directRow(0)->trimField()->isEnabled());
}

TEST_F(SpeakerViewTest, SampleRateIndexShowsSixteenOrThirtyTwoLines)
{
    set(Fs, 0, 0, 3);
    sets({20, 0, 0, 0}, {1, 1, 1, 1});
    // Fs index 3 shows all 32 lines.
    EXPECT_EQ(m_view->outputCount(), 32);
    set(Fs, 0, 0, 4);
    EXPECT_EQ(m_view->outputCount(), 16);
    EXPECT_TRUE(m_view->outputRow(16)->isHidden());
    EXPECT_TRUE(m_view->eqList(16)->isHidden());
    EXPECT_EQ(m_view->form()->m_pScrollArea->height(), 337);
    // A layout while 16 lines show brings back the rows of a set that reaches past line 15, not their EQ.
    set(Format, 0, 0, 18);
    EXPECT_FALSE(m_view->outputRow(17)->isHidden());
    EXPECT_TRUE(m_view->eqList(17)->isHidden());
    set(Fs, 0, 0, 3);
    EXPECT_EQ(m_view->outputCount(), 32);
    EXPECT_FALSE(m_view->eqList(31)->isHidden());
    EXPECT_EQ(m_view->form()->m_pScrollArea->height(), 608);
    EXPECT_EQ(m_view->outputRow(17)->speakerSetLabel()->string(), QStringLiteral("A"));
}

// ---- copy and paste ------------------------------------------------------------------------------------

TEST_F(SpeakerViewTest, TrimCopiedFromADirectRowPastesOverADraggedOutputRange)
{
    set(SubOutTrim, 2, 0, 55);
    // x 270 on a direct row is its trim field. With nothing copied yet, the paste entry is just
    // "Paste" and disabled.
    Menu copy = rightClick(m_view->directRow(2), 270, "Copy Trim");
    ASSERT_TRUE(copy.shown);
    EXPECT_EQ(copy.texts, QStringList({"Copy Trim", "Paste"}));
    EXPECT_EQ(copy.enabled, QList<bool>({true, false}));

    // Pressed on line 6, dragged up to line 3: the anchor is the highlighted line 6.
    InputEvents::press(m_view->outputRow(6), {270, 8}, Qt::LeftButton);
    InputEvents::release(m_view->outputRow(6), {270, 8}, Qt::LeftButton);
    m_model->clearCalls();
    // The trim copied from a direct row pastes onto the output trim column. The paste entry now
    // names the copied column, and Copy is disabled over a range.
    Menu paste = rightDrag(m_view->outputRow(6), 270, {outPoint(5, 270), outPoint(3, 270)}, "Paste Trim");
    ASSERT_TRUE(paste.shown);
    EXPECT_EQ(paste.texts, QStringList({"Copy Trim", "Paste Trim"}));
    EXPECT_EQ(paste.enabled, QList<bool>({false, true}));
    const auto writes = pasted();
    const std::vector<std::array<int, 3>> expected = {
        {OutTrim, 3, 0}, {OutTrim, 4, 0}, {OutTrim, 5, 0}, {OutTrim, 6, 0}};
    EXPECT_EQ(writes, expected);
    for (int i = 3; i <= 6; ++i) {
        EXPECT_EQ(get(OutTrim, i), 55) << i;
    }
    EXPECT_EQ(get(OutTrim, 2), 0);
    EXPECT_EQ(get(OutTrim, 7), 0);
}

TEST_F(SpeakerViewTest, PasteEntryFitsOnlyTheColumnOfTheCopy)
{
    struct Case
    {
        const char* copy;
        int copyX;
        const char* paste;
        int fitsX;
    };
    // Each copy is taken at its column's x on row 0. On row 1, only a right-click at that same x
    // enables the matching paste entry.
    const Case cases[] = {{"Copy EQ All", 390, "Paste EQAll", 390},
                          {"Copy Delay", 330, "Paste Delay", 330},
                          {"Copy All", 100, "Paste All", 100},
                          {"Copy Trim", 270, "Paste Trim", 270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        ASSERT_TRUE(rightClick(m_view->outputRow(0), c.copyX, c.copy).shown);
        for (int x : {100, 270, 330, 390}) {
            Menu m = rightClick(m_view->outputRow(1), x, QString());
            ASSERT_TRUE(m.shown);
            EXPECT_EQ(m.texts.value(1), QString::fromLatin1(c.paste));
            EXPECT_EQ(m.enabled.value(1), x == c.fitsX) << x;
        }
        // x 532 on an EQ list falls in the third band. A row-column copy never enables the paste
        // entry there.
        Menu band = rightClick(m_view->eqList(1), 216 * 2 + 100, QString());
        EXPECT_EQ(band.texts.value(0), QStringLiteral("Copy EQ3"));
        EXPECT_FALSE(band.enabled.value(1));
    }
    // Nothing starts on the speaker-set label.
    EXPECT_FALSE(rightClick(m_view->outputRow(1), 210, QString()).shown);
}

TEST_F(SpeakerViewTest, DragUpwardWritesTheFramedLinesInOrderInOneBracket)
{
    set(OutDelay, 10, 0, 1234);
    InputEvents::press(m_view->outputRow(10), {330, 8}, Qt::LeftButton);
    InputEvents::release(m_view->outputRow(10), {330, 8}, Qt::LeftButton);
    ASSERT_TRUE(rightClick(m_view->outputRow(10), 330, "Copy Delay").shown);
    m_model->clearCalls();

    InputEvents::press(m_view->outputRow(10), {330, 8}, Qt::RightButton);
    InputEvents::move(m_view, outPoint(7, 330), Qt::RightButton);
    // The frame outlines the delay column from the top of line 7 to the bottom of line 10.
    EXPECT_FALSE(m_view->frameBar(0)->isHidden());
    EXPECT_EQ(m_view->frameBar(0)->geometry(), QRect(QPoint(320, 56 + 17 * 7), QPoint(382, 56 + 17 * 7)));
    EXPECT_EQ(m_view->frameBar(1)->geometry().top(), 71 + 17 * 10);
    // Back onto the pressed row the frame goes; out of the column, too.
    InputEvents::move(m_view, outPoint(10, 330), Qt::RightButton);
    EXPECT_TRUE(m_view->frameBar(0)->isHidden());
    InputEvents::move(m_view, outPoint(7, 270), Qt::RightButton);
    EXPECT_TRUE(m_view->frameBar(0)->isHidden());
    InputEvents::release(m_view->outputRow(10), {330, 8}, Qt::RightButton);
    processEvents();

    Menu m = rightDrag(m_view->outputRow(10), 330, {outPoint(8, 330), outPoint(7, 330)}, "Paste Delay");
    ASSERT_TRUE(m.shown);
    const auto writes = pasted();
    const std::vector<std::array<int, 3>> expected = {{OutDelay, 7, 0}, {OutDelay, 8, 0}, {OutDelay, 9, 0}};
    EXPECT_EQ(writes, expected); // line 10 already holds the value: no change to send
    for (int i = 7; i <= 10; ++i) {
        EXPECT_EQ(get(OutDelay, i), 1234) << i;
    }
    // The frame is gone once the paste is done.
    EXPECT_TRUE(m_view->frameBar(0)->isHidden());
}

TEST_F(SpeakerViewTest, BandPasteFollowsTheBandFamilies)
{
    // Line 0 band 1 is a notch, band 2 a peak.
    set(Type, 0, 1, 1);
    set(QNotch, 0, 0, 7);
    set(Freq, 0, 1, 5000);
    set(Gain, 0, 1, -60);
    set(Type, 0, 2, 0);
    set(QPeak, 0, 2, 9);
    set(Freq, 0, 2, 20000);
    set(Gain, 0, 2, 30);
    // The Q values are read back rather than taken from the literals, so the expectations hold for
    // whatever value the memory keeps.
    const int notchQ = get(QNotch, 0, 0);
    const int peakQ = get(QPeak, 0, 2);
    // Line 1 band 0 a shelf with its own Q, to see what is left alone.
    set(Type, 1, 0, 1);
    set(QShelf, 1, 0, 3);
    const int shelfQ = get(QShelf, 1, 0);

    struct Case
    {
        const char* copy;
        int fromBand;
        int toBand;
        int type; // expected type of the target, -1 when left
        int qAddress, qY, q; // the Q written, address 0 when none
    };
    // A band's Q slot depends on its type. A notch on band b keeps its Q at y b − 1, so the first
    // case writes QNotch y 2. Band 0 with type 1 is a shelf, so a notch pasted there carries only
    // frequency and gain, and its type stays 1.
    const Case cases[] = {
        {"Copy EQ2", 1, 3, 1, QNotch, 2, notchQ},
        {"Copy EQ2", 1, 0, 1, 0, 0, 0}, // a notch onto a shelf band: frequency and gain only
        {"Copy EQ3", 2, 5, 0, QPeak, 5, peakQ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " onto band " + std::to_string(c.toBand));
        ASSERT_TRUE(rightClick(m_view->eqList(0), 216 * c.fromBand + 100, c.copy).shown);
        m_model->clearCalls();
        Menu m = rightClick(m_view->eqList(1), 216 * c.toBand + 100, "Paste EQ");
        ASSERT_TRUE(m.shown);
        EXPECT_EQ(get(Freq, 1, c.toBand), get(Freq, 0, c.fromBand));
        EXPECT_EQ(get(Gain, 1, c.toBand), get(Gain, 0, c.fromBand));
        EXPECT_EQ(get(Type, 1, c.toBand), c.type);
        if (c.qAddress) {
            EXPECT_EQ(get(c.qAddress, 1, c.qY), c.q);
        }
        for (const auto& w : pasted()) {
            EXPECT_EQ(w[1], 1);
            EXPECT_EQ(w[2], w[0] == QNotch ? c.toBand - 1 : w[0] == QShelf ? 0 : c.toBand);
        }
    }
    EXPECT_EQ(get(QShelf, 1, 0), shelfQ);
}

TEST_F(SpeakerViewTest, ProtectedLinesStopADragAndAreNeverPasted)
{
    user(IEditorWindow::AdvancedUser);
    sets({3, 0, 0, 0}, {1, 1, 1, 1});
    set(OutTrim, 8, 0, 40);
    ASSERT_TRUE(rightClick(m_view->outputRow(8), 270, "Copy Trim").shown);

    // Upward into the protected lines: cancelled, no menu at the release.
    EXPECT_FALSE(
        rightDrag(m_view->outputRow(5), 270, {outPoint(4, 270), outPoint(2, 270)}, "Paste Trim").shown);
    // The cancelled drag also takes its frame away.
    EXPECT_TRUE(m_view->frameBar(0)->isHidden());
    // A press on a protected row starts nothing.
    EXPECT_FALSE(rightClick(m_view->outputRow(1), 270, "Paste Trim").shown);

    // A set change while the menu is open protects the anchor and the line below it: the paste skips them and
    // writes nothing outside the frame.
    m_model->clearCalls();
    Menu m = rightDrag(m_view->outputRow(4), 270, {outPoint(6, 270)}, "Paste Trim", [this] {
        set(Format, 0, 0, 5);
        m_model->clearCalls(); // the set change reaches the processor on its own, before the paste
    });
    ASSERT_TRUE(m.shown);
    // No line is highlighted after the set change.
    EXPECT_EQ(m_view->highlightedLine(), -1);
    const std::vector<std::array<int, 3>> expected = {{OutTrim, 5, 0}, {OutTrim, 6, 0}};
    EXPECT_EQ(pasted(), expected);
    EXPECT_EQ(get(OutTrim, 4), 0);
    EXPECT_EQ(get(OutTrim, 3), 0);
    EXPECT_EQ(get(OutTrim, 7), 0);
}

TEST_F(SpeakerViewTest, DirectSourceDragOpensOneRangeMenu)
{
    // Counts the top menus that open. Each one is answered with the "AES/EBU In 01" entry of its
    // AES/EBU sub-menu, and any other menu is closed unanswered.
    int menus = 0;
    ModalResponder responder;
    responder.respond([&](QWidget* w) {
        auto* top = qobject_cast<QMenu*>(w);
        if (!top) {
            w->close();
            return;
        }
        ++menus;
        for (QAction* a : top->actions()) {
            if (a->menu() && a->menu()->title() == QStringLiteral("AES/EBU")) {
                top->setActiveAction(a); // opens the sub-menu at once
                for (QAction* e : a->menu()->actions()) {
                    if (!e->menu() && e->text() == QStringLiteral("AES/EBU In 01")) {
                        a->menu()->setActiveAction(e);
                        // Return picks the entry the way a keyboard user would, so the sub-menu's
                        // own choice handling runs.
                        QTest::keyClick(a->menu(), Qt::Key_Return);
                        return;
                    }
                }
            }
        }
        top->close();
    });
    // A click on one source button without a drag opens nothing.
    InputEvents::press(m_view->directRow(1), {100, 8}, Qt::RightButton);
    InputEvents::release(m_view->directRow(1), {100, 8}, Qt::RightButton);
    processEvents();
    EXPECT_EQ(menus, 0);

    InputEvents::press(m_view->directRow(1), {100, 8}, Qt::RightButton);
    InputEvents::move(m_view, directPoint(3, 100), Qt::RightButton);
    InputEvents::move(m_view, directPoint(4, 100), Qt::RightButton);
    InputEvents::release(m_view->directRow(1), {100, 8}, Qt::RightButton);
    processEvents();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(get(SubInPatch, 0), 0);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(get(SubInPatch, j), 8 + j) << j;
    }
    EXPECT_EQ(get(SubInPatch, 5), 0);
    // The source button's text follows the new value.
    EXPECT_NE(m_view->directRow(4)->sourceButton()->text(), QStringLiteral("---"));
}

// ---- EQ pop-up -------------------------------------------------------------------------------------------

TEST(SpeakerPopupPlacement, StaysOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);
    // The size of the pop-up; centred gives its top-left corner before placement.
    const QSize size(820, 524);
    struct Case
    {
        QPoint centred;
        QRect screen;
        QPoint placed;
    };
    // The corner is clamped so the whole pop-up fits on its screen. On the first screen, x is kept
    // between 0 and 1920 − 820 = 1100 and y between 0 and 1080 − 524 = 556. On the second, x runs
    // from 1920 to 3200 − 820 = 2380 and y from 0 to 500.
    const Case cases[] = {
        {{550, 100}, screen, {550, 100}},   {{-30, 100}, screen, {0, 100}},
        {{1500, 100}, screen, {1100, 100}}, {{550, -10}, screen, {550, 0}},
        {{550, 700}, screen, {550, 556}},   {{-5, 900}, screen, {0, 556}},
        {{2900, 600}, second, {2380, 500}}, {{1920, 0}, second, {1920, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeakerManagementView::placePopup(c.centred, size, c.screen), c.placed) << c.centred.x();
    }
}

TEST_F(SpeakerViewTest, PopupIsReusedAndTheMaskHidesAfterClosing)
{
    // Opening a pop-up selects the output in it, highlights the same line in the view and shows
    // the mask.
    m_view->popupEqualizer(4);
    SpeakerManagementEqualizerPopup* first = m_view->popup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->selectedOutput(), 4);
    EXPECT_EQ(m_view->highlightedLine(), 4);
    EXPECT_TRUE(m_view->form()->m_pEqualizerPopupMask->isVisible());
    // A second opening reuses the open pop-up and only selects the new output.
    m_view->popupEqualizer(9);
    EXPECT_EQ(m_view->popup(), first);
    EXPECT_EQ(first->selectedOutput(), 9);

    first->close();
    // The mask stays until its timer runs, and the pop-up is let go at once.
    EXPECT_TRUE(m_view->form()->m_pEqualizerPopupMask->isVisible());
    // The view's pointer to the pop-up is cleared as soon as it closes, while the mask waits for
    // its timer.
    EXPECT_EQ(m_view->popup(), nullptr);
    EXPECT_TRUE(waitFor([this] { return m_view->popup() == nullptr; }));
    EXPECT_TRUE(waitFor([this] { return m_view->form()->m_pEqualizerPopupMask->isHidden(); }));
    // After closing, the next opening builds a new pop-up.
    m_view->popupEqualizer(2);
    EXPECT_NE(m_view->popup(), nullptr);
    // A set change closes it.
    sets({2, 0, 0, 0}, {1, 1, 1, 1});
    EXPECT_TRUE(waitFor([this] { return m_view->popup() == nullptr; }));
}

} // namespace
