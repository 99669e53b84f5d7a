// The start-up user-type dialog, the password and passcode change dialogs and the passcode prompt: their
// decision tables, input rules and the stored password form.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ChangePasscodeDialog.h"
#include "ChangePasswordDialog.h"
#include "EditorStyle.h"
#include "FakeEditorWindow.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "PasscodeDialog.h"
#include "SelectUserTypeDialog.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"

namespace {

// Finds a named descendant of type T. A miss is recorded as a non-fatal failure naming the widget,
// but null is still returned, so a caller that dereferences it crashes rather than skips.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* widget = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(nullptr, widget) << name;
    return widget;
}

// Types text as keystrokes, so the validator decides what gets in.
void type(QLineEdit* edit, const QString& text)
{
    for (QChar c : text) {
        // Key code 0 with the character as event text makes QLineEdit insert that text as typed
        // input, so its validator and maximum length filter each character; setText would put the
        // whole string in unchecked.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

class LoginDialogs : public GuiTest
{
protected:
    // Each test gets a fresh fake window and responder. Tests queue a message-box answer with
    // answerMessageBox before a click that should raise a box, then read what was shown from
    // seen() and check unexpectedCount().
    FakeEditorWindow m_window;
    ModalResponder m_responder;
};

// ---- SelectUserTypeDialog ----

TEST_F(LoginDialogs, UserTypeFirstStartAcceptsEmptyPasswords)
{
    // Each pass builds its own window, so showSelectDeviceCalls starts at 0. With no passwords
    // set, Administrator is accepted with an empty field, and only the Online button asks for
    // device selection.
    for (bool viaOnline : {true, false}) {
        FakeEditorWindow window;
        // The second argument false leaves the type combo enabled; the locked case further down
        // passes true.
        SelectUserTypeDialog dialog(&window, false);
        EXPECT_TRUE(window.selecting());
        auto* combo = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
        EXPECT_EQ(QStringLiteral("Administrator"), combo->currentText());
        EXPECT_TRUE(combo->isEnabled());
        dialog.show();
        child<QPushButton>(&dialog, viaOnline ? "m_pOnlineButton" : "m_pOfflineButton")->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.selecting());
        EXPECT_EQ(IEditorWindow::Administrator, window.userType());
        EXPECT_EQ(viaOnline ? 1 : 0, window.showSelectDeviceCalls);
    }
    // Neither pass raised a message box, so an empty password counts as correct while none is
    // stored.
    EXPECT_TRUE(m_responder.seen().isEmpty());
}

// type is both an IEditorWindow user type and the combo index: 0 Administrator, 1 AdvancedUser, 2
// BasicUser, as the later tests show. accepted tells whether Offline closes the dialog.
struct PasswordCase
{
    int type;
    const char* typed;
    bool accepted;
};

TEST_F(LoginDialogs, UserTypePasswordTable)
{
    m_window.setAdministratorPassword(QStringLiteral("Admin1"));
    m_window.setAdvancedUserPassword(QStringLiteral("adv"));
    const PasswordCase cases[] = {
        {IEditorWindow::Administrator, "Admin1", true},
        {IEditorWindow::Administrator, "admin1", false}, // case sensitive
        {IEditorWindow::Administrator, "", false}, // a set password is required
        {IEditorWindow::Administrator, "adv", false}, // the other type's password
        {IEditorWindow::AdvancedUser, "adv", true},
        {IEditorWindow::AdvancedUser, "Admin1", false},
        {IEditorWindow::BasicUser, "", true},
    };
    for (const PasswordCase& c : cases) {
        const QString what = QStringLiteral("type %1 '%2'").arg(c.type).arg(QLatin1String(c.typed));
        // The window is reset to hidden and BasicUser before each case, so a refused attempt can
        // be seen to leave both unchanged.
        m_window.hide();
        m_window.setUserType(IEditorWindow::BasicUser);
        SelectUserTypeDialog dialog(&m_window, false);
        dialog.show();
        auto* combo = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
        auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
        combo->setCurrentIndex(c.type);
        // Only BasicUser needs no password, so only it disables the field.
        EXPECT_EQ(c.type != IEditorWindow::BasicUser, password->isEnabled()) << qPrintable(what);
        type(password, QString::fromLatin1(c.typed));
        // The count taken before the click lets a refused case check that exactly one new box
        // appeared.
        const int before = m_responder.seen().size();
        // An answer is queued only for refusals, so any box an accepted case raised would have
        // none and would show up in unexpectedCount at the end.
        if (!c.accepted) {
            m_responder.answerMessageBox(QMessageBox::Ok);
        }
        child<QPushButton>(&dialog, "m_pOfflineButton")->click();
        EXPECT_EQ(c.accepted, !dialog.isVisible()) << qPrintable(what);
        EXPECT_EQ(c.accepted, m_window.isVisible()) << qPrintable(what);
        if (c.accepted) {
            EXPECT_EQ(c.type, m_window.userType()) << qPrintable(what);
        } else {
            EXPECT_EQ(IEditorWindow::BasicUser, m_window.userType()) << qPrintable(what);
            // A refused attempt empties the password field and shows one single-button box with
            // this text and title.
            EXPECT_TRUE(password->text().isEmpty()) << qPrintable(what);
            ASSERT_EQ(before + 1, m_responder.seen().size()) << qPrintable(what);
            const ModalResponder::Seen& box = m_responder.seen().last();
            EXPECT_EQ(QStringLiteral("Incorrect password"), box.text);
            EXPECT_EQ(QStringLiteral("Vesk Editor - Select User Type"), box.title);
            EXPECT_EQ(1, box.buttons.size());
        }
    }
    EXPECT_EQ(0, m_responder.unexpectedCount());
}

// The first Online click fails with an empty password. The later Offline success must not carry
// that Online choice over into a device selection.
TEST_F(LoginDialogs, UserTypeFailedOnlineThenOfflineOpensNoDeviceSelection)
{
    m_window.setAdministratorPassword(QStringLiteral("x"));
    SelectUserTypeDialog dialog(&m_window, false);
    dialog.show();
    m_responder.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dialog, "m_pOnlineButton")->click();
    EXPECT_TRUE(dialog.isVisible());
    type(child<QLineEdit>(&dialog, "m_pPasswordEdit"), QStringLiteral("x"));
    child<QPushButton>(&dialog, "m_pOfflineButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(0, m_window.showSelectDeviceCalls);
}

TEST_F(LoginDialogs, UserTypeStartsOnStoredTypeAndSelectionClearsPassword)
{
    m_window.setUserType(IEditorWindow::AdvancedUser);
    SelectUserTypeDialog dialog(&m_window, false);
    auto* combo = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
    auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
    EXPECT_EQ(1, combo->currentIndex());
    type(password, QStringLiteral("abc"));
    // Choosing BasicUser clears and disables the field; choosing Administrator again re-enables it
    // but does not bring back the cleared text.
    combo->setCurrentIndex(2);
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(password->isEnabled());
    combo->setCurrentIndex(0);
    EXPECT_TRUE(password->isEnabled());

    // Only letters and digits, at most 16.
    password->clear();
    // Space, '-' and '!' are rejected. a, b, c, d, E, F and the ten digits make 16 characters, so
    // the length limit drops the trailing xyz.
    type(password, QStringLiteral("ab c-d!EF0123456789xyz"));
    EXPECT_EQ(QStringLiteral("abcdEF0123456789"), password->text());
}

TEST_F(LoginDialogs, UserTypeOutOfRangeStoredValueWaitsForAChoice)
{
    // A stored value of 7 is outside 0..2, so the combo shows no selection. Online then does
    // nothing: it sets no type and shows no box.
    m_window.forceUserTypeValue(7);
    SelectUserTypeDialog dialog(&m_window, false);
    dialog.show();
    auto* combo = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
    EXPECT_EQ(-1, combo->currentIndex());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "m_pPasswordEdit")->isEnabled());
    child<QPushButton>(&dialog, "m_pOnlineButton")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, m_window.setUserTypeCalls);
    EXPECT_TRUE(m_responder.seen().isEmpty());
}

