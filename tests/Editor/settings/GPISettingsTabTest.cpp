// The GPI tab over a fake memory with a write spy: what the input and output rows show and write, the trigger
// correction, the rulings on redraws (no echo, out-of-list codes stay stored), the right-button
// multi-selection from hand-made mouse events, the relay of notifications from another thread and the
// registrations.
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <thread>

#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "GPISettingsTab.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "PullDownButtonController.h"
#include "VeskMemAPI.h"
#include "ui_GPISettingsTab.h"

namespace {

// Item addresses the fake memory is set up with; the tab reads and writes these cells by address
// and zero-based row.
enum : int { OutFunc = 75, OutBehave = 76, InTrig = 77, InFunc = 78 };

// Packs a function number into the upper 16 bits and a zero-based list index into the lower ones,
// e.g. code(4, 19) = 4 * 65536 + 19 = 262163.
constexpr int code(int function, int index = 0)
{
    return (function << 16) | index;
}

using Writes = std::vector<std::tuple<int, int, int>>; // address, x, value

// Each test gets a fresh fake memory; the tab is built only when make is called, so a test can
// preset stored values first.
class GPISettingsTabTest : public GuiTest
{
protected:
    // Names the four addresses and sets the cell maxima: 16 input rows and 10 output rows; a
    // trigger goes up to 3 (four entries) and a behaviour up to 2 (three entries).
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(OutFunc, "SMD_ITEM_UID_ComProcGpiOutFunc");
        mem.defineAddress(OutBehave, "SMD_ITEM_UID_ComProcGpiOutBehave");
        mem.defineAddress(InTrig, "SMD_ITEM_UID_ComProcGpiInTrig");
        mem.defineAddress(InFunc, "SMD_ITEM_UID_ComProcGpiInFunc");
        for (int x = 0; x < 16; ++x) {
            mem.cell(InFunc, x).maximum = 0x7FFFFFFF;
            mem.cell(InTrig, x).maximum = 3;
        }
        for (int x = 0; x < 10; ++x) {
            mem.cell(OutFunc, x).maximum = 0x7FFFFFFF;
            mem.cell(OutBehave, x).maximum = 2;
        }
    }

    // The stored cells are read during construction, so values must be set before this call.
    void make()
    {
        tab = std::make_unique<GPISettingsTab>(nullptr, nullptr, static_cast<IMemAPI*>(&mem));
        tab->show();
        // Each controller child is handed the same memory, so writes made by the pull-downs
        // themselves land in the same log as the tab's.
        for (QWidget* widget : tab->findChildren<QWidget*>()) {
            if (auto* control = dynamic_cast<AbstractController*>(widget)) {
                control->setMemAPI(&mem);
            }
        }
        // Queued work from construction is drained before the log is cleared, so later
        // expectations see only the writes of the test's own actions.
        processEvents();
        mem.clearLog();
    }

    // Rows are zero-based here and one-based in object names, so row 2 finds "m_pGPIIn3...".
    PullDownButtonController* cell(const char* kind, int row) const
    {
        return tab->findChild<PullDownButtonController*>(QString::fromLatin1(kind).arg(row + 1));
    }
    PullDownButtonController* inFunction(int r) const { return cell("m_pGPIIn%1Function", r); }
    PullDownButtonController* inParameter(int r) const { return cell("m_pGPIIn%1Parameter", r); }
    PullDownButtonController* inTrigger(int r) const { return cell("m_pGPIIn%1Trigger", r); }
    PullDownButtonController* outFunction(int r) const { return cell("m_pGPIOut%1Function", r); }
    PullDownButtonController* outParameter(int r) const { return cell("m_pGPIOut%1Parameter", r); }
    PullDownButtonController* outBehavior(int r) const { return cell("m_pGPIOut%1Behavior", r); }

    // Reduces the log to (address, x, value) tuples so expectations compare content and order with
    // a single ==.
    Writes writes() const
    {
        Writes out;
        for (const auto& w : mem.writes()) {
            out.emplace_back(w.address, w.x, w.value);
        }
        return out;
    }

