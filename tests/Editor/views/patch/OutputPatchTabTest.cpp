// The output patch tab over a fake memory and the real main window: its registrations, captions, the lock
// display rule, the sample-rate rule, the output slots answered through the modal responder, the
// right-button range selection with its one or two frames, and the outputs that become locked or lose their
// rate while their menu is open.
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <iterator>
#include <memory>
#include <thread>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "InputEvents.h"
#include "MenuTree.h"
#include "ModalResponder.h"
#include "OutputPatchTab.h"
#include "PasscodeStore.h"
#include "PatchAddress.h"
#include "PatchValueWriters.h"
#include "QtPrint.h"
#include "RoutingTestMemory.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_OutputPatchTab.h"

namespace PA = PatchAddress;

namespace {

using Tab = OutputPatchTab;

// One output group's shape: the tab's group id, its number of rows, and the memory addresses of
// its patch and lock cells.
struct GroupCells
{
    int group, count, patch, lock;
};
// Listed in the order the tab registers its cells: 64 + 16 + 8 = 88 rows, each with a patch and a
// lock cell, so 176 cells plus the one rate cell gives the 177 checked below.
const GroupCells kGroups[] = {
    {Tab::DanteOut, 64, PA::OutPatchDanteOutPatch, PA::OutPatchDanteLock},
    {Tab::AESEBUOut, 16, PA::OutPatchAesOutPatch, PA::OutPatchAesLock},
    {Tab::AnalogOut, 8, PA::OutPatchAnalogOutPatch, PA::OutPatchAnalogLock},
};

// Runs python3 with PIL on script and the arguments; its first output line, or why it could not run.
QString runPil(const char* script, const QStringList& arguments)
{
    // Tries python3 from the search path first, then the fixed path, and stops at the first one
    // that can import PIL.
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess run;
        // A trial `import PIL` is run before the script, so a missing interpreter and a missing
        // PIL both skip this candidate rather than failing the check.
        run.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL")});
        if (!run.waitForFinished(30000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            continue;
        }
        // The script goes in through -c, so the arguments that follow become sys.argv[1] onward,
        // with the image path first.
        run.start(python, QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
        if (!run.waitForFinished(30000)) {
            return QStringLiteral("python3 did not finish");
        }
        // Standard error is appended, so any warning or traceback makes the result differ from
        // "ok" and is shown in the failure.
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed() +
               QString::fromUtf8(run.readAllStandardError());
    }
    // Reached only when neither candidate could import PIL; the caller's comparison with "ok" then
    // fails with this reason.
    return QStringLiteral("python3 with PIL (python3-pil) is needed");
}

// Fixture: one fake memory for the whole test, plus a real memory API and main window; each make()
// builds a fresh tab over them.
class OutputPatchTabTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_vesk = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_vesk.get(), nullptr);
    }
    void TearDown() override
    {
        // The host owns the tab, and the tab was built with the window and the memory, so the host
        // goes first; the window and the memory API follow in reverse order of creation.
        m_host.reset();
        m_window.reset();
        m_vesk.reset();
        GuiTest::TearDown();
    }

    OutputPatchTab* make()
    {
        // A new host replaces the previous one, which destroys the previous tab; tests that loop
        // rely on this to start each case with a fresh tab.
        m_host = std::make_unique<QWidget>();
        // The later frame test pins pixel positions, so this size fixes the layout it expects.
        m_host->resize(1360, 663);
        tab = new OutputPatchTab(m_host.get(), m_window.get(), &mem);
        m_host->show();
        // The events are processed before the logs are cleared, so the writes and reads made while
        // building and showing the tab are left out of every check.
        processEvents();
        mem.clearLog();
        mem.clearReads();
        return tab;
    }
    ColorPushButtonController* button(int group, int row) const { return tab->sources(group).value(row); }
    // A point of row `to` of group `toGroup` in the coordinates of the button where the drag started.
    QPoint over(int group, int from, int toGroup, int to) const
    {
        // Maps the point (64, 8) of the target button into tab coordinates and then into the start
        // button's coordinates, because all moves of a drag are delivered to the pressed button.
        return button(group, from)->mapFrom(tab, button(toGroup, to)->mapTo(tab, QPoint(64, 8)));
    }
    // Calls the tab's filter directly, so its return value tells whether the tab consumed the
    // event or let it reach the button.
    bool filter(QWidget* watched, QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held,
                QPoint pos = {64, 8})
    {
        QMouseEvent event(type, pos, watched->mapToGlobal(pos), b, held, Qt::NoModifier);
        return tab->eventFilter(watched, &event);
    }
    // Gives one source button a font of its own: a menu opened for that button, and no other, takes it.
    void markButton(int group, int row)
    {
        // 13 points differs from the buttons' own size, so a menu reporting 13 proves that it took
        // this button's font.
        QFont f = button(group, row)->font();
        f.setPointSize(13);
        button(group, row)->setFont(f);
    }
    // The lock display of a row: (source button enabled, padlock shown).
    std::pair<bool, bool> lockShown(int group, int row) const
    {
        // isVisibleTo(tab) judges visibility relative to the tab, so the answer does not depend on
        // whether the host window is mapped.
        return {button(group, row)->isEnabled(), tab->locks(group).at(row)->isVisibleTo(tab)};
    }

    // What a range drag saw while its menu was open.
    struct Drag
    {
        // Each field is filled inside the responder while the menu is still open, so it records
        // the tab's selection state before the answer closes the menu.
        bool menu = false;
        int group = 0, start = -1, end = -1;
        int menuPointSize = 0;
        QVector<QRect> frames;
        QImage image;
    };
    // Right press on (group, from), moves over the (group, row) points of path, release at the last one; a
    // menu that opens is answered with answer.
    Drag drag(int group, int from, const std::vector<std::pair<int, int>>& path,
              ModalResponder::Answer answer = dismissMenu())
    {
        Drag seen;
        ModalResponder responder;
        // answer is captured by value because the parameter is gone by the time the lambda runs;
        // everything else is captured by reference so the snapshot lands in seen.
        responder.respond([&, answer](QWidget* w) {
            seen.menu = true;
            seen.group = tab->multiSelectGroup();
            seen.start = tab->multiSelectStart();
            seen.end = tab->multiSelectEnd();
            seen.menuPointSize = w->font().pointSize();
            seen.frames = tab->selectionFrames();
            seen.image = tab->grab().toImage();
            answer(w);
        });
        QWidget* start = button(group, from);
        // The press, every move and the release all go to the start button, as they would under
        // the mouse grab that a real press gives it.
        InputEvents::press(start, {64, 8}, Qt::RightButton);
        // If the path is empty, the release happens at the press point.
        QPoint last(64, 8);
        for (const auto& [g, row] : path) {
            last = over(group, from, g, row);
            InputEvents::move(start, last, Qt::RightButton);
        }
        InputEvents::release(start, last, Qt::RightButton);
        processEvents();
        // Any modal widget other than the one answered counts as unexpected.
        EXPECT_EQ(responder.unexpectedCount(), 0);
        return seen;
    }

    RoutingTestMemory mem;
    std::unique_ptr<VeskMemAPI> m_vesk;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<QWidget> m_host;
    OutputPatchTab* tab = nullptr;
};