TEST_F(LoginDialogs, UserTypeLockedAndForcedAdministrator)
{
    m_window.setAdministratorPassword(QStringLiteral("pw"));
    m_window.setUserType(IEditorWindow::BasicUser);
    {
        // The locked dialog shows Administrator even though BasicUser is stored, and still asks
        // for the password. The block destroys it before the second dialog is built.
        SelectUserTypeDialog locked(&m_window, true);
        auto* combo = child<QComboBox>(&locked, "m_pUserTypeComboBox");
        EXPECT_EQ(0, combo->currentIndex());
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(&locked, "m_pPasswordEdit")->isEnabled()); // still asked for
    }
    SelectUserTypeDialog dialog(&m_window, false);
    dialog.show();
    auto* combo = child<QComboBox>(&dialog, "m_pUserTypeComboBox");
    auto* password = child<QLineEdit>(&dialog, "m_pPasswordEdit");
    EXPECT_EQ(2, combo->currentIndex());
    // forceAdministrator sets the window's type straight away, with exactly one setUserType call,
    // but leaves the dialog open until the Administrator password is given.
    const int calls = m_window.setUserTypeCalls;
    dialog.forceAdministrator();
    EXPECT_EQ(0, combo->currentIndex());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_TRUE(password->isEnabled());
    EXPECT_EQ(IEditorWindow::Administrator, m_window.userType());
    EXPECT_EQ(calls + 1, m_window.setUserTypeCalls);
    EXPECT_TRUE(dialog.isVisible());
    m_responder.answerMessageBox(QMessageBox::Ok);
    child<QPushButton>(&dialog, "m_pOfflineButton")->click(); // the password is still required
    EXPECT_TRUE(dialog.isVisible());
    type(password, QStringLiteral("pw"));
    child<QPushButton>(&dialog, "m_pOfflineButton")->click();
    EXPECT_FALSE(dialog.isVisible());
}

