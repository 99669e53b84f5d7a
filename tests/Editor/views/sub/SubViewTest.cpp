// The snapshot list offline, on the real memory API and scene library, answered like a user would: Store and
// Recall with their questions, the context menu and its enabling, Delete naming the key that recalls the
// snapshot, Store, Recall and Delete refused while a synchronisation runs or the processor (a recording
// device model) reports itself busy, the selection frame, and the refresh that a library notice from another
// thread queues.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QValidator>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "ColorPushButtonController.h"
#include "RecordingDeviceModel.h"
#include "SnapShotView.h"
#include "SubView.h"
#include "SubViewFixture.h"
#include "TextEditController.h"
#include "ui_SubView.h"

namespace {

// The function number for snapshot recall, placed above bit 16 of a UserAssignFunction value with
// the snapshot index in the low bits. kSnapshotRecall << 16 | 1 assigns a key to index 1, which
// the messages call Snapshot 2.
constexpr int kSnapshotRecall = 18;

class SubViewTest : public SubViewFixture
{
protected:
    // Answers the next context menu: records which entries are enabled, then chooses one (or none).
    void answerMenu(QString choose = QString())
    {
        // The responder hands over the next popup. Anything other than a QMenu fails the test.
        m_responder->respond([this, choose](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            ASSERT_NE(menu, nullptr);
            // The list is cleared first, so m_menuEnabled always describes only the last menu
            // answered.
            m_menuEnabled.clear();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // Entries are recorded as "text:on" or "text:off" in menu order, which is the
                // order the cases compare against.
                m_menuEnabled << QString("%1:%2").arg(action->text()).arg(action->isEnabled() ? "on" : "off");
                if (action->text() == choose) {
                    chosen = action;
                }
            }
            if (chosen) {
                // The chosen action is made active and then triggered, and the menu is closed
                // whether or not anything was chosen.
                menu->setActiveAction(chosen);
                chosen->trigger();
            }
            menu->close();
        });
    }

public:
    bool storeEnabled() const { return ui()->m_pStoreButton->isEnabled(); }
    bool recallEnabled() const { return ui()->m_pRecallButton->isEnabled(); }
    QStringList m_menuEnabled;
};

// Rows sit 23 pixels apart from y 2, each 22 pixels high; row 3, for example, starts at 2 + 23 * 3
// = 71. Every slot is empty, so every name is disabled and every lock box hidden.
TEST_F(SubViewTest, StartsWithAnEmptyListAndTheFirstRowFramed)
{
    for (int i = 0; i < SubView::kSnapshots; ++i) {
        EXPECT_EQ(row(i)->numberLabel()->text(), QString::number(i + 1));
        EXPECT_EQ(row(i)->geometry(), QRect(2, 2 + 23 * i, 321, 22));
        EXPECT_FALSE(row(i)->nameEdit()->isEnabled()) << i;
        EXPECT_FALSE(row(i)->lockBox()->isVisible()) << i;
    }
    // Four 2-pixel bars frame row 0: top at y 0, bottom at y 24, left at x 0 and right at x 323.
    const QRect bars[] = {{0, 0, 325, 2}, {0, 24, 325, 2}, {0, 0, 2, 26}, {323, 0, 2, 26}};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(view()->selectionBar(side)->geometry(), bars[side]) << side;
        EXPECT_TRUE(view()->selectionBar(side)->isVisible()) << side;
    }
    // Store is allowed on the empty first slot, but there is nothing there to recall.
    EXPECT_TRUE(storeEnabled());
    EXPECT_FALSE(recallEnabled());
}

// One offline scenario: arrange before the list refresh, the row to click, the queued box answers,
// the action, the box texts expected in order and the final check.
struct Scenario
{
    const char* name;
    std::function<void(SubViewFixture&)> arrange;
    int select;
    // Message box answers, in order.
    std::vector<QMessageBox::StandardButton> answers;
    std::function<void(SubViewTest&)> act;
    QStringList boxes;
    std::function<void(SubViewTest&)> check;
};

// The arrange step for scenarios that start from the empty library.
void none(SubViewFixture&) { }

void clickStore(SubViewTest& t)
{
    t.ui()->m_pStoreButton->click();
}

void clickRecall(SubViewTest& t)
{
    t.ui()->m_pRecallButton->click();
}

void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

class SubViewScenarioTest : public SubViewTest, public ::testing::WithParamInterface<Scenario>
{
};

