// Connecting through the device dialog against the processor simulator on a veth pair: both directions,
// offline, identify, a refused TCP connection, a lost processor and the passcode retry. After every path no
// device model is left attached to the memory API.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <atomic>
#include <gtest/gtest.h>

#include "DialogSimulatorFixture.h"
#include "IdentifyButton.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"
#include "oswrap.h"
#include "oswrap_test.h"

namespace {

using SimulatorDialog = DialogSimulatorFixture;

// A task-layer clock that stands still until a test moves it (the fixture restores the clock afterwards).
std::atomic<uint32_t> s_frozenMs{0};

uint32_t frozenMs()
{
    return s_frozenMs.load();
}

TEST_F(SimulatorDialog, ConnectBothDirectionsAndOffline)
{
    START_SIMULATOR({"--device-name", "Control Room"});
    ASSERT_EQ(1, m_dialog->findChild<QListWidget*>(QStringLiteral("m_pInterfaceList"))->count());
    EXPECT_FALSE(m_dialog->interfaceAddress().isEmpty());
    ASSERT_TRUE(chooseDevice());
    EXPECT_EQ(QStringLiteral("Control Room"), table()->item(0, 0)->text());
    EXPECT_EQ(QStringLiteral("10.200.0.2"), table()->item(0, 1)->text());
    m_dialog->setPasscode(QStringLiteral("1234"));

    for (const char* connectButton : {"m_pConnectDeviceToEditor", "m_pConnectEditorToDevice"}) {
        m_dialog->show();
        ASSERT_TRUE(button(connectButton)->isEnabled()) << connectButton;
        button(connectButton)->click();
        ASSERT_TRUE(waitReal([this] { return connected(); }, 5000)) << connectButton;
        EXPECT_EQ(QString::fromLatin1(kSimulatorMac), m_dialog->deviceAddress());
        // The dialog closes itself once connected.
        EXPECT_TRUE(waitReal([this] { return !m_dialog->isVisible(); }, 2000));
        EXPECT_TRUE(button("m_pOfflineButton")->isEnabled());
        EXPECT_FALSE(button("m_pConnectDeviceToEditor")->isEnabled()); // the device in use
        EXPECT_TRUE(table()->isEnabled());

        const int offlineBefore = m_window.offlineCalls;
        button("m_pOfflineButton")->click();
        EXPECT_FALSE(attached());
        EXPECT_EQ(offlineBefore + 1, m_window.offlineCalls);
        EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());
        EXPECT_TRUE(waitReal([&] { return events("^scp close") >= 1 + offlineBefore; }, 3000));
        EXPECT_TRUE(button(connectButton)->isEnabled());
        EXPECT_FALSE(button("m_pOfflineButton")->isEnabled());
    }
    EXPECT_EQ(2, events("^scp handshake"));
}

// The first synchronisation: from the processor an Administrator fetches everything, every other user type
// only the current setup; towards the processor everything goes.
TEST_F(SimulatorDialog, FirstSynchronisationByDirectionAndUserType)
{
    START_SIMULATOR({});
    ASSERT_TRUE(chooseDevice());
    struct Case
    {
        IEditorWindow::UserType type;
        const char* button;
        const char* transfer; // simulator event
    };
    const Case cases[] = {
        {IEditorWindow::Administrator, "m_pConnectDeviceToEditor", "^sync transfer Vsk2Ed ALL begin"},
        {IEditorWindow::AdvancedUser, "m_pConnectDeviceToEditor",
         "^sync transfer Vsk2Ed current_setup begin"},
        {IEditorWindow::BasicUser, "m_pConnectDeviceToEditor", "^sync transfer Vsk2Ed current_setup begin"},
        {IEditorWindow::Administrator, "m_pConnectEditorToDevice", "^sync transfer Ed2Vsk ALL begin"},
    };
    for (const Case& c : cases) {
        m_window.setUserType(c.type);
        const int before = events(c.transfer);
        ASSERT_TRUE(button(c.button)->isEnabled()) << c.type << c.button;
        button(c.button)->click();
        ASSERT_TRUE(waitReal([this] { return connected(); }, 5000)) << c.transfer;
        EXPECT_TRUE(waitReal([&] { return events(c.transfer) == before + 1; }, 5000)) << c.transfer;
        button("m_pOfflineButton")->click();
        EXPECT_FALSE(attached());
    }
}