// Exit, the close button and Escape end the event loop with 0 and never show the main window.
TEST_F(LoginDialogs, UserTypeExitEndsTheEventLoop)
{
    // The three ways to leave are Exit, closing the window and Escape; each is tried in a fresh
    // window and dialog.
    const std::function<void(SelectUserTypeDialog&)> ways[] = {
        [](SelectUserTypeDialog& d) { d.findChild<QPushButton*>(QStringLiteral("m_pExitButton"))->click(); },
        [](SelectUserTypeDialog& d) { d.close(); },
        [](SelectUserTypeDialog& d) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &escape);
        },
    };
    for (const auto& way : ways) {
        FakeEditorWindow window;
        SelectUserTypeDialog dialog(&window, false);
        dialog.show();
        bool ran = false;
        // A zero-delay timer runs the action only once exec() has started the event loop, which it
        // is meant to end.
        QTimer::singleShot(0, &dialog, [&] {
            ran = true;
            way(dialog);
        });
        // If a way fails to end the loop, the watchdog exits with 99 after 5 seconds, so the test
        // fails on the exit code instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);
        EXPECT_EQ(0, QApplication::exec());
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(0, window.setUserTypeCalls);
    }
}

// Accepting shows the main window and the event loop keeps running.
TEST_F(LoginDialogs, UserTypeAcceptKeepsTheEventLoop)
{
    SelectUserTypeDialog dialog(&m_window, false);
    dialog.show();
    bool stillRunning = false;
    // At 0 ms Offline is clicked and accepts, since this window has no passwords. At 100 ms the
    // loop is ended with 5, so getting 5 back proves accepting did not end it.
    QTimer::singleShot(0, &dialog, [&] { child<QPushButton>(&dialog, "m_pOfflineButton")->click(); });
    QTimer::singleShot(100, &dialog, [&] {
        stillRunning = true;
        QCoreApplication::exit(5);
    });
    EXPECT_EQ(5, QApplication::exec());
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(m_window.isVisible());
}

// ---- passwords ----

TEST_F(LoginDialogs, PasswordHashEqualsMd5sum)
{
    for (const QString& password :
         {QStringLiteral("a"), QStringLiteral("Admin1"), QStringLiteral("0123456789abcdef")}) {
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), QStringList());
        ASSERT_TRUE(md5sum.waitForStarted());
        // The exact bytes go in with no trailing newline, so md5sum hashes the same input as
        // createPasswordHash.
        md5sum.write(password.toLocal8Bit());
        md5sum.closeWriteChannel();
        ASSERT_TRUE(md5sum.waitForFinished());
        // md5sum prints the hex digest followed by a space and a marker for standard input;
        // section keeps only the digest.
        const QString hex =
            QString::fromLatin1(md5sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
        ASSERT_EQ(32, hex.size());
        QStringList pairs;
        // The 32 hex digits become 16 pairs joined by spaces, so "abcd…" becomes "ab cd …", the
        // form createPasswordHash must return.
        for (int i = 0; i < 32; i += 2) {
            pairs << hex.mid(i, 2);
        }
        EXPECT_EQ(pairs.join(QLatin1Char(' ')), createPasswordHash(password));
    }
    // An empty password gives an empty string, not the digest of empty input.
    EXPECT_EQ(QString(), createPasswordHash(QString()));
}