// Box texts are joined with | and compared as one string, so the order and count of boxes both
// matter. No box may go unanswered and no queued answer may be left over.
TEST_P(SubViewScenarioTest, Runs)
{
    const Scenario& s = GetParam();
    s.arrange(*this);
    view()->onUpdateList();
    clickRow(s.select);
    ASSERT_EQ(view()->m_selectedSnap, s.select);
    for (QMessageBox::StandardButton answer : s.answers) {
        m_responder->answerMessageBox(answer);
    }
    s.act(*this);
    processEvents();
    EXPECT_EQ(boxTexts().join("|").toStdString(), s.boxes.join("|").toStdString());
    EXPECT_EQ(m_responder->unexpectedCount(), 0);
    EXPECT_EQ(m_responder->pendingAnswers(), 0);
    s.check(*this);
}

const Scenario kScenarios[] = {
    {"StoreIntoEmptySlotFive",
     none,
     4,
     {QMessageBox::Ok},
     clickStore,
     {"Store to Snapshot 5?"},
     [](SubViewTest& t) {
         // lock starts as true, so the assertion below proves the store really wrote false.
         std::string name;
         bool lock = true;
         ASSERT_TRUE(t.stored(4, &name, &lock));
         // The default name is the slot number plus one: index 4 becomes "Snapshot 5", and
         // DevSnapshotRecentNum takes the index 4.
         EXPECT_EQ(name, "Snapshot 5");
         EXPECT_FALSE(lock);
         EXPECT_EQ(t.row(4)->nameEdit()->string(), "Snapshot 5");
         EXPECT_TRUE(t.row(4)->nameEdit()->isEnabled());
         EXPECT_TRUE(t.row(4)->lockBox()->isVisible());
         EXPECT_EQ(t.row(4)->lockBox()->value(), 0);
         EXPECT_TRUE(t.ui()->m_pRecallButton->isEnabled());
         EXPECT_EQ(t.read("DevSnapshotRecentNum", 0), 4);
     }},
    {"StoreCancelledChangesNothing",
     none,
     2,
     {QMessageBox::Cancel},
     clickStore,
     {"Store to Snapshot 3?"},
     [](SubViewTest& t) {
         // After Cancel, the slot stays empty, the memory is not marked dirty and Recall stays
         // disabled.
         EXPECT_FALSE(t.stored(2));
         EXPECT_FALSE(t.m_memory->isDirty());
         EXPECT_FALSE(t.ui()->m_pRecallButton->isEnabled());
     }},
    {"StoreWithoutConfirmationAsksNothing",
     [](SubViewFixture& f) { f.m_window->setStoreConfirmation(false); },
     7,
     {},
     clickStore,
     {},
     [](SubViewTest& t) {
         // With confirmation off, no box is shown, yet the store still uses the default name.
         std::string name;
         ASSERT_TRUE(t.stored(7, &name));
         EXPECT_EQ(name, "Snapshot 8");
     }},
    {"LockedSlotCannotBeStored",
     [](SubViewFixture& f) { f.storeSnapshot(2, "Keep", true); },
     2,
     {},
     clickStore,
     {},
     [](SubViewTest& t) {
         // Store is disabled on the locked slot, so the click does nothing and no box appears.
         // Recall stays available and the name cannot be edited.
         EXPECT_FALSE(t.ui()->m_pStoreButton->isEnabled());
         EXPECT_TRUE(t.ui()->m_pRecallButton->isEnabled());
         EXPECT_FALSE(t.row(2)->nameEdit()->isEnabled());
         EXPECT_EQ(t.row(2)->lockBox()->value(), 1);
     }},
    {"RecallAsksWithTheName",
     [](SubViewFixture& f) {
         f.storeSnapshot(1, "Intro");
         // The trim is changed after the store, so a recall that works must bring back the stored
         // value instead of 55.
         f.write("MonMtrxMainMonSourceTrim", 0, 55);
     },
     1,
     {QMessageBox::Ok},
     clickRecall,
     {"Recall Intro ?"},
     [](SubViewTest& t) {
         EXPECT_NE(t.read("MonMtrxMainMonSourceTrim", 0), 55);
         EXPECT_EQ(t.read("DevSnapshotRecentNum", 0), 1);
     }},
    {"RecallOfAnEmptyNameKeepsBothBlanks",
     [](SubViewFixture& f) { f.storeSnapshot(3, ""); },
     3,
     {QMessageBox::Cancel},
     clickRecall,
     {"Recall  ?"},
     [](SubViewTest&) {}},
    {"RecallOfAnEmptySlotNamesItsNumber",
     none,
     5,
     {QMessageBox::Cancel},
     [](SubViewTest& t) {
         // Recall is disabled on an empty slot, so onRecall is called directly. Its question names
         // the slot number with no space before the question mark, unlike "Recall Intro ?".
         EXPECT_FALSE(t.ui()->m_pRecallButton->isEnabled());
         t.view()->onRecall();
     },
     {"Recall Snapshot 6?"},
     [](SubViewTest&) {}},
    {"DeleteNamesTheFirstKeyThatRecallsTheSnapshot",
     [](SubViewFixture& f) {
         f.storeSnapshot(1, "Verse");
         // Keys at x 3 and x 8 both recall index 1, but the question names only the first one,
         // User Assignable Button 4.
         f.write("UserAssignFunction", 3, kSnapshotRecall << 16 | 1);
         f.write("UserAssignFunction", 8, kSnapshotRecall << 16 | 1);
     },
     1,
     {QMessageBox::Ok},
     [](SubViewTest& t) { t.view()->subDelete(); },
     {"User Assignable Button 4 uses Snapshot 2.\nDelete it?"},
     [](SubViewTest& t) {
         EXPECT_FALSE(t.stored(1));
         EXPECT_EQ(t.row(1)->nameEdit()->string(), "");
         EXPECT_FALSE(t.ui()->m_pRecallButton->isEnabled());
         // Deleting the snapshot leaves the key's assignment as it was.
         EXPECT_EQ(t.read("UserAssignFunction", 3), kSnapshotRecall << 16 | 1);
     }},
    {"DeleteCancelledKeepsTheSnapshot",
     [](SubViewFixture& f) {
         f.storeSnapshot(6, "Chorus");
         // This key recalls index 2, not the index 6 being deleted, so the question is the plain
         // one with no key named.
         f.write("UserAssignFunction", 0, kSnapshotRecall << 16 | 2);
     },
     6,
     {QMessageBox::Cancel},
     [](SubViewTest& t) { t.view()->subDelete(); },
     {"Delete Snapshot 7?"},
     [](SubViewTest& t) { EXPECT_TRUE(t.stored(6)); }},
};

