// The input patch tab over a fake memory and the real main window: its registrations, captions and type
// labels, the enable rules by user type (also after a type change alone), the sample-rate blocks, the row
// slots answered through the modal responder, and the right-button range selection with its frame.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "InputPatchTab.h"
#include "MenuTree.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "PatchAddress.h"
#include "PatchValueWriters.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"
#include "VeskMemAPI.h"
#include "ui_InputPatchTab.h"

namespace PA = PatchAddress;

namespace {

// Drives the input patch tab inside a real editor window backed by a fake routing memory. It
// checks how the tab subscribes to memory cells, captions its buttons and labels its monitor rows
// from patch values, enables rows per user type, reacts to sample-rate reports, and handles
// right-button range drags. make() builds the tab under a host widget and clears the memory's
// logs, so only later writes and reads are seen. Menus are answered by a ModalResponder set up
// before the action that opens them, and range drags are compared with setMultiValue run on a
// second memory with identical settings.
constexpr int kMonitorSourceFormat = 3;
// Together with kMonitorSourceFormat, this is one of the two format addresses the tab registers at
// x 0 to 7. SetUp lifts each of those sixteen cells' maximum to 32, so the format values the
// labelling test writes, up to 30, are not above it.
constexpr int kCueSourceFormat = 8;
using Tab = InputPatchTab;

// Builds a list of n copies of text, empty when n is zero or less; the sample-rate test compares
// all source captions against it.
QStringList repeated(int n, const QString& text)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out << text;
    }
    return out;
}

// Each test gets a fresh window and memory. make() must run before any helper that touches tab,
// since tab stays null until then. The tab is owned by m_host, so resetting m_host is how a test
// destroys it. mem, declared first, outlives the tab, the window and the memory API object.
class InputPatchTabTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_vesk = std::make_unique<VeskMemAPI>();
        // The window is built over the memory API object and must be destroyed before it, which is
        // why TearDown resets m_window ahead of m_vesk.
        m_window = std::make_unique<EditorWindow>(m_vesk.get(), nullptr);
        for (int s = 0; s < 8; ++s) {
            mem.cell(kMonitorSourceFormat, s).maximum = 32;
            mem.cell(kCueSourceFormat, s).maximum = 32;
        }
    }
    void TearDown() override
    {
        // The host goes first so the tab, its child, is destroyed while the window it was built
        // against still exists.
        m_host.reset();
        m_window.reset();
        m_vesk.reset();
        GuiTest::TearDown();
    }

    // Creates the tab under a fresh host sized 1360 by 663 and shows it; calling it again replaces
    // the host, which deletes the previous tab.
    InputPatchTab* make()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(1360, 663);
        tab = new InputPatchTab(m_host.get(), m_window.get(), &mem);
        m_host->show();
        // Events are processed before the logs are cleared, so reads and writes made while the tab
        // is built and first shown never appear in what a test checks later; registrations are
        // kept.
        processEvents();
        mem.clearLog();
        mem.clearReads();
        return tab;
    }
    // Changes only the window's user type; the enable test shows the tab re-applies its rules on
    // this alone, without any memory change.
    void user(IEditorWindow::UserType type) { m_window->setUserType(type); }
    // QList::value gives nullptr for a row outside the group instead of failing.
    ColorPushButtonController* button(int group, int row) const { return tab->sources(group).value(row); }
    // Rows are 0-based here while the form's names count from 1, so row 0 is
    // m_pMonitorMatrixIn1Type.
    QLabel* typeLabel(int row) const
    {
        return tab->findChild<QLabel*>(QStringLiteral("m_pMonitorMatrixIn%1Type").arg(row + 1));
    }
    // The enabled state of each source button of group, in the order sources() returns them.
    std::vector<bool> enabled(int group) const
    {
        std::vector<bool> out;
        for (ColorPushButtonController* b : tab->sources(group)) {
            out.push_back(b->isEnabled());
        }
        return out;
    }
    // Unprocessed speaker sets A and B with these formats: D = a + b direct outputs.
    void directSets(int a, int b)
    {
        mem.changeValue(PA::SpProcProcess, 0, 0, 0);
        mem.changeValue(PA::SpProcProcess, 1, 0, 0);
        mem.changeValue(PA::SpProcFormat, 0, 0, a);
        mem.changeValue(PA::SpProcFormat, 1, 0, b);
        // Sets 2 and 3 are marked processed, so only A and B contribute to D; directSets(2, 6)
        // gives D = 8. It uses changeValue so an existing tab is told of every change.
        for (int s = 2; s < 4; ++s) {
            mem.changeValue(PA::SpProcProcess, s, 0, 1);
        }
    }
    // A point of row `to` of group in the coordinates of row `from`'s button (where the drag started).
    QPoint over(int group, int from, int to) const
    {
        // drag() sends every move and the release to the button where the press was, so positions
        // over other rows must be given in that button's coordinates: (64, 8) of row to is mapped
        // up to the tab and back down into row from.
        return button(group, from)->mapFrom(tab, button(group, to)->mapTo(tab, QPoint(64, 8)));
    }
    // The filter's answer to one event on a source button.
    bool filter(QWidget* watched, QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held,
                QPoint pos = {64, 8})
    {
        // Calls the tab's eventFilter directly, outside the event loop, so a test can assert
        // whether the filter consumed the event (true) or let it through (false); the global
        // position is derived from pos on watched.
        QMouseEvent event(type, pos, watched->mapToGlobal(pos), b, held, Qt::NoModifier);
        return tab->eventFilter(watched, &event);
    }

    // What a range drag saw while its menu was open.
    struct Drag
    {
        // start and current stay -1 and image stays null unless a menu opened; image is the tab as
        // drawn while the menu was up, which the frame test inspects.
        bool menu = false;
        int group = 0, start = -1, current = -1;
        QImage image;
    };
    // Right press on row from, moves over the rows of path (-1: off the group, onto a title of the tab),
    // release at the last point; a menu that opens is answered with answer. No other box may open.
    Drag drag(int group, int from, const std::vector<int>& path,
              ModalResponder::Answer answer = dismissMenu())
    {
        // The callback runs when a menu opens, so the selection it reads is the tab's live state
        // while its menu is up; it then hands the menu to answer.
        Drag seen;
        ModalResponder responder;
        responder.respond([&, answer](QWidget* w) {
            seen.menu = true;
            seen.group = tab->multiSelectGroup();
            seen.start = tab->multiSelectStart();
            seen.current = tab->multiSelectCurrent();
            seen.image = tab->grab().toImage();
            answer(w);
        });
        QWidget* start = button(group, from);
        // Every event goes to start, as the pressed button would receive it; a path entry of -1
        // points at the centre of the monitor matrix title, outside every group's buttons.
        InputEvents::press(start, {64, 8}, Qt::RightButton);
        QPoint last(64, 8);
        for (int row : path) {
            last = row >= 0 ? over(group, from, row)
                            : start->mapFrom(tab, tab->form()->m_pMonitorMatrixInLabel->geometry().center());
            InputEvents::move(start, last, Qt::RightButton);
        }
        // The release comes at the last point moved to, or at the press point when path is empty.
        InputEvents::release(start, last, Qt::RightButton);
        processEvents();
        EXPECT_EQ(responder.unexpectedCount(), 0);
        return seen;
    }

    RoutingTestMemory mem;
    std::unique_ptr<VeskMemAPI> m_vesk;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<QWidget> m_host;
    InputPatchTab* tab = nullptr;
};

