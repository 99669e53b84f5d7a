// The main window's setup-file commands offscreen over the real memory API, with a recording device model
// standing in for a connected processor: questions, dialogs, messages, and that a file that fails to open or
// save loses nothing and sends nothing.
#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <memory>
#include <sys/stat.h>

#include "CueMixInPage.h"
#include "EditorWindow.h"
#include "GuiTest.h"
#include "ISceneManager.h"
#include "ModalResponder.h"
#include "MonitorSourcePage.h"
#include "MultiLineTextEditController.h"
#include "PasscodeStore.h"
#include "PullDownButtonController.h"
#include "RecordingDeviceModel.h"
#include "SetupFileService.h"
#include "SetupWizard.h"
#include "VeskMemAPI.h"
#include "WizardSetupWriter.h"
#include "smd_mixer.h"

namespace {

constexpr int kSetupItem = 33; // a setup item, 0..2
constexpr int kFader = 113; // a snapshot item

// Copies the whole mixer memory, smd_GetMixerSize bytes from smd_GetMixerAdr, so a test can
// compare it byte for byte before and after a command.
std::vector<unsigned char> image()
{
    const unsigned char* p = smd_GetMixerAdr();
    return std::vector<unsigned char>(p, p + smd_GetMixerSize());
}

class EditorWindowFilesTest : public GuiTest
{
protected:
    // Writes the file first and then resets to a new setup, so each test starts on a fresh memory
    // with scene 3 and setup value 2 kept only on disk; the window is made before the model is
    // connected, and the recorded calls are cleared last so each test sees only its own.
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        PasscodeStore::setSessionOnly(true);
        m_memAPI = std::make_unique<VeskMemAPI>();
        // The file: a stored scene 3 "Mix A" (also the recent one) and a setup value.
        ASSERT_TRUE(m_memAPI->setValue(kSetupItem, 0, 0, 2));
        ASSERT_TRUE(m_memAPI->getSceneIF()->store(3));
        ASSERT_TRUE(m_memAPI->getSceneIF()->rename(3, "Mix A"));
        ASSERT_EQ(SetupFileService(m_memAPI.get()).save(path("mix.Vesk")), SetupFileService::Ok);
        SetupFileService(m_memAPI.get()).newSetup();

