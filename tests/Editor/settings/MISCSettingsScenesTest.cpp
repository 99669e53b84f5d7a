// The MISC tab's scene list over the real memory and the real main window: menu entries by slot state, Store
// and Delete with their questions and the busy message, Paste onto a locked scene, renaming (committed,
// unchanged, Escape, empty), the right click that selects its row first, the green recent scene, and the
// rule that a rebuild of the list never renames (a recent-scene notice handled before the list notice, the
// settings view's calls after a file load, a name byte outside ASCII).
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "ISceneListObserver.h"
#include "ISceneManager.h"
#include "MISCSettingsTab.h"
#include "ModalResponder.h"
#include "RecordingDeviceModel.h"
#include "SceneSettingsTab.h"
#include "SettingsView.h"
#include "SettingsWindowFixture.h"
#include "SetupFileService.h"
#include "TextEditController.h"
#include "ui_MISCSettingsTab.h"

namespace {

// Texts are compared exactly against the boxes ModalResponder records.
const QString kInSync = QStringLiteral("This process could not be executed because the devices are in sync.");
const QString kDeviceBusy = QStringLiteral("We could not perform this process because the device is busy.");

// Counts the library's notices: every rename, store, paste and removal sends one.
class ListCounter : public ISceneListObserver
{
public:
    // Atomic because a rename made on a device thread may notify on that thread.
    void onUpdateList() override { ++count; }
    std::atomic<int> count{0};
};

class MISCSettingsScenesTest : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        makeWindow();
        processEvents();
        // Confirmation is off by default so that storeScene and paste ask nothing; the store test
        // turns it on per case.
        m_window->setStoreConfirmation(false);
    }
    void TearDown() override
    {
        // The test's own tab goes first, while the window and memory it was built over still
        // exist.
        m_tab.reset();
        m_memAPI->disconnectDeviceModel();
        SettingsWindowFixture::TearDown();
    }

    ISceneManager* scenes() const { return m_memAPI->getSceneIF(); }
    // A tab of its own on the real window, shown and active, so that clicks give focus as they do for a user.
    MISCSettingsTab& tab()
    {
        if (!m_tab) {
            // A tab with no parent over the real window and memory, separate from the tab inside
            // the settings view.
            m_tab = std::make_unique<MISCSettingsTab>(nullptr, m_window.get(), m_memAPI.get());
            m_tab->show();
            QApplication::setActiveWindow(m_tab.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_tab.get()));
        }
        return *m_tab;
    }
    // A menu or box that closed may leave no window active; a click gives focus only in the active one.
    void activate()
    {
        tab().activateWindow();
        QApplication::setActiveWindow(&tab());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tab()));
    }
    QWidget* row(int slot)
    {
        // Row names use a 1-based suffix: slot 0 is m_pSceneWidget_1.
        return tab().findChild<QWidget*>(QStringLiteral("m_pSceneWidget_%1").arg(slot + 1));
    }
    TextEditController* nameEdit(int slot)
    {
        return tab().findChild<TextEditController*>(QStringLiteral("m_pSceneNameEdit_%1").arg(slot + 1));
    }
    QLabel* fsLabel(int slot)
    {
        return tab().findChild<QLabel*>(QStringLiteral("m_pFsLabel_%1").arg(slot + 1));
    }
    void select(int slot)
    {
        activate();
        QTest::mouseClick(row(slot), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The click must move the selection; each helper that relies on a selected row goes
        // through here.
        ASSERT_EQ(tab().selectedScene(), slot);
    }
    // Stores, names and optionally locks a slot, then handles events so the tab's queued rebuild
    // shows the name.
    void storeScene(int slot, const std::string& name, bool locked = false)
    {
        ASSERT_TRUE(scenes()->store(slot));
        ASSERT_TRUE(scenes()->rename(slot, name));
        if (locked) {
            ASSERT_TRUE(scenes()->lock(slot, true));
        }
        processEvents();
    }
    std::string storedName(int slot) const
    {
        std::string name;
        int fs = 0;
        bool lock = false;
        // An empty slot maps to "<empty>", so that an empty name stays distinct from an empty
        // slot.
        return scenes()->getScene(slot, name, fs, lock) ? name : std::string("<empty>");
    }
    QStringList boxTexts(const ModalResponder& responder) const
    {
        QStringList texts;
        for (const auto& seen : responder.seen()) {
            texts << seen.text;
        }
        return texts;
    }
    // The four menu entries of the selected row as "text:on" or "text:off", from a right click on it.
    QStringList menuEntries(int slot)
    {
        QStringList entries;
        int pixelSize = 0;
        ModalResponder responder;
        // The callback runs while the menu is open, reads its entries and closes it, so the right
        // click can finish.
        responder.respond([&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            ASSERT_NE(menu, nullptr);
            pixelSize = menu->font().pixelSize();
            for (const QAction* action : menu->actions()) {
                entries << action->text() + (action->isEnabled() ? ":on" : ":off");
            }
            menu->close();
        });
        activate();
        // Press and release are sent separately, as the right click that selects the row first is
        // a press.
        QTest::mousePress(row(slot), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(row(slot), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(pixelSize, 12);
        EXPECT_EQ(responder.unexpectedCount(), 0);
        return entries;
    }
    void commitName(int slot, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        select(slot);
        // scnRename opens the line editor on the selected row with its whole text selected.
        tab().scnRename();
        QLineEdit* editor = nameEdit(slot)->lineEdit();
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->selectedText(), nameEdit(slot)->string());
        editor->setText(text);
        // Return commits the typed text, Escape discards it.
        QTest::keyClick(editor, key);
        processEvents();
    }

    RecordingDeviceModel m_model; // connected by the online cases, disconnected before it goes
    std::unique_ptr<MISCSettingsTab> m_tab;
};

TEST_F(MISCSettingsScenesTest, MenuEntriesFollowTheSlotState)
{
    // Slot 3 is filled and slot 5 locked; a lock disables only Name Edit, and Paste depends only
    // on whether a copy is held.
    storeScene(3, "Filled");
    storeScene(5, "Locked", true);
    struct Case
    {
        const char* what;
        int slot;
        bool copyHeld;
        QStringList entries;
    };
    const Case cases[] = {
        {"empty", 0, false, {"Copy:off", "Paste:off", "Delete:off", "Name Edit:off"}},
        {"filled", 3, false, {"Copy:on", "Paste:off", "Delete:on", "Name Edit:on"}},
        {"locked", 5, false, {"Copy:on", "Paste:off", "Delete:on", "Name Edit:off"}},
        {"empty, copy held", 0, true, {"Copy:off", "Paste:on", "Delete:off", "Name Edit:off"}},
        {"filled, copy held", 3, true, {"Copy:on", "Paste:on", "Delete:on", "Name Edit:on"}},
        {"locked, copy held", 5, true, {"Copy:on", "Paste:on", "Delete:on", "Name Edit:off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.copyHeld) {
            // Once taken, the copy stays held, so the three cases without one must come first.
            ASSERT_TRUE(scenes()->copy(3));
        }
        EXPECT_EQ(menuEntries(c.slot).join(',').toStdString(), c.entries.join(',').toStdString());
        // The right click itself selects the row it was made on.
        EXPECT_EQ(tab().selectedScene(), c.slot);
    }
}

TEST_F(MISCSettingsScenesTest, RightClickOnRow7WithRow2SelectedActsOnSlot7)
{
    storeScene(1, "Two");
    storeScene(6, "Seven");
    select(1);
    ModalResponder responder;
    // The menu opened by the right click on row 7 has Copy chosen, while slot 1 is still selected.
    responder.chooseMenuAction(QStringLiteral("Copy"));
    QTest::mousePress(row(6), Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    QTest::mouseRelease(row(6), Qt::RightButton, Qt::NoModifier, QPoint(100, 10));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].className, "QMenu");
    EXPECT_EQ(tab().selectedScene(), 6);
    const Ui_MISCSettingsTab* ui = tab().ui();
    // The white frame moves by 23 pixels a row: for slot 6 its top is 110 + 138 - 2 = 246, its
    // bottom 270, its sides 26 tall, and the right bar sits at 43 + 325 - 2 = 366.
    EXPECT_EQ(ui->m_pWhiteTopBar->geometry(), QRect(43, 110 + 23 * 6 - 2, 325, 2));
    EXPECT_EQ(ui->m_pWhiteBottomBar->geometry(), QRect(43, 110 + 23 * 6 + 22, 325, 2));
    EXPECT_EQ(ui->m_pWhiteLeftBar->geometry(), QRect(43, 110 + 23 * 6 - 2, 2, 26));
    EXPECT_EQ(ui->m_pWhiteRightBar->geometry(), QRect(366, 110 + 23 * 6 - 2, 2, 26));
    // The copy is of slot 7: pasted into an empty slot it brings that name.
    select(10);
    tab().scnPaste();
    EXPECT_EQ(storedName(10), "Seven");
    EXPECT_EQ(nameEdit(10)->string(), "Seven");
}

TEST_F(MISCSettingsScenesTest, StoreAsksByTheSettingAndRefusesWhileBusy)
{
    enum Busy { Idle, Synchronizing, RunStatus };
    struct Case
    {
        const char* what;
        bool confirm;
        QMessageBox::StandardButton answer; // to the question, when one is asked
        Busy busy;
        QStringList texts;
        bool stored;
    };
    const QString question = QStringLiteral("Store to Scene 3?");
    // The question comes before the busy check, so Cancel while busy shows only the question;
    // without confirmation the busy refusal is the only box.
    const Case cases[] = {
        {"confirm, Ok", true, QMessageBox::Ok, Idle, {question}, true},
        {"confirm, Cancel", true, QMessageBox::Cancel, Idle, {question}, false},
        {"confirm, Cancel while synchronising", true, QMessageBox::Cancel, Synchronizing, {question}, false},
        {"confirm, Ok while synchronising", true, QMessageBox::Ok, Synchronizing, {question, kInSync}, false},
        {"confirm, Ok while the device is busy",
         true,
         QMessageBox::Ok,
         RunStatus,
         {question, kDeviceBusy},
         false},
        {"no confirmation", false, QMessageBox::NoButton, Idle, {}, true},
        {"no confirmation while synchronising",
         false,
         QMessageBox::NoButton,
         Synchronizing,
         {kInSync},
         false},
    };
    RecordingDeviceModel& model = m_model;
    select(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 2 is emptied before each case; events are handled only when something was removed.
        if (scenes()->remove(2)) {
            processEvents();
        }
        m_window->setStoreConfirmation(c.confirm);
        if (c.busy == Synchronizing) {
            m_window->synchronizeEnter();
        } else if (c.busy == RunStatus) {
            // The model answers run status 1 and the window reads it; the store must then never
            // reach the model.
            m_memAPI->connectDeviceModel(&model);
            RecordingDeviceModel::Answers answers = model.answers();
            answers.runStatus = 1;
            model.setAnswers(answers);
            m_window->updateRunStatus();
        }
        ModalResponder responder;
        if (c.confirm) {
            responder.answerMessageBox(c.answer);
        }
        // A second Ok is queued for the refusal box, which appears only when the question is
        // answered Ok or not asked.
        if (c.busy != Idle && (!c.confirm || c.answer == QMessageBox::Ok)) {
            responder.answerMessageBox(QMessageBox::Ok);
        }
        tab().ui()->m_pStore->click();
        EXPECT_EQ(boxTexts(responder).join('|').toStdString(), c.texts.join('|').toStdString());
        if (c.confirm) {
            ASSERT_FALSE(responder.seen().isEmpty());
            EXPECT_EQ(responder.seen()[0].title, QString());
            // The question offers OK and Cancel, with Cancel as the default.
            EXPECT_EQ(responder.seen()[0].buttons, QStringList({"OK", "Cancel"}));
            EXPECT_EQ(responder.seen()[0].defaultButton, "Cancel");
        }
        EXPECT_EQ(storedName(2) != "<empty>", c.stored);
        EXPECT_EQ(responder.unexpectedCount(), 0);
        if (c.busy == Synchronizing) {
            m_window->synchronizeComplete();
        } else if (c.busy == RunStatus) {
            EXPECT_TRUE(model.calls("storeScene").empty());
            // Disconnecting and reading the run status again leaves the next case idle.
            m_memAPI->disconnectDeviceModel();
            m_window->updateRunStatus();
        }
        processEvents();
    }
}

TEST_F(MISCSettingsScenesTest, StoreRightAfterStartStoresSlot1)
{
    // A fresh tab selects slot 0, its frame top at 110 - 2 = 108.
    EXPECT_EQ(tab().selectedScene(), 0);
    EXPECT_EQ(tab().ui()->m_pWhiteTopBar->geometry(), QRect(43, 108, 325, 2));
    ModalResponder responder;
    // With confirmation off, Store asks nothing and names the scene from its 1-based number.
    tab().onStore();
    EXPECT_TRUE(responder.seen().isEmpty());
    EXPECT_EQ(storedName(0), "Scene 1");
    processEvents();
    EXPECT_EQ(nameEdit(0)->string(), "Scene 1");
    // The name editor is enabled once its slot holds a scene.
    EXPECT_TRUE(nameEdit(0)->isEnabled());
}

TEST_F(MISCSettingsScenesTest, DeleteAlwaysAsks)
{
    storeScene(4, "Doomed");
    // Storing slot 4 makes it the recent scene.
    ASSERT_EQ(m_window->recentSceneNumber(), 4);
    select(4);
    struct Case
    {
        const char* what;
        QMessageBox::StandardButton answer;
        bool synchronizing;
        QStringList texts;
        bool gone;
    };
    // The question uses the 1-based number, so slot 4 reads Scene 5.
    const QString question = QStringLiteral("Delete Scene 5?");
    // The Ok case comes last because after it the slot is empty.
    const Case cases[] = {
        {"Cancel", QMessageBox::Cancel, false, {question}, false},
        {"Cancel while synchronising", QMessageBox::Cancel, true, {question}, false},
        {"Ok while synchronising", QMessageBox::Ok, true, {question, kInSync}, false},
        {"Ok", QMessageBox::Ok, false, {question}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.synchronizing) {
            m_window->synchronizeEnter();
        }
        ModalResponder responder;
        responder.answerMessageBox(c.answer);
        if (c.synchronizing && c.answer == QMessageBox::Ok) {
            responder.answerMessageBox(QMessageBox::Ok);
        }
        tab().scnDelete();
        EXPECT_EQ(boxTexts(responder).join('|').toStdString(), c.texts.join('|').toStdString());
        // Every case asks, so the first seen box is always the question.
        EXPECT_EQ(responder.seen()[0].defaultButton, "Cancel");
        EXPECT_EQ(storedName(4) == "<empty>", c.gone);
        if (c.synchronizing) {
            m_window->synchronizeComplete();
        }
        processEvents();
    }
    // The recent scene is gone: no green row, the editor empty and disabled.
    EXPECT_EQ(m_window->recentSceneNumber(), -1);
    EXPECT_EQ(nameEdit(4)->string(), QString());
    EXPECT_FALSE(nameEdit(4)->isEnabled());
    // All 20 rows are grey once the recent scene is deleted.
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(nameEdit(slot)->palette().color(QPalette::Active, QPalette::Window), QColor("#666666"))
            << slot;
    }
}

