// The main window following a connected processor, offscreen over the real memory API with a recording
// device model playing the processor: online and offline, the busy overlay, the messages of every error
// code, the passcode retry, the alarms, the emergency banner, the Dante lock and the meter section's stream
// by the window's online state.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "MeterSection.h"
#include "ModalResponder.h"
#include "PasscodeStore.h"
#include "PushButtonController.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

struct Box
{
    int icon;
    QString text;
    bool operator==(const Box& o) const { return icon == o.icon && text == o.text; }
};

void PrintTo(const Box& b, std::ostream* os)
{
    *os << "{" << b.icon << ", \"" << b.text.toStdString() << "\"}";
}

class EditorWindowOnlineTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        PasscodeStore::setSessionOnly(true);
        m_memAPI = std::make_unique<VeskMemAPI>();
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
        processEvents();
        RecordingDeviceModel::Answers a;
        a.name = "Vesk-A";
        a.version = "1.2.0";
        m_model.setAnswers(a);
        m_memAPI->connectDeviceModel(&m_model);
        processEvents();
    }
    void TearDown() override
    {
        m_memAPI->disconnectDeviceModel();
        m_window.reset();
        m_memAPI.reset();
        GuiTest::TearDown();
    }

    template <typename T = QWidget> T* child(const char* name) const { return m_window->findChild<T*>(name); }
    bool masked() const { return !child("m_pViewMask")->isHidden() && !child("m_pTitleBarMask")->isHidden(); }
    QString message() const { return child<QLabel>("m_pMessageLabel")->text(); }
    void answer(std::function<void(RecordingDeviceModel::Answers&)> change)
    {
        RecordingDeviceModel::Answers a = m_model.answers();
        change(a);
        m_model.setAnswers(a);
    }
    // Answers the next box with Ok and records its icon and text.
    void expectBox(ModalResponder& responder)
    {
        responder.respond([this](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            m_boxes.push_back({box->icon(), box->text()});
            box->button(QMessageBox::Ok)->click();
        });
    }
    // Reports from the device task: the error code is captured there, the rest runs queued.
    template <typename F> void fromTask(F call)
    {
        std::thread task(call);
        task.join();
        processEvents();
    }
    bool buttonShows(const char* image) const
    {
        return child<PushButtonController>("m_pSelectDeviceButton")->pixmaps().toImage() ==
               QPixmap(QString::fromLatin1(image)).toImage();
    }

    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
    RecordingDeviceModel m_model;
    std::vector<Box> m_boxes;
};

TEST_F(EditorWindowOnlineTest, SynchronisationTakesTheWindowOnlineAndALostConnectionTakesItOffline)
{
    EditorWindow& w = *m_window;
    QSignalSpy online(&w, &EditorWindow::onlineChanged);
    QSignalSpy interrupted(&w, &EditorWindow::interrupted);
    ModalResponder responder;
    EXPECT_TRUE(buttonShows(":/Editor/Images/btn_offline.png"));

    fromTask([&w] { w.synchronizeEnter(); });
    EXPECT_TRUE(masked());
    EXPECT_EQ(message(), QStringLiteral("Syncing With Vesk-A"));
    EXPECT_TRUE(child("m_pProgressBar")->isHidden());
    EXPECT_EQ(interrupted.count(), 1);
    fromTask([&w] { w.synchronizeProgress(40); });
    EXPECT_FALSE(child("m_pProgressBar")->isHidden());
    EXPECT_EQ(child<QProgressBar>("m_pProgressBar")->value(), 40);
    fromTask([&w] { w.synchronizeComplete(); });
    EXPECT_FALSE(masked());
    EXPECT_TRUE(w.isOnline());
    EXPECT_EQ(online.count(), 1);
    EXPECT_EQ(w.deviceMACAddress(), QStringLiteral("00:11:22:33:44:55"));
    EXPECT_EQ(w.deviceVersion(), QStringLiteral("1.2.0"));
    EXPECT_TRUE(buttonShows(":/Editor/Images/btn_online.png"));
    // A later synchronisation (a pushed setup) ends online without a message.
    w.synchronizeEnter();
    w.synchronizeComplete();
    EXPECT_EQ(online.count(), 1);

    // A lost connection: the client types and the alarm item are cleared, then the message.
    for (int x = 0; x < 4; ++x) {
        ASSERT_TRUE(m_memAPI->setValue(187, x, 0, 1));
    }
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x008)); // a bit no alarm kind uses
    processEvents();
    m_model.clearCalls();
    expectBox(responder);
    w.setOnline(false);
    EXPECT_FALSE(w.isOnline());
    EXPECT_EQ(online.count(), 2);
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Information, "Connection to Vesk has been lost."}}));
    std::vector<std::vector<int>> written;
    for (const auto& call : m_model.calls("setValue")) {
        written.push_back(call.ints);
    }
    EXPECT_EQ(written, (std::vector<std::vector<int>>{
                           {187, 0, 0, 0}, {187, 1, 0, 0}, {187, 2, 0, 0}, {187, 3, 0, 0}, {189, 0, 0, 0}}));
    EXPECT_TRUE(buttonShows(":/Editor/Images/btn_offline.png"));

    // Already offline: nothing, unless the first synchronisation is still running.
    w.setOnline(false);
    w.offline();
    EXPECT_EQ(online.count(), 2);
    w.synchronizeEnter();
    expectBox(responder);
    w.setOnline(false);
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(online.count(), 2);
    w.synchronizeComplete();

    // The user's own disconnect is silent.
    EXPECT_TRUE(w.isOnline());
    w.offline();
    EXPECT_FALSE(w.isOnline());
    processEvents();
    EXPECT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