INSTANTIATE_TEST_SUITE_P(Offline, SubViewScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// Unlocked stored slots allow everything but Paste, locked slots allow only Copy, and empty slots
// allow only Paste, and only once something has been copied.
TEST_F(SubViewTest, MenuEnablingFollowsTheSelectedSlot)
{
    storeSnapshot(0, "Open");
    storeSnapshot(1, "Locked", true);
    view()->onUpdateList();
    struct Case
    {
        int slot;
        bool copied;
        QStringList enabled;
    } cases[] = {
        {0, false, {"Copy:on", "Paste:off", "Delete:on", "Name Edit:on"}},
        {1, false, {"Copy:on", "Paste:off", "Delete:off", "Name Edit:off"}},
        {2, false, {"Copy:off", "Paste:off", "Delete:off", "Name Edit:off"}},
        {2, true, {"Copy:off", "Paste:on", "Delete:off", "Name Edit:off"}},
        {1, true, {"Copy:on", "Paste:off", "Delete:off", "Name Edit:off"}},
    };
    for (const Case& c : cases) {
        if (c.copied) {
            // Slot 0 is copied before the menu opens. The clipboard keeps that copy from the
            // fourth case into the fifth, where a locked slot still refuses Paste.
            library()->copy(0);
        }
        // The answer is queued before the right click that opens the menu.
        answerMenu();
        rightClickRow(c.slot);
        EXPECT_EQ(view()->m_selectedSnap, c.slot);
        EXPECT_EQ(m_menuEnabled.join("|").toStdString(), c.enabled.join("|").toStdString())
            << c.slot << " copied " << c.copied;
    }
    EXPECT_EQ(m_responder->unexpectedCount(), 0);
}

TEST_F(SubViewTest, RightClickOnAnUnselectedRowSelectsItFirst)
{
    storeSnapshot(6, "Seven", true);
    view()->onUpdateList();
    ASSERT_EQ(view()->m_selectedSnap, 0);
    ASSERT_TRUE(storeEnabled());
    bool storeEnabledWhileMenuOpen = true;
    m_responder->respond([&](QWidget* menu) {
        // Row 6 is locked, so Store reads false while the menu is open only if the right click
        // moved the selection before showing the menu.
        storeEnabledWhileMenuOpen = storeEnabled();
        menu->close();
    });
    rightClickRow(6);
    EXPECT_EQ(view()->m_selectedSnap, 6);
    // The frame follows the new selection: its top is at 23 * 6 = 138 and the bottom bar at 138 +
    // 24 = 162.
    EXPECT_EQ(frameTop(), 23 * 6);
    EXPECT_EQ(view()->selectionBar(1)->y(), 23 * 6 + 24);
    EXPECT_FALSE(storeEnabledWhileMenuOpen);
    EXPECT_EQ(m_responder->seen().size(), 1);
}

TEST_F(SubViewTest, CopyAndPasteCarryNameAndLock)
{
    storeSnapshot(0, "Source", true);
    view()->onUpdateList();
    clickRow(0);
    answerMenu("Copy");
    rightClickRow(0);
    answerMenu("Paste");
    // The right click on row 9 selects it before Paste, so the pasted lock disables both its name
    // editor and Store.
    rightClickRow(9);
    std::string name;
    bool lock = false;
    ASSERT_TRUE(stored(9, &name, &lock));
    EXPECT_EQ(name, "Source");
    EXPECT_TRUE(lock);
    EXPECT_EQ(row(9)->nameEdit()->string(), "Source");
    EXPECT_FALSE(row(9)->nameEdit()->isEnabled());
    EXPECT_FALSE(storeEnabled());
}

TEST_F(SubViewTest, LockBoxLocksAndUnlocksTheSelectedSnapshot)
{
    storeSnapshot(3, "Bridge");
    view()->onUpdateList();
    clickRow(3);
    ColorPushButtonController* box = row(3)->lockBox();
    // Each click on the lock box toggles the stored lock. Locking disables the name editor and
    // Store, and unlocking enables them again.
    box->click();
    bool lock = false;
    ASSERT_TRUE(stored(3, nullptr, &lock));
    EXPECT_TRUE(lock);
    EXPECT_FALSE(row(3)->nameEdit()->isEnabled());
    EXPECT_FALSE(storeEnabled());
    box->click();
    ASSERT_TRUE(stored(3, nullptr, &lock));
    EXPECT_FALSE(lock);
    EXPECT_TRUE(row(3)->nameEdit()->isEnabled());
    EXPECT_TRUE(storeEnabled());
}

TEST_F(SubViewTest, HiddenLockedRowKeepsItsFlag)
{
    SnapShotView* r = row(5);
    r->setSnapInfo(true, "Held", true);
    // Disabling the row hides the lock box without clearing the lock flag, so enabling it again
    // shows the box still set and the name still read-only.
    r->setEnable(false);
    EXPECT_FALSE(r->lockBox()->isVisibleTo(r));
    EXPECT_TRUE(r->isLocked());
    r->setEnable(true);
    EXPECT_TRUE(r->lockBox()->isVisibleTo(r));
    EXPECT_EQ(r->lockBox()->value(), 1);
    EXPECT_FALSE(r->nameEdit()->isEnabled());
}

TEST_F(SubViewTest, NameEditorTakesSeventeenPrintableCharactersOrLineFeeds)
{
    // The limit is 17 characters: "Seventeen chars!!" has exactly 17, and the 18-character text is
    // refused. Line feeds pass, while tabs and non-ASCII letters do not.
    const QValidator* validator = row(0)->nameEdit()->lineEdit()->validator();
    ASSERT_NE(validator, nullptr);
    struct Case
    {
        QString text;
        bool acceptable;
    } cases[] = {
        {"", true},
        {"Seventeen chars!!", true},
        {"Eighteen chars!!!!", false},
        {"Line\nfeed", true},
        {QString::fromUtf8("Caf\xc3\xa9"), false},
        {"Tab\there", false},
    };
    for (const Case& c : cases) {
        // validate() may change both the text and the position, so each case passes copies.
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, c.acceptable)
            << c.text.toStdString();
    }
}