    // sendEvent delivers synchronously, so the widget's handler has run, and any modal menu it
    // opens has been answered, before this returns.
    static void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A right-button drag from start to the cell `to` of the same column (moves reach the start cell).
    static void rightDrag(QWidget* start, QWidget* to)
    {
        // Presses inside the start cell; every later event of the drag also goes to the start
        // cell, as a grabbing press would.
        mouse(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        // The target's point is mapped into the parent and offset by the start cell's position,
        // giving a point in the start cell's coordinates, e.g. outFunction(5) at (381, 195) to
        // outFunction(2) at (381, 144) gives (5, -46).
        mouse(start, QEvent::MouseMove, to->mapTo(start->parentWidget(), QPoint(5, 5)) - start->pos(),
              Qt::NoButton, Qt::RightButton);
    }
    static void rightRelease(QWidget* start)
    {
        // The release goes to the start cell, which is where the run's menu is opened.
        mouse(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    }

    // Declared before tab so the tab, and with it its registrations, is destroyed while the memory
    // still exists.
    FakeMemAPI mem;
    std::unique_ptr<GPISettingsTab> tab;
};

// Cells left at 0 show "---" everywhere, and the dependent parameter and trigger cells start
// disabled.
TEST_F(GPISettingsTabTest, DefaultsShowNoAssignmentAndWriteNothing)
{
    mem.clearLog();
    make();
    EXPECT_TRUE(mem.writes().empty());
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(inFunction(r)->text(), "---");
        EXPECT_EQ(inParameter(r)->text(), "---");
        EXPECT_EQ(inTrigger(r)->text(), "---");
        EXPECT_FALSE(inParameter(r)->isEnabled());
        EXPECT_FALSE(inTrigger(r)->isEnabled());
        EXPECT_TRUE(inFunction(r)->isEnabled());
    }
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(outFunction(r)->text(), "---");
        EXPECT_EQ(outParameter(r)->text(), "---");
        EXPECT_FALSE(outParameter(r)->isEnabled());
        EXPECT_EQ(outBehavior(r)->text(), "Make");
    }
    // 16 input and 21 output functions, the counts the codes used below are measured against
    // (input 16 and output 21 are already beyond the lists).
    EXPECT_EQ(inFunction(0)->textList().size(), 16);
    EXPECT_EQ(outFunction(0)->textList().size(), 21);
}

