// The Update flow of the device information view: backup, file choice, package check, confirmation and
// hand-over, with every box answered by the responder and packages written by make_package.py.
#include "InformationView.h"

#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>

#include "ColorPushButtonController.h"
#include "FakeInformationHost.h"
#include "GuiTest.h"
#include "ModalResponder.h"
#include "VeskMemAPI.h"

namespace {

// Answers the open-file dialog with path, or closes it when path is empty.
void answerFile(ModalResponder& responder, const QString& path)
{
    // Queues one answer for the next modal widget, which must be a file dialog.
    responder.respond([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

class InformationViewFirmwareTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The view is online with an Administrator, the state in which the Update button is
        // enabled.
        host.online = true;
        host.type = InformationViewHost::Administrator;
        view.reset(new InformationView(&host, &memory));
        view->setFirmwareFolder(m_dir.path());
        // Replaces the real transfer. It counts the calls, keeps the handed file names in order
        // and returns handOverResult. The list is cleared so that only the latest call's names
        // remain.
        view->setFirmwareHandOver([this](const FirmwarePackage::FileList& files) {
            ++handOvers;
            handedNames.clear();
            for (const auto& file : files) {
                handedNames.push_back(file.first);
            }
            return handOverResult;
        });
    }

    QString make(const char* kind)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".zip"));
        QProcess python;
        // Runs the package script with the kind and the output path. Failures are only EXPECTed,
        // so the path is still returned and later steps show the fault.
        python.start(QStringLiteral(VESK_PYTHON),
                     {QStringLiteral(VESK_MAKE_PACKAGE), QString::fromLatin1(kind), path});
        EXPECT_TRUE(python.waitForFinished(120000));
        EXPECT_EQ(python.exitCode(), 0);
        return path;
    }

    void chooseFile(const QString& path) { answerFile(responder, path); }

    void clickUpdate()
    {
        // The whole flow runs inside the click, because each box is modal and is answered by the
        // responder as it opens. Afterwards every queued answer must have been used and no
        // unexpected box must have appeared.
        view->findChild<ColorPushButtonController*>(QStringLiteral("m_pUpdateButton"))->click();
        processEvents();
        EXPECT_EQ(responder.pendingAnswers(), 0);
        EXPECT_EQ(responder.unexpectedCount(), 0);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ModalResponder::Seen& s : responder.seen()) {
            // Message boxes are listed by their text and other dialogs by class name, in the order
            // they appeared.
            out.append(s.className == QLatin1String("QMessageBox") ? s.text : s.className);
        }
        return out;
    }

    QTemporaryDir m_dir;
    VeskMemAPI memory;
    FakeInformationHost host;
    std::unique_ptr<InformationView> view;
    ModalResponder responder;
    int handOvers = 0;
    bool handOverResult = true;
    std::vector<std::string> handedNames;
};

const QString kBackup = QStringLiteral(
    "To continue updating, you should save the current settings as a file.\nDo you want to continue?");
const QString kSelect = QStringLiteral("Would you select the firmware file?");
const QString kConfirm = QStringLiteral("V1.0.0 \u2192 V1.2.0 Update?");

TEST_F(InformationViewFirmwareTest, GoodPackageIsConfirmedAndHandedOver)
{
    const QString package = make("good");
    // The answers follow the order of the boxes: Ok to the backup question, Ok to the file
    // question, the file, then Yes to the confirmation.
    responder.answerMessageBox(QMessageBox::Ok);
    responder.answerMessageBox(QMessageBox::Ok);
    chooseFile(package);
    responder.answerMessageBox(QMessageBox::Yes);
    clickUpdate();
    EXPECT_EQ(texts(), (QStringList{kBackup, kSelect, QStringLiteral("QFileDialog"), kConfirm}));
    EXPECT_EQ(host.backups, 1);
    EXPECT_EQ(handOvers, 1);
    // The names reach the hand-over in package order, including "../outside/escape.bin" and
    // "/absolute.bin" as they stand.
    EXPECT_EQ(handedNames, (std::vector<std::string>{"fw/main.bin", "updater_contents.xml", "fw/dsp/dsp.bin",
                                                     "empty.bin", "updater_contents_v2.xml",
                                                     "../outside/escape.bin", "/absolute.bin"}));
    ASSERT_EQ(responder.seen().size(), 4);
    // The confirmation offers two buttons.
    EXPECT_EQ(responder.seen()[3].buttons.size(), 2);
}