// The meter section learns the online state from the window's own change: it starts and stops the monitor
// meter stream while shown, and a change it missed while hidden is what it acts on when shown again.
TEST_F(EditorWindowOnlineTest, MeterSectionFollowsTheWindowsOnlineChange)
{
    EditorWindow& w = *m_window;
    const MeterSection* meters = w.meterSection();
    w.show();
    processEvents();
    ASSERT_TRUE(meters->isVisible());
    auto requests = [this] { return m_model.takeMonitorMeterRequests(); };
    const std::vector<std::string> start = {"start 30"}, stop = {"stop"}, none;
    requests();

    fromTask([&w] { w.synchronizeEnter(); });
    fromTask([&w] { w.synchronizeComplete(); });
    ASSERT_TRUE(w.isOnline());
    EXPECT_EQ(requests(), start);
    EXPECT_TRUE(meters->meterTimer().isActive());

    ModalResponder responder;
    expectBox(responder);
    w.setOnline(false);
    EXPECT_EQ(requests(), stop);
    EXPECT_FALSE(meters->meterTimer().isActive());

    // Online again while the patch view hides the section: nothing yet, the stream starts on its return.
    w.selectPatchView();
    processEvents();
    ASSERT_FALSE(meters->isVisible());
    w.synchronizeEnter();
    w.synchronizeComplete();
    ASSERT_TRUE(w.isOnline());
    EXPECT_EQ(requests(), none);
    w.selectMainView();
    processEvents();
    ASSERT_TRUE(meters->isVisible());
    EXPECT_EQ(requests(), start);
    EXPECT_TRUE(meters->meterTimer().isActive());
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, EverySynchronisationErrorCodeHasItsMessage)
{
    const std::vector<std::pair<int, Box>> cases = {
        {1, {QMessageBox::Critical, "Transfer error"}},
        {2, {QMessageBox::Critical, "Data error"}},
        {3, {QMessageBox::Critical, "Timed out"}},
        {4, {QMessageBox::Information, "Connection to Vesk has been lost."}},
        {5,
         {QMessageBox::Critical,
          "Connection Refused\nThe selected Vesk has already reached the maximum number of connected "
          "devices."}},
        {7, {QMessageBox::Critical, "Error"}},
        {-1, {QMessageBox::Critical, "Error"}},
        {1000, {QMessageBox::Critical, "Error"}},
    };
    EditorWindow& w = *m_window;
    ModalResponder responder;
    for (const auto& c : cases) {
        m_boxes.clear();
        // Online when it fails: the captured code keeps the lost-connection message away.
        w.synchronizeEnter();
        w.synchronizeComplete();
        w.synchronizeEnter();
        answer([&c](RecordingDeviceModel::Answers& a) { a.synchronizeError = c.first; });
        expectBox(responder);
        fromTask([&w] { w.synchronizeError(); });
        EXPECT_EQ(m_boxes, (std::vector<Box>{c.second})) << c.first;
        EXPECT_FALSE(w.isOnline());
        EXPECT_FALSE(w.isSynchronizing());
        EXPECT_FALSE(masked());
    }
    // No code recorded and no processor left: the lost connection.
    m_boxes.clear();
    answer([](RecordingDeviceModel::Answers& a) { a.synchronizeError = 0; });
    m_memAPI->disconnectDeviceModel();
    expectBox(responder);
    w.synchronizeError();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Information, "Connection to Vesk has been lost."}}));
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, InvalidPasscodeAsksForAnotherAndKeepsTheStoredOneWhenNotTaken)
{
    EditorWindow& w = *m_window;
    w.storePasscode(QStringLiteral("1234"));
    answer([](RecordingDeviceModel::Answers& a) { a.synchronizeError = 6; });
    ModalResponder responder;
    QStringList dialogs;
    for (bool accept : {true, false}) {
        expectBox(responder);
        responder.respond([&dialogs, accept](QWidget* widget) {
            dialogs << QString::fromLatin1(widget->metaObject()->className());
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (auto* edit = widget->findChild<QLineEdit*>()) {
                edit->setText(QStringLiteral("9999"));
            }
            accept ? dialog->accept() : dialog->reject();
        });
        fromTask([&w] { w.synchronizeError(); });
    }
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Invalid passcode"},
                                         {QMessageBox::Critical, "Invalid passcode"}}));
    EXPECT_EQ(dialogs, (QStringList{"PasscodeDialog", "PasscodeDialog"}));
    // No processor took the new passcode (the device dialog refused the retry): the stored one stays.
    EXPECT_EQ(w.passcode(), QStringLiteral("1234"));
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, FirmwareUpdateMessagesAndTheOverlayItSharesWithASynchronisation)
{
    EditorWindow& w = *m_window;
    ModalResponder responder;
    answer([](RecordingDeviceModel::Answers& a) { a.firmwareMessage = "<b>Writing</b> flash"; });
    fromTask([&w] { w.synchronizeEnter(); });
    fromTask([&w] { w.firmwareUpdateEnter(); });
    EXPECT_FALSE(child("m_pProgressBar")->isHidden());
    EXPECT_TRUE(child("m_pSubProgressBar")->isHidden());
    EXPECT_EQ(message(), QString());
    fromTask([&w] { w.synchronizeProgress(90); }); // the update owns the bars
    EXPECT_EQ(child<QProgressBar>("m_pProgressBar")->value(), 0);
    fromTask([&w] { w.firmwareUpdateProgress(1, 2, 30, 60); });
    EXPECT_EQ(child<QProgressBar>("m_pProgressBar")->value(), 30);
    EXPECT_FALSE(child("m_pSubProgressBar")->isHidden());
    EXPECT_EQ(child<QProgressBar>("m_pSubProgressBar")->value(), 60);
    // The processor's text is shown as it is, never as markup.
    EXPECT_EQ(message(), QStringLiteral("<b>Writing</b> flash"));
    EXPECT_EQ(child<QLabel>("m_pMessageLabel")->textFormat(), Qt::PlainText);
    fromTask([&w] { w.firmwareUpdateProgress(1, 2, 35, 0); });
    EXPECT_TRUE(child("m_pSubProgressBar")->isHidden());

    expectBox(responder);
    fromTask([&w] { w.firmwareUpdateComplete(); });
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Information, "Update has been completed."}}));
    EXPECT_TRUE(masked()); // the synchronisation still runs
    EXPECT_EQ(message(), QStringLiteral("Syncing With Vesk-A"));
    EXPECT_TRUE(child("m_pProgressBar")->isHidden());
    w.synchronizeComplete();
    EXPECT_FALSE(masked());

    const std::vector<std::pair<int, Box>> cases = {
        {1, {QMessageBox::Critical, "Update failed.\nTransfer error"}},
        {2, {QMessageBox::Critical, "Update failed.\nData error"}},
        {3, {QMessageBox::Critical, "Update failed.\nTimed out"}},
        {4, {QMessageBox::Information, "Connection to Vesk has been lost."}},
        {5, {QMessageBox::Critical, "Update failed."}},
        {-3, {QMessageBox::Critical, "Update failed."}},
    };
    for (const auto& c : cases) {
        m_boxes.clear();
        w.firmwareUpdateEnter();
        answer([&c](RecordingDeviceModel::Answers& a) { a.firmwareUpdateError = c.first; });
        expectBox(responder);
        fromTask([&w] { w.firmwareUpdateError(); });
        EXPECT_EQ(m_boxes, (std::vector<Box>{c.second})) << c.first;
        EXPECT_FALSE(masked());
        EXPECT_FALSE(w.isFirmwareUpdating());
    }
    // Code 0 reported and 0 read again: no box.
    answer([](RecordingDeviceModel::Answers& a) { a.firmwareUpdateError = 0; });
    w.firmwareUpdateEnter();
    w.firmwareUpdateError();
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, BusyProcessorOverlayWaitsForTheSynchronisationToEnd)
{
    EditorWindow& w = *m_window;
    QSignalSpy interrupted(&w, &EditorWindow::interrupted);
    answer([](RecordingDeviceModel::Answers& a) { a.runStatus = 1; });
    fromTask([&w] { w.updateRunStatus(); });
    EXPECT_TRUE(masked());
    EXPECT_EQ(message(), QStringLiteral("Please wait"));
    EXPECT_TRUE(child("m_pProgressBar")->isHidden());
    EXPECT_EQ(interrupted.count(), 1);
    answer([](RecordingDeviceModel::Answers& a) { a.runStatus = 0; });
    w.updateRunStatus();
    EXPECT_FALSE(masked());

    w.synchronizeEnter();
    answer([](RecordingDeviceModel::Answers& a) { a.runStatus = 2; });
    w.updateRunStatus();
    EXPECT_EQ(message(), QStringLiteral("Syncing With Vesk-A"));
    w.synchronizeComplete();
    EXPECT_TRUE(masked());
    EXPECT_EQ(message(), QStringLiteral("Please wait"));
    answer([](RecordingDeviceModel::Answers& a) { a.runStatus = 0; });
    w.updateRunStatus();
    EXPECT_FALSE(masked());
    EXPECT_FALSE(w.isBusy());
}