struct ChangeCase
{
    const char* what;
    int type;
    const char* current;
    const char* fresh;
    const char* confirm;
    bool accepted;
};

TEST_F(LoginDialogs, ChangePasswordTable)
{
    const ChangeCase cases[] = {
        {"none set: empty current passes", IEditorWindow::Administrator, "", "new1", "new1", true},
        {"none set: non-empty current refused", IEditorWindow::Administrator, "x", "new1", "new1", false},
        {"mismatch", IEditorWindow::Administrator, "", "new1", "new2", false},
        {"advanced user", IEditorWindow::AdvancedUser, "", "adv", "adv", true},
        {"empty new password clears", IEditorWindow::AdvancedUser, "", "", "", true},
    };
    for (const ChangeCase& c : cases) {
        FakeEditorWindow window;
        ChangePasswordDialog dialog(&window, &window, static_cast<IEditorWindow::UserType>(c.type));
        EXPECT_EQ(QStringLiteral("Change Password"), dialog.windowTitle());
        EXPECT_EQ(QSize(250, 250), dialog.minimumSize());
        dialog.show();
        type(child<QLineEdit>(&dialog, "m_pCurrentPasswordEdit"), QString::fromLatin1(c.current));
        type(child<QLineEdit>(&dialog, "m_pNewPasswordEdit"), QString::fromLatin1(c.fresh));
        type(child<QLineEdit>(&dialog, "m_pConfirmNewPasswordEdit"), QString::fromLatin1(c.confirm));
        if (!c.accepted) {
            m_responder.answerMessageBox(QMessageBox::Ok);
        }
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(c.accepted, !dialog.isVisible()) << c.what;
        // Only the hash for the case's type is checked. A refusal leaves it empty because each
        // case has a fresh window, and the clearing case expects createPasswordHash("") to be
        // empty.
        const QString& stored =
            c.type == IEditorWindow::Administrator ? window.administratorHash : window.advancedUserHash;
        EXPECT_EQ(c.accepted ? createPasswordHash(QString::fromLatin1(c.fresh)) : QString(), stored)
            << c.what;
        if (!c.accepted) {
            EXPECT_EQ(QStringLiteral("Incorrect password"), m_responder.seen().last().text) << c.what;
            EXPECT_EQ(QStringLiteral("Change Password"), m_responder.seen().last().title) << c.what;
            // Fields keep what was typed.
            EXPECT_EQ(QString::fromLatin1(c.fresh), child<QLineEdit>(&dialog, "m_pNewPasswordEdit")->text());
        }
    }
    // After a change the old password no longer passes and the new one does.
    FakeEditorWindow window;
    window.setAdministratorPassword(QStringLiteral("old"));
    ChangePasswordDialog dialog(&window, &window, IEditorWindow::Administrator);
    dialog.show();
    type(child<QLineEdit>(&dialog, "m_pCurrentPasswordEdit"), QStringLiteral("old"));
    type(child<QLineEdit>(&dialog, "m_pNewPasswordEdit"), QStringLiteral("n3w"));
    type(child<QLineEdit>(&dialog, "m_pConfirmNewPasswordEdit"), QStringLiteral("n3w"));
    // accept() is called directly; with the right old password no box is expected, and the
    // responder has none queued.
    dialog.accept();
    EXPECT_TRUE(window.checkAdministratorPassword(QStringLiteral("n3w")));
    EXPECT_FALSE(window.checkAdministratorPassword(QStringLiteral("old")));
    EXPECT_EQ(0, m_responder.unexpectedCount());
}

// ---- passcodes ----