TEST_F(MISCSettingsScenesTest, PasteReplacesWithoutAskingButNotOntoALockedScene)
{
    storeScene(0, "Source");
    storeScene(4, "Locked", true);
    storeScene(5, "Old");
    select(0);
    // The copy is taken from slot 0 before each paste below.
    tab().scnCopy();
    ModalResponder responder;
    select(4);
    tab().scnPaste();
    // The locked scene keeps its name, and no box explains the refusal.
    EXPECT_EQ(storedName(4), "Locked");
    select(5);
    tab().scnPaste();
    EXPECT_EQ(storedName(5), "Source");
    EXPECT_EQ(nameEdit(5)->string(), "Source");
    EXPECT_TRUE(responder.seen().isEmpty());
}

TEST_F(MISCSettingsScenesTest, RenameWritesOnlyACommittedChange)
{
    struct Case
    {
        const char* what;
        QString typed;
        Qt::Key key;
        std::string stored;
        bool written;
    };
    // An empty name differs from Original, so it is written like any other change; only an
    // unchanged text or Escape leaves memory untouched.
    const Case cases[] = {
        {"committed", "Live Mix", Qt::Key_Return, "Live Mix", true},
        {"unchanged", "Original", Qt::Key_Return, "Original", false},
        {"Escape", "Discarded", Qt::Key_Escape, "Original", false},
        {"empty", "", Qt::Key_Return, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeScene(2, "Original");
        // Cleared before each case so that isDirty reports only this commit.
        m_memAPI->clearDirty();
        ListCounter counter;
        // The counter sees one library notice for each written rename.
        scenes()->registerObserver(&counter);
        commitName(2, c.typed, c.key);
        scenes()->unregisterObserver(&counter);
        EXPECT_EQ(storedName(2), c.stored);
        EXPECT_EQ(counter.count > 0, c.written);
        EXPECT_EQ(m_memAPI->isDirty(), c.written);
        // The editor shows the stored name in every case, so Escape puts Original back.
        EXPECT_EQ(nameEdit(2)->string(), QString::fromStdString(c.stored));
    }
    // A locked scene keeps its name: the library refuses, and the next rebuild shows the stored one again.
    storeScene(3, "Fixed", true);
    commitName(3, "Changed");
    EXPECT_EQ(storedName(3), "Fixed");
    tab().setupSceneList();
    EXPECT_EQ(nameEdit(3)->string(), "Fixed");
}

TEST_F(MISCSettingsScenesTest, GreenOnlyForTheRecentExistingScene)
{
    storeScene(1, "One");
    // The rate cell is set to 4 after slot 1 is stored and before slot 4, so slot 1 shows 48, slot
    // 4 shows 176.4 and the empty slot 0 shows nothing.
    ASSERT_TRUE(m_memAPI->setValue(177, 0, 0, 4));
    storeScene(4, "Four");
    ASSERT_EQ(m_window->recentSceneNumber(), 4);
    auto greens = [this] {
        std::vector<int> rows;
        for (int slot = 0; slot < 20; ++slot) {
            const QColor c = nameEdit(slot)->palette().color(QPalette::Active, QPalette::Window);
            // Every row must be either green or grey.
            EXPECT_TRUE(c == QColor("#019875") || c == QColor("#666666")) << slot;
            if (c == QColor("#019875")) {
                rows.push_back(slot);
            }
        }
        return rows;
    };
    // setMISCNonSelect repaints the rows from the window's recent scene.
    tab().setMISCNonSelect();
    EXPECT_EQ(greens(), std::vector<int>({4}));
    EXPECT_EQ(fsLabel(1)->text(), "48");
    EXPECT_EQ(fsLabel(4)->text(), "176.4");
    EXPECT_EQ(fsLabel(0)->text(), QString());
    // The recent number names an empty slot: the window forgets it and no row is green.
    ASSERT_TRUE(m_memAPI->setValue(174, 0, 0, 7));
    processEvents();
    tab().setMISCNonSelect();
    EXPECT_EQ(m_window->recentSceneNumber(), -1);
    EXPECT_TRUE(greens().empty());
}

// The window's own tab: a rebuild that finds a name the rows do not show yet, because the recent-scene notice
// is handled before the list notice, shows it and renames nothing.
TEST_F(MISCSettingsScenesTest, RecentSceneNoticeBeforeTheListNoticeRenamesNothing)
{
    storeScene(2, "Old");
    MISCSettingsTab* own = view()->sceneTab()->miscTab();
    // The view's own editor for slot 2 already shows the stored name.
    auto* editor = own->findChild<TextEditController*>("m_pSceneNameEdit_3");
    ASSERT_EQ(editor->string(), "Old");
    RecordingDeviceModel& model = m_model;
    m_memAPI->connectDeviceModel(&model);
    processEvents();
    // The processor stored the recent number first (its notice waits in the queue), then changed the library
    // on its task; that notice waits too.
    std::thread device([&] {
        model.feedValue(174, 0, 0, 2);
        // The new name holds a byte outside ASCII, to check it is shown decoded and stored
        // unchanged.
        scenes()->rename(2, "Sc\xE9ne");
    });
    device.join();
    // Cleared after the device thread so its rename is not counted.
    m_memAPI->clearDirty();
    model.clearCalls();
    ListCounter counter;
    scenes()->registerObserver(&counter);
    QSignalSpy rebuilt(own, &MISCSettingsTab::sceneListRebuilt);

    // The window handles the recent-number notice first, as the queue delivers it.
    m_window->updateValue(174, 0, 0);
    // The rebuild run by the recent-number notice already shows the new name, decoded, and writes
    // nothing: no renameScene call, no library notice, memory not dirty.
    EXPECT_GE(rebuilt.count(), 1);
    EXPECT_EQ(editor->string(), MISCSettingsTab::decodeSceneName("Sc\xE9ne"));
    EXPECT_EQ(storedName(2), "Sc\xE9ne");
    EXPECT_TRUE(model.calls("renameScene").empty());
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(m_memAPI->isDirty());
    // Then the queued notices, the list notice among them.
    processEvents();
    EXPECT_EQ(storedName(2), "Sc\xE9ne");
    EXPECT_TRUE(model.calls("renameScene").empty());
    EXPECT_EQ(counter.count, 0);
    scenes()->unregisterObserver(&counter);
}

// After a file load the view's two calls rebuild the rows from the loaded library and rename nothing; a name
// byte outside ASCII stays byte for byte.
TEST_F(MISCSettingsScenesTest, RebuildsAfterAFileLoadKeepTheNamesByteForByte)
{
    storeScene(3, "Sc\xE9ne 4");
    storeScene(7, "Plain");
    QTemporaryDir dir;
    const QString file = dir.filePath("names.Vesk");
    // The library is saved and then cleared, so only the file load can bring the names back.
    ASSERT_EQ(SetupFileService(m_memAPI.get()).save(file), SetupFileService::Ok);
    ASSERT_TRUE(scenes()->clear());
    m_memAPI->clearDirty();
    // Administrator user type; the load must open no boxes.
    m_window->setUserType(IEditorWindow::Administrator);
    {
        ModalResponder responder;
        ASSERT_TRUE(m_window->fileOpen(file));
        EXPECT_TRUE(responder.seen().isEmpty());
    }
    processEvents();
    // Cleared after the load so that only the view's two calls are checked.
    m_memAPI->clearDirty();
    ListCounter counter;
    scenes()->registerObserver(&counter);
    MISCSettingsTab* own = view()->sceneTab()->miscTab();
    QSignalSpy rebuilt(own, &MISCSettingsTab::sceneListRebuilt);
    QSignalSpy placed(own, &MISCSettingsTab::selectionPlaced);
    // Together the two calls give two rebuilds and one placement of the selection.
    view()->setMISCNonSelect();
    view()->updateMISCSelect();
    processEvents();
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(placed.count(), 1);
    EXPECT_EQ(storedName(3), "Sc\xE9ne 4");
    EXPECT_EQ(storedName(7), "Plain");
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(m_memAPI->isDirty());
    EXPECT_EQ(own->findChild<TextEditController*>("m_pSceneNameEdit_8")->string(), "Plain");
    // The editor shows the decoded name while the library keeps the bytes as stored.
    EXPECT_EQ(own->findChild<TextEditController*>("m_pSceneNameEdit_4")->string(),
              MISCSettingsTab::decodeSceneName("Sc\xE9ne 4"));
    scenes()->unregisterObserver(&counter);
}

} // namespace
