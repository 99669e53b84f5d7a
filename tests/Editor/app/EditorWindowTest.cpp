// The main window offscreen over a real memory API and an isolated settings store: construction, preferences,
// rights by user type, passwords, the busy states, closing, the passcode store and the stored window state.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QWindow>
#include <functional>
#include <memory>
#include <thread>

#include "CenterSection.h"
#include "ChannelSection.h"
#include "ChannelStrip.h"
#include "CustomSection.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "KnobController.h"
#include "MainView.h"
#include "MeterSection.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "RecordingDeviceModel.h"
#include "SelectDeviceDialog.h"
#include "SelectedChannelTab.h"
#include "SettingsView.h"
#include "SubView.h"
#include "TabButtonController.h"
#include "VeskMemAPI.h"

namespace {

// The order of these names is the view order the tests rely on: button(view), the rights table and
// the Ctrl+1 to Ctrl+8 shortcuts all index it the same way, so index 5 is the patch view and index
// 6 the settings button.
const char* const kViewButtons[EditorWindow::kViewCount] = {"m_pMainButton",
                                                            "m_pSubButton",
                                                            "m_pMonitorMatrixButton",
                                                            "m_pSpeakerMatrixButton",
                                                            "m_pSpeakerManagementButton",
                                                            "m_pPatchButton",
                                                            "m_pSettingsButton",
                                                            "m_pInformationButton"};

// Each test gets a fresh memory API in SetUp, but the window is built only when the test calls
// makeWindow, so a test can first write the settings store and then see what construction reads
// from it.
class EditorWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Set before any window exists, so every window a test makes sees the same passcode-store
        // mode.
        PasscodeStore::setSessionOnly(true);
        m_memAPI = std::make_unique<VeskMemAPI>();
    }
    // The window was given a raw pointer to the memory API and stores its position when destroyed,
    // so it is destroyed first, while that memory still exists.
    void TearDown() override
    {
        m_window.reset();
        m_memAPI.reset();
        GuiTest::TearDown();
    }

    // Replaces any earlier window. make_unique builds the new window before the old one is
    // released, so tests that need the old one gone first reset m_window themselves.
    EditorWindow& makeWindow()
    {
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
        processEvents(); // the view group examines its buttons one turn after they are added
        return *m_window;
    }
    // Each call opens the same store by organisation and application name, so values written
    // through one temporary are the ones the window reads back.
    static QSettings settings() { return QSettings(QStringLiteral("Norval"), QStringLiteral("Vesk Editor")); }
    // What the main view's sections show of the preferences.
    static bool talkbackMomentary(EditorWindow& w)
    {
        return w.mainView()->customSection()->talkbackButtonBehavior() == CustomSection::Momentary;
    }
    // The channel index is zero-based. The strip and the selected-channel tab must agree, and a
    // mismatch is recorded with the channel number. The strip's flag is the result.
    static bool showsVoiceOver(EditorWindow& w, int channel)
    {
        const bool strip = w.mainView()->channelSection()->strip(channel)->showVoiceOverFlag();
        EXPECT_EQ(w.mainView()->centerSection()->selectedChannelTab()->voiceOverFlag(channel), strip)
            << channel;
        return strip;
    }
    // The SPL lock shows only as a mask widget over the main view: locked means m_pSPLMask is not
    // hidden.
    static bool splLocked(EditorWindow& w)
    {
        return !w.mainView()->findChild<QWidget*>(QStringLiteral("m_pSPLMask"))->isHidden();
    }
    // Returns the first window action whose shortcut equals keys, or null. Rights add and remove
    // actions, so this is how the tests see whether a shortcut exists for the current user type.
    QAction* actionFor(const QKeySequence& keys) const
    {
        for (QAction* action : m_window->actions()) {
            if (action->shortcut() == keys) {
                return action;
            }
        }
        return nullptr;
    }
    // view must be below kViewCount, since it indexes kViewButtons.
    QWidget* button(int view) const { return m_window->findChild<QWidget*>(kViewButtons[view]); }
    QWidget* child(const char* name) const { return m_window->findChild<QWidget*>(name); }
    // Collects the indices of the views that are not hidden, in ascending order. Comparing the
    // result with a one-element vector proves exactly one view shows.
    std::vector<int> visibleViews() const
    {
        std::vector<int> shown;
        for (int i = 0; i < EditorWindow::kViewCount; ++i) {
            if (!m_window->view(i)->isHidden()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // The close event is sent synchronously. A new QCloseEvent starts accepted, so false means the
    // window's close handler ignored it.
    bool requestClose()
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(m_window.get(), &event);
        return event.isAccepted();
    }

    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
};

// The window has a fixed 1360 by 760 size. Every view fills the area below a 34-pixel title band:
// y = 34 and height 760 − 34 = 726.
TEST_F(EditorWindowTest, ConstructsWithMainViewAndMeterSectionAndHiddenMasks)
{
    EditorWindow& w = makeWindow();
    EXPECT_EQ(w.currentView(), 0);
    EXPECT_EQ(visibleViews(), std::vector<int>{0});
    EXPECT_FALSE(w.meterSection()->isHidden());
    EXPECT_EQ(w.meterSection()->pos(), QPoint(0, 34));
    EXPECT_EQ(w.size(), QSize(1360, 760));
    EXPECT_EQ(w.minimumSize(), QSize(1360, 760));
    EXPECT_EQ(w.maximumSize(), QSize(1360, 760));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vesk Editor"));
    EXPECT_TRUE(child("m_pTitleBarMask")->isHidden());
    EXPECT_TRUE(child("m_pViewMask")->isHidden());
    EXPECT_TRUE(child("m_pEmergencyModeLabel")->isHidden());
    EXPECT_TRUE(w.selectDeviceDialog()->isHidden());
    // The view mask lies above the views and the meter section.
    const QObjectList& children = w.children();
    // Among siblings a later child is drawn above an earlier one, so a higher index for the mask
    // means it covers the meter section.
    EXPECT_GT(children.indexOf(child("m_pViewMask")), children.indexOf(w.meterSection()));
    for (int i = 0; i < EditorWindow::kViewCount; ++i) {
        EXPECT_EQ(w.view(i)->geometry(), QRect(0, 34, 1360, 726)) << i;
    }
}

TEST_F(EditorWindowTest, RegistersTheMPlusFacesAndTheFormsResolveToThem)
{
    EditorWindow& w = makeWindow();
    const QFontDatabase database;
    ASSERT_TRUE(database.families().contains(QStringLiteral("M+ 1c")));
    const QStringList styles = database.styles(QStringLiteral("M+ 1c"));
    for (const char* style : {"regular", "medium", "bold"}) {
        EXPECT_TRUE(styles.contains(QLatin1String(style)))
            << style << " in " << styles.join(", ").toStdString();
    }
    // What is drawn, not only what is asked for: a substitute face would report its own family.
    const QFontInfo title(child("m_pTitleLabel")->font()); // "M+ 1c regular", inherited from the window
    EXPECT_EQ(title.family(), "M+ 1c");
    EXPECT_EQ(title.styleName(), "regular");
    EXPECT_EQ(title.pixelSize(), 13);
    QWidget* channelName =
        w.mainView()->centerSection()->selectedChannelTab()->findChild<QWidget*>(QStringLiteral("m_pChName"));
    ASSERT_NE(channelName, nullptr);
    // At 96 dpi, 12 pt is 12 × 96 / 72 = 16 pixels, which is the size checked below.
    const QFontInfo medium(channelName->font()); // "M+ 1c medium" 12 pt
    EXPECT_EQ(medium.family(), "M+ 1c");
    EXPECT_EQ(medium.styleName(), "medium");
    EXPECT_EQ(medium.pixelSize(), 16);
}

// With an empty store, both passwords accept the empty string, the passcode is four spaces and no
// recent scene gives −1, shown as "---".
TEST_F(EditorWindowTest, EmptyStoreGivesTheDefaults)
{
    EditorWindow& w = makeWindow();
    EXPECT_EQ(w.knobOperationType(), KnobController::Linear);
    EXPECT_TRUE(w.recallConfirmation());
    EXPECT_TRUE(w.storeConfirmation());
    EXPECT_FALSE(talkbackMomentary(w));
    EXPECT_FALSE(splLocked(w));
    for (int channel = 0; channel < 8; ++channel) {
        EXPECT_FALSE(showsVoiceOver(w, channel));
    }
    EXPECT_EQ(w.userType(), EditorWindow::Administrator);
    EXPECT_TRUE(w.checkAdministratorPassword(QString()));
    EXPECT_TRUE(w.checkAdvancedUserPassword(QString()));
    EXPECT_EQ(w.passcode(), QStringLiteral("    "));
    EXPECT_EQ(w.recentSceneNumber(), -1);
    EXPECT_EQ(child("m_pFileLabel")->property("text").toString(), QStringLiteral("---"));
}

TEST_F(EditorWindowTest, StoredPreferencesReachTheWindowAndTheViews)
{
    {
        // The store is written in its own scope so this QSettings is gone before the window reads.
        // The stored numbers map as follows: knob type 0 is Rotary, talkback 1 is Momentary, user
        // type 1 is AdvancedUser.
        QSettings s = settings();
        s.setValue("KnobOperationType", 0);
        s.setValue("RecallConfirmation", false);
        s.setValue("StoreConfirmation", false);
        s.setValue("TalkbackButtonBehavior", 1);
        s.setValue("ShowVoiceOverChannel3", true);
        s.setValue("LockSPLLevel", true);
        s.setValue("AdministratorPassword", createPasswordHash("admin"));
        s.setValue("UserType", 1);
    }
    EditorWindow& w = makeWindow();
    EXPECT_EQ(w.knobOperationType(), KnobController::Rotary);
    EXPECT_EQ(w.settingsView()->knobOperationType(), KnobController::Rotary);
    EXPECT_FALSE(w.recallConfirmation());
    EXPECT_FALSE(w.settingsView()->recallConfirmation());
    EXPECT_FALSE(w.storeConfirmation());
    EXPECT_FALSE(w.settingsView()->storeConfirmation());
    EXPECT_TRUE(talkbackMomentary(w));
    EXPECT_EQ(w.subView()->talkbackButtonBehavior(), EditorWindow::Momentary);
    EXPECT_EQ(w.settingsView()->talkbackButtonBehavior(), EditorWindow::Momentary);
    // The voice-over keys are one-based: ShowVoiceOverChannel3 is channel index 2, so index 3
    // stays off.
    EXPECT_TRUE(showsVoiceOver(w, 2));
    EXPECT_TRUE(w.settingsView()->showsVoiceOver(2));
    EXPECT_FALSE(showsVoiceOver(w, 3));
    EXPECT_TRUE(splLocked(w));
    EXPECT_TRUE(w.settingsView()->lockSPLLevel());
    EXPECT_TRUE(w.checkAdministratorPassword("admin"));
    EXPECT_FALSE(w.checkAdministratorPassword(QString()));
    EXPECT_EQ(w.userType(), EditorWindow::AdvancedUser);
    // Button 6 is the settings view, refused to the advanced user as in the rights table further
    // down.
    EXPECT_FALSE(button(6)->isEnabled());
}

TEST_F(EditorWindowTest, PreferenceSettersStoreAndPassOn)
{
    EditorWindow& w = makeWindow();
    // A knob in a hidden view follows too.
    auto* knob = new KnobController(w.view(4));
    w.setKnobOperationType(KnobController::Rotary);
    EXPECT_EQ(knob->operationType(), KnobController::Rotary);
    w.setShowVoiceOver(7, true);
    w.setLockSPLLevel(true);
    w.setTalkbackButtonBehavior(EditorWindow::Momentary);
    w.setRecallConfirmation(false);
    QSettings s = settings();
    // Setters write the same mapping back: Rotary as 0, channel index 7 under
    // ShowVoiceOverChannel8, Momentary as 1.
    EXPECT_EQ(s.value("KnobOperationType").toInt(), 0);
    EXPECT_TRUE(s.value("ShowVoiceOverChannel8").toBool());
    EXPECT_TRUE(s.value("LockSPLLevel").toBool());
    EXPECT_EQ(s.value("TalkbackButtonBehavior").toInt(), 1);
    EXPECT_FALSE(s.value("RecallConfirmation").toBool());
    EXPECT_TRUE(showsVoiceOver(w, 7));
    EXPECT_TRUE(splLocked(w));
    EXPECT_EQ(w.subView()->talkbackButtonBehavior(), EditorWindow::Momentary);
    EXPECT_FALSE(w.recallConfirmation());
}

// Every view button and shortcut against the three user types.
TEST_F(EditorWindowTest, RightsByUserTypeOverEveryButtonAndShortcut)
{
    EditorWindow& w = makeWindow();
    struct Rights
    {
        EditorWindow::UserType type;
        bool views[EditorWindow::kViewCount];
        bool fileShortcuts;
    };
    // Each row gives, for one user type, which of the eight views may be selected and whether the
    // Ctrl+N, Ctrl+O and Ctrl+S actions exist.
    const Rights table[] = {
        {EditorWindow::Administrator, {true, true, true, true, true, true, true, true}, true},
        {EditorWindow::AdvancedUser, {true, true, true, true, true, true, false, true}, false},
        {EditorWindow::BasicUser, {true, false, false, false, false, false, false, true}, false},
    };
    QSignalSpy changed(&w, &EditorWindow::userTypeChanged);
    for (const Rights& r : table) {
        SCOPED_TRACE(int(r.type));
        w.setUserType(r.type);
        EXPECT_EQ(w.userType(), r.type);
        EXPECT_EQ(settings().value("UserType").toInt(), int(r.type));
        // The file shortcuts exist for the administrator only. The four shortcuts checked next
        // exist for every user type.
        for (const int key : {Qt::Key_N, Qt::Key_O, Qt::Key_S}) {
            EXPECT_EQ(actionFor(QKeySequence(Qt::CTRL | key)) != nullptr, r.fileShortcuts) << key;
        }
        for (const QKeySequence& keys :
             {QKeySequence(Qt::CTRL | Qt::Key_M), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
              QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V)}) {
            EXPECT_NE(actionFor(keys), nullptr) << keys.toString().toStdString();
        }
        for (int view = 0; view < EditorWindow::kViewCount; ++view) {
            EXPECT_EQ(button(view)->isEnabled(), r.views[view]) << view;
            // Going back to the main view before each shortcut means a refused shortcut leaves
            // currentView at 0, which tells refusal apart from success. Ctrl+1 to Ctrl+8 map to
            // views 0 to 7.
            w.selectMainView();
            processEvents();
            QAction* shortcut = actionFor(QKeySequence(Qt::CTRL | (Qt::Key_1 + view)));
            ASSERT_NE(shortcut, nullptr);
            shortcut->trigger();
            processEvents();
            EXPECT_EQ(w.currentView(), r.views[view] ? view : 0) << view;
        }
    }
    // There are three calls and three signals. The empty store already starts as Administrator, so
    // the signal is also emitted when the type set equals the current one.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(EditorWindowTest, UserTypeIsHeldByTheWindowNotReReadFromTheStore)
{
    EditorWindow& w = makeWindow();
    w.setUserType(EditorWindow::BasicUser);
    // Another instance (or thread) writing the store does not change this window's rights.
    settings().setValue("UserType", 0);
    EXPECT_EQ(w.userType(), EditorWindow::BasicUser);
    EXPECT_FALSE(button(1)->isEnabled());
}

TEST_F(EditorWindowTest, PasswordsPassAndFail)
{
    EditorWindow& w = makeWindow();
    w.setAdministratorPassword("secret");
    w.setAdvancedUserPassword("mix");
    EXPECT_TRUE(w.checkAdministratorPassword("secret"));
    // The check is case-sensitive, and each password is checked only against its own user type.
    EXPECT_FALSE(w.checkAdministratorPassword("Secret"));
    EXPECT_FALSE(w.checkAdministratorPassword(QString()));
    EXPECT_FALSE(w.checkAdministratorPassword("mix"));
    EXPECT_TRUE(w.checkAdvancedUserPassword("mix"));
    EXPECT_FALSE(w.checkAdvancedUserPassword("secret"));
    // Stored as hashes only.
    QSettings s = settings();
    EXPECT_EQ(s.value("AdministratorPassword").toString(), createPasswordHash("secret"));
    EXPECT_FALSE(s.value("AdministratorPassword").toString().contains("secret"));
    EXPECT_EQ(s.value("AdvancedUserPassword").toString(), createPasswordHash("mix"));
    // Read back by the next window.
    m_window.reset();
    EditorWindow& next = makeWindow();
    EXPECT_TRUE(next.checkAdministratorPassword("secret"));
    EXPECT_FALSE(next.checkAdministratorPassword("wrong"));
}

TEST_F(EditorWindowTest, ViewSwitchingShowsOneViewAndTheMeterSectionWithMainAndSubOnly)
{
    EditorWindow& w = makeWindow();
    QSignalSpy interrupted(&w, &EditorWindow::interrupted);
    w.selectSubView();
    processEvents();
    EXPECT_EQ(visibleViews(), std::vector<int>{1});
    EXPECT_FALSE(w.meterSection()->isHidden());
    w.selectPatchView();
    processEvents();
    EXPECT_EQ(visibleViews(), std::vector<int>{5});
    EXPECT_TRUE(w.meterSection()->isHidden());
    // Each real view change emits interrupted once: sub, then patch, gives 2. The meter section
    // shows only with the main and sub views.
    EXPECT_EQ(interrupted.count(), 2);
    // The view already shown: nothing happens.
    w.selectPatchView();
    processEvents();
    EXPECT_EQ(interrupted.count(), 2);
    w.selectMainView();
    processEvents();
    EXPECT_EQ(visibleViews(), std::vector<int>{0});
    EXPECT_FALSE(w.meterSection()->isHidden());
}

TEST_F(EditorWindowTest, BusyStatesRefuseCloseAndViewSelectionAndShowTheMasks)
{
    EditorWindow& w = makeWindow();
    w.show();
    processEvents();
    QSignalSpy interrupted(&w, &EditorWindow::interrupted);
    w.synchronizeEnter();
    EXPECT_TRUE(w.isBusy());
    EXPECT_FALSE(child("m_pViewMask")->isHidden());
    EXPECT_FALSE(child("m_pTitleBarMask")->isHidden());
    EXPECT_EQ(interrupted.count(), 1);
    EXPECT_FALSE(requestClose());
    w.selectSubView();
    processEvents();
    EXPECT_EQ(w.currentView(), 0);
    // Synchronisation ends here, so the close refused right after comes from the firmware-update
    // state alone. firmwareUpdateError then ends that state too.
    w.synchronizeComplete();
    w.firmwareUpdateEnter();
    EXPECT_FALSE(requestClose());
    w.firmwareUpdateError();
    EXPECT_FALSE(w.isBusy());
    EXPECT_TRUE(child("m_pViewMask")->isHidden());
    // Confirmed once, a repeated close is accepted without asking.
    EXPECT_TRUE(requestClose());
    EXPECT_TRUE(requestClose());
}

TEST_F(EditorWindowTest, ObserverCallsFromATaskThreadAreMovedToTheGuiThread)
{
    EditorWindow& w = makeWindow();
    std::thread task([&w] { w.synchronizeEnter(); });
    task.join();
    // A call made on another thread is queued to the GUI thread. The state changes only once
    // events are processed, which waitFor does while polling.
    EXPECT_FALSE(w.isSynchronizing()); // not yet: queued
    EXPECT_TRUE(waitFor([&w] { return w.isSynchronizing(); }));
}

TEST_F(EditorWindowTest, ChannelCopyAndPasteActOnlyInTheMainView)
{
    EditorWindow& w = makeWindow();
    const int eqOn = m_memAPI->getAddress("SMD_ITEM_UID_ChProcInEqOn");
    const int initial = m_memAPI->getValue(eqOn, 0, 0, nullptr);
    // Trace: if initial is 0, copy holds 0 and the value is set to 1. The paste in the sub view
    // still returns true but leaves 1. The paste in the main view restores 0.
    EXPECT_TRUE(w.channelCopy()); // strip 1 is selected
    m_memAPI->setValue(eqOn, 0, 0, 1 - initial);
    w.selectSubView();
    processEvents();
    EXPECT_TRUE(w.channelPaste());
    EXPECT_EQ(m_memAPI->getValue(eqOn, 0, 0, nullptr), 1 - initial);
    w.selectMainView();
    processEvents();
    EXPECT_TRUE(w.channelPaste());
    EXPECT_EQ(m_memAPI->getValue(eqOn, 0, 0, nullptr), initial);
}

TEST_F(EditorWindowTest, SelectStripCallsTheMainViewOnlyForANewStrip)
{
    EditorWindow& w = makeWindow();
    w.selectStrip(3);
    EXPECT_EQ(w.mainView()->selectedStrip(), 3);
    // The main view is moved behind the window's back. If the window called it again for the
    // unchanged strip 3, the selection would go back to 3.
    w.mainView()->selectStrip(5); // marks whether the window calls again
    w.selectStrip(3);
    EXPECT_EQ(w.mainView()->selectedStrip(), 5);
}

TEST_F(EditorWindowTest, DestructionStoresThePositionAndPositionIsKeptOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    settings().setValue("WindowPositionX", screen.right() - 100);
    settings().setValue("WindowPositionY", screen.top() - 50);
    EditorWindow& w = makeWindow();
    // The stored position is clamped onto the screen: an X of right − 100 would leave most of the
    // 1360-pixel width off-screen, so the right edge is put at screen.right(). For a screen from 0
    // to 1919, x becomes 560. The Y above the top becomes top.
    EXPECT_EQ(w.pos(), QPoint(screen.right() - 1360 + 1, screen.top()));
    w.move(40, 30);
    m_window.reset();
    EXPECT_EQ(settings().value("WindowPositionX").toInt(), 40);
    EXPECT_EQ(settings().value("WindowPositionY").toInt(), 30);
}

TEST_F(EditorWindowTest, OnlyOneStoredCoordinateRestoresNothing)
{
    settings().setValue("WindowPositionX", 300);
    EditorWindow& w = makeWindow();
    const QPoint placed = w.pos();
    // Destroying the window stores both coordinates, so Y is removed and X rewritten to leave
    // again only one coordinate for the second window.
    m_window.reset();
    settings().remove("WindowPositionY");
    settings().setValue("WindowPositionX", 300);
    EXPECT_EQ(makeWindow().pos(), placed);
}

TEST_F(EditorWindowTest, ClearTextPasscodeMovesOutOfTheSettingsFile)
{
    settings().setValue("Passcode", "1234");
    EditorWindow& w = makeWindow();
    // A clear-text passcode found in the store is read, then the key is removed. storePasscode
    // does not put it back, and the device dialog has no passcode until selectDevice hands it
    // over.
    EXPECT_EQ(w.passcode(), QStringLiteral("1234"));
    EXPECT_FALSE(settings().contains("Passcode"));
    w.storePasscode("9876");
    EXPECT_EQ(w.passcode(), QStringLiteral("9876"));
    EXPECT_FALSE(settings().contains("Passcode"));
    EXPECT_EQ(w.selectDeviceDialog()->passcode(), QString());
}

TEST_F(EditorWindowTest, SelectDeviceHandsThePasscodeAndKeepsTheStoredDeviceAddress)
{
    settings().setValue("DeviceAddress", "00:11:22:33:44:55");
    EditorWindow& w = makeWindow();
    w.storePasscode("4321");
    ModalResponder responder;
    // The dialog is rejected at once. A rejected selection must leave the stored device address
    // unchanged while the passcode still reaches the dialog.
    responder.respond([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    w.selectDevice();
    EXPECT_EQ(w.selectDeviceDialog()->passcode(), QStringLiteral("4321"));
    EXPECT_EQ(settings().value("DeviceAddress").toString(), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(responder.seen().size(), 1);
    // Busy: the dialog is not run.
    w.synchronizeEnter();
    w.selectDevice();
    EXPECT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowTest, EmergencyShiftOfflineSendsNothing)
{
    makeWindow();
    QAction* shift = actionFor(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    ASSERT_NE(shift, nullptr);
    ModalResponder responder;
    // Connected, the shortcut asks the model; once the model is gone it reaches nothing.
    RecordingDeviceModel model;
    m_memAPI->connectDeviceModel(&model);
    shift->trigger();
    // While a device model is connected, the shortcut asks it for "emergency". With no model, the
    // triggers reach nothing, the banner stays hidden because no run mode is ever reported, and no
    // modal box is shown.
    EXPECT_EQ(model.calls("setDeviceRunMode"),
              (std::vector<RecordingDeviceModel::Call>{{"setDeviceRunMode", {}, "emergency"}}));
    m_memAPI->disconnectDeviceModel();
    shift->trigger();
    shift->trigger();
    processEvents();
    EXPECT_EQ(model.calls("setDeviceRunMode").size(), 1u);
    EXPECT_TRUE(child("m_pEmergencyModeLabel")->isHidden());
    EXPECT_TRUE(responder.seen().isEmpty());
}

TEST_F(EditorWindowTest, MenuFontIsTheWindowFontAtTwelvePixels)
{
    EditorWindow& w = makeWindow();
    // The menu font keeps the window's family and weight and changes only the pixel size, to 12.
    const QFont menu = w.menuFont();
    EXPECT_EQ(menu.pixelSize(), 12);
    EXPECT_EQ(menu.family(), w.font().family());
    EXPECT_EQ(menu.weight(), w.font().weight());
}

TEST_F(EditorWindowTest, FocusLeavingTheWindowInterruptsButItsOwnPopUpDoesNot)
{
    EditorWindow& w = makeWindow();
    w.show();
    QSignalSpy interrupted(&w, &EditorWindow::interrupted);
    // The offscreen platform reports focus changes of its own while windows are made; each step counts what
    // its own report adds.
    auto added = [&](const std::function<void()>& report) {
        processEvents();
        const int before = interrupted.count();
        report();
        return interrupted.count() - before;
    };
    QDialog dialog(&w);
    dialog.winId(); // its window exists, unshown
    ASSERT_NE(dialog.windowHandle(), nullptr);
    // The application's report of the focus moving to a dialog, back to the window, and to no window at all
    // (the application lost the focus).
    EXPECT_EQ(added([&] { emit qGuiApp->focusWindowChanged(dialog.windowHandle()); }), 1);
    // Focus returning to the window itself does not interrupt. Focus going to another window, or
    // to no window, does.
    EXPECT_EQ(added([&] { emit qGuiApp->focusWindowChanged(w.windowHandle()); }), 0);
    EXPECT_EQ(added([&] { emit qGuiApp->focusWindowChanged(nullptr); }), 1);
    // A pop-up menu of the window takes the focus without interrupting anything.
    QMenu menu(&w);
    menu.addAction(QStringLiteral("entry"));
    menu.popup(w.mapToGlobal(QPoint(10, 10)));
    processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    // The menu is the active pop-up, so focus moving to its window is not an interruption. Focus
    // moving to the dialog while the pop-up is open still is.
    EXPECT_EQ(added([&] { w.focusWindowChange(menu.windowHandle()); }), 0);
    EXPECT_EQ(added([&] { w.focusWindowChange(dialog.windowHandle()); }), 1);
    menu.close();
}

TEST_F(EditorWindowTest, TitleBarDragMovesTheWindowWithTheLeftButtonOnly)
{
    EditorWindow& w = makeWindow();
    w.move(100, 100);
    QWidget* bar = child("m_pTitleBar");
    auto send = [bar](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(5, 5), QPointF(global), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {260, 230}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(w.pos(), QPoint(100, 100));
    send(QEvent::MouseButtonRelease, {260, 230}, Qt::RightButton, Qt::NoButton);
    // The window follows the cursor's offset from the press point: (260, 230) − (200, 200) = (60,
    // 30), so the window moves from (100, 100) to (160, 130). The right button moves nothing.
    send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {260, 230}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.pos(), QPoint(160, 130));
    send(QEvent::MouseButtonRelease, {260, 230}, Qt::LeftButton, Qt::NoButton);
    // The move after release still reports the left button held, yet nothing moves, so the drag
    // ends on the release event, not on the buttons state.
    send(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.pos(), QPoint(160, 130));
}

} // namespace
