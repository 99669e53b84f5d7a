// The Editor tab inside the main window, on the harness's per-test settings store: every control change
// reaches the window and its stored preference (read back after each step), the start-up hand-over including
// stored values the buttons do not offer, the sample-rate rule for channels 5 to 8, and the password dialogs.
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <thread>

#include "ButtonGroupController.h"
#include "CenterSection.h"
#include "ChangePasswordDialog.h"
#include "ChannelSection.h"
#include "ChannelStrip.h"
#include "ColorPushButtonController.h"
#include "CustomSection.h"
#include "EditorSettingsTab.h"
#include "KnobController.h"
#include "MainView.h"
#include "ModalResponder.h"
#include "SelectedChannelTab.h"
#include "SettingsView.h"
#include "SettingsWindowFixture.h"

namespace {

class EditorSettingsTabTest : public SettingsWindowFixture
{
protected:
    EditorSettingsTab* tab() const { return view()->editorTab(); }
    ColorPushButtonController* button(const char* name) const
    {
        return child<ColorPushButtonController>(tab(), name);
    }
    QVariant stored(const char* key) const { return settings().value(QLatin1String(key)); }
    void forget(const char* key) const { settings().remove(QLatin1String(key)); }
};

TEST_F(EditorSettingsTabTest, ControlChangesReachTheWindowAndTheStore)
{
    settings().setValue("KnobOperationType", 0);
    makeWindow();
    processEvents();
    auto* knob = new KnobController(m_window->view(0)); // a knob of the window follows the preference
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* key;
        QVariant expected; // invalid: the key stays absent (nothing reached the window)
    };
    const Step steps[] = {
        {"Linear while Rotary is on", [&] { button("m_pKnobOperationLinearButton")->click(); },
         "KnobOperationType", 1},
        {"Linear again", [&] { button("m_pKnobOperationLinearButton")->click(); }, "KnobOperationType", {}},
        {"Recall off", [&] { button("m_pConfirmationRecallButton")->click(); }, "RecallConfirmation", false},
        {"Recall on", [&] { button("m_pConfirmationRecallButton")->click(); }, "RecallConfirmation", true},
        {"Store off", [&] { button("m_pConfirmationStoreButton")->click(); }, "StoreConfirmation", false},
        {"Momentary", [&] { button("m_pTalkbackButtonBehaviorMomentaryButton")->click(); },
         "TalkbackButtonBehavior", 1},
        {"Channel 3 on", [&] { button("m_pShowVoiceOverChannel3Button")->click(); }, "ShowVoiceOverChannel3",
         true},
        {"Channel 3 off", [&] { button("m_pShowVoiceOverChannel3Button")->click(); }, "ShowVoiceOverChannel3",
         false},
        {"Channel 8 on", [&] { button("m_pShowVoiceOverChannel8Button")->click(); }, "ShowVoiceOverChannel8",
         true},
        {"SPL lock on", [&] { button("m_pSPLLevelLockButton")->click(); }, "LockSPLLevel", true},
        {"recall set as it is", [&] { view()->setRecallConfirmation(true); }, "RecallConfirmation", {}},
        {"recall set off", [&] { view()->setRecallConfirmation(false); }, "RecallConfirmation", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        forget(step.key);
        step.act();
        EXPECT_EQ(stored(step.key), step.expected);
    }
    EXPECT_EQ(m_window->knobOperationType(), KnobController::Linear);
    EXPECT_EQ(knob->operationType(), KnobController::Linear);
    EXPECT_FALSE(m_window->recallConfirmation());
    EXPECT_FALSE(m_window->storeConfirmation());
    EXPECT_EQ(m_window->mainView()->customSection()->talkbackButtonBehavior(), CustomSection::Momentary);
    EXPECT_FALSE(m_window->mainView()->channelSection()->strip(2)->showVoiceOverFlag());
    EXPECT_TRUE(m_window->mainView()->channelSection()->strip(7)->showVoiceOverFlag());
    EXPECT_TRUE(m_window->mainView()->centerSection()->selectedChannelTab()->voiceOverFlag(7));
}

TEST_F(EditorSettingsTabTest, ChannelsOutsideOneToEightChangeNothing)
{
    makeWindow();
    processEvents();
    for (int channel : {-1, 8, 100}) {
        view()->setShowVoiceOver(channel, true);
    }
    for (const QString& key : settings().allKeys()) {
        EXPECT_FALSE(key.startsWith(QLatin1String("ShowVoiceOver"))) << key.toStdString();
    }
    for (int channel = 0; channel < EditorSettingsTab::kChannels; ++channel) {
        EXPECT_FALSE(tab()->showsVoiceOver(channel)) << channel;
    }
    view()->setShowVoiceOver(0, true); // the index passes unchanged: 0 is channel 1
    EXPECT_TRUE(button("m_pShowVoiceOverChannel1Button")->isChecked());
    EXPECT_TRUE(stored("ShowVoiceOverChannel1").toBool());
}

// The stored values reach the tab once; the two groups report back once the event loop has run.
TEST_F(EditorSettingsTabTest, StoredChoicesAreShownAndReportedBackAfterOneTurn)
{
    struct Case
    {
        const char* key;
        QVariant stored;
        int shown; // the group's value, and what the store holds after the turn
        const char* checked;
        const char* unchecked;
    };
    const Case cases[] = {
        {"TalkbackButtonBehavior", 1, 1, "m_pTalkbackButtonBehaviorMomentaryButton",
         "m_pTalkbackButtonBehaviorLatchButton"},
        {"TalkbackButtonBehavior", 2, 0, "m_pTalkbackButtonBehaviorLatchButton",
         "m_pTalkbackButtonBehaviorMomentaryButton"},
        {"TalkbackButtonBehavior", -1, 0, "m_pTalkbackButtonBehaviorLatchButton",
         "m_pTalkbackButtonBehaviorMomentaryButton"},
        {"KnobOperationType", 0, 0, "m_pKnobOperationRotaryButton", "m_pKnobOperationLinearButton"},
        {"KnobOperationType", 7, 1, "m_pKnobOperationLinearButton", "m_pKnobOperationRotaryButton"},
        {"KnobOperationType", QStringLiteral("linear"), 1, "m_pKnobOperationLinearButton",
         "m_pKnobOperationRotaryButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored.toString().toStdString());
        settings().clear();
        settings().setValue(QLatin1String(c.key), c.stored);
        makeWindow();
        // Nothing is stored for it before the groups have their buttons: no value they do not offer.
        EXPECT_EQ(stored(c.key), c.stored);
        QCoreApplication::processEvents();
        EXPECT_TRUE(button(c.checked)->isChecked());
        EXPECT_FALSE(button(c.unchecked)->isChecked());
        EXPECT_EQ(stored(c.key), QVariant(c.shown));
        if (QLatin1String(c.key) == QLatin1String("KnobOperationType")) {
            EXPECT_EQ(m_window->knobOperationType(), c.shown);
            EXPECT_EQ(view()->knobOperationType(), c.shown);
        } else {
            EXPECT_EQ(m_window->mainView()->customSection()->talkbackButtonBehavior(), c.shown);
            EXPECT_EQ(view()->talkbackButtonBehavior(), c.shown);
        }
        m_window.reset();
    }
}

TEST_F(EditorSettingsTabTest, ChannelsFiveToEightFollowTheSampleRate)
{
    settings().setValue("ShowVoiceOverChannel6", true);
    makeWindow();
    processEvents();
    QWidget* block = child(tab(), "m_pShowVoiceOverChannel5To8");
    EXPECT_FALSE(block->isHidden());
    struct Step
    {
        int fs;
        bool shown;
    };
    for (const Step& step : {Step{1, true}, Step{4, false}, Step{5, false}, Step{3, true}, Step{5, false}}) {
        SCOPED_TRACE(step.fs);
        ASSERT_TRUE(m_memAPI->setValue(EditorSettingsTab::kDevFsInfo, 0, 0, step.fs));
        EXPECT_EQ(!block->isHidden(), step.shown);
        EXPECT_TRUE(tab()->showsVoiceOver(5)); // hiding keeps the check states and the preferences
        EXPECT_TRUE(stored("ShowVoiceOverChannel6").toBool());
    }
    // Another address changes nothing; only a notification of the sample rate applies it.
    block->show();
    tab()->updateValue(EditorSettingsTab::kDevFsInfo - 1, 0, 0);
    EXPECT_FALSE(block->isHidden());
    tab()->updateValue(EditorSettingsTab::kDevFsInfo, 0, 0);
    EXPECT_TRUE(block->isHidden());
    // A change made on another thread takes effect on the GUI thread, after the queued hop.
    std::thread worker([this] { m_memAPI->setValue(EditorSettingsTab::kDevFsInfo, 0, 0, 2); });
    worker.join();
    EXPECT_TRUE(block->isHidden());
    processEvents();
    EXPECT_FALSE(block->isHidden());
}

QString md5sumOf(const QString& text)
{
    QProcess process;
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" | md5sum"),
                                         QStringLiteral("sh"), text});
    EXPECT_TRUE(process.waitForFinished(10000));
    const QString hex = QString::fromLatin1(process.readAllStandardOutput().left(32));
    QStringList pairs;
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        pairs << hex.mid(i, 2);
    }
    return pairs.join(QLatin1Char(' '));
}