TEST_F(InputPatchTabTest, RegistersThe147CellsInOrderAndTheDestructorRemovesThemAll)
{
    struct Triple
    {
        int address, x, y;
    };
    // Expected (address, x, y) in registration order: 32 rows, eight x with y 0 and 1 interleaved,
    // 32 x with two addresses interleaved, six x, a 2 by 2 block, eight x of each format address,
    // four x of two addresses interleaved, and one single cell.
    std::vector<Triple> expected;
    for (int x = 0; x < 32; ++x) {
        expected.push_back({155, x, 0});
    }
    for (int x = 0; x < 8; ++x) {
        expected.push_back({152, x, 0});
        expected.push_back({152, x, 1});
    }
    for (int x = 0; x < 32; ++x) {
        expected.push_back({157, x, 0});
        expected.push_back({126, x, 0});
    }
    for (int x = 0; x < 6; ++x) {
        expected.push_back({150, x, 0});
    }
    // x outer and y inner, so the order is (0,0), (0,1), (1,0), (1,1).
    for (auto [x, y] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        expected.push_back({148, x, y});
    }
    for (int address : {3, 8}) {
        for (int x = 0; x < 8; ++x) {
            expected.push_back({address, x, 0});
        }
    }
    for (int x = 0; x < 4; ++x) {
        expected.push_back({124, x, 0});
        expected.push_back({123, x, 0});
    }
    expected.push_back({177, 0, 0});
    // 32 + 16 + 64 + 6 + 4 + 16 + 8 + 1 = 147.
    ASSERT_EQ(expected.size(), 147u);

    // A second observer on the tab's first cell, registered before the tab exists: the tab's
    // destructor must remove its own entries without touching this one at the same cell.
    struct Other : IMemAPIValueObserver
    {
        void updateValue(int, int, int) override { }
    } other;
    mem.registerValueObserver(&other, 155, 0, 0);
    make();
    std::vector<FakeMemAPI::Registration> mine;
    // Keeps the memory's own order, so the comparison below checks order and not just membership.
    for (const FakeMemAPI::Registration& r : mem.registrations()) {
        if (r.observer == tab) {
            mine.push_back(r);
        }
    }
    ASSERT_EQ(mine.size(), expected.size());
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(std::tie(mine[i].address, mine[i].x, mine[i].y),
                  std::tie(expected[i].address, expected[i].x, expected[i].y))
            << "registration " << i;
    }
    // Kept only to count registrations after deletion; it is never dereferenced.
    const IMemAPIValueObserver* gone = tab;
    // Deleting the host deletes the tab, whose destructor must leave no registration behind.
    m_host.reset();
    EXPECT_EQ(mem.registrationCount(gone), 0);
    EXPECT_EQ(mem.registrationCount(&other), 1);
}