// Forty other units answer every discovery query before the simulator does: it is still listed, connects and
// synchronises, as the task layer's pools keep what a connection needs.
TEST_F(SimulatorDialog, CrowdedNetworkStillConnectsAndSynchronises)
{
    START_SIMULATOR({"--ksdp-extra-units", "40"});
    // Chosen wherever its row is: the others answer first.
    ASSERT_TRUE(
        waitReal([this] { return m_dialog->setDeviceAddress(QString::fromLatin1(kSimulatorMac)); }, 20000))
        << table()->rowCount() << " rows";
    EXPECT_TRUE(waitReal([this] { return table()->rowCount() == 41; }, 5000)) << table()->rowCount();
    button("m_pConnectEditorToDevice")->click();
    ASSERT_TRUE(waitReal([this] { return connected(); }, 5000));
    EXPECT_TRUE(waitReal([this] { return events("^sync transfer Ed2Vsk ALL done") == 1; }, 20000));
    EXPECT_EQ(0, events("^sync transfer \\S+ \\S+ failed"));
    EXPECT_EQ(0, events("^tftp request again"));
    button("m_pOfflineButton")->click();
    EXPECT_FALSE(attached());
}

TEST_F(SimulatorDialog, ConnectingStateRefusesCloseAndEscape)
{
    // The simulator holds back its handshake answers, so the connection stays in progress.
    START_SIMULATOR({"--handshake-missing", "all"});
    ASSERT_TRUE(chooseDevice());
    m_dialog->show();
    button("m_pConnectDeviceToEditor")->click();
    EXPECT_EQ(Qt::WaitCursor, m_dialog->cursor().shape());
    EXPECT_FALSE(table()->isEnabled());
    EXPECT_FALSE(m_dialog->findChild<QListWidget*>(QStringLiteral("m_pInterfaceList"))->isEnabled());
    for (const char* name : {"m_pOfflineButton", "m_pConnectEditorToDevice", "m_pConnectDeviceToEditor"}) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    m_dialog->close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(m_dialog.get(), &escape);
    processEvents();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(attached());
    m_dialog->hide(); // from here the responder answers the failure box
    // The handshake never completes; the command time-out ends the attempt as a failure.
    responder().answerMessageBox(QMessageBox::Ok);
    ASSERT_TRUE(waitReal([this] { return responder().seen().size() == 1; }, 8000));
    EXPECT_EQ(QStringLiteral("Failed to connect to Vesk."), responder().seen()[0].text);
    EXPECT_EQ(Qt::ArrowCursor, m_dialog->cursor().shape());
    EXPECT_TRUE(button("m_pConnectDeviceToEditor")->isEnabled());
    EXPECT_FALSE(attached());
}

TEST_F(SimulatorDialog, IdentifyThenDisconnectAfterHalfASecond)
{
    // On the field clock until the device is listed; from then on the task layer's clock moves only when the
    // test moves it, and nothing else here needs it to. It stops a second ahead of where it was read, so no
    // timer another task started meanwhile sees it step back (which a timer takes for its expiry).
    START_SIMULATOR({}, 1);
    ASSERT_TRUE(chooseDevice());
    uint32_t now = 0;
    oswrap_Get1msCount(&now);
    s_frozenMs = now + 1000;
    oswrap_testSetMsClock(frozenMs);
    auto* identify = qobject_cast<IdentifyButton*>(table()->cellWidget(0, 2));
    ASSERT_NE(nullptr, identify);
    identify->click();
    EXPECT_FALSE(button("m_pConnectDeviceToEditor")->isEnabled());
    ASSERT_TRUE(waitReal([this] { return events("^identify 0") == 1; }, 5000));
    EXPECT_EQ(1, events("^identify 1"));
    processEvents();

    // Still identifying 499 ms after the pair went out; closed at 500, by the dialog's own timer.
    s_frozenMs += 499;
    m_dialog->checkIdentifyTimers();
    processEvents();
    EXPECT_FALSE(button("m_pConnectDeviceToEditor")->isEnabled());
    EXPECT_EQ(0, events("^scp close"));
    s_frozenMs += 1;
    EXPECT_TRUE(waitReal([this] { return button("m_pConnectDeviceToEditor")->isEnabled(); }, 3000));
    ASSERT_TRUE(waitReal([this] { return events("^scp close") == 1; }, 3000));
    EXPECT_FALSE(attached()); // identify never attaches a model
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());

    // On the connected device identify goes over the existing connection, which no time-out closes.
    button("m_pConnectDeviceToEditor")->click();
    ASSERT_TRUE(waitReal([this] { return connected(); }, 5000));
    identify = qobject_cast<IdentifyButton*>(table()->cellWidget(0, 2));
    identify->click();
    ASSERT_TRUE(waitReal([this] { return events("^identify 0") == 2; }, 3000));
    s_frozenMs += 600;
    m_dialog->checkIdentifyTimers();
    processEvents();
    EXPECT_EQ(1, events("^scp close"));
    EXPECT_TRUE(attached());
    button("m_pOfflineButton")->click();
    EXPECT_FALSE(attached());
}