// A connected model whose processor last reported the passcode "1234"; records what would be sent.
class PasscodeModel : public VeskSCPDeviceModel
{
public:
    // The passcode counts as correct only if it equals the one last reported.
    bool checkPasscode(std::string code) override { return code == reported; }
    bool setPasscode(std::string code) override
    {
        // Only an empty code or exactly four digits is recorded in sent; anything else is refused
        // and not recorded.
        if (!(code.empty() ||
              (code.size() == 4 && code.find_first_not_of("0123456789") == std::string::npos))) {
            return false;
        }
        sent.push_back(code);
        return true;
    }
    std::string reported = "1234";
    std::vector<std::string> sent;
};

TEST_F(LoginDialogs, ChangePasscodeTable)
{
    struct Case
    {
        const char* what;
        bool connected;
        const char* current;
        const char* fresh;
        const char* confirm;
        bool accepted;
    };
    const Case cases[] = {
        {"offline", false, "1234", "5678", "5678", false},
        {"new four digits", true, "1234", "5678", "5678", true},
        {"wrong current", true, "1111", "5678", "5678", false},
        {"mismatch", true, "1234", "5678", "5679", false},
        {"two digits", true, "1234", "56", "56", false},
        {"removed", true, "1234", "", "", true},
    };
    for (const Case& c : cases) {
        VeskMemAPI memAPI;
        PasscodeModel model;
        if (c.connected) {
            memAPI.connectDeviceModel(&model);
        }
        ChangePasscodeDialog dialog(nullptr, &memAPI);
        EXPECT_EQ(QStringLiteral("Change Passcode"), dialog.windowTitle());
        dialog.show();
        type(child<QLineEdit>(&dialog, "m_pCurrentPasscodeEdit"), QString::fromLatin1(c.current));
        type(child<QLineEdit>(&dialog, "m_pNewPasscodeEdit"), QString::fromLatin1(c.fresh));
        type(child<QLineEdit>(&dialog, "m_pConfirmNewPasscodeEdit"), QString::fromLatin1(c.confirm));
        if (!c.accepted) {
            m_responder.answerMessageBox(QMessageBox::Ok);
        }
        dialog.accept();
        EXPECT_EQ(c.accepted, !dialog.isVisible()) << c.what;
        // Acceptance sends the new passcode exactly once, and removal sends an empty string; a
        // refusal sends nothing.
        EXPECT_EQ(c.accepted ? std::vector<std::string>{c.fresh} : std::vector<std::string>{}, model.sent)
            << c.what;
        if (!c.accepted) {
            EXPECT_EQ(QStringLiteral("Incorrect passcode"), m_responder.seen().last().text) << c.what;
            EXPECT_EQ(QStringLiteral("Change Passcode"), m_responder.seen().last().title) << c.what;
        }
        // The connection is undone before model, declared after memAPI and so destroyed first,
        // goes out of scope.
        memAPI.disconnectDeviceModel();
    }
    EXPECT_EQ(0, m_responder.unexpectedCount());
}

TEST_F(LoginDialogs, PasscodeFieldsTakeFourDigitsOnly)
{
    VeskMemAPI memAPI;
    ChangePasscodeDialog change(nullptr, &memAPI);
    PasscodeDialog prompt(nullptr);
    for (QLineEdit* edit : {child<QLineEdit>(&change, "m_pCurrentPasscodeEdit"),
                            child<QLineEdit>(&change, "m_pNewPasscodeEdit"),
                            child<QLineEdit>(&change, "m_pConfirmNewPasscodeEdit"),
                            child<QLineEdit>(&prompt, "m_pPasscodeEdit")}) {
        // Only digits get in and at most four of them, so "1a2 3-45678" leaves 1234.
        type(edit, QStringLiteral("1a2 3-45678"));
        EXPECT_EQ(QStringLiteral("1234"), edit->text());
        EXPECT_EQ(QLineEdit::Password, edit->echoMode());
    }
    // passcode() returns the prompt's typed text.
    EXPECT_EQ(QStringLiteral("1234"), prompt.passcode());
    EXPECT_EQ(QStringLiteral("Passcode"), prompt.windowTitle());
    EXPECT_EQ(QSize(200, 130), prompt.maximumSize());
    EXPECT_FALSE(prompt.windowFlags() & Qt::WindowContextHelpButtonHint);
}

} // namespace