TEST_F(InputPatchTabTest, CaptionsFollowThePatchCellsAndIgnoreIndicesOutOfRange)
{
    // Set before make(), so these captions come from the tab's own reads while it is built.
    mem.set(PA::MonMtrxMtrxInInPatch, 4, 0, 9); // AES/EBU In 01
    // Talkback rows are numbered 2x + y, so x 1, y 0 is row 2 and x 0, y 1 below is row 1.
    mem.set(PA::ComProcTbMicInPatch, 1, 0, 1); // Analog In 1
    make();
    EXPECT_EQ(button(Tab::MonitorMatrixIn, 4)->text(), QStringLiteral("AES/EBU In 01"));
    EXPECT_EQ(button(Tab::TalkbackMicIn, 2)->text(), QStringLiteral("Analog In 1"));
    // A cell left at its default shows the placeholder.
    EXPECT_EQ(button(Tab::ChannelStripInB, 7)->text(), QStringLiteral("---"));

    struct Change
    {
        int address, x, y, group, row;
    } changes[] = {
        {PA::MonMtrxMtrxInInPatch, 31, 0, Tab::MonitorMatrixIn, 31},
        {PA::ChProcInInPatch, 0, 0, Tab::ChannelStripInA, 0},
        {PA::ChProcInInPatch, 7, 1, Tab::ChannelStripInB, 7},
        {PA::SpProcMtrxInInPatch, 5, 0, Tab::SpeakerMatrixIn, 5},
        {PA::SpProcSubInInPatch, 5, 0, Tab::AltSpeakerSend, 5},
        {PA::ComProcTbMicInPatch, 0, 1, Tab::TalkbackMicIn, 1},
    };
    // Each change is reported with value 10, one above the 9 of AES/EBU In 01, and must relabel
    // exactly the row named in the table, with y 1 of the strips landing in group B.
    for (const Change& c : changes) {
        mem.changeValue(c.address, c.x, c.y, 10);
        EXPECT_EQ(button(c.group, c.row)->text(), QStringLiteral("AES/EBU In 02")) << c.address << ":" << c.x;
    }
    // Out of range: nothing changes, nothing is read.
    mem.clearReads();
    // Cells past each group's last row or input, a negative x and an unknown address: updateValue
    // must reject them before reading anything.
    for (auto [address, x, y] : {std::tuple{PA::MonMtrxMtrxInInPatch, 40, 0},
                                 {PA::ChProcInInPatch, 0, 2},
                                 {PA::ChProcInInPatch, -1, 0},
                                 {PA::ComProcTbMicInPatch, 2, 0},
                                 {PA::SpProcSubInInPatch, 6, 0},
                                 {PA::SpProcMtrxInType, 32, 0},
                                 {999, 0, 0}}) {
        tab->updateValue(address, x, y);
    }
    EXPECT_TRUE(mem.reads().empty());
}

TEST_F(InputPatchTabTest, MonitorInputsAreLabelledWithTheirMonitorOrCueSource)
{
    make();
    auto labels = [&] {
        QStringList out;
        for (int row = 0; row < 32; ++row) {
            out << typeLabel(row)->text();
        }
        return out;
    };
    auto expect = [](std::initializer_list<std::pair<int, const char*>> runs) {
        QStringList out;
        for (const auto& [count, text] : runs) {
            for (int i = 0; i < count; ++i) {
                out << QString::fromLatin1(text);
            }
        }
        return out;
    };
    // With no format set, no row is labelled.
    EXPECT_EQ(labels(), expect({{32, ""}}));
    // Monitor source 1 with format 2 takes rows 0 and 1, source 2 with format 6 takes rows 2 to 7,
    // and the rest stay blank.
    mem.changeValue(kMonitorSourceFormat, 0, 0, 2);
    mem.changeValue(kMonitorSourceFormat, 1, 0, 6);
    EXPECT_EQ(labels(), expect({{2, "Monitor Source 1"}, {6, "Monitor Source 2"}, {24, ""}}));
    // Cue sources follow all eight monitor sources: cue source 1's two rows are 8 and 9.
    mem.changeValue(kCueSourceFormat, 0, 0, 2);
    EXPECT_EQ(labels(),
              expect({{2, "Monitor Source 1"}, {6, "Monitor Source 2"}, {2, "Cue Source 1"}, {22, ""}}));
    // A source without inputs is skipped; formats beyond 32 inputs leave no row unlabelled.
    mem.changeValue(kMonitorSourceFormat, 1, 0, 0);
    // Monitor source 1 keeps rows 0 and 1, and monitor source 8's 30 rows fill 2 to 31, leaving no
    // room for cue source 1.
    mem.changeValue(kMonitorSourceFormat, 7, 0, 30);
    EXPECT_EQ(labels(), expect({{2, "Monitor Source 1"}, {30, "Monitor Source 8"}}));
    // The value is changed without a report, so the labels stand until the patch of row 3 changes,
    // and only that row is relabelled. With monitor source 8 now one row (row 2), row 3 is cue
    // source 1's first, while row 4 keeps its earlier Monitor Source 8.
    mem.cell(kMonitorSourceFormat, 7).value = 1; // read again when the input's patch changes
    mem.changeValue(PA::MonMtrxMtrxInInPatch, 3, 0, 5);
    EXPECT_EQ(typeLabel(3)->text(), QStringLiteral("Cue Source 1"));
    EXPECT_EQ(typeLabel(4)->text(), QStringLiteral("Monitor Source 8"));
}

