// The wrong-passcode retry end to end: the main window reports the refused passcode, asks for another with
// PasscodeDialog, and the device dialog connects again once the refused connection has ended; only then is
// the new passcode kept.
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ModalResponder.h"
#include "PasscodeDialog.h"
#include "WindowSimulatorFixture.h"

namespace {

class PasscodeRetry : public WindowSimulatorFixture
{
protected:
    std::vector<std::string> simulatorOptions() const override { return {"--passcode", "1234"}; }
};

TEST_F(PasscodeRetry, WrongPasscodeThenRetry)
{
    m_window->storePasscode(QStringLiteral("1111"));
    dialog()->setPasscode(m_window->passcode());
    ASSERT_TRUE(chooseDevice(8000));

    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok); // "Invalid passcode"
    responder.respond([](QWidget* widget) {
        auto* prompt = qobject_cast<PasscodeDialog*>(widget);
        ASSERT_NE(nullptr, prompt);
        prompt->findChild<QLineEdit*>(QStringLiteral("m_pPasscodeEdit"))->setText(QStringLiteral("1234"));
        prompt->accept();
    });
    button("m_pConnectEditorToDevice")->click();

    ASSERT_TRUE(waitReal([&] { return responder.seen().size() == 2; }, 10000));
    EXPECT_EQ(QStringLiteral("Invalid passcode"), responder.seen()[0].text);
    EXPECT_EQ(QStringLiteral("PasscodeDialog"), responder.seen()[1].className);
    // The refused connection ends, the same processor is connected again and the synchronisation runs.
    EXPECT_TRUE(waitReal([&] { return events("^sync end") == 1; }, 10000));
    EXPECT_EQ(2, events("^scp handshake"));
    EXPECT_EQ(QStringLiteral("1234"), m_window->passcode());
    EXPECT_EQ(QStringLiteral("1234"), dialog()->passcode());
    EXPECT_TRUE(attached());
    EXPECT_EQ(0, responder.unexpectedCount());

    button("m_pOfflineButton")->click();
    EXPECT_FALSE(attached());
}

} // namespace