TEST_F(SubViewTest, WindowResetFramesTheFirstRow)
{
    storeSnapshot(4, "Five");
    view()->onUpdateList();
    clickRow(4);
    ASSERT_EQ(frameTop(), 23 * 4);
    // The reset moves the selection and frame back to row 0, and Recall is disabled because slot 0
    // is empty.
    m_window->resetSnapshotAndSceneList(0);
    EXPECT_EQ(view()->m_selectedSnap, 0);
    EXPECT_EQ(frameTop(), 0);
    EXPECT_FALSE(recallEnabled());
}

TEST_F(SubViewTest, NoticeFromAnotherThreadIsQueued)
{
    storeSnapshot(8, "Later");
    ASSERT_EQ(row(8)->nameEdit()->string(), "Later");
    // The library tells its observers on the thread that made the change.
    std::thread([this] { library()->rename(8, "Again"); }).join();
    // Right after the worker is joined, the row still shows the old name. It changes only once the
    // queued refresh runs on the GUI thread.
    EXPECT_EQ(row(8)->nameEdit()->string(), "Later");
    EXPECT_TRUE(waitFor([this] { return row(8)->nameEdit()->string() == "Again"; }));
}

// Store, Recall and Delete are refused after their question while a synchronisation runs or the processor
// reports itself busy: the window's message, and nothing stored, recalled, deleted or sent.
enum class Busy { Synchronising, Processor };
enum class Command { Store, Recall, Delete };