TEST_F(EditorWindowOnlineTest, EmergencyBannerDanteLockAndVersionWarnings)
{
    EditorWindow& w = *m_window;
    QWidget* banner = child("m_pEmergencyModeLabel");
    answer([](RecordingDeviceModel::Answers& a) { a.runMode = "emergency"; });
    fromTask([&w] { w.updateRunMode(); });
    EXPECT_FALSE(banner->isHidden());
    w.blinkEmergencyMode();
    EXPECT_TRUE(banner->isHidden());
    w.blinkEmergencyMode();
    EXPECT_FALSE(banner->isHidden());
    answer([](RecordingDeviceModel::Answers& a) { a.runMode = "emergencyX"; });
    w.updateRunMode();
    EXPECT_TRUE(banner->isHidden());

    QSignalSpy dante(&w, &EditorWindow::danteLockChanged);
    answer([](RecordingDeviceModel::Answers& a) { a.danteLock = true; });
    fromTask([&w] { w.updateDanteLockStatus(); });
    w.updateDanteLockStatus();
    EXPECT_TRUE(w.danteLockStatus());
    EXPECT_EQ(dante.count(), 1);

    ModalResponder responder;
    expectBox(responder);
    expectBox(responder);
    fromTask([&w] { w.compatibleCodeMismatch(true); });
    w.compatibleCodeMismatch(false);
    EXPECT_EQ(m_boxes, (std::vector<Box>{
                           {QMessageBox::Warning,
                            "Version mismatch. Vesk Editor needs to be updated to the latest version."},
                           {QMessageBox::Warning,
                            "Version mismatch. Vesk firmware needs to be updated to the latest version."}}));
}