TEST_F(GPISettingsTabTest, InputChoicesWriteTheirCodeAndCorrectTheTrigger)
{
    struct Case
    {
        const char* what;
        int storedCode, storedTrigger;
        char column; // 'f' function, 'p' parameter, 't' trigger
        int choice;
        Writes expected;
        const char *parameterShown, *triggerShown;
    };
    // Trigger values are 0 High, 1 Low, 2 On Edge, 3 Off Edge. Choosing function 4 on a High row
    // also writes trigger 2, and choosing the entry already shown writes nothing. For Scene Recall
    // the trigger menu offers only the two edges, so choice 1 writes 3.
    const Case cases[] = {
        {"Scene Recall on a High row", 0, 0, 'f', 4, {{InFunc, 2, code(4)}, {InTrig, 2, 2}}, "1", "On Edge"},
        {"20 on Scene Recall", code(4), 2, 'p', 19, {{InFunc, 2, code(4, 19)}}, "20", "On Edge"},
        {"10 on Generic Function", code(11), 1, 'p', 9, {{InFunc, 2, code(11, 9)}}, "10", "Low"},
        {"Speaker Select", code(1, 3), 3, 'f', 15, {{InFunc, 2, code(15)}}, "A", "Off Edge"},
        {"Main Monitor Mute keeps Low", code(1), 1, 'f', 7, {{InFunc, 2, code(7)}}, "---", "Low"},
        {"the entry already shown", code(6, 2), 1, 'f', 6, {}, "3", "Low"},
        {"Off Edge on Cough Mute", code(1), 0, 't', 3, {{InTrig, 2, 3}}, "1", "Off Edge"},
        {"Off Edge on Scene Recall", code(4), 2, 't', 1, {{InTrig, 2, 3}}, "1", "Off Edge"},
        {"back to ---, trigger kept", code(9, 4), 3, 'f', 0, {{InFunc, 2, 0}}, "---", "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row 2 is reset for each case and a new tab is built, so no case inherits state from the
        // one before.
        mem.cell(InFunc, 2).value = c.storedCode;
        mem.cell(InTrig, 2).value = c.storedTrigger;
        make();
        PullDownButtonController* target = c.column == 'f'   ? inFunction(2)
                                           : c.column == 'p' ? inParameter(2)
                                                             : inTrigger(2);
        // setValue stands in for the user's pick from the list at that index.
        target->setValue(c.choice);
        EXPECT_EQ(writes(), c.expected);
        EXPECT_EQ(inParameter(2)->text(), c.parameterShown);
        EXPECT_EQ(inTrigger(2)->text(), c.triggerShown);
        // The function caption is looked up from whatever the store now holds, so it checks the
        // shown text against the written code.
        EXPECT_EQ(inFunction(2)->text(),
                  QString::fromLatin1(g_gpiInFunctionNames[mem.cell(InFunc, 2).value >> 16]));
    }
}

// The stored behaviour 2 ("Pulse") must survive every function or parameter change on the row.
TEST_F(GPISettingsTabTest, OutputChoicesWriteOnceAndLeaveTheBehaviour)
{
    struct Case
    {
        const char* what;
        int storedCode;
        bool function;
        int choice;
        Writes expected;
        const char* parameterShown;
        bool parameterEnabled;
    };
    const Case cases[] = {
        {"Cue Mute Status", 0, true, 17, {{OutFunc, 4, code(17)}}, "1", true},
        {"entry 6 of Generic Function", code(8, 2), false, 5, {{OutFunc, 4, code(8, 5)}}, "6", true},
        {"Scene Recall Status 15 to Talkback Destination Status",
         code(13, 14),
         true,
         1,
         {{OutFunc, 4, code(1)}},
         "1",
         true},
        {"to a function without parameter", code(20, 3), true, 9, {{OutFunc, 4, code(9)}}, "---", false},
        {"the function already shown", code(5, 1), true, 5, {}, "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mem.cell(OutFunc, 4).value = c.storedCode;
        mem.cell(OutBehave, 4).value = 2;
        make();
        (c.function ? outFunction(4) : outParameter(4))->setValue(c.choice);
        EXPECT_EQ(writes(), c.expected);
        EXPECT_EQ(outParameter(4)->text(), c.parameterShown);
        EXPECT_EQ(outParameter(4)->isEnabled(), c.parameterEnabled);
        EXPECT_EQ(outBehavior(4)->text(), "Pulse");
    }
    // A behaviour choice writes item 76 only.
    outBehavior(4)->setValue(1);
    EXPECT_EQ(writes(), (Writes{{OutBehave, 4, 1}}));
}

TEST_F(GPISettingsTabTest, ProcessorNoticesAreShownWithoutEchoExceptTheTriggerCorrection)
{
    make();
    // A stored "Low" under an edge-only function is corrected to "On Edge", written once.
    mem.changeValue(InFunc, 5, 0, code(5, 7)); // under "High": corrected to "On Edge"
    EXPECT_EQ(writes(), (Writes{{InTrig, 5, 2}}));
    mem.clearLog();
    // A later processor notice setting Low on the same row is corrected again, with the same
    // single write.
    mem.changeValue(InTrig, 5, 0, 1);
    EXPECT_EQ(writes(), (Writes{{InTrig, 5, 2}}));
    EXPECT_EQ(inTrigger(5)->text(), "On Edge");
    // Parameters are shown one-based: index 7 reads "8".
    EXPECT_EQ(inParameter(5)->text(), "8");

    // Notices that write nothing even when the code cannot be shown; an empty caption means the
    // code lies outside the list.
    const std::tuple<const char*, int, int, int, const char*, const char*> quiet[] = {
        // address, x, value, function caption, parameter caption
        {"output notice changing the function under a high index", OutFunc, 3, code(13, 14),
         "Scene Recall Status", "15"},
        {"output notice to a shorter list", OutFunc, 3, code(1, 3), "Talkback Destination Status", "4"},
        {"output function above the list", OutFunc, 3, code(21), "", "---"},
        {"output index beyond the list", OutFunc, 3, code(8, 30), "Generic Function", ""},
        {"input function above the list", InFunc, 6, code(16), "", "---"},
        {"input index beyond the list", InFunc, 6, code(12, 8), "Monitor Source Select", ""},
    };
    for (const auto& [what, address, x, value, functionText, parameterText] : quiet) {
        SCOPED_TRACE(what);
        // Forces trigger 2 on row 6 before each case, so input function notices leave no
        // correction write to confuse the check.
        mem.changeValue(InTrig, 6, 0, 2); // keeps the input cases free of trigger corrections
        mem.clearLog();
        mem.changeValue(address, x, 0, value);
        EXPECT_TRUE(mem.writes().empty());
        // The out-of-list code stays stored as received; the display only falls back.
        EXPECT_EQ(mem.cell(address, x).value, value);
        auto* function = address == OutFunc ? outFunction(x) : inFunction(x);
        auto* parameter = address == OutFunc ? outParameter(x) : inParameter(x);
        EXPECT_EQ(function->text(), functionText);
        EXPECT_EQ(parameter->text(), parameterText);
    }
    // The user's own choice on such a row writes it.
    outFunction(3)->setValue(2);
    EXPECT_EQ(writes(), (Writes{{OutFunc, 3, code(2)}}));
}

// A code the list cannot show ticks no entry in the pull-down's menu, and whichever entry the user picks is
// written, the last one included.
TEST_F(GPISettingsTabTest, UnshowableCodesTickNothingAndAnyChoiceWrites)
{
    // Row 1 gets a code the list cannot show; the modal menu is answered by the responder and the
    // pick must be written as given.
    struct Case
    {
        const char* what;
        int address, storedCode;
        bool function;
        int choice;
        int written;
    };
    const Case cases[] = {
        {"output function above the list, last entry", OutFunc, code(21), true, 20, code(20)},
        {"output function far above the list, first entry", OutFunc, code(300, 2), true, 0, code(0)},
        {"input function above the list, last entry", InFunc, code(16), true, 15, code(15)},
        {"output index beyond the list, last entry", OutFunc, code(8, 30), false, 9, code(8, 9)},
        {"input index beyond the list, last entry", InFunc, code(12, 8), false, 7, code(12, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mem.cell(c.address, 1).value = c.storedCode;
        mem.cell(InTrig, 1).value = 2; // "On Edge" stays valid under every input function here
        make();
        const bool out = c.address == OutFunc;
        PullDownButtonController* target =
            c.function ? (out ? outFunction(1) : inFunction(1)) : (out ? outParameter(1) : inParameter(1));
        // The pull-down shows no caption for a code outside its list.
        EXPECT_EQ(target->text().toStdString(), "");
        ModalResponder responder;
        // The responder picks the menu action at this index once the menu opens.
        responder.chooseMenuAction(c.choice);
        // pullDown opens the menu modally; the responder's answer is applied before it returns.
        target->pullDown();
        ASSERT_EQ(responder.seen().size(), 1);
        // -1 means that no action in the menu was ticked.
        EXPECT_EQ(responder.seen().front().checkedAction, -1);
        // A parameter pick keeps the stored function, e.g. code(8, 30) with pick 9 writes code(8,
        // 9).
        EXPECT_EQ(writes(), (Writes{{c.address, 1, c.written}}));
        EXPECT_EQ(mem.cell(c.address, 1).value, c.written);
        EXPECT_EQ(target->text().toStdString(), target->textList().at(c.choice).toStdString());
    }
}

// The trigger type is read from the stored function, which is set directly in the cell with no
// notice sent.
TEST_F(GPISettingsTabTest, TriggerTypesFollowTheFunctionNumber)
{
    make();
    // Pairs of function number and expected trigger type; function 0 ("---") gives type 0.
    const std::pair<int, int> types[] = {{0, 0}, {1, 2}, {4, 1}, {5, 1}, {7, 2}, {12, 1}, {15, 1}, {16, 2}};
    for (const auto& [function, type] : types) {
        mem.cell(InFunc, 0).value = code(function);
        EXPECT_EQ(tab->getGPIInTriggerType(0), type) << function;
    }
    // Rows outside 0 to 15 give type 0, and the update calls with out-of-range rows write nothing.
    EXPECT_EQ(tab->getGPIInTriggerType(-1), 0);
    EXPECT_EQ(tab->getGPIInTriggerType(16), 0);
    tab->updateGPIOIn(16);
    tab->updateGPIOOut(10);
    tab->updateGPIOOut(-1);
    EXPECT_TRUE(mem.writes().empty());
}

// The drag runs upward from row 5 to row 2, so the selection spans rows 2 to 5 with its top at the
// end cell.
TEST_F(GPISettingsTabTest, DragUpTheOutputFunctionColumnSetsEveryRowInOrder)
{
    make();
    ModalResponder responder;
    QPoint menuAt;
    responder.respond([&](QWidget* widget) {
        menuAt = widget->pos();
        auto* menu = qobject_cast<QMenu*>(widget);
        // Action 8 is picked, so code(8) is written to every row of the run.
        menu->setActiveAction(menu->actions().at(8));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightDrag(outFunction(5), outFunction(2));
    EXPECT_EQ(tab->selection().top(), 2);
    rightRelease(outFunction(5));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().actions.size(), 21);
    EXPECT_EQ(responder.seen().front().actions.last(), "Speaker Select Status");
    // Only x is compared: the menu is placed at the bottom-left of the top cell, but its y may be
    // moved.
    EXPECT_EQ(menuAt.x(), outFunction(2)->mapToGlobal(QPoint(0, 16)).x()); // a long menu may be moved up
    EXPECT_EQ(
        writes(),
        (Writes{{OutFunc, 2, code(8)}, {OutFunc, 3, code(8)}, {OutFunc, 4, code(8)}, {OutFunc, 5, code(8)}}));
    EXPECT_FALSE(tab->selection().isActive());
    // After the run ends, focus goes back to the tab itself.
    EXPECT_EQ(tab->focusWidget(), tab.get());
}

TEST_F(GPISettingsTabTest, TriggerRunSetsOnlyRowsOfTheStartTypeAndRestoresColours)
{
    // Trigger 0 for functions 0, 1 and 9 and 2 for the others, so each row's stored trigger is
    // valid for its type.
    const int functions[] = {4, 1, 0, 5, 12, 9};
    for (int r = 0; r < 6; ++r) {
        mem.cell(InFunc, r).value = code(functions[r]);
        mem.cell(InTrig, r).value = functions[r] == 0 || functions[r] == 1 || functions[r] == 9 ? 0 : 2;
    }
    make();
    const QColor grey(0, 0, 0), normal(102, 102, 102);
    ModalResponder responder;
    std::vector<QColor> during;
    // Captures every trigger colour while the menu is open: triggers whose type differs from the
    // start row's turn grey, those of rows outside the range included.
    responder.respond([&](QWidget* widget) {
        for (int r = 0; r < 6; ++r) {
            during.push_back(inTrigger(r)->palette().color(QPalette::Active, QPalette::Button));
        }
        auto* menu = qobject_cast<QMenu*>(widget);
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightDrag(inTrigger(3), inTrigger(0));
    // A second drag from the same cell starts the run over from row 3, so it spans rows 3 to 5,
    // not 0 to 5.
    rightDrag(inTrigger(3), inTrigger(5)); // restarts at row 3, spans rows 3 to 5
    rightRelease(inTrigger(3));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().front().actions, (QStringList{"On Edge", "Off Edge"}));
    EXPECT_EQ(during, (std::vector<QColor>{normal, grey, grey, normal, normal, grey}));
    // Rows 3 and 4 share the start row's type and get Off Edge; row 5 is of another type and is
    // skipped.
    EXPECT_EQ(writes(), (Writes{{InTrig, 3, 3}, {InTrig, 4, 3}}));
    // Once the run ends, every trigger gets its normal colours back, including those never greyed.
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(inTrigger(r)->palette().color(QPalette::Active, QPalette::Button), normal) << r;
        EXPECT_EQ(inTrigger(r)->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  QColor(204, 204, 204));
    }
    // A range whose top rows are of another type opens below the first row of the start type.
    QPoint at;
    responder.respond([&](QWidget* widget) {
        at = widget->pos();
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    // The range is rows 1 to 4; rows 1 and 2 are of another type, so the menu opens under row 3,
    // the first row of the start type.
    rightDrag(inTrigger(4), inTrigger(1));
    rightRelease(inTrigger(4));
    EXPECT_EQ(at, inTrigger(3)->mapToGlobal(QPoint(0, 16)));
}

// Escape closes the menu with nothing written and the selection ended.
TEST_F(GPISettingsTabTest, EscapeAndInterruptionSetNothing)
{
    make();
    ModalResponder responder;
    responder.respond([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
    rightDrag(inFunction(0), inFunction(3));
    rightRelease(inFunction(0));
    EXPECT_EQ(responder.seen().size(), 1);
    EXPECT_FALSE(tab->selection().isActive());

    // Functions 1 and 4 have different trigger types, so dragging from row 7 greys row 8.
    mem.changeValue(InFunc, 7, 0, code(1));
    mem.changeValue(InFunc, 8, 0, code(4));
    mem.clearLog();
    rightDrag(inTrigger(7), inTrigger(8));
    EXPECT_EQ(inTrigger(8)->palette().color(QPalette::Button), QColor(0, 0, 0));
    // The slot is invoked by name, as a queued or signal connection would reach it.
    QMetaObject::invokeMethod(tab.get(), "cancelMultiSelect"); // what the main window's interrupted() runs
    EXPECT_FALSE(tab->selection().isActive());
    EXPECT_EQ(inTrigger(8)->palette().color(QPalette::Button), QColor(102, 102, 102));
    // A release after the cancel opens no menu and writes nothing.
    rightRelease(inTrigger(7));
    EXPECT_EQ(responder.seen().size(), 1); // no second menu
    EXPECT_TRUE(mem.writes().empty());
    // A press and release on one cell opens no menu.
    rightDrag(outBehavior(1), outBehavior(1));
    rightRelease(outBehavior(1));
    EXPECT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

// The tab is given an EditorWindow as its second argument; emitting the window's interrupted
// signal must end a drag still in progress.
TEST_F(GPISettingsTabTest, MainWindowInterruptionEndsADrag)
{
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI windowMemory;
    EditorWindow window(&windowMemory, nullptr);
    mem.cell(InFunc, 0).value = code(4);
    mem.cell(InTrig, 0).value = 2;
    mem.cell(InFunc, 1).value = code(1);
    GPISettingsTab gpi(nullptr, &window, static_cast<IMemAPI*>(&mem));
    gpi.show();
    auto* first = gpi.findChild<PullDownButtonController*>("m_pGPIIn1Trigger");
    auto* second = gpi.findChild<PullDownButtonController*>("m_pGPIIn2Trigger");
    mem.clearLog();
    rightDrag(first, second);
    EXPECT_TRUE(gpi.selection().hasRange());
    EXPECT_EQ(second->palette().color(QPalette::Button), QColor(0, 0, 0));
    // Emitted directly, so the tab's handler has run by the next line.
    emit window.interrupted();
    EXPECT_FALSE(gpi.selection().isActive());
    EXPECT_EQ(second->palette().color(QPalette::Button), QColor(102, 102, 102));
    ModalResponder responder;
    rightRelease(first);
    EXPECT_TRUE(responder.seen().isEmpty());
    EXPECT_TRUE(mem.writes().empty());
}

// The main window's interruption while a run's menu is open ends the run: the choice made in the menu is not
// applied, and greyed triggers get their colours back.
TEST_F(GPISettingsTabTest, InterruptionWhileTheMenuIsOpenSetsNothing)
{
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI windowMemory;
    EditorWindow window(&windowMemory, nullptr);
    mem.cell(InFunc, 0).value = code(4);
    mem.cell(InTrig, 0).value = 2;
    mem.cell(InFunc, 1).value = code(5);
    mem.cell(InTrig, 1).value = 2;
    mem.cell(InFunc, 2).value = code(1);
    GPISettingsTab gpi(nullptr, &window, static_cast<IMemAPI*>(&mem));
    gpi.show();
    for (QWidget* widget : gpi.findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<AbstractController*>(widget)) {
            control->setMemAPI(&mem);
        }
    }
    auto cell = [&](const char* kind, int row) {
        return gpi.findChild<PullDownButtonController*>(QString::fromLatin1(kind).arg(row + 1));
    };
    // Each run: start cell, end cell and the menu action picked after the interruption.
    const std::tuple<const char*, PullDownButtonController*, PullDownButtonController*, int> runs[] = {
        {"input triggers", cell("m_pGPIIn%1Trigger", 0), cell("m_pGPIIn%1Trigger", 1), 1},
        {"input functions", cell("m_pGPIIn%1Function", 0), cell("m_pGPIIn%1Function", 3), 9},
        {"output functions", cell("m_pGPIOut%1Function", 2), cell("m_pGPIOut%1Function", 0), 8},
        {"output behaviours", cell("m_pGPIOut%1Behavior", 0), cell("m_pGPIOut%1Behavior", 4), 2},
    };
    for (const auto& [what, start, end, choice] : runs) {
        SCOPED_TRACE(what);
        mem.clearLog();
        ModalResponder responder;
        // The interruption is emitted before the choice is confirmed, so the picked action must
        // not be applied to the ended run.
        responder.respond([&, choice = choice](QWidget* widget) {
            emit window.interrupted();
            auto* menu = qobject_cast<QMenu*>(widget);
            menu->setActiveAction(menu->actions().at(choice));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        rightDrag(start, end);
        ASSERT_TRUE(gpi.selection().hasRange());
        rightRelease(start);
        EXPECT_EQ(responder.seen().size(), 1);
        EXPECT_FALSE(gpi.selection().isActive());
        EXPECT_TRUE(mem.writes().empty());
        // The trigger colours are checked after every run, including those that never greyed any
        // cell.
        for (int r = 0; r < 16; ++r) {
            EXPECT_EQ(cell("m_pGPIIn%1Trigger", r)->palette().color(QPalette::Button), QColor(102, 102, 102))
                << r;
        }
    }
}

TEST_F(GPISettingsTabTest, BehaviourRunWritesOnlyRowsThatDiffer)
{
    // Stored behaviours 0, 2, 0, 1; choosing 2 across rows 0 to 3 must skip row 1, which already
    // holds 2.
    const int stored[] = {0, 2, 0, 1};
    for (int r = 0; r < 4; ++r) {
        mem.cell(OutBehave, r).value = stored[r];
    }
    make();
    ModalResponder responder;
    responder.respond([](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        EXPECT_EQ(menu->actions().size(), 3);
        menu->setActiveAction(menu->actions().at(2));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightDrag(outBehavior(0), outBehavior(3));
    rightRelease(outBehavior(0));
    EXPECT_EQ(writes(), (Writes{{OutBehave, 0, 2}, {OutBehave, 2, 2}, {OutBehave, 3, 2}}));
}

// Row 3 has function 1, so Low is a valid trigger and no correction write follows the notice.
TEST_F(GPISettingsTabTest, WorkerThreadNoticeRedrawsTheRowOnTheGuiThread)
{
    mem.cell(InFunc, 3).value = code(1);
    make();
    EXPECT_EQ(inTrigger(3)->text(), "High");
    std::thread device([&] { mem.changeValue(InTrig, 3, 0, 1); });
    device.join();
    // The notice is queued to the tab's thread, so nothing is redrawn before the GUI thread runs
    // its event loop.
    EXPECT_EQ(inTrigger(3)->text(), "High"); // not touched on the device thread
    // waitFor keeps the event loop running until the queued redraw shows Low or it gives up.
    EXPECT_TRUE(waitFor([&] { return inTrigger(3)->text() == "Low"; }));
    EXPECT_TRUE(mem.writes().empty());
}

// 42 is 16 input rows, each with a function and a trigger, plus 10 output functions; the behaviour
// cells register themselves and not through the tab.
TEST_F(GPISettingsTabTest, FortyTwoRegistrationsAndNoneLeftAfterDeletion)
{
    make();
    // Kept as a plain pointer only so its registrations can still be looked up after the tab is
    // deleted.
    const GPISettingsTab* observer = tab.get();
    std::vector<std::pair<int, int>> cells;
    for (const auto& r : mem.registrations()) {
        if (r.observer == static_cast<const IMemAPIValueObserver*>(observer)) {
            cells.emplace_back(r.address, r.x);
        }
    }
    // Registration order is row by row: function then trigger for each input, then the output
    // functions.
    std::vector<std::pair<int, int>> expected;
    for (int x = 0; x < 16; ++x) {
        expected.insert(expected.end(), {{InFunc, x}, {InTrig, x}});
    }
    for (int x = 0; x < 10; ++x) {
        expected.emplace_back(OutFunc, x);
    }
    EXPECT_EQ(cells, expected);
    tab.reset();
    // Deleting the tab unregisters all of its observers.
    EXPECT_EQ(mem.registrationCount(static_cast<const IMemAPIValueObserver*>(observer)), 0);
    EXPECT_TRUE(mem.registrations().empty()); // the behaviour pull-downs took theirs along
}

} // namespace