void PrintTo(Busy busy, std::ostream* os)
{
    *os << (busy == Busy::Synchronising ? "synchronising" : "processor busy");
}

void PrintTo(Command command, std::ostream* os)
{
    // The names are indexed by the order of the enumerators, which must stay in step with Command.
    const char* const names[] = {"Store", "Recall", "Delete"};
    *os << names[int(command)];
}

// Gives each case its own recording device model, disconnected in TearDown before the base
// teardown.
class SubViewBusyTest : public SubViewTest, public ::testing::WithParamInterface<std::tuple<Command, Busy>>
{
protected:
    void TearDown() override
    {
        m_memory->disconnectDeviceModel();
        SubViewTest::TearDown();
    }
    RecordingDeviceModel m_model;
};

TEST_P(SubViewBusyTest, RefusesAfterTheQuestion)
{
    const auto [command, busy] = GetParam();
    storeSnapshot(2, "Verse");
    write("MonMtrxMainMonSourceTrim", 0, 55);
    // Store targets the empty index 4 ("Snapshot 5"), while Recall and Delete target "Verse" at
    // index 2.
    clickRow(command == Command::Store ? 4 : 2);
    if (busy == Busy::Synchronising) {
        m_window->synchronizeEnter();
    } else {
        RecordingDeviceModel::Answers answers;
        answers.runStatus = 1;
        m_model.setAnswers(answers);
        m_memory->connectDeviceModel(&m_model); // tells the window the run status
        processEvents();
        // Calls made while connecting are cleared, so the final check counts only what the command
        // sends.
        m_model.clearCalls();
    }
    ASSERT_TRUE(m_window->isSynchronizing() || m_window->runStatus() != 0);
    const QString message =
        busy == Busy::Synchronising
            ? QStringLiteral("This process could not be executed because the devices are in sync.")
            : QStringLiteral("We could not perform this process because the device is busy.");
    // Two answers are queued because each refusal comes after its question: first the question,
    // then the busy message.
    m_responder->answerMessageBox(QMessageBox::Ok); // the question
    m_responder->answerMessageBox(QMessageBox::Ok); // the busy message
    switch (command) {
    case Command::Store:
        clickStore(*this);
        EXPECT_EQ(boxTexts().join("|"), "Store to Snapshot 5?|" + message);
        EXPECT_FALSE(stored(4));
        break;
    case Command::Recall:
        clickRecall(*this);
        EXPECT_EQ(boxTexts().join("|"), "Recall Verse ?|" + message);
        // The trim still holds the 55 written after the store, so nothing was recalled.
        EXPECT_EQ(read("MonMtrxMainMonSourceTrim", 0), 55);
        break;
    case Command::Delete:
        view()->subDelete();
        EXPECT_EQ(boxTexts().join("|"), "Delete Snapshot 3?|" + message);
        EXPECT_TRUE(stored(2));
        break;
    }
    EXPECT_EQ(m_responder->pendingAnswers(), 0);
    EXPECT_EQ(m_responder->unexpectedCount(), 0);
    // Whichever command runs, none of these snapshot calls may reach the processor.
    for (const char* sent : {"storeSnapshot", "recallSnapshot", "updateSnapshot"}) {
        EXPECT_TRUE(m_model.calls(sent).empty()) << sent;
    }
}

// Builds names such as RecallWhileTheProcessorIsBusy from the command name and the busy state.
std::string busyCaseName(const ::testing::TestParamInfo<std::tuple<Command, Busy>>& info)
{
    std::ostringstream name;
    PrintTo(std::get<0>(info.param), &name);
    name << (std::get<1>(info.param) == Busy::Synchronising ? "WhileSynchronising"
                                                            : "WhileTheProcessorIsBusy");
    return name.str();
}

// Three commands times two busy states give six cases.
INSTANTIATE_TEST_SUITE_P(Busy, SubViewBusyTest,
                         ::testing::Combine(::testing::Values(Command::Store, Command::Recall,
                                                              Command::Delete),
                                            ::testing::Values(Busy::Synchronising, Busy::Processor)),
                         busyCaseName);

} // namespace