TEST_F(InputPatchTabTest, EnableRulesByUserTypeAndAgainOnATypeChangeAlone)
{
    // Speaker rows 3 and 30 get a non-zero type, and only set A is unprocessed, with format 2, so
    // D = 2.
    mem.set(PA::SpProcMtrxInType, 3, 0, 1);
    mem.set(PA::SpProcMtrxInType, 30, 0, 2);
    mem.set(PA::SpProcProcess, 0, 0, 0);
    mem.set(PA::SpProcFormat, 0, 0, 2);
    for (int s = 1; s < 4; ++s) {
        mem.set(PA::SpProcProcess, s, 0, 1);
        mem.set(PA::SpProcFormat, s, 0, 4);
    }
    make(); // the window still holds the Administrator type, as when it builds its views
    std::vector<bool> all32(32, true), all6(6, true);
    EXPECT_EQ(enabled(Tab::SpeakerMatrixIn), all32);
    EXPECT_EQ(enabled(Tab::AltSpeakerSend), all6);

    // No parameter changes: the type alone restricts the rows.
    user(IEditorWindow::AdvancedUser);
    std::vector<bool> speaker(32, true);
    speaker[3] = speaker[30] = false;
    EXPECT_EQ(enabled(Tab::SpeakerMatrixIn), speaker);
    // D = 2 disables sends 1 and 2 only, the rows below D.
    EXPECT_EQ(enabled(Tab::AltSpeakerSend), (std::vector<bool>{false, false, true, true, true, true}));
    for (int group : {Tab::MonitorMatrixIn, Tab::ChannelStripInA, Tab::ChannelStripInB, Tab::TalkbackMicIn}) {
        for (bool e : enabled(group)) {
            EXPECT_TRUE(e) << group;
        }
    }

    // The governing parameters under the Advanced User: D = 2 + 6 takes all six sends.
    directSets(2, 6);
    EXPECT_EQ(enabled(Tab::AltSpeakerSend), std::vector<bool>(6, false));
    // Clearing row 3's type re-enables that row alone; row 30 stays disabled.
    mem.changeValue(PA::SpProcMtrxInType, 3, 0, 0);
    speaker[3] = true;
    EXPECT_EQ(enabled(Tab::SpeakerMatrixIn), speaker);

    // Back to Administrator, every row is enabled despite D = 8 and row 30's type.
    user(IEditorWindow::Administrator);
    EXPECT_EQ(enabled(Tab::SpeakerMatrixIn), all32);
    EXPECT_EQ(enabled(Tab::AltSpeakerSend), all6);
}

