// The wrong-passcode retry end to end: the main window reports the refused passcode, asks for another with
// PasscodeDialog, and the device dialog connects again once the refused connection has ended; only then is
// the new passcode kept.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "DialogSimulatorFixture.h"
#include "EditorWindow.h"
#include "PasscodeDialog.h"
#include "SCPDeviceTestSupport.h"
#include "oswrap.h"

namespace {

class PasscodeRetry : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        std::string reason;
        if (!m_pair.start({"--passcode", "1234"}, &reason)) {
            GTEST_SKIP() << reason;
        }
        ASSERT_EQ(0, oswrap_init());
        m_started = true;
        m_memAPI = std::make_unique<VeskMemAPI>();
        m_manager = std::make_unique<SCPDeviceManager>();
        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), m_manager.get());
        processEvents();
    }
    void TearDown() override
    {
        if (m_started) {
            m_window.reset();
            m_manager.reset();
            m_memAPI.reset();
            oswrap_exit();
        }
        GuiTest::TearDown();
    }
    int events(const std::string& regex)
    {
        const std::string answer = m_pair.command("count-events " + regex);
        return answer.rfind("ok ", 0) == 0 ? std::atoi(answer.c_str() + 3) : -1;
    }

    mgrtest::SimulatorPair m_pair;
    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<SCPDeviceManager> m_manager;
    std::unique_ptr<EditorWindow> m_window;
    bool m_started = false;
};

TEST_F(PasscodeRetry, WrongPasscodeThenRetry)
{
    SelectDeviceDialog* dialog = m_window->selectDeviceDialog();
    m_window->storePasscode(QStringLiteral("1111"));
    dialog->setPasscode(m_window->passcode());
    ASSERT_TRUE(DialogSimulatorFixture::waitReal(
        [&] { return dialog->setDeviceAddress(QStringLiteral("02:00:5E:00:53:01")); }, 8000));

    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok); // "Invalid passcode"
    responder.respond([](QWidget* widget) {
        auto* prompt = qobject_cast<PasscodeDialog*>(widget);
        ASSERT_NE(nullptr, prompt);
        prompt->findChild<QLineEdit*>(QStringLiteral("m_pPasscodeEdit"))->setText(QStringLiteral("1234"));
        prompt->accept();
    });
    dialog->findChild<QPushButton*>(QStringLiteral("m_pConnectEditorToDevice"))->click();

    ASSERT_TRUE(DialogSimulatorFixture::waitReal([&] { return responder.seen().size() == 2; }, 10000));
    EXPECT_EQ(QStringLiteral("Invalid passcode"), responder.seen()[0].text);
    EXPECT_EQ(QStringLiteral("PasscodeDialog"), responder.seen()[1].className);
    // The refused connection ends, the same processor is connected again and the synchronisation runs.
    EXPECT_TRUE(DialogSimulatorFixture::waitReal([&] { return events("^sync end") == 1; }, 10000));
    EXPECT_EQ(2, events("^scp handshake"));
    EXPECT_EQ(QStringLiteral("1234"), m_window->passcode());
    EXPECT_EQ(QStringLiteral("1234"), dialog->passcode());
    EXPECT_NE(nullptr, m_memAPI->getDeviceModel());
    EXPECT_EQ(0, responder.unexpectedCount());

    dialog->findChild<QPushButton*>(QStringLiteral("m_pOfflineButton"))->click();
    EXPECT_EQ(nullptr, m_memAPI->getDeviceModel());
}

} // namespace