TEST_F(EditorWindowOnlineTest, AlarmsAreAnnouncedOneBoxEachLastKindFirst)
{
    EditorWindow& w = *m_window;
    QWidget* icon = child("m_pAlarmIcon");
    ModalResponder responder;
    expectBox(responder);
    expectBox(responder);
    // Fan (kind 0) and low battery (kind 1) in one change; the processor reports it on its task.
    fromTask([this] { m_model.feedValue(189, 0, 0, 0x002 | 0x080); });
    EXPECT_TRUE(waitFor([this] { return m_boxes.size() == 2; }));
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Battery is low."},
                                         {QMessageBox::Critical, "Cooling fan is not working."}}));
    EXPECT_FALSE(icon->isHidden());

    // A bit that stays set is not announced again; a new one is, alone.
    m_boxes.clear();
    expectBox(responder);
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x002 | 0x080 | 0x200));
    processEvents();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "DC power supply is not supplied."}}));
    // Other bits are ignored.
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x002 | 0x080 | 0x200 | 0x008));
    processEvents();
    EXPECT_EQ(m_boxes.size(), 1u);

    // Going offline clears the alarm item and so the icon.
    w.synchronizeEnter();
    w.synchronizeComplete();
    w.offline();
    processEvents();
    EXPECT_TRUE(icon->isHidden());
    EXPECT_EQ(m_memAPI->getValue(189, 0, 0, nullptr), 0);

    // Raised again after being cleared: announced again.
    m_boxes.clear();
    expectBox(responder);
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x001));
    processEvents();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Dante error has occurred."}}));
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, DoubleClickDismissesTheShownAlarmAndARaisedOneIsAnnouncedAgain)
{
    QWidget* icon = child("m_pAlarmIcon");
    auto doubleClick = [icon] {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5),
                          QPointF(icon->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(icon, &event);
    };
    ModalResponder responder;
    // While the fan alarm still waits behind the battery's box, a double click dismisses nothing.
    responder.respond([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        m_boxes.push_back({box->icon(), box->text()});
        // From the box's own event loop, where a box the click might open is answered, not waited for.
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(0, box, [guard, doubleClick] {
            doubleClick();
            if (guard) {
                guard->button(QMessageBox::Ok)->click();
            }
        });
    });
    expectBox(responder);
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x002 | 0x080));
    processEvents();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Battery is low."},
                                         {QMessageBox::Critical, "Cooling fan is not working."}}));

    // The icon shows the fan, announced last; it is still raised, so dismissing it brings its message back.
    m_boxes.clear();
    expectBox(responder);
    doubleClick();
    processEvents();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Cooling fan is not working."}}));
    EXPECT_FALSE(icon->isHidden());

    // The fan stops: the icon goes back to the battery, which a double click dismisses and announces again.
    m_boxes.clear();
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0x080));
    processEvents();
    EXPECT_TRUE(m_boxes.empty());
    expectBox(responder);
    doubleClick();
    processEvents();
    EXPECT_EQ(m_boxes, (std::vector<Box>{{QMessageBox::Critical, "Battery is low."}}));

    // Nothing raised: no icon, and a double click on it brings nothing.
    m_boxes.clear();
    ASSERT_TRUE(m_memAPI->setValue(189, 0, 0, 0));
    processEvents();
    EXPECT_TRUE(icon->isHidden());
    doubleClick();
    processEvents();
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowOnlineTest, ProcessorReportOfRecentSceneZeroShowsTheFirstScene)
{
    EditorWindow& w = *m_window;
    QPushButton* pullDown = child<QPushButton>("m_pFileLabel");
    // Library slots of their own (acting locally online); the processor then reports its recent scene. The
    // model holds the item's stored form: library index n as n + 1, none as 0.
    ISceneManager* scenes = m_memAPI->getSceneIF();
    ASSERT_TRUE(scenes->empty(0, 0));
    ASSERT_TRUE(scenes->empty(1, 0));
    const struct
    {
        int stored, recent;
        const char* shown;
    } reports[] = {{2, 1, "Scene 2"}, {1, 0, "Scene 1"}, {0, -1, "---"}, {1, 0, "Scene 1"}};
    for (const auto& r : reports) {
        fromTask([this, &r] { m_model.feedValue(EditorWindow::kDevSceneRecentNum, 0, 0, r.stored); });
        EXPECT_EQ(w.recentSceneNumber(), r.recent) << r.stored;
        EXPECT_EQ(pullDown->text(), QString::fromLatin1(r.shown)) << r.stored;
    }
}

} // namespace