TEST_F(OutputPatchTabTest, Registers177CellsInOrderAndTheDestructorRemovesThemAll)
{
    // Expected order: for each group, row by row, the patch cell and then the lock cell; the rate
    // cell comes last.
    std::vector<FakeMemAPI::Registration> expected;
    for (const GroupCells& g : kGroups) {
        for (int x = 0; x < g.count; ++x) {
            expected.push_back({nullptr, g.patch, x, 0});
            expected.push_back({nullptr, g.lock, x, 0});
        }
    }
    expected.push_back({nullptr, PA::DevFsInfo, 0, 0});
    ASSERT_EQ(expected.size(), 177u);

    // A second observer on a Dante lock cell shows that the tab's destructor removes only its own
    // registrations.
    struct Other : IMemAPIValueObserver
    {
        void updateValue(int, int, int) override { }
    } other;
    mem.registerValueObserver(&other, PA::OutPatchDanteLock, 0, 0);
    make();
    std::vector<FakeMemAPI::Registration> mine;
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
    // Kept only as an address to compare with, since the tab is destroyed with the host on the
    // next line.
    const IMemAPIValueObserver* gone = tab;
    m_host.reset();
    EXPECT_EQ(mem.registrationCount(gone), 0);
    EXPECT_EQ(mem.registrationCount(&other), 1);
}