TEST_F(InputPatchTabTest, HighSampleRatesHideTheUpperRowsAndRenameEveryButton)
{
    // The rate is stored but not reported, so make() shows the tab with every block visible.
    mem.setFs(4);
    make();
    QWidget* blocks[] = {tab->form()->m_pMonitorMatrixIn17To32, tab->form()->m_pChannelStripInA5To8,
                         tab->form()->m_pChannelStripInB5To8, tab->form()->m_pSpeakerMatrixIn17To32};
    // The constructor leaves the blocks as the form has them until the rate is reported.
    for (QWidget* block : blocks) {
        EXPECT_TRUE(block->isVisibleTo(tab));
    }
    // Dante In 40 exists only below index 2.
    auto patchAll = [&](int id) {
        for (int x = 0; x < 32; ++x) {
            mem.set(PA::MonMtrxMtrxInInPatch, x, 0, id);
            mem.set(PA::SpProcMtrxInInPatch, x, 0, id);
        }
        for (int x = 0; x < 8; ++x) {
            mem.set(PA::ChProcInInPatch, x, 0, id);
            mem.set(PA::ChProcInInPatch, x, 1, id);
        }
        for (int x = 0; x < 6; ++x) {
            mem.set(PA::SpProcSubInInPatch, x, 0, id);
        }
        for (int k = 0; k < 4; ++k) {
            mem.set(PA::ComProcTbMicInPatch, k / 2, k % 2, id);
        }
    };
    auto captions = [&] {
        QStringList out;
        for (int g = Tab::MonitorMatrixIn; g < Tab::GroupCount; ++g) {
            for (ColorPushButtonController* b : tab->sources(g)) {
                out << b->text();
            }
        }
        return out;
    };
    patchAll(64);
    // A right press starts a selection, which the report of 4 below must cancel while hiding the
    // upper blocks.
    InputEvents::press(button(Tab::MonitorMatrixIn, 2), {64, 8}, Qt::RightButton);
    ASSERT_EQ(tab->multiSelectGroup(), Tab::MonitorMatrixIn);
    mem.changeValue(PA::DevFsInfo, 0, 0, 4);
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    EXPECT_EQ(tab->multiSelectStart(), -1);
    // The release after the cancellation has no selection left to act on.
    InputEvents::release(button(Tab::MonitorMatrixIn, 2), {64, 8}, Qt::RightButton);
    for (QWidget* block : blocks) {
        EXPECT_FALSE(block->isVisibleTo(tab));
    }
    // Rows outside the hidden blocks stay visible: monitor row 16, strip B row 4, every send and
    // talkback row; speaker row 17 sits in its hidden block.
    EXPECT_TRUE(button(Tab::MonitorMatrixIn, 15)->isVisibleTo(tab));
    EXPECT_TRUE(button(Tab::ChannelStripInB, 3)->isVisibleTo(tab));
    EXPECT_FALSE(button(Tab::SpeakerMatrixIn, 16)->isVisibleTo(tab));
    EXPECT_TRUE(button(Tab::AltSpeakerSend, 5)->isVisibleTo(tab));
    EXPECT_TRUE(button(Tab::TalkbackMicIn, 3)->isVisibleTo(tab));
    // All 90 buttons (32 + 8 + 8 + 32 + 6 + 4), hidden ones included, show the placeholder for ID
    // 64 at this rate.
    EXPECT_EQ(captions(), repeated(90, QStringLiteral("---")));

    mem.changeValue(PA::DevFsInfo, 0, 0, 1);
    for (QWidget* block : blocks) {
        EXPECT_TRUE(block->isVisibleTo(tab));
    }
    // Reporting 1 renames every button without any new patch report.
    EXPECT_EQ(captions(), repeated(90, QStringLiteral("Dante In 40")));
    // A report of 5 hides the upper blocks again, like 4.
    mem.changeValue(PA::DevFsInfo, 0, 0, 5);
    EXPECT_FALSE(blocks[0]->isVisibleTo(tab));
}

TEST_F(InputPatchTabTest, RowSlotsWriteTheirOwnCell)
{
    struct Case
    {
        const char *slot, *button;
        int address, x, y;
    } cases[] = {
        {"selectChannelStripIn1ASource", "m_pChannelStripIn1ASource", PA::ChProcInInPatch, 0, 0},
        {"selectChannelStripIn8BSource", "m_pChannelStripIn8BSource", PA::ChProcInInPatch, 7, 1},
        {"selectTalkbackMicIn21Source", "m_pTalkbackMicIn21Source", PA::ComProcTbMicInPatch, 1, 0},
        {"selectTalkbackMicIn12Source", "m_pTalkbackMicIn12Source", PA::ComProcTbMicInPatch, 0, 1},
        {"selectAltSpeakerSend6Source", "m_pAltSpeakerSend6Source", PA::SpProcSubInInPatch, 5, 0},
        {"selectSpeakerMatrixIn6Source", "m_pSpeakerMatrixIn6Source", PA::SpProcMtrxInInPatch, 5, 0},
        {"selectSpeakerMatrixIn32Source", "m_pSpeakerMatrixIn32Source", PA::SpProcMtrxInInPatch, 31, 0},
        {"selectMonitorMatrixIn17Source", "m_pMonitorMatrixIn17Source", PA::MonMtrxMtrxInInPatch, 16, 0},
    };
    make();
    ModalResponder responder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        mem.clearLog();
        // Queued before the invoke: the slot's menu is answered by choosing AES/EBU In 01 under
        // the AES/EBU entry.
        responder.respond(chooseEntry(QStringLiteral("AES/EBU"), QStringLiteral("AES/EBU In 01")));
        // Each slot is looked up by name through Qt's meta-object, so a missing slot fails the
        // invoke. Talkback names give x + 1, then y + 1: In21 is x 1, y 0.
        ASSERT_TRUE(QMetaObject::invokeMethod(tab, c.slot));
        // One write per slot, as address:x:y=value, with 9 being the ID the chosen entry writes.
        EXPECT_EQ(mem.writeLog(), QStringList{QStringLiteral("%1:%2:%3=9").arg(c.address).arg(c.x).arg(c.y)});
        // The caption follows the memory's report.
        EXPECT_EQ(tab->findChild<QAbstractButton*>(QLatin1String(c.button))->text(),
                  QStringLiteral("AES/EBU In 01"));
    }
    // Every queued answer was used and no unasked box appeared.
    EXPECT_EQ(responder.unexpectedCount(), 0);
    EXPECT_EQ(responder.pendingAnswers(), 0);
}