TEST_F(SimulatorDialog, RefusedTcpShowsFailure)
{
    START_SIMULATOR({"--scp-port", "-1"});
    ASSERT_TRUE(chooseDevice());
    responder().answerMessageBox(QMessageBox::Ok);
    button("m_pConnectDeviceToEditor")->click();
    ASSERT_TRUE(waitReal([this] { return responder().seen().size() == 1; }, 5000));
    const ModalResponder::Seen& box = responder().seen()[0];
    EXPECT_EQ(QStringLiteral("Failed to connect to Vesk."), box.text);
    EXPECT_EQ(QStringLiteral("Select Vesk"), box.title);
    EXPECT_EQ(1, box.buttons.size());
    EXPECT_FALSE(attached());
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());
    EXPECT_TRUE(button("m_pConnectDeviceToEditor")->isEnabled()); // still chosen

    // The same for identify: the device leaves the identify list and its buttons come back.
    responder().answerMessageBox(QMessageBox::Ok);
    qobject_cast<IdentifyButton*>(table()->cellWidget(0, 2))->click();
    ASSERT_TRUE(waitReal([this] { return responder().seen().size() == 2; }, 5000));
    EXPECT_TRUE(waitReal([this] { return button("m_pConnectDeviceToEditor")->isEnabled(); }, 1000));
    EXPECT_EQ(0, responder().unexpectedCount());
}

TEST_F(SimulatorDialog, LostProcessorIsDetachedAndReported)
{
    // On the field clock: the first synchronisation (towards the processor, whose own records are only
    // filler) completes and the connection stays up until discovery has not heard the processor for
    // 7000 + 6000 ms.
    START_SIMULATOR({}, 1);
    ASSERT_TRUE(chooseDevice());
    button("m_pConnectEditorToDevice")->click();
    ASSERT_TRUE(waitReal([this] { return connected(); }, 5000));
    ASSERT_TRUE(waitReal([this] { return events("^sync end") == 1; }, 10000));
    ASSERT_EQ(0u, m_pair.command("knob ksdp-silent 1").rfind("ok", 0));
    ASSERT_TRUE(waitReal([this] { return !attached(); }, 20000));
    EXPECT_TRUE(waitReal([this] { return table()->rowCount() == 0; }, 2000));
    EXPECT_TRUE(waitReal([this] { return m_window.setOnlineFalseCalls == 1; }, 1000));
    EXPECT_FALSE(button("m_pConnectDeviceToEditor")->isEnabled()); // nothing chosen
    EXPECT_FALSE(button("m_pOfflineButton")->isEnabled());
    EXPECT_TRUE(m_dialog->deviceAddress().isEmpty());
    EXPECT_TRUE(waitReal([this] { return events("^scp close") == 1; }, 2000));
}

TEST_F(SimulatorDialog, PasscodeRetryWaitsForTheRefusedConnection)
{
    START_SIMULATOR({});
    ASSERT_TRUE(chooseDevice());
    m_dialog->setPasscode(QStringLiteral("1111"));
    button("m_pConnectDeviceToEditor")->click();
    ASSERT_TRUE(waitReal([this] { return connected(); }, 5000));
    // The window asks while the refused connection is still open: the retry waits for its end.
    ASSERT_TRUE(m_dialog->retryPasscode(QStringLiteral("2222")));
    EXPECT_EQ(QStringLiteral("2222"), m_dialog->passcode());
    ASSERT_TRUE(waitReal([this] { return events("^scp close") == 1; }, 3000));
    ASSERT_TRUE(waitReal([this] { return events("^scp handshake") == 2 && connected(); }, 5000));
    EXPECT_EQ(1, m_window.setOnlineFalseCalls);

    // With no connection open the retry starts at once; with nothing chosen it is refused.
    button("m_pOfflineButton")->click();
    EXPECT_FALSE(attached());
    ASSERT_TRUE(m_dialog->retryPasscode(QStringLiteral("3333")));
    ASSERT_TRUE(waitReal([this] { return connected(); }, 5000));
    button("m_pOfflineButton")->click();
    table()->setCurrentCell(-1, 0);
    EXPECT_FALSE(m_dialog->retryPasscode(QStringLiteral("4444")));
    EXPECT_EQ(QStringLiteral("3333"), m_dialog->passcode());
    EXPECT_FALSE(attached());
}

} // namespace