TEST_F(OutputPatchTabTest, CaptionsNameSourcesAsInputsAndFollowThePatchCells)
{
    // Caption examples: Dante row 0 holding 25 reads "Dante In 01", AES/EBU row 15 holding 1 reads
    // "Analog In 1", and an untouched Analog row reads "---".
    mem.set(PA::OutPatchDanteOutPatch, 0, 0, 25);
    mem.set(PA::OutPatchAesOutPatch, 15, 0, 1);
    make();
    EXPECT_EQ(button(Tab::DanteOut, 0)->text(), QStringLiteral("Dante In 01"));
    EXPECT_EQ(button(Tab::AESEBUOut, 15)->text(), QStringLiteral("Analog In 1"));
    EXPECT_EQ(button(Tab::AnalogOut, 7)->text(), QStringLiteral("---"));

    const std::tuple<int, int, int> changes[] = {
        {PA::OutPatchDanteOutPatch, 63, Tab::DanteOut},
        {PA::OutPatchAesOutPatch, 0, Tab::AESEBUOut},
        {PA::OutPatchAnalogOutPatch, 7, Tab::AnalogOut},
    };
    // The value 10 gives the same caption "AES/EBU In 02" in each group, so every group decodes a
    // source value the same way, at its first and last rows.
    for (const auto& [address, x, group] : changes) {
        mem.changeValue(address, x, 0, 10);
        EXPECT_EQ(button(group, x)->text(), QStringLiteral("AES/EBU In 02")) << address << ":" << x;
    }
    // Out of range, the label items and other addresses: nothing changes, nothing is read.
    mem.clearReads();
    // Rows one past each group's end, -1, the description items and an unknown address are all
    // passed; the tab must ignore each of them without reading memory.
    for (auto [address, x] : {std::pair{PA::OutPatchAesLock, 16},
                              {PA::OutPatchAesOutPatch, 16},
                              {PA::OutPatchDanteOutPatch, 64},
                              {PA::OutPatchDanteLock, -1},
                              {PA::OutPatchAnalogLock, 8},
                              {PA::OutPatchAesDescript, 4},
                              {PA::OutPatchDanteDescript, 0},
                              {999, 0}}) {
        tab->updateValue(address, x, 0);
    }
    // The lock updaters are called directly with rows outside their groups, which must be ignored
    // in the same way.
    tab->updateDanteOutLock(64);
    tab->updateAESEBUOutLock(-1);
    tab->updateAnalogOutLock(8);
    EXPECT_TRUE(mem.reads().empty());
    // Showing the cells wrote none of them.
    EXPECT_TRUE(mem.writeLog().isEmpty());
}

TEST_F(OutputPatchTabTest, LocksDisableTheSourceButtonAndShowThePadlock)
{
    // A lock already in memory when the tab is built is shown at once, with no change notice
    // needed.
    mem.set(PA::OutPatchAesLock, 2, 0, 1); // applied at construction
    make();
    EXPECT_EQ(lockShown(Tab::AESEBUOut, 2), std::pair(false, true));
    EXPECT_EQ(lockShown(Tab::AESEBUOut, 3), std::pair(true, false));
    struct Case
    {
        int group, lock, row;
    } cases[] = {
        {Tab::DanteOut, PA::OutPatchDanteLock, 0},   {Tab::DanteOut, PA::OutPatchDanteLock, 40},
        {Tab::DanteOut, PA::OutPatchDanteLock, 63},  {Tab::AESEBUOut, PA::OutPatchAesLock, 15},
        {Tab::AnalogOut, PA::OutPatchAnalogLock, 0}, {Tab::AnalogOut, PA::OutPatchAnalogLock, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << ":" << c.row);
        mem.changeValue(c.lock, c.row, 0, 1);
        // A lock shows as a disabled button with its padlock visible.
        EXPECT_EQ(lockShown(c.group, c.row), std::pair(false, true));
        // The neighbours, the number and the label stay as they are.
        EXPECT_EQ(lockShown(c.group, c.row == 0 ? 1 : c.row - 1), std::pair(true, false));
        // The padlock's container stays visible whether or not the lock is set; only the padlock
        // itself toggles.
        EXPECT_TRUE(tab->locks(c.group).at(c.row)->parentWidget()->isVisibleTo(tab));
        mem.changeValue(c.lock, c.row, 0, 0);
        EXPECT_EQ(lockShown(c.group, c.row), std::pair(true, false));
    }
    // A locked button wears the form's disabled colours: a black face.
    mem.changeValue(PA::OutPatchAnalogLock, 4, 0, 1);
    // Sampled at the same point on a locked button and on its unlocked neighbour: black for the
    // disabled face, #666666 for the enabled one.
    EXPECT_EQ(button(Tab::AnalogOut, 4)->grab().toImage().pixelColor(60, 8), QColor("#000000"));
    EXPECT_EQ(button(Tab::AnalogOut, 5)->grab().toImage().pixelColor(60, 8), QColor("#666666"));
    EXPECT_TRUE(mem.writeLog().isEmpty());
}