TEST_F(InformationViewFirmwareTest, StoppedWithoutMessage)
{
    const QString package = make("good");
    // Cancel at the backup question, a backup that was not written, Cancel at the file question, no file,
    // No at the confirmation: each ends the flow with no further box and no hand-over.
    const struct
    {
        int steps; // boxes answered before the one that stops
        bool backupResult;
        QStringList seen;
    } cases[] = {
        {0, true, {kBackup}},
        {1, false, {kBackup}},
        {1, true, {kBackup, kSelect}},
        {2, true, {kBackup, kSelect, QStringLiteral("QFileDialog")}},
        {3, true, {kBackup, kSelect, QStringLiteral("QFileDialog"), kConfirm}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        // The responder lives across iterations, so only the boxes of this run are compared.
        const int first = responder.seen().size();
        host.backupResult = c.backupResult;
        const int backupsBefore = host.backups;
        // steps 0 means Cancel at the backup question, and the flow stops without a backup.
        if (c.steps == 0) {
            responder.answerMessageBox(QMessageBox::Cancel);
        } else {
            responder.answerMessageBox(QMessageBox::Ok);
        }
        // A backup that fails ends the flow before the file question, so no second answer is
        // queued. For example, {1, false} sees only kBackup and still counts one backup.
        if (c.steps >= 1 && c.backupResult) {
            responder.answerMessageBox(c.steps == 1 ? QMessageBox::Cancel : QMessageBox::Ok);
        }
        if (c.steps >= 2) {
            // An empty path closes the file dialog without a choice.
            answerFile(responder, c.steps == 2 ? QString() : package);
        }
        if (c.steps >= 3) {
            responder.answerMessageBox(QMessageBox::No);
        }
        clickUpdate();
        EXPECT_EQ(texts().mid(first), c.seen);
        // The backup runs once whenever the backup question was answered Ok.
        EXPECT_EQ(host.backups - backupsBefore, c.steps >= 1 ? 1 : 0);
        EXPECT_EQ(handOvers, 0);
    }
}

TEST_F(InformationViewFirmwareTest, RefusedPackagesGiveInvalidFile)
{
    // Each refused kind fails after the file choice with no confirmation asked. The boxes are
    // backup, file question, file dialog and "Invalid File", which has a lone OK button.
    for (const char* kind : {"manifest_folder", "flipped", "empty_archive", "size_over"}) {
        SCOPED_TRACE(kind);
        const QString package = make(kind);
        const int first = responder.seen().size();
        responder.answerMessageBox(QMessageBox::Ok);
        responder.answerMessageBox(QMessageBox::Ok);
        answerFile(responder, package);
        responder.answerMessageBox(QMessageBox::Ok);
        clickUpdate();
        ASSERT_EQ(responder.seen().size(), first + 4);
        EXPECT_EQ(responder.seen()[first + 3].text, QStringLiteral("Invalid File"));
        EXPECT_EQ(responder.seen()[first + 3].buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(handOvers, 0);
    }
}

TEST_F(InformationViewFirmwareTest, HandOverRefusedGivesUpdateFailed)
{
    const QString package = make("good");
    // With the hook returning false, "Update failed." follows the confirmation, and the single
    // hand-over shows the hook was reached.
    handOverResult = false;
    responder.answerMessageBox(QMessageBox::Ok);
    responder.answerMessageBox(QMessageBox::Ok);
    chooseFile(package);
    responder.answerMessageBox(QMessageBox::Yes);
    responder.answerMessageBox(QMessageBox::Ok);
    clickUpdate();
    EXPECT_EQ(texts().last(), QStringLiteral("Update failed."));
    EXPECT_EQ(handOvers, 1);
}

TEST_F(InformationViewFirmwareTest, PackageExpandingPastTheCapIsConfirmedThenFailsWithoutHandOver)
{
    const QString package = make("expands_past_cap");
    responder.answerMessageBox(QMessageBox::Ok);
    responder.answerMessageBox(QMessageBox::Ok);
    chooseFile(package);
    responder.answerMessageBox(QMessageBox::Yes);
    responder.answerMessageBox(QMessageBox::Ok);
    clickUpdate();
    EXPECT_EQ(texts(), (QStringList{kBackup, kSelect, QStringLiteral("QFileDialog"), kConfirm,
                                    QStringLiteral("Update failed.")}));
    // This package passes the check and is confirmed, but fails before any hand-over, so the hook
    // is never called.
    EXPECT_EQ(handOvers, 0);
}

TEST_F(InformationViewFirmwareTest, WithoutAProcessorTheRealHandOverFails)
{
    // With the test hook cleared, the view's own hand-over runs. The memory here has no device
    // model connected, and the flow ends with "Update failed.".
    view->setFirmwareHandOver(nullptr);
    const QString package = make("good");
    responder.answerMessageBox(QMessageBox::Ok);
    responder.answerMessageBox(QMessageBox::Ok);
    chooseFile(package);
    responder.answerMessageBox(QMessageBox::Yes);
    responder.answerMessageBox(QMessageBox::Ok);
    clickUpdate();
    EXPECT_EQ(texts().last(), QStringLiteral("Update failed."));
}

} // namespace