TEST_F(InputPatchTabTest, AClickOnChannelStrip1BWritesItsInputBAndADismissWritesNothing)
{
    make();
    ModalResponder responder;
    QAbstractButton* b = tab->form()->m_pChannelStripIn1BSource;
    QStringList tree;
    // tree receives the menu's entries as the responder saw them.
    responder.respond(chooseEntry(QStringLiteral("Analog"), QStringLiteral("Analog In 3"), &tree));
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(64, 8));
    processEvents();
    // Channel strip 1 input B is x 0, y 1.
    EXPECT_EQ(mem.writeLog(), QStringList{QStringLiteral("152:0:1=3")});
    EXPECT_EQ(b->text(), QStringLiteral("Analog In 3"));
    // The channel strip menu: matrix outputs, but no channel strip outputs.
    EXPECT_TRUE(tree.filter(QStringLiteral("menu \"SPK Matrix Out\"")).size() == 1)
        << tree.join('\n').toStdString();
    EXPECT_TRUE(tree.filter(QStringLiteral("menu \"CH Strip Out\"")).isEmpty());
    // The log is cleared so the dismissed second menu must add nothing to it.
    mem.clearLog();
    responder.respond(dismissMenu());
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(64, 8));
    processEvents();
    EXPECT_TRUE(mem.writeLog().isEmpty());
    EXPECT_EQ(responder.unexpectedCount(), 0);
    EXPECT_EQ(responder.pendingAnswers(), 0);
}