TEST_F(OutputPatchTabTest, TheSampleRateHidesDanteRowsAndRenamesEveryButton)
{
    for (const GroupCells& g : kGroups) {
        for (int x = 0; x < g.count; ++x) {
            // Every output of every group gets source value 64, so one caption per rate is
            // expected across all 88 buttons.
            mem.set(g.patch, x, 0, 64); // Dante In 40 exists only below index 2
        }
    }
    // The rate is set to 4 before construction, yet the checks below see all rows still shown,
    // which means the tab waits for a rate notice before applying it.
    mem.setFs(4);
    make();
    QWidget* rows17To32 = tab->form()->m_pDanteOut17To32;
    QWidget* rows33To64 = tab->form()->m_pDanteOut33To64;
    // The constructor leaves the rows as the form has them until the rate is reported.
    EXPECT_TRUE(rows17To32->isVisibleTo(tab));
    EXPECT_TRUE(rows33To64->isVisibleTo(tab));
    EXPECT_EQ(button(Tab::DanteOut, 0)->text(), QStringLiteral("---"));

    struct Case
    {
        int fs;
        bool shown17To32, shown33To64;
        const char* caption;
    } cases[] = {
        {0, true, true, "Dante In 40"}, {1, true, true, "Dante In 40"}, {2, true, false, "---"},
        {3, true, false, "---"},        {4, false, false, "---"},       {5, false, false, "---"},
        {0, true, true, "Dante In 40"},
    };
    // Rates 0 and 1 show all 64 Dante rows, 2 and 3 hide rows 33-64, and 4 and 5 hide rows 17-64;
    // the final 0 proves that hidden rows come back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fs);
        mem.changeValue(PA::DevFsInfo, 0, 0, c.fs);
        EXPECT_EQ(rows17To32->isVisibleTo(tab), c.shown17To32);
        EXPECT_EQ(rows33To64->isVisibleTo(tab), c.shown33To64);
        EXPECT_EQ(button(Tab::DanteOut, 16)->isVisibleTo(tab), c.shown17To32);
        EXPECT_EQ(button(Tab::DanteOut, 32)->isVisibleTo(tab), c.shown33To64);
        EXPECT_EQ(tab->form()->m_pDanteOutRightSourceLabel->isVisibleTo(tab), c.shown33To64);
        // Dante rows 1-16, the column bar and the other groups stay visible at every rate.
        EXPECT_TRUE(button(Tab::DanteOut, 15)->isVisibleTo(tab));
        EXPECT_TRUE(tab->form()->m_pDanteOutVerticalBar->isVisibleTo(tab));
        EXPECT_TRUE(button(Tab::AESEBUOut, 15)->isVisibleTo(tab));
        EXPECT_TRUE(button(Tab::AnalogOut, 7)->isVisibleTo(tab));
        for (const GroupCells& g : kGroups) {
            for (int x = 0; x < g.count; ++x) {
                // ASSERT stops at the first wrong caption, so one bad rate does not produce 88
                // failures.
                ASSERT_EQ(button(g.group, x)->text(), QLatin1String(c.caption)) << g.group << ":" << x;
            }
        }
    }
    // Hiding rows and renaming buttons never re-patches an output.
    EXPECT_TRUE(mem.writeLog().isEmpty());
}

TEST_F(OutputPatchTabTest, NoticesFromAnotherThreadChangeNothingUntilTheGuiThreadRuns)
{
    make();
    // Notices are raised from another thread and the thread is joined before the checks, so any
    // change seen at once would have been made off the GUI thread.
    std::thread([&] {
        mem.changeValue(PA::OutPatchDanteLock, 5, 0, 1);
        mem.changeValue(PA::OutPatchAesOutPatch, 2, 0, 9);
        mem.changeValue(PA::DevFsInfo, 0, 0, 4);
    }).join();
    EXPECT_EQ(lockShown(Tab::DanteOut, 5), std::pair(true, false));
    EXPECT_EQ(button(Tab::AESEBUOut, 2)->text(), QStringLiteral("---"));
    EXPECT_TRUE(tab->form()->m_pDanteOut17To32->isVisibleTo(tab));
    // waitFor keeps the event loop running until the rate is applied; by then the queued lock and
    // caption notices have been handled as well.
    EXPECT_TRUE(waitFor([&] { return !tab->form()->m_pDanteOut17To32->isVisibleTo(tab); }));
    EXPECT_EQ(lockShown(Tab::DanteOut, 5), std::pair(false, true));
    // Source value 9 reads "AES/EBU In 01".
    EXPECT_EQ(button(Tab::AESEBUOut, 2)->text(), QStringLiteral("AES/EBU In 01"));
}