// Types into the fields of the open password dialog and presses OK, or cancels it.
ModalResponder::Answer passwordAnswer(const QString& current, const QString& fresh, bool ok)
{
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<ChangePasswordDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        if (!ok) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("m_pCurrentPasswordEdit"))->setText(current);
        dialog->findChild<QLineEdit*>(QStringLiteral("m_pNewPasswordEdit"))->setText(fresh);
        dialog->findChild<QLineEdit*>(QStringLiteral("m_pConfirmNewPasswordEdit"))->setText(fresh);
        // From the dialog's own loop: a refusal opens a message box the responder must be free to answer.
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    };
}

TEST_F(EditorSettingsTabTest, PasswordChangesStoreTheDigestAndLeaveTheTabWorking)
{
    makeWindow();
    processEvents();
    const QString digest = md5sumOf(QStringLiteral("abc"));
    ASSERT_EQ(digest.size(), 47) << digest.toStdString();
    ModalResponder responder;
    responder.respond(passwordAnswer(QString(), QStringLiteral("abc"), true));
    button("m_pPasswordAdministratorButton")->click();
    EXPECT_EQ(stored("AdministratorPassword").toString(), digest);
    EXPECT_TRUE(m_window->checkAdministratorPassword(QStringLiteral("abc")));

    // Three more, each answered: a cancel, a change for the advanced user, a wrong current password.
    responder.respond(passwordAnswer(QString(), QStringLiteral("zzz"), false));
    responder.respond(passwordAnswer(QString(), QStringLiteral("adv1"), true));
    responder.respond(passwordAnswer(QStringLiteral("wrong"), QStringLiteral("x"), true));
    responder.answerMessageBox(QMessageBox::Ok);
    responder.respond(passwordAnswer(QString(), QString(), false));
    button("m_pPasswordAdministratorButton")->click();
    button("m_pPasswordAdvancedUserButton")->click();
    button("m_pPasswordAdministratorButton")->click();
    EXPECT_EQ(responder.pendingAnswers(), 0);
    EXPECT_EQ(responder.unexpectedCount(), 0);
    ASSERT_EQ(responder.seen().size(), 6);
    EXPECT_EQ(responder.seen()[4].text, QStringLiteral("Incorrect password"));
    EXPECT_EQ(stored("AdministratorPassword").toString(), digest);
    EXPECT_EQ(stored("AdvancedUserPassword").toString(), md5sumOf(QStringLiteral("adv1")));
    // No dialog is left behind, and the tab's controls still work.
    EXPECT_TRUE(tab()->findChildren<ChangePasswordDialog*>().isEmpty());
    EXPECT_TRUE(button("m_pConfirmationRecallButton")->isChecked());
    button("m_pConfirmationRecallButton")->click();
    EXPECT_FALSE(stored("RecallConfirmation").toBool());
}

} // namespace