// The drags the tab's rules decide, each checked against what the range writer itself makes of the same
// range and choice on a twin memory.
TEST_F(InputPatchTabTest, RangeDragsEdgeCases)
{
    // One drag setup and its outcome; first and count are not checked when menu is false.
    struct Case
    {
        const char* name;
        IEditorWindow::UserType type;
        int directA, directB; // unprocessed formats of sets A and B
        int protectedSpeakerRow; // SpProcMtrxInType non-zero, -1 none
        int group, from;
        std::vector<int> path;
        bool menu;
        int first, count; // of the range handed to the writer
    };
    // Ranges run from the lower row to the higher whichever way the drag went: monitor 6 up to 3
    // is start 5, current 2, so first 2 and count 4. Leaving the group does not end a drag that
    // comes back. For the Advanced User, a typed speaker row may lie inside a range but cannot
    // start one, and a drag onto a send below D opens no menu.
    const Case cases[] = {
        {"monitor 6 up to 3",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::MonitorMatrixIn,
         5,
         {4, 3, 2},
         true,
         2,
         4},
        {"monitor 17 down to 32 in the block",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::MonitorMatrixIn,
         16,
         {31},
         true,
         16,
         16},
        {"channel strip B 2..6 across the block",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::ChannelStripInB,
         1,
         {5},
         true,
         1,
         5},
        {"talkback 1-2 to 2-2",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::TalkbackMicIn,
         1,
         {3},
         true,
         1,
         3},
        {"one row, moving inside it",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::MonitorMatrixIn,
         4,
         {4},
         false,
         0,
         0},
        {"off the group at the release",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::MonitorMatrixIn,
         4,
         {6, -1},
         false,
         0,
         0},
        {"off the group and back",
         IEditorWindow::Administrator,
         0,
         0,
         -1,
         Tab::SpeakerMatrixIn,
         0,
         {3, -1, 2},
         true,
         0,
         3},
        {"advanced: D = 2, send 6 to 3",
         IEditorWindow::AdvancedUser,
         2,
         0,
         -1,
         Tab::AltSpeakerSend,
         5,
         {2},
         true,
         2,
         4},
        {"advanced: D = 2, send 6 to 1 is no range",
         IEditorWindow::AdvancedUser,
         2,
         0,
         -1,
         Tab::AltSpeakerSend,
         5,
         {3, 0},
         false,
         0,
         0},
        {"administrator: D = 2, send 6 to 1",
         IEditorWindow::Administrator,
         2,
         0,
         -1,
         Tab::AltSpeakerSend,
         5,
         {0},
         true,
         0,
         6},
        {"advanced: a range over a typed speaker input",
         IEditorWindow::AdvancedUser,
         0,
         0,
         2,
         Tab::SpeakerMatrixIn,
         0,
         {4},
         true,
         0,
         5},
        {"advanced: a typed speaker input starts nothing",
         IEditorWindow::AdvancedUser,
         0,
         0,
         2,
         Tab::SpeakerMatrixIn,
         2,
         {4},
         false,
         0,
         0},
        {"administrator: over a typed speaker input",
         IEditorWindow::Administrator,
         0,
         0,
         2,
         Tab::SpeakerMatrixIn,
         0,
         {4},
         true,
         0,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh twin per case, configured exactly like mem so the writer sees the same D and
        // types as the tab.
        RoutingTestMemory twin;
        for (RoutingTestMemory* m : {static_cast<RoutingTestMemory*>(&mem), &twin}) {
            m->set(PA::SpProcProcess, 0, 0, 0);
            m->set(PA::SpProcProcess, 1, 0, 0);
            m->set(PA::SpProcFormat, 0, 0, c.directA);
            m->set(PA::SpProcFormat, 1, 0, c.directB);
            for (int s = 2; s < 4; ++s) {
                m->set(PA::SpProcProcess, s, 0, 1);
            }
            for (int x = 0; x < 32; ++x) {
                m->set(PA::SpProcMtrxInType, x, 0, x == c.protectedSpeakerRow ? 1 : 0);
            }
        }
        // The type is set before make() so the tab is built under it.
        user(c.type);
        make();
        const Drag d = drag(c.group, c.from, c.path,
                            chooseEntry(QStringLiteral("Dante1-32"), QStringLiteral("Dante In 05")));
        EXPECT_EQ(d.menu, c.menu);
        EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
        EXPECT_EQ(tab->multiSelectStart(), -1);
        if (!c.menu) {
            EXPECT_TRUE(mem.writeLog().isEmpty());
            // Deleting the host drops this case's tab before the next make().
            m_host.reset();
            continue;
        }
        EXPECT_EQ(d.group, c.group);
        // start and current come in either order; qMin and the distance plus one give the range.
        EXPECT_EQ(qMin(d.start, d.current), c.first);
        EXPECT_EQ(qAbs(d.current - d.start) + 1, c.count);
        // What the range writer makes of the same range and choice (Dante In 05 is ID 29).
        const int fs = 1;
        const bool admin = c.type == IEditorWindow::Administrator;
        switch (c.group) {
        case Tab::MonitorMatrixIn:
            setMultiValue(&twin, fs, PA::MonMtrxMtrxInInPatch, c.first, c.first + c.count - 1, 0, 29, -1);
            break;
        case Tab::ChannelStripInB:
            setMultiValue(&twin, fs, PA::ChProcInInPatch, c.first, c.first + c.count - 1, 1, 29, -1);
            break;
        case Tab::SpeakerMatrixIn:
            // Whether the type address is passed depends on the user type, so equal logs also show
            // the tab applies the typed-row rule only for the Advanced User.
            setMultiValue(&twin, fs, PA::SpProcMtrxInInPatch, c.first, c.first + c.count - 1, 0, 29,
                          admin ? -1 : PA::SpProcMtrxInType);
            break;
        case Tab::AltSpeakerSend:
            setMultiValue(&twin, fs, PA::SpProcSubInInPatch, c.first, c.first + c.count - 1, 0, 29, -1);
            break;
        // Talkback rows map to x = row / 2, y = row % 2: talkback 1-2 to 2-2 is rows 1 to 3, so
        // (0, 1) to (1, 1).
        case Tab::TalkbackMicIn: {
            const int last = c.first + c.count - 1;
            setMultiValue(&twin, fs, PA::ComProcTbMicInPatch, c.first / 2, last / 2, c.first % 2, last % 2, 2,
                          29, -1);
            break;
        }
        default:
            break;
        }
        // Guards the comparison below from passing with both logs empty.
        EXPECT_FALSE(twin.writeLog().isEmpty());
        EXPECT_EQ(mem.writeLog(), twin.writeLog());
        m_host.reset();
        mem.clearLog();
    }
}

TEST_F(InputPatchTabTest, TheFrameRunsOnePixelOutsideTheSelectedButtons)
{
    make();
    // Dragging monitor 6 up to 3 selects rows 2 to 5.
    const Drag d = drag(Tab::MonitorMatrixIn, 5, {2});
    ASSERT_TRUE(d.menu);
    ASSERT_EQ(d.start, 5);
    ASSERT_EQ(d.current, 2);
    // The grab is saved as a file so the Python check can read it.
    const QString png = QDir(homePath()).filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(d.image.save(png));
    // Row 3's button spans (32, 144) to (159, 159), row 6's ends at y 210.
    const QRect buttons =
        button(Tab::MonitorMatrixIn, 2)->geometry().united(button(Tab::MonitorMatrixIn, 5)->geometry());
    // The frame is expected one pixel outside this union, on the ring from (31, 143) to (160,
    // 211).
    ASSERT_EQ(buttons, QRect(QPoint(32, 144), QPoint(159, 210)));
    // The script checks three rings: the frame ring itself must be white, and the rings just
    // outside and just inside must not be; it prints ok or the first four bad pixels.
    const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
l, t, r, b = (int(v) for v in sys.argv[2:6])
white = lambda x, y: im.getpixel((x, y)) == (255, 255, 255)
bad = []
ring = lambda x0, y0, x1, y1: [(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)] + \
                             [(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)]
bad += [("frame", p) for p in ring(l, t, r, b) if not white(*p)]
bad += [("outside", p) for p in ring(l - 1, t - 1, r + 1, b + 1) if white(*p)]
bad += [("inside", p) for p in ring(l + 1, t + 1, r - 1, b - 1) if white(*p)]
print("ok" if not bad else bad[:4])
)";
    const QStringList args{QStringLiteral("-c"),
                           QString::fromLatin1(script),
                           png,
                           QString::number(buttons.left() - 1),
                           QString::number(buttons.top() - 1),
                           QString::number(buttons.right() + 1),
                           QString::number(buttons.bottom() + 1)};
    // The first Python that has PIL (Debian's python3-pil): a Python of the user's own may lack it.
    QString answer, errors;
    // Each candidate is first tried with import PIL and skipped if that fails or takes over 30
    // seconds; the first that passes runs the check and the loop stops.
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess run;
        run.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL")});
        if (!run.waitForFinished(30000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            continue;
        }
        run.start(python, args);
        ASSERT_TRUE(run.waitForFinished(30000));
        answer = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
        errors = QString::fromUtf8(run.readAllStandardError());
        break;
    }
    // An empty answer means no candidate had PIL or the script printed nothing.
    ASSERT_FALSE(answer.isEmpty()) << "python3 with PIL (python3-pil) is needed. " << errors.toStdString();
    EXPECT_EQ(answer, QStringLiteral("ok"));
    // Gone once the menu closed.
    EXPECT_EQ(tab->grab().toImage().pixelColor(buttons.left() - 1, buttons.top() + 20), QColor("#878888"));
}