TEST_F(OutputPatchTabTest, OutputSlotsWriteTheirOwnCell)
{
    struct Case
    {
        // Slot names count outputs from 1 while x counts rows from 0, so Dante Out 64 writes row
        // 63.
        const char* slot;
        int group, address, x;
    } cases[] = {
        {"selectDanteOut1Source", Tab::DanteOut, PA::OutPatchDanteOutPatch, 0},
        {"selectDanteOut33Source", Tab::DanteOut, PA::OutPatchDanteOutPatch, 32},
        {"selectDanteOut64Source", Tab::DanteOut, PA::OutPatchDanteOutPatch, 63},
        {"selectAESEBUOut1Source", Tab::AESEBUOut, PA::OutPatchAesOutPatch, 0},
        {"selectAESEBUOut16Source", Tab::AESEBUOut, PA::OutPatchAesOutPatch, 15},
        {"selectAnalogOut8Source", Tab::AnalogOut, PA::OutPatchAnalogOutPatch, 7},
    };
    make();
    ModalResponder responder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        mem.clearLog();
        int pointSize = 0;
        // Each case marks its own button just before the menu opens; buttons marked in earlier
        // cases do not affect this check, which looks only at the font the menu reports.
        markButton(c.group, c.x);
        responder.respond([&](QWidget* w) {
            pointSize = w->font().pointSize();
            chooseEntry(QStringLiteral("AES/EBU"), QStringLiteral("AES/EBU In 01"))(w);
        });
        // The slot is called by name, so a slot that is missing or misnamed fails here rather than
        // at compile time.
        ASSERT_TRUE(QMetaObject::invokeMethod(tab, c.slot));
        // The log takes the form "address:row:0=value"; choosing "AES/EBU In 01" writes 9 to
        // exactly the called slot's cell and to nothing else.
        EXPECT_EQ(mem.writeLog(), QStringList{QStringLiteral("%1:%2:0=9").arg(c.address).arg(c.x)});
        EXPECT_EQ(pointSize, 13);
        EXPECT_EQ(button(c.group, c.x)->text(), QStringLiteral("AES/EBU In 01"));
    }
    // A click reaches the slot; a dismissed menu writes nothing.
    mem.clearLog();
    responder.respond(dismissMenu());
    // A real left click on Analog Out 3 opens its menu; dismissing it must write nothing.
    QTest::mouseClick(button(Tab::AnalogOut, 2), Qt::LeftButton, Qt::NoModifier, QPoint(64, 8));
    processEvents();
    // Six slot menus plus the click's menu make seven menus seen, and every queued answer is used.
    EXPECT_EQ(responder.seen().size(), int(std::size(cases)) + 1);
    EXPECT_TRUE(mem.writeLog().isEmpty());
    EXPECT_EQ(responder.unexpectedCount(), 0);
    EXPECT_EQ(responder.pendingAnswers(), 0);
}