        m_window = std::make_unique<EditorWindow>(m_memAPI.get(), nullptr);
        processEvents();
        m_memAPI->connectDeviceModel(&m_model);
        processEvents();
        m_model.clearCalls();
    }
    // Disconnects the model, then drops the window before the memory API it was built on, since
    // the window was given a plain pointer to it.
    void TearDown() override
    {
        m_memAPI->disconnectDeviceModel();
        m_window.reset();
        m_memAPI.reset();
        GuiTest::TearDown();
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Adding 7 to the fader on channel 1 always changes its value, so the memory becomes modified
    // whatever the value was.
    void makeDirty()
    {
        ASSERT_TRUE(m_memAPI->setValue(kFader, 1, 0, m_memAPI->getValue(kFader, 1, 0, nullptr) + 7));
    }
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const auto& call : m_model.calls()) {
            names.push_back(call.name);
        }
        return names;
    }
    // Queues a response for the next modal: it must be a file dialog, which gets the file selected
    // and is accepted as if confirmed.
    static void chooseFile(ModalResponder& responder, const QString& file)
    {
        responder.respond([file](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
    }
    // Keeps message boxes by their text and other modals by class name, so one list shows the
    // order of the questions and dialogs a command raised.
    QStringList texts(const ModalResponder& responder) const
    {
        QStringList list;
        for (const auto& seen : responder.seen()) {
            list << (seen.className == "QMessageBox" ? seen.text : seen.className);
        }
        return list;
    }
    // No answers are queued, so success here means the open returned true and raised no modal at
    // all.
    bool fileOpened(const QString& file)
    {
        ModalResponder responder;
        const bool opened = m_window->fileOpen(file);
        return opened && responder.seen().isEmpty();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<VeskMemAPI> m_memAPI;
    std::unique_ptr<EditorWindow> m_window;
    // Declared after the pointers, so it is destroyed before them; by then TearDown has
    // disconnected it and released the window and the memory API.
    RecordingDeviceModel m_model;
};

TEST_F(EditorWindowFilesTest, OpenByDialogAsksToSaveThenReplacesTheMemoryAndTheSelections)
{
    EditorWindow& w = *m_window;
    // A selected strip 2 and an unsaved change are set first, so the open must both reset the
    // selection to 0 and throw the change away.
    w.selectStrip(2);
    makeDirty();
    m_model.clearCalls();
    ModalResponder responder;
    // No to the save question drops the change; the file dialog then takes mix.Vesk.
    responder.answerMessageBox(QMessageBox::No);
    chooseFile(responder, path("mix.Vesk"));
    EXPECT_TRUE(w.fileOpen());
    EXPECT_EQ(texts(responder), (QStringList{"Do you want to save?", "QFileDialog"}));
    // The save question carries three buttons and defaults to Cancel.
    EXPECT_EQ(responder.seen().front().defaultButton, QStringLiteral("Cancel"));
    EXPECT_EQ(responder.seen().front().buttons.size(), 3);

    EXPECT_EQ(w.filePath(), path("mix.Vesk"));
    EXPECT_EQ(w.findChild<QWidget*>("m_pFileNameLabel")->toolTip(), path("mix.Vesk"));
    EXPECT_EQ(w.findChild<QWidget*>("m_pTitleLabel")->toolTip(), path("mix.Vesk"));
    // Opening records the file's folder under DocumentsPath in the settings.
    EXPECT_EQ(QSettings().value("DocumentsPath").toString(), m_dir.path());
    EXPECT_EQ(w.recentSceneNumber(), 3);
    EXPECT_EQ(w.selectedStrip(), 0);
    EXPECT_EQ(m_memAPI->getValue(kSetupItem, 0, 0, nullptr), 2);
    EXPECT_FALSE(m_memAPI->isDirty());
    // The new memory reaches the processor as one synchronisation.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"suspendReceive", "updateAll"}));
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

// Every file that fails to open leaves the memory, the libraries, the modified flag and the file name, and
// sends nothing.
TEST_F(EditorWindowFilesTest, FilesThatFailToOpenChangeNothingAndSayWhy)
{
    EditorWindow& w = *m_window;
    ASSERT_TRUE(fileOpened(path("mix.Vesk")));
    makeDirty();
    {
        // Builds the failing inputs: a zero-length file, 3000 '#' bytes, a file of kMaxFileSize +
        // 1 bytes and a directory named like a setup file; /dev/full and a missing path join them
        // in the cases.
        QFile empty(path("empty.Vesk"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        QFile garbage(path("garbage.Vesk"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(3000, '#'));
        QFile big(path("big.Vesk"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(SetupFileService::kMaxFileSize + 1));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.Vesk"));
    }
    const std::vector<std::pair<QString, QString>> cases = {
        {path("empty.Vesk"), "File cannot be read."},
        {path("big.Vesk"), "File cannot be read."},
        {path("garbage.Vesk"), "Invalid file."},
        {path("folder.Vesk"), "File cannot be opened."},
        {QStringLiteral("/dev/full"), "File cannot be opened."},
        {path("missing.Vesk"), "File cannot be opened."},
    };
    // The image and the calls are taken once, after makeDirty, so every case is checked against
    // the same modified state.
    const std::vector<unsigned char> before = image();
    m_model.clearCalls();
    for (const auto& c : cases) {
        ModalResponder responder;
        // Each case answers No to the save question and Ok to the error message; the expected list
        // pins both texts in that order.
        responder.answerMessageBox(QMessageBox::No);
        responder.answerMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(w.fileOpen(c.first));
        EXPECT_EQ(texts(responder), (QStringList{"Do you want to save?", c.second})) << c.first.toStdString();
        EXPECT_EQ(w.filePath(), path("mix.Vesk"));
        EXPECT_TRUE(m_memAPI->isDirty());
        EXPECT_TRUE(image() == before) << c.first.toStdString();
        EXPECT_TRUE(m_model.calls().empty()) << c.first.toStdString();
        EXPECT_EQ(w.recentSceneNumber(), 3);
    }
}

TEST_F(EditorWindowFilesTest, YesToTheSaveQuestionSavesOrSaysItCouldNot)
{
    EditorWindow& w = *m_window;
    makeDirty();
    // Busy meanwhile: the busy message, and the command stops with the changes unsaved but kept.
    {
        ModalResponder responder;
        // The synchronisation begins while the save question is open, so when Yes is clicked the
        // window is busy and the save is refused.
        responder.respond([&w](QWidget* widget) {
            w.synchronizeEnter();
            qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Yes)->click();
        });
        responder.answerMessageBox(QMessageBox::Ok);
        EXPECT_FALSE(w.confirmSave());
        EXPECT_EQ(texts(responder),
                  (QStringList{"Do you want to save?",
                               "This process could not be executed because the devices are in sync."}));
    }
    EXPECT_TRUE(m_memAPI->isDirty());
    // Ends the synchronisation so the next command can run.
    w.synchronizeComplete();

    // No file name yet: Save As; the file is written and the new setup goes on.
    ModalResponder second;
    // No file was opened in this test, so Yes leads to Save As and its file dialog; Cancel to the
    // wizard question still gives the plain new setup.
    second.answerMessageBox(QMessageBox::Yes);
    chooseFile(second, path("saved.Vesk"));
    second.answerMessageBox(QMessageBox::Cancel); // the wizard question
    EXPECT_TRUE(w.fileNew());
    EXPECT_EQ(texts(second),
              (QStringList{"Do you want to save?", "QFileDialog", "Do you want to use the Setup Wizard?"}));
    EXPECT_TRUE(QFileInfo(path("saved.Vesk")).isFile());
    EXPECT_EQ(w.filePath(), path("saved.Vesk"));
    EXPECT_FALSE(m_memAPI->isDirty());
    EXPECT_EQ(second.unexpectedCount(), 0);
}

TEST_F(EditorWindowFilesTest, FailedSaveKeepsTheOldFileTheNameAndTheChanges)
{
    EditorWindow& w = *m_window;
    ASSERT_TRUE(fileOpened(path("mix.Vesk")));
    QFile original(path("mix.Vesk"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    makeDirty();
    // /dev/full is a character device on which writes fail; its state is taken before the save so
    // it can be checked after.
    struct stat full
    {
    };
    ASSERT_EQ(stat("/dev/full", &full), 0);

    ModalResponder responder;
    chooseFile(responder, QStringLiteral("/dev/full"));
    responder.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(w.fileSaveAs());
    EXPECT_EQ(texts(responder), (QStringList{"QFileDialog", "Failed to save file."}));
    EXPECT_EQ(w.filePath(), path("mix.Vesk"));
    EXPECT_TRUE(m_memAPI->isDirty());
    struct stat after
    {
    };
    ASSERT_EQ(stat("/dev/full", &after), 0);
    // The path is still a character device afterwards, so the failed save put no regular file in
    // its place.
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    QFile again(path("mix.Vesk"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);

    // Save goes on writing the file the setup came from.
    EXPECT_TRUE(w.fileSave());
    EXPECT_FALSE(m_memAPI->isDirty());

    // A cancelled Save As changes nothing.
    makeDirty();
    ModalResponder cancel;
    // Rejecting the file dialog cancels the Save As.
    cancel.respond([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_FALSE(w.fileSaveAs());
    EXPECT_EQ(w.filePath(), path("mix.Vesk"));
    EXPECT_TRUE(m_memAPI->isDirty());
}

TEST_F(EditorWindowFilesTest, BackupProposesTheCurrentFileAndMarkupInANameStaysText)
{
    EditorWindow& w = *m_window;
    // A file name holding HTML markup: both tooltips are parsed as rich text and must read back as
    // the plain path, so the markup reached them escaped.
    const QString marked = path("<b>bold.Vesk");
    ASSERT_TRUE(QFile::copy(path("mix.Vesk"), marked));
    ASSERT_TRUE(fileOpened(marked));
    for (const char* label : {"m_pFileNameLabel", "m_pTitleLabel"}) {
        QTextDocument tip;
        tip.setHtml(w.findChild<QWidget*>(label)->toolTip());
        EXPECT_EQ(tip.toPlainText(), marked) << label;
    }

    QString proposed;
    ModalResponder responder;
    // Captures the path the backup dialog proposes before choosing backup.Vesk; the window's
    // current file then becomes the backup.
    responder.respond([&proposed, this](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->selectedFiles().value(0);
        dialog->selectFile(path("backup.Vesk"));
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    EXPECT_TRUE(w.fileBackup());
    EXPECT_EQ(proposed, marked);
    EXPECT_TRUE(QFileInfo(path("backup.Vesk")).isFile());
    EXPECT_EQ(w.filePath(), path("backup.Vesk"));
    EXPECT_EQ(w.findChild<QWidget*>("m_pTitleLabel")->toolTip(), path("backup.Vesk"));
}

TEST_F(EditorWindowFilesTest, OpeningANamedFileNeedsAnAdministratorOutsideTheStartUpDialog)
{
    EditorWindow& w = *m_window;
    // An advanced user may not open a named file: only the message shows and no file becomes
    // current.
    w.setUserType(EditorWindow::AdvancedUser);
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(w.fileOpen(path("mix.Vesk")));
    EXPECT_EQ(texts(responder), (QStringList{"You don't have permission to open this file."}));
    EXPECT_TRUE(w.filePath().isEmpty());
    // While a user type is being chosen, the same user may open the file.
    w.setSelectingUserType(true);
    EXPECT_TRUE(fileOpened(path("mix.Vesk")));
    // Busy: refused without a word.
    w.synchronizeEnter();
    EXPECT_FALSE(fileOpened(path("mix.Vesk")));
}

TEST_F(EditorWindowFilesTest, NewSetupWithAndWithoutTheWizard)
{
    EditorWindow& w = *m_window;
    ASSERT_TRUE(fileOpened(path("mix.Vesk")));
    m_model.clearCalls();
    ModalResponder responder;
    // After the open the memory is unmodified; this No leads to a new setup without the wizard,
    // back to default values.
    responder.answerMessageBox(QMessageBox::No);
    EXPECT_TRUE(w.fileNew());
    EXPECT_TRUE(w.filePath().isEmpty());
    EXPECT_FALSE(m_memAPI->isDirty());
    EXPECT_EQ(m_memAPI->getValue(kSetupItem, 0, 0, nullptr),
              m_memAPI->getDefaultValue(kSetupItem, 0, 0, nullptr));
    std::string name;
    int fs = 0;
    bool lock = false;
    // Scene 3 from the file is gone and no recent scene is left, so the number is -1.
    EXPECT_FALSE(m_memAPI->getSceneIF()->getScene(3, name, fs, lock));
    EXPECT_EQ(w.recentSceneNumber(), -1);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"suspendReceive", "updateAll"}));

    // The wizard's answers, through the window, into the real memory.
    m_model.clearCalls();
    // Yes starts the wizard; its answers are accepted and written into the memory in one go.
    responder.answerMessageBox(QMessageBox::Yes);
    responder.respond([](QWidget* widget) {
        auto* wizard = qobject_cast<SetupWizard*>(widget);
        ASSERT_NE(wizard, nullptr);
        wizard->m_format = 1; // 5.1
        wizard->m_trim = 1;
        wizard->m_speakerSet = {1, 0, 0, 0};
        wizard->m_monitorSource[0].format = 3;
        wizard->m_monitorSource[0].id = 25;
        wizard->m_monitorSource[0].label = QStringLiteral("Mix");
        wizard->accept();
    });
    EXPECT_TRUE(w.fileNew());
    // Item 5 reads 6 for the 5.1 format.
    EXPECT_EQ(m_memAPI->getValue(5, 0, 0, nullptr), 6);
    EXPECT_EQ(m_memAPI->getString(2, 0, 0, nullptr), "Mix");
    EXPECT_EQ(m_memAPI->getString(137, 3, 0, nullptr), "SPK Out A - LFE");
    EXPECT_EQ(m_memAPI->getString(172, 0, 0, nullptr), "LFE Trim");
    EXPECT_FALSE(m_memAPI->isDirty());
    // Nothing one by one: one synchronisation of the finished memory.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"suspendReceive", "updateAll"}));

    // A synchronisation that begins while the wizard is open: the memory is not replaced under it.
    const std::vector<unsigned char> before = image();
    m_model.clearCalls();
    responder.answerMessageBox(QMessageBox::Yes);
    responder.respond([&w](QWidget* widget) {
        w.synchronizeEnter();
        auto* wizard = qobject_cast<SetupWizard*>(widget);
        ASSERT_NE(wizard, nullptr);
        wizard->m_format = 0; // Stereo
        wizard->accept();
    });
    responder.answerMessageBox(QMessageBox::Ok);
    EXPECT_TRUE(w.fileNew());
    EXPECT_EQ(responder.seen().back().text,
              QStringLiteral("This process could not be executed because the devices are in sync."));
    EXPECT_TRUE(image() == before);
    // None of these calls may reach the model.
    for (const char* call : {"suspendReceive", "updateAll", "setValue", "setString"}) {
        EXPECT_TRUE(m_model.calls(call).empty()) << call;
    }
    w.synchronizeComplete();

    // A Basic User makes no new setup.
    w.setUserType(EditorWindow::BasicUser);
    EXPECT_FALSE(w.fileNew());
    // A count of 0 covers every modal raised over the whole test.
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowFilesTest, NewSetupWithTheWizardCancelledChangesNothing)
{
    EditorWindow& w = *m_window;
    ASSERT_TRUE(fileOpened(path("mix.Vesk")));
    const QString file = w.filePath();
    const std::vector<unsigned char> before = image();
    m_model.clearCalls();
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Yes);
    // The format is changed before Cancel, so the image comparison shows that none of the wizard's
    // answers were written.
    responder.respond([](QWidget* widget) {
        auto* wizard = qobject_cast<SetupWizard*>(widget);
        ASSERT_NE(wizard, nullptr);
        wizard->m_format = 2;
        wizard->button(QWizard::CancelButton)->click();
    });
    w.fileNew();
    EXPECT_TRUE(image() == before);
    EXPECT_EQ(w.filePath(), file);
    EXPECT_TRUE(callNames().empty());
    EXPECT_EQ(responder.unexpectedCount(), 0);
    // No pending answers left means the queued Yes was used by the wizard question.
    EXPECT_EQ(responder.pendingAnswers(), 0);
}

TEST_F(EditorWindowFilesTest, NewSetupFromTheWizardsPagesEqualsTheWritersSetup)
{
    EditorWindow& w = *m_window;
    ModalResponder responder;
    responder.answerMessageBox(QMessageBox::Yes);
    QString summary;
    // The pages are worked from the wizard's own event loop; the routing choices, whose menus have tests of
    // their own, go straight into the answers.
    responder.respond([&summary](QWidget* widget) {
        auto* wizard = qobject_cast<SetupWizard*>(widget);
        ASSERT_NE(wizard, nullptr);
        // singleShot 0 runs the page work once the wizard's own event loop is running, since the
        // responder is called as the wizard appears.
        QTimer::singleShot(0, wizard, [wizard, &summary] {
            auto find = [wizard](int page, const char* name) {
                return wizard->page(page)->findChild<QWidget*>(name);
            };
            wizard->next();
            static_cast<PullDownButtonController*>(find(1, "m_FormatPullDown"))->setValue(1); // 5.1
            static_cast<QRadioButton*>(find(1, "m_OrderButton_2"))->click(); // L/C/R/Ls/Rs/LFE
            wizard->next();
            for (const char* name : {"m_Used", "m_10dB", "m_Apply"}) {
                static_cast<QRadioButton*>(find(2, name))->click();
            }
            wizard->next();
            auto* monitor = static_cast<MonitorSourcePage*>(wizard->page(3));
            // Page 3 gets two monitor sources through their format pull-downs, then their ids and
            // labels; page 5 below does the same for two cue mixes.
            monitor->changeFormat(0, 3,
                                  static_cast<ColorPushButtonController*>(find(3, "m_FormatPullDown_1")));
            monitor->changeFormat(1, 2,
                                  static_cast<ColorPushButtonController*>(find(3, "m_FormatPullDown_2")));
            wizard->m_monitorSource[0].id = 25;
            wizard->m_monitorSource[1].id = 9;
            static_cast<MultiLineTextEditController*>(find(3, "m_MonitorLabel_1"))->setString("Mix");
            static_cast<MultiLineTextEditController*>(find(3, "m_MonitorLabel_2"))->setString("Ref");
            wizard->next();
            wizard->m_speakerSet = {1, 7, 0, 0};
            wizard->next();
            auto* cue = static_cast<CueMixInPage*>(wizard->page(5));
            cue->changeFormat(0, 2, static_cast<PullDownButtonController*>(find(5, "m_FormatPullDown_1")));
            cue->changeFormat(1, 1, static_cast<PullDownButtonController*>(find(5, "m_FormatPullDown_2")));
            wizard->m_cueMix[0].id = 11;
            wizard->m_cueMix[1].id = 13;
            wizard->m_cueDest = {31, 33, 0, 0};
            wizard->next();
            wizard->m_tbMic = 8;
            wizard->next();
            // Page 7 shows the format summary, read just before Finish.
            summary = static_cast<QLabel*>(find(7, "m_Format"))->text();
            wizard->button(QWizard::FinishButton)->click();
        });
    });
    EXPECT_TRUE(w.fileNew());
    EXPECT_EQ(responder.seen().size(), 2); // the question and the wizard: no warning on the way
    EXPECT_EQ(summary, "5.1(L/C/R/Ls/Rs/LFE)");
    const std::vector<unsigned char> fromWizard = image();

    // The same answers given to the writer directly, after the same reset.
    WizardAnswers a;
    a.fsIndex = 1;
    a.speakerFormat = WizardAnswers::Surround51;
    a.channelOrder = 1;
    a.outputChannels = 6;
    a.surroundChOrder = 3;
    a.lfeFilter = a.lfeTrim = a.bassManagement = true;
    a.sources[0] = {3, 6, 25, QStringLiteral("Mix")};
    a.sources[1] = {2, 2, 9, QStringLiteral("Ref")};
    a.speakerSets = {1, 7, 0, 0};
    a.cues[0] = {2, 11, 31};
    a.cues[1] = {1, 13, 33};
    a.talkbackMenuId = 8;
    // newSetup runs the writer as its callback, so the reference memory is built on the same reset
    // as the window's.
    SetupFileService(m_memAPI.get()).newSetup([this, &a] { WizardSetupWriter(m_memAPI.get()).apply(a); });
    EXPECT_TRUE(image() == fromWizard);
    EXPECT_EQ(m_memAPI->getValue(5, 0, 0, nullptr), 6);
    EXPECT_EQ(m_memAPI->getValue(155, 3, 0, nullptr), 30);
    EXPECT_EQ(m_memAPI->getValue(148, 0, 0, nullptr), 8);
    EXPECT_EQ(m_memAPI->getString(2, 1, 0, nullptr), "Ref");
    EXPECT_EQ(responder.unexpectedCount(), 0);
}

TEST_F(EditorWindowFilesTest, FileMenuOffersItsCommandsToAnAdministratorOnly)
{
    EditorWindow& w = *m_window;
    // Each pass records every action as its text, "+" or "-" for enabled, and its shortcut in
    // portable form.
    for (auto type : {EditorWindow::Administrator, EditorWindow::AdvancedUser}) {
        w.setUserType(type);
        QStringList enabled;
        ModalResponder responder;
        responder.respond([&enabled](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                enabled << QStringLiteral("%1%2%3").arg(
                    action->text(), action->isEnabled() ? "+" : "-",
                    action->shortcut().toString(QKeySequence::PortableText));
            }
            // Closing the menu ends its popup so that openFileMenu returns.
            menu->close();
        });
        w.openFileMenu();
        const bool admin = type == EditorWindow::Administrator;
        const QString on = admin ? "+" : "-";
        // An administrator gets New, Open, Save and Save As enabled and an advanced user gets them
        // disabled; Exit stays enabled with Ctrl+Q for both, and Save As has no shortcut.
        EXPECT_EQ(enabled, (QStringList{"New" + on + "Ctrl+N", "Open" + on + "Ctrl+O", "Save" + on + "Ctrl+S",
                                        "Save As" + on, "Exit+Ctrl+Q"}));
    }
}

} // namespace