TEST_F(InputPatchTabTest, PressesThatEndOrRefuseASelection)
{
    user(IEditorWindow::AdvancedUser);
    directSets(2, 6); // D = 8: every send is protected
    mem.set(PA::SpProcMtrxInType, 1, 0, 1);
    make();
    const auto press = QEvent::MouseButtonPress;
    QWidget* monitor3 = button(Tab::MonitorMatrixIn, 2);

    // A send below D: the press is consumed and nothing starts.
    EXPECT_TRUE(filter(button(Tab::AltSpeakerSend, 5), press, Qt::RightButton, Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    // A typed speaker input: the press goes on, nothing starts.
    EXPECT_FALSE(filter(button(Tab::SpeakerMatrixIn, 1), press, Qt::RightButton, Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);

    // A right press with the left button held starts nothing either; it ends nothing that is not there.
    EXPECT_FALSE(filter(monitor3, press, Qt::RightButton, Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);

    // A left press during a drag drops the selection and reaches the button.
    EXPECT_TRUE(filter(monitor3, press, Qt::RightButton, Qt::RightButton));
    EXPECT_TRUE(
        filter(monitor3, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, over(Tab::MonitorMatrixIn, 2, 4)));
    EXPECT_EQ(tab->multiSelectCurrent(), 4);
    // The left press is not consumed, so the button still gets its click.
    EXPECT_FALSE(filter(monitor3, press, Qt::LeftButton, Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    EXPECT_EQ(tab->multiSelectCurrent(), -1);
    // Its release is not a right release: nothing to do, the event goes on.
    EXPECT_FALSE(filter(monitor3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton));

    // The window's interruption drops a drag in progress.
    EXPECT_TRUE(filter(monitor3, press, Qt::RightButton, Qt::RightButton));
    EXPECT_TRUE(
        filter(monitor3, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, over(Tab::MonitorMatrixIn, 2, 0)));
    // interrupted is emitted directly, as the window would emit it.
    emit m_window->interrupted();
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    // The release that follows finds nothing to do and writes nothing.
    EXPECT_FALSE(filter(monitor3, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton));
    EXPECT_TRUE(mem.writeLog().isEmpty());
    // Moves without the right button, and objects other than source buttons, are left alone.
    EXPECT_FALSE(filter(monitor3, QEvent::MouseMove, Qt::NoButton, Qt::NoButton));
    // A number cell is not a source button, so even a right press on it passes through.
    EXPECT_FALSE(filter(tab->form()->m_pMonitorMatrixIn1Number, press, Qt::RightButton, Qt::RightButton));
}

TEST_F(InputPatchTabTest, ValueReportsFromAnotherThreadReachTheButtonsOnTheGuiThread)
{
    make();
    // The change is made and reported on a worker thread, which is joined before checking.
    std::thread([&] { mem.changeValue(PA::SpProcSubInInPatch, 2, 0, 9); }).join();
    // Right after the join the caption is unchanged: the report reaches the button only once the
    // GUI thread processes events, which waitFor lets it do.
    EXPECT_EQ(button(Tab::AltSpeakerSend, 2)->text(), QStringLiteral("---"));
    EXPECT_TRUE(
        waitFor([&] { return button(Tab::AltSpeakerSend, 2)->text() == QStringLiteral("AES/EBU In 01"); }));
}

} // namespace
