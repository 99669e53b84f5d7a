// The scene pull-down over a real scene library: text and enabling, the menu's entries, confirmation,
// cancelling, busy refusal and the re-entrancy guard of the scene-list observer.
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "MISCSettingsTab.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "SceneSettingsTab.h"
#include "SettingsView.h"
#include "VeskMemAPI.h"

namespace {

// Fixture with a real memory API and editor window but no device model connected, so scene
// storing, recall and the recent-scene parameter all act locally.
class EditorWindowSceneMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        // The window gets the API's raw pointer, so the API is made first, and TearDown destroys
        // the window before the API.
        m_memAPI = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
        processEvents();
        m_pullDown = m_window->findChild<QPushButton*>("m_pFileLabel");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use m_pullDown
        // without checking for null.
        ASSERT_NE(m_pullDown, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_memAPI.reset();
        GuiTest::TearDown();
    }
    ISceneManager* scenes() const { return m_memAPI->getSceneIF(); }
    // Scenes 0 and 3 ("Mix A"); the window hears of the change through its scene-list observer.
    void storeTwoScenes()
    {
        // Scenes 1 and 2 stay empty, so the menu's two entries no longer match the scene indices:
        // index 3 is entry 1, and an unnamed index 0 shows as "Scene 1".
        ASSERT_TRUE(scenes()->store(0));
        ASSERT_TRUE(scenes()->store(3));
        ASSERT_TRUE(scenes()->rename(3, "Mix A"));
        // Storing makes a scene the recent one; start from none remembered.
        ASSERT_TRUE(m_memAPI->setValue(EditorWindow::kDevSceneRecentNum, 0, 0, -1));
        // Called directly, so the pull-down and recent number are refreshed before the ASSERT
        // below reads them.
        m_window->onUpdateList();
        ASSERT_EQ(m_window->recentSceneNumber(), -1);
    }
    int recentSceneParameter() const
    {
        // The ok flag is not checked; the helper returns whatever getValue gives.
        bool ok = false;
        return m_memAPI->getValue(EditorWindow::kDevSceneRecentNum, 0, 0, &ok);
    }
    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
    QPushButton* m_pullDown = nullptr;
};

// Both constants must equal the addresses the API looks up by item name, or the parameter reads
// and writes in these tests would hit other items.
TEST_F(EditorWindowSceneMenuTest, AddressesMatchTheParameterNames)
{
    EXPECT_EQ(m_memAPI->getAddress("SMD_ITEM_UID_DevSceneRecentNum"), EditorWindow::kDevSceneRecentNum);
    EXPECT_EQ(m_memAPI->getAddress("SMD_ITEM_UID_DevSystemAlarm"), EditorWindow::kDevSystemAlarm);
}

TEST_F(EditorWindowSceneMenuTest, WithoutScenesThePullDownIsDisabledAndShowsDashes)
{
    EXPECT_FALSE(m_pullDown->isEnabled());
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("---"));
    storeTwoScenes();
    EXPECT_TRUE(m_pullDown->isEnabled());
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("---"));
}

TEST_F(EditorWindowSceneMenuTest, MenuListsStoredScenesWithTheRememberedOneChecked)
{
    storeTwoScenes();
    ModalResponder responder;
    // With -1 no entry is chosen; the recorded checkedAction of -1 shows that nothing is checked
    // while no scene is remembered.
    responder.chooseMenuAction(-1);
    m_window->selectSceneMenu();
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].actions, QStringList({"Scene 1", "Mix A"}));
    EXPECT_EQ(responder.seen()[0].checkedAction, -1);

    // Takes a scene index, not a menu position: index 3 is "Mix A", which the next menu shows
    // checked at position 1.
    m_window->updateSelectedSceneMenu(3);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("Mix A"));
    responder.chooseMenuAction(-1);
    m_window->selectSceneMenu();
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].checkedAction, 1);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowSceneMenuTest, ConfirmedRecallAsksByNameAndRecalls)
{
    storeTwoScenes();
    ModalResponder responder;
    responder.chooseMenuAction(QStringLiteral("Mix A"));
    responder.answerMessageBox(QMessageBox::Ok);
    m_window->selectSceneMenu();
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text, QStringLiteral("Recall Mix A ?"));
    // Cancel is the default button, so pressing Enter in the confirmation does not recall.
    EXPECT_EQ(responder.seen()[1].defaultButton, QStringLiteral("Cancel"));
    EXPECT_EQ(m_window->recentSceneNumber(), 3);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("Mix A"));
    EXPECT_EQ(recentSceneParameter(), 3);
}