// The drags the tab's rules decide, each checked against what the range writer makes of the same range and
// choice on a twin memory.
TEST_F(OutputPatchTabTest, RangeDragEdgeCases)
{
    using Path = std::vector<std::pair<int, int>>;
    const int D = Tab::DanteOut, A = Tab::AESEBUOut, N = Tab::AnalogOut;
    struct Case
    {
        const char* name;
        int fs;
        int lockedDanteRow; // -1 none
        int group, from;
        Path path;
        bool menu;
        int first, count, frames;
    };
    // Example: "Dante 10 up to 7" presses row index 9 and ends at 6, giving first 6 and count 4
    // (outputs 7-10) in one frame; "Dante 30 to 35" at rate 0 crosses into the right column and so
    // needs two frames.
    const Case cases[] = {
        {"Dante 10 up to 7", 1, -1, D, 9, {{D, 8}, {D, 7}, {D, 6}}, true, 6, 4, 1},
        {"Dante 7 down to 10", 1, -1, D, 6, {{D, 9}}, true, 6, 4, 1},
        {"Dante 30 to 35 over both columns", 0, -1, D, 29, {{D, 34}}, true, 29, 6, 2},
        {"Dante 40 to 60 in the right column", 1, -1, D, 39, {{D, 59}}, true, 39, 21, 1},
        {"Dante 20 to 5 across the container", 1, -1, D, 19, {{D, 4}}, true, 4, 16, 1},
        {"over a locked row", 1, 4, D, 2, {{D, 6}}, true, 2, 5, 1},
        {"a locked row starts nothing", 1, 4, D, 4, {{D, 6}}, false, 0, 0, 0},
        {"AES/EBU 16 to 1", 1, -1, A, 15, {{A, 0}}, true, 0, 16, 1},
        {"Analog 2 to 8", 1, -1, N, 1, {{N, 7}}, true, 1, 7, 1},
        {"press and release on one row", 1, -1, D, 3, {{D, 3}}, false, 0, 0, 0},
        {"released over an AES/EBU button", 1, -1, D, 3, {{D, 6}, {A, 6}}, false, 0, 0, 0},
        {"over an AES/EBU button and back", 1, -1, D, 3, {{D, 6}, {A, 6}, {D, 5}}, true, 3, 3, 1},
        {"Analog drag onto a Dante button", 1, -1, N, 0, {{D, 3}}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingTestMemory twin;
        // The tab's memory and the twin start from the same rate and the same Dante locks, so the
        // range writer on the twin sees the same conditions the tab saw.
        for (RoutingTestMemory* m : {&mem, &twin}) {
            m->setFs(c.fs);
            for (int x = 0; x < 64; ++x) {
                m->set(PA::OutPatchDanteLock, x, 0, x == c.lockedDanteRow ? 1 : 0);
            }
        }
        make();
        // The rate is sent as a notice because the constructor does not apply it.
        mem.changeValue(PA::DevFsInfo, 0, 0, c.fs);
        if (c.menu) {
            // The lowest row of the range is the one marked, because the menu is expected to
            // belong to the first row's button whichever way the drag ran.
            markButton(c.group, c.first);
        }
        const Drag d = drag(c.group, c.from, c.path,
                            chooseEntry(QStringLiteral("Dante1-32"), QStringLiteral("Dante In 05")));
        EXPECT_EQ(d.menu, c.menu);
        // After every drag, with or without a menu, the selection and its frames are cleared.
        EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
        EXPECT_EQ(tab->multiSelectStart(), -1);
        EXPECT_EQ(tab->multiSelectEnd(), -1);
        EXPECT_TRUE(tab->selectionFrames().isEmpty());
        if (!c.menu) {
            EXPECT_TRUE(mem.writeLog().isEmpty());
            // The host is dropped before the next case so that make() there builds a new tab.
            m_host.reset();
            continue;
        }
        EXPECT_EQ(d.group, c.group);
        // Start and end keep the drag's direction, so the range is compared through its lower end
        // and its length.
        EXPECT_EQ(qMin(d.start, d.end), c.first);
        EXPECT_EQ(qAbs(d.end - d.start) + 1, c.count);
        EXPECT_EQ(d.frames.size(), c.frames);
        // The menu belongs to the first row's button: it takes that button's font (and only that one's is
        // 13).
        EXPECT_EQ(d.menuPointSize, 13);
        const int address = c.group == D   ? PA::OutPatchDanteOutPatch
                            : c.group == A ? PA::OutPatchAesOutPatch
                                           : PA::OutPatchAnalogOutPatch;
        const int lock = c.group == D   ? PA::OutPatchDanteLock
                         : c.group == A ? PA::OutPatchAesLock
                                        : PA::OutPatchAnalogLock;
        // The twin gets the same range, rate and lock address through the range writer; the tab's
        // writes must match it entry for entry.
        setMultiValue(&twin, c.fs, address, c.first, c.first + c.count - 1, 0, 29, lock);
        // Guards against two empty logs matching trivially.
        EXPECT_FALSE(twin.writeLog().isEmpty());
        EXPECT_EQ(mem.writeLog(), twin.writeLog());
        m_host.reset();
        mem.clearLog();
    }
}

TEST_F(OutputPatchTabTest, ADanteRangeOverBothColumnsDrawsTwoFramesOnePixelOutsideTheButtons)
{
    mem.setFs(0);
    make();
    const Drag d = drag(Tab::DanteOut, 29, {{Tab::DanteOut, 34}});
    ASSERT_TRUE(d.menu);
    // Dante Out 30-32 at the foot of the left column, 33-35 at the head of the right one.
    const auto onTab = [&](int row) {
        // Each button covers 128 by 16 pixels in tab coordinates, so uniting the first and last
        // rows gives a column's block of buttons.
        return QRect(button(Tab::DanteOut, row)->mapTo(tab, QPoint()), QSize(128, 16));
    };
    const QRect left = onTab(29).united(onTab(31));
    const QRect right = onTab(32).united(onTab(34));
    // These asserted positions tie the expected frames to the layout produced by the host size.
    ASSERT_EQ(left, QRect(QPoint(32, 603), QPoint(159, 652)));
    ASSERT_EQ(right, QRect(QPoint(339, 110), QPoint(466, 159)));
    // The stored frames begin one pixel left of and above the buttons, while their right and
    // bottom edges equal the buttons' right() and bottom() values.
    EXPECT_EQ(d.frames, (QVector<QRect>{QRect(QPoint(31, 602), QPoint(159, 652)),
                                        QRect(QPoint(338, 109), QPoint(466, 159))}));
    const QString png = QDir(homePath()).filePath(QStringLiteral("frames.png"));
    ASSERT_TRUE(d.image.save(png));
    // For each frame the script requires a white ring one pixel outside the buttons, a non-white
    // ring just outside that ring, and a non-white ring just inside it; it prints "ok" or up to
    // four offending pixels.
    const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
white = lambda x, y: im.getpixel((x, y)) == (255, 255, 255)
ring = lambda x0, y0, x1, y1: [(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)] + \
                             [(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)]
bad = []
for k in range(2):
    l, t, r, b = (int(v) for v in sys.argv[2 + 4 * k:6 + 4 * k])
    bad += [("frame", p) for p in ring(l, t, r, b) if not white(*p)]
    bad += [("outside", p) for p in ring(l - 1, t - 1, r + 1, b + 1) if white(*p)]
    bad += [("inside", p) for p in ring(l + 1, t + 1, r - 1, b - 1) if white(*p)]
print("ok" if not bad else bad[:4])
)";
    QStringList args{png};
    // Each rectangle is widened by one pixel on every side before being passed, four numbers per
    // frame.
    for (const QRect& buttons : {left, right}) {
        args << QString::number(buttons.left() - 1) << QString::number(buttons.top() - 1)
             << QString::number(buttons.right() + 1) << QString::number(buttons.bottom() + 1);
    }
    EXPECT_EQ(runPil(script, args), QStringLiteral("ok"));
    // Gone once the menu closed.
    EXPECT_EQ(tab->grab().toImage().pixelColor(31, 620), QColor("#878888"));
}