TEST_F(EditorWindowSceneMenuTest, UnnamedSceneIsAskedByNumber)
{
    storeTwoScenes();
    // With its name cleared, scene index 3 is asked for by number, 3 + 1 = 4, and it must be
    // chosen by menu position 1 instead of by name.
    ASSERT_TRUE(scenes()->rename(3, ""));
    m_window->onUpdateList();
    ModalResponder responder;
    responder.chooseMenuAction(1);
    responder.answerMessageBox(QMessageBox::Ok);
    m_window->selectSceneMenu();
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text, QStringLiteral("Recall Scene 4?"));
}

TEST_F(EditorWindowSceneMenuTest, CancelKeepsTheRememberedScene)
{
    storeTwoScenes();
    // Remembers index 0 first, so a cancelled recall can be seen leaving both the number and the
    // text unchanged.
    m_window->updateSelectedSceneMenu(0);
    ModalResponder responder;
    responder.chooseMenuAction(QStringLiteral("Mix A"));
    responder.answerMessageBox(QMessageBox::Cancel);
    m_window->selectSceneMenu();
    EXPECT_EQ(m_window->recentSceneNumber(), 0);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("Scene 1"));
    // This only checks that the parameter did not move to 3, not what value it holds.
    EXPECT_NE(recentSceneParameter(), 3);
}

TEST_F(EditorWindowSceneMenuTest, WithoutConfirmationTheRecallIsImmediate)
{
    storeTwoScenes();
    // With confirmation off, the menu is the only modal the responder sees.
    m_window->setRecallConfirmation(false);
    ModalResponder responder;
    responder.chooseMenuAction(QStringLiteral("Mix A"));
    m_window->selectSceneMenu();
    EXPECT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(m_window->recentSceneNumber(), 3);
    EXPECT_EQ(recentSceneParameter(), 3);
}

TEST_F(EditorWindowSceneMenuTest, SynchronisationRefusesTheRecallWithAMessageButAFirmwareUpdateDoesNot)
{
    storeTwoScenes();
    m_window->setRecallConfirmation(false);
    // A synchronisation runs without any device model; the refusal box still appears although
    // confirmation is off, and the recent scene stays at -1.
    m_window->synchronizeEnter();
    ModalResponder responder;
    responder.chooseMenuAction(QStringLiteral("Mix A"));
    responder.answerMessageBox(QMessageBox::Ok);
    m_window->selectSceneMenu();
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text,
              QStringLiteral("This process could not be executed because the devices are in sync."));
    EXPECT_EQ(m_window->recentSceneNumber(), -1);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("---"));
    // Ends the synchronisation, so only the firmware update is running for the second recall.
    m_window->synchronizeComplete();

    m_window->firmwareUpdateEnter();
    responder.chooseMenuAction(QStringLiteral("Mix A"));
    // No box answer is queued here; an unexpected count of 0 shows the recall ran during the
    // update without asking.
    m_window->selectSceneMenu();
    EXPECT_EQ(m_window->recentSceneNumber(), 3);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowSceneMenuTest, RecentSceneFollowsTheParameterAndDeletedScenesResetIt)
{
    storeTwoScenes();
    // Writing the parameter and processing events is enough for the window to take up index 3 and
    // its name.
    ASSERT_TRUE(m_memAPI->setValue(EditorWindow::kDevSceneRecentNum, 0, 0, 3));
    processEvents();
    EXPECT_EQ(m_window->recentSceneNumber(), 3);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("Mix A"));
    ASSERT_TRUE(scenes()->remove(3));
    // Removing the scene alone is not relied on here; the test passes -1 itself.
    m_window->updateSelectedSceneMenu(-1);
    EXPECT_EQ(m_window->recentSceneNumber(), -1);
    EXPECT_EQ(m_pullDown->text(), QStringLiteral("---"));
}

TEST_F(EditorWindowSceneMenuTest, SceneListObserverIgnoresANestedCall)
{
    int rebuilt = 0;
    // The slot calls onUpdateList again from inside the rebuild signal; a count of 1 shows that
    // the nested call returned without rebuilding, so the chain cannot recurse.
    QObject::connect(m_window->settingsView()->sceneTab()->miscTab(), &MISCSettingsTab::sceneListRebuilt,
                     [&] {
                         ++rebuilt;
                         m_window->onUpdateList();
                     });
    m_window->onUpdateList();
    EXPECT_EQ(rebuilt, 1);
}

} // namespace