TEST_F(OutputPatchTabTest, PressesAndNoticesThatEndOrRefuseASelection)
{
    mem.set(PA::OutPatchAnalogLock, 3, 0, 1);
    make();
    const auto press = QEvent::MouseButtonPress;
    QWidget* dante3 = button(Tab::DanteOut, 2);

    // A locked output: the press goes on (to a disabled button) and nothing starts.
    EXPECT_FALSE(filter(button(Tab::AnalogOut, 3), press, Qt::RightButton, Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    // A right press with the left button held starts nothing.
    EXPECT_FALSE(filter(dante3, press, Qt::RightButton, Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);

    // A left press during a drag drops it and reaches the button.
    EXPECT_TRUE(filter(dante3, press, Qt::RightButton, Qt::RightButton));
    // A right press records the group and the start row only; the end stays at -1 until the first
    // move.
    EXPECT_EQ(std::tuple(tab->multiSelectGroup(), tab->multiSelectStart(), tab->multiSelectEnd()),
              std::tuple(int(Tab::DanteOut), 2, -1));
    EXPECT_TRUE(filter(dante3, QEvent::MouseMove, Qt::NoButton, Qt::RightButton,
                       over(Tab::DanteOut, 2, Tab::DanteOut, 4)));
    EXPECT_EQ(tab->multiSelectEnd(), 4);
    EXPECT_EQ(tab->selectionFrames().size(), 1);
    // The left press is not consumed and drops the drag and its frames; the left release after it
    // is not consumed either.
    EXPECT_FALSE(filter(dante3, press, Qt::LeftButton, Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
    EXPECT_TRUE(tab->selectionFrames().isEmpty());
    EXPECT_FALSE(filter(dante3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton));

    // The window's interruption, and a rate notice, drop a drag; the release that follows opens nothing.
    for (int step = 0; step < 2; ++step) {
        EXPECT_TRUE(filter(dante3, press, Qt::RightButton, Qt::RightButton));
        EXPECT_TRUE(filter(dante3, QEvent::MouseMove, Qt::NoButton, Qt::RightButton,
                           over(Tab::DanteOut, 2, Tab::DanteOut, 0)));
        if (step == 0) {
            emit m_window->interrupted();
        } else {
            mem.changeValue(PA::DevFsInfo, 0, 0, 1);
        }
        EXPECT_EQ(tab->multiSelectGroup(), Tab::None) << step;
        EXPECT_FALSE(filter(dante3, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton)) << step;
    }
    EXPECT_TRUE(mem.writeLog().isEmpty());
    // Moves without the right button, and objects other than source buttons, are left alone.
    EXPECT_FALSE(filter(dante3, QEvent::MouseMove, Qt::NoButton, Qt::NoButton));
    // A number label is not a source button, so a right press on it is left alone.
    EXPECT_FALSE(filter(tab->form()->m_pDanteOut1Number, press, Qt::RightButton, Qt::RightButton));
    EXPECT_EQ(tab->multiSelectGroup(), Tab::None);
}

// An output that is locked, or whose rate changes, while its menu is open keeps its source: for the single
// menus of the three kinds, and for a range whose row is locked meanwhile.
TEST_F(OutputPatchTabTest, ChoicesMadeWhileTheOutputBecameLockedOrTheRateChangedAreDropped)
{
    struct Case
    {
        const char* name;
        int group, row, patch;
        int injectAddress, injectX, injectValue;
    };
    // Each case opens a single menu on an output whose source is 2, then changes a lock or the
    // rate while the menu is open; "Dante 3 at another rate" keeps the row visible, so a rate
    // change alone is enough to drop the choice.
    const Case cases[] = {
        {"Dante 40 locked", Tab::DanteOut, 39, PA::OutPatchDanteOutPatch, PA::OutPatchDanteLock, 39, 1},
        {"Dante 40 hidden by the rate", Tab::DanteOut, 39, PA::OutPatchDanteOutPatch, PA::DevFsInfo, 0, 2},
        {"Dante 3 at another rate", Tab::DanteOut, 2, PA::OutPatchDanteOutPatch, PA::DevFsInfo, 0, 0},
        {"AES/EBU 4 locked", Tab::AESEBUOut, 3, PA::OutPatchAesOutPatch, PA::OutPatchAesLock, 3, 1},
        {"AES/EBU 4 at another rate", Tab::AESEBUOut, 3, PA::OutPatchAesOutPatch, PA::DevFsInfo, 0, 5},
        {"Analog 8 locked", Tab::AnalogOut, 7, PA::OutPatchAnalogOutPatch, PA::OutPatchAnalogLock, 7, 1},
        {"Analog 8 at another rate", Tab::AnalogOut, 7, PA::OutPatchAnalogOutPatch, PA::DevFsInfo, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake memory outlives the loop, so the rate and the row's lock cells are reset before
        // each case.
        mem.setFs(1);
        mem.set(c.patch, c.row, 0, 2);
        for (const GroupCells& g : kGroups) {
            mem.set(g.lock, c.row, 0, 0);
        }
        make();
        ModalResponder responder;
        responder.respond([&](QWidget* w) {
            // The change is raised while the menu is open, before the choice is made.
            mem.changeValue(c.injectAddress, c.injectX, 0, c.injectValue);
            chooseEntry(QStringLiteral("Analog"), QStringLiteral("Analog In 5"))(w);
        });
        QTest::mouseClick(button(c.group, c.row), Qt::LeftButton, Qt::NoModifier, QPoint(64, 8));
        processEvents();
        EXPECT_EQ(responder.seen().size(), 1);
        EXPECT_EQ(responder.unexpectedCount(), 0);
        EXPECT_TRUE(mem.writeLog().isEmpty());
        // No write was logged and the cell still holds 2, so the choice was dropped.
        EXPECT_EQ(mem.cell(c.patch, c.row).value, 2);
        m_host.reset();
    }

    // A range: output 4 is locked while the menu is open and keeps its source; the others take theirs.
    mem.setFs(1);
    for (int x = 0; x < 8; ++x) {
        mem.set(PA::OutPatchDanteLock, x, 0, 0);
        mem.set(PA::OutPatchDanteOutPatch, x, 0, 0);
    }
    make();
    // Outputs 2-6 are dragged, and output 4 is locked while the menu is open.
    drag(Tab::DanteOut, 1, {{Tab::DanteOut, 5}}, [&](QWidget* w) {
        mem.changeValue(PA::OutPatchDanteLock, 3, 0, 1);
        chooseEntry(QStringLiteral("Analog"), QStringLiteral("Analog In 1"))(w);
    });
    // Row 3 is skipped, and the other rows are not renumbered: each writes the value it would have
    // had in the full range, so 1, 2, 4 and 5.
    EXPECT_EQ(mem.writeLog(), (QStringList{"168:1:0=1", "168:2:0=2", "168:4:0=4", "168:5:0=5"}));
}

TEST_F(OutputPatchTabTest, LabelControlsShowTheirOutputsDescriptionOnceBound)
{
    mem.defineAddress(PA::OutPatchDanteDescript, "SMD_ITEM_UID_OutPatchDanteDescript");
    mem.defineAddress(PA::OutPatchAesDescript, "SMD_ITEM_UID_OutPatchAesDescript");
    mem.defineAddress(PA::OutPatchAnalogDescript, "SMD_ITEM_UID_OutPatchAnalogDescript");
    mem.setLabel(PA::OutPatchDanteDescript, 32, "Studio B left");
    mem.setLabel(PA::OutPatchDanteDescript, 63, "Last");
    mem.setLabel(PA::OutPatchAnalogDescript, 0, "Cue amp");
    mem.setLabel(PA::OutPatchAesDescript, 15, "Recorder R");
    make();
    const QList<TextLabelController*> labels = tab->findChildren<TextLabelController*>();
    // One label control per output: 64 + 16 + 8.
    ASSERT_EQ(labels.size(), 88);
    for (TextLabelController* label : labels) {
        // Empty until bound: the tab does not give the labels a memory itself.
        EXPECT_TRUE(label->string().isEmpty()); // unbound until the window hands over the memory
        label->setMemAPI(&mem);
    }
    const Ui_OutputPatchTab* f = tab->form();
    EXPECT_EQ(f->m_pDanteOut33Label->string(), QStringLiteral("Studio B left"));
    EXPECT_EQ(f->m_pDanteOut64Label->string(), QStringLiteral("Last"));
    EXPECT_EQ(f->m_pAnalogOut1Label->string(), QStringLiteral("Cue amp"));
    EXPECT_EQ(f->m_pAESEBUOut16Label->string(), QStringLiteral("Recorder R"));
    EXPECT_TRUE(f->m_pDanteOut1Label->string().isEmpty());

    QStringList refreshed;
    for (TextLabelController* label : labels) {
        QObject::connect(label, &TextLabelController::valueUpdated,
                         [&refreshed, label] { refreshed << label->objectName(); });
    }
    mem.setLabel(PA::OutPatchAesDescript, 4, "Booth");
    mem.notify(PA::OutPatchAesDescript, 4, 0);
    processEvents();
    // Only the label of AES/EBU row 4 (named Out 5) refreshes on its notice; the others ignore it.
    EXPECT_EQ(refreshed, QStringList{QStringLiteral("m_pAESEBUOut5Label")});
    EXPECT_EQ(f->m_pAESEBUOut5Label->string(), QStringLiteral("Booth"));

    // A language change does not translate again.
    f->m_pDanteOut7Number->setText(QStringLiteral("x"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(tab, &change);
    EXPECT_EQ(f->m_pDanteOut7Number->text(), QStringLiteral("x"));
    EXPECT_EQ(f->m_pAESEBUOutLabel->text(), QStringLiteral("AES / EBU Out"));
}

} // namespace
