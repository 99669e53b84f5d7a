// Setup files (new, open, save, save as, backup, the file menu, the save question) and the setup wizard's
// answers. The reading, writing and replacing of the memory is SetupFileService's; the parameter writes of
// the wizard's answers are WizardSetupWriter's. Here are the questions, dialogs, messages and selections.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTextDocument>

#include "EditorWindow.h"
#include "MainView.h"
#include "SettingsView.h"
#include "SetupFileService.h"
#include "SetupWizard.h"
#include "SubView.h"
#include "VeskMemAPI.h"
#include "WizardSetupWriter.h"
#include "ui_EditorWindow.h"

namespace {

// Marked for translation in the "EditorWindow" context; tr(kFileFilter) in the member functions
// translates it when it is used.
const char* const kFileFilter = QT_TRANSLATE_NOOP("EditorWindow", "Vesk Files (*.Vesk)");
const QString kDocumentsPath = QStringLiteral("DocumentsPath");

// Takes a snapshot of the wizard's current selections. The sources and cues loops run to the sizes
// of WizardAnswers' arrays, so the wizard's arrays must have at least that many entries. A nonzero
// filter, trim or bass-management value becomes true.
WizardAnswers answersOf(const SetupWizard& wizard)
{
    WizardAnswers a;
    a.fsIndex = wizard.m_fs;
    a.speakerFormat = wizard.m_format;
    a.channelOrder = wizard.m_order;
    a.outputChannels = wizard.getOutputChNum();
    a.surroundChOrder = wizard.getSurroundChOrder();
    a.lfeFilter = wizard.m_filter != 0;
    a.lfeTrim = wizard.m_trim != 0;
    a.bassManagement = wizard.m_bassManage != 0;
    for (size_t i = 0; i < a.sources.size(); ++i) {
        const WizardMonitorSource& s = wizard.m_monitorSource[i];
        a.sources[i] = {s.format, SetupWizard::getFormatChNum(s.format), s.id, s.label};
    }
    a.speakerSets = wizard.m_speakerSet;
    for (size_t i = 0; i < a.cues.size(); ++i) {
        const WizardCueMix& c = wizard.m_cueMix[i];
        a.cues[i] = {c.format, c.id, wizard.m_cueDest[i]};
    }
    a.talkbackMenuId = wizard.m_tbMic;
    return a;
}

// Tool tips take markup; a path that looks like markup is shown as the characters it holds.
QString toolTipOf(const QString& path)
{
    // A plain path is returned as it is; a path that looks like markup is escaped and wrapped in a
    // pre-spaced paragraph so that its spaces are kept.
    if (!Qt::mightBeRichText(path)) {
        return path;
    }
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(path.toHtmlEscaped());
}

} // namespace

void EditorWindow::showBusyConfirmMessage()
{
    // The synchronisation message takes priority over the other busy reasons.
    QMessageBox box(QMessageBox::Warning, QString(),
                    m_synchronizing
                        ? tr("This process could not be executed because the devices are in sync.")
                        : tr("We could not perform this process because the device is busy."),
                    QMessageBox::Ok, this);
    box.exec();
}

// Yes saves or says why it could not: a busy window reports it and cancels, so nothing unsaved is dropped
// as if it had been saved.
bool EditorWindow::confirmSave()
{
    // Only an Administrator is asked. With no memory, or memory that has not changed, the caller
    // goes on.
    if (m_userType != Administrator || m_pMemAPI == nullptr || !m_pMemAPI->isDirty()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, windowTitle(), tr("Do you want to save?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        if (isBusy()) {
            showBusyConfirmMessage();
            return false;
        }
        return fileSave();
    }
    // No continues; Cancel or closing the box stops the caller.
    return answer == QMessageBox::No;
}

void EditorWindow::resetSnapshotAndSceneList(int recentSceneNumber)
{
    // Called after the memory has been replaced. It clears the MISC selection, recomputes the
    // scene label from the given number, moves the snapshot selection to the first entry, and
    // reselects strip 0 if another strip was selected.
    m_pSettingsView->setMISCNonSelect();
    m_recentSceneNumber = recentSceneNumber;
    updateSelectedSceneMenu(-1);
    m_pSubView->m_selectSnapIndex = 0;
    m_pSubView->moveSelectSnap();
    if (m_selectedStrip != 0) {
        selectStrip(0);
    }
}

void EditorWindow::setFilePath(const QString& path)
{
    m_filePath = path;
    m_pUi->m_pFileNameLabel->setToolTip(toolTipOf(path));
    m_pUi->m_pTitleLabel->setToolTip(toolTipOf(path));
}

QString EditorWindow::startDirectory() const
{
    const QString stored = m_settings.value(kDocumentsPath).toString();
    // A stored folder is used only while it is still a directory; otherwise the documents folder
    // is used.
    if (!stored.isEmpty() && QFileInfo(stored).isDir()) {
        return stored;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void EditorWindow::openFileMenu()
{
    // The menu is built anew on each open. New, Open, Save and Save As are enabled only for an
    // Administrator, and each calls its member slot through a lambda; qOverload picks the fileOpen
    // overload that takes no arguments.
    QPointer<QMenu> menu = new QMenu(this);
    const bool admin = m_userType == Administrator;
    auto add = [&menu, admin, this](const QString& text, const QKeySequence& keys,
                                    bool (EditorWindow::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        action->setEnabled(admin);
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    add(tr("New"), QKeySequence(Qt::CTRL | Qt::Key_N), &EditorWindow::fileNew);
    add(tr("Open"), QKeySequence(Qt::CTRL | Qt::Key_O), qOverload<>(&EditorWindow::fileOpen));
    add(tr("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &EditorWindow::fileSave);
    add(tr("Save As"), QKeySequence(), &EditorWindow::fileSaveAs);
    // Exit is enabled for every user type and goes through close(), so the window's close handling
    // still runs.
    QAction* exit = menu->addAction(tr("Exit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    menu->exec(m_pUi->m_pFileButton->mapToGlobal(QPoint(0, m_pUi->m_pFileButton->height())));
    // The QPointer is null if the menu was already deleted, and deleting null does nothing.
    delete menu;
}

bool EditorWindow::fileNew()
{
    // Returns false only when the command is refused before the question. Once the question is
    // asked it returns true, even on Cancel or on a busy refusal. BasicUser is refused.
    if (isBusy() || m_userType == BasicUser || m_pMemAPI == nullptr || !confirmSave()) {
        return false;
    }
    QMessageBox box(QMessageBox::Question, QString(), tr("Do you want to use the Setup Wizard?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
        return true;
    }
    // Checked again because the question box runs an event loop in which the device can become
    // busy.
    if (isBusy()) {
        showBusyConfirmMessage();
        return true;
    }
    SetupFileService files(m_pMemAPI);
    if (answer == QMessageBox::No) {
        files.newSetup();
    } else {
        // The QPointer lets the code notice that the wizard was deleted during exec; accepted
        // requires it to be both accepted and still alive.
        QPointer<SetupWizard> wizard = new SetupWizard(this, m_pMemAPI);
        initializeWidget(wizard);
        const bool accepted = wizard->exec() != 0 && wizard != nullptr;
        // A synchronisation may have begun while the wizard was open; the memory is not replaced under it.
        const bool build = accepted && !isBusy();
        if (accepted && !build) {
            showBusyConfirmMessage();
        }
        if (build) {
            // The wizard's answers are written through the callback that newSetup runs. The lambda
            // captures the QPointer by reference and runs before the wizard is deleted.
            files.newSetup([this, &wizard] { wizardNew(wizard); });
        }
        delete wizard;
        if (!build) {
            return true;
        }
    }
    // A new setup has no file name and no recent scene.
    setFilePath(QString());
    resetSnapshotAndSceneList(-1);
    m_pMainView->initCUE58Button();
    return true;
}

bool EditorWindow::fileOpen()
{
    if (isBusy() || m_pMemAPI == nullptr || !confirmSave()) {
        return false;
    }
    const QString path = QFileDialog::getOpenFileName(this, QString(), startDirectory(), tr(kFileFilter));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return false;
    }
    if (isBusy()) {
        showBusyConfirmMessage();
        return false;
    }
    return loadFile(path);
}

bool EditorWindow::fileOpen(const QString& path)
{
    if (isBusy() || m_pMemAPI == nullptr || !confirmSave()) {
        return false;
    }
    // Opening by path requires an Administrator, unless the user type is still being selected.
    if (!m_selectingUserType && m_userType != Administrator) {
        showBox(QMessageBox::Critical, tr("You don't have permission to open this file."));
        return false;
    }
    return loadFile(path);
}

bool EditorWindow::loadFile(const QString& path)
{
    // On any status other than Ok, the service's message for that status is shown and the file
    // name stays as it was.
    const SetupFileService::Status status = SetupFileService(m_pMemAPI).open(path);
    if (status != SetupFileService::Ok) {
        showBox(QMessageBox::Critical, SetupFileService::message(status));
        return false;
    }
    setFilePath(path);
    // The file's folder is remembered as the start folder for the next dialog.
    m_settings.setValue(kDocumentsPath, QFileInfo(path).absolutePath());
    bool ok = false;
    // The recent scene number is read from the newly loaded memory; a failed read gives -1.
    const int recent = m_pMemAPI->getValue(kDevSceneRecentNum, 0, 0, &ok);
    resetSnapshotAndSceneList(ok ? recent : -1);
    return true;
}

bool EditorWindow::fileSave()
{
    if (isBusy() || m_pMemAPI == nullptr) {
        return false;
    }
    // Without a file name yet, Save goes through Save As.
    if (m_filePath.isEmpty()) {
        return fileSaveAs();
    }
    const SetupFileService::Status status = SetupFileService(m_pMemAPI).save(m_filePath);
    if (status != SetupFileService::Ok) {
        showBox(QMessageBox::Critical, SetupFileService::message(status));
        return false;
    }
    return true;
}

bool EditorWindow::fileSaveAs()
{
    return saveAs(false);
}

bool EditorWindow::fileBackup()
{
    return saveAs(true);
}

bool EditorWindow::saveAs(bool backup)
{
    if (isBusy() || m_pMemAPI == nullptr) {
        return false;
    }
    QString start = startDirectory();
    // A backup proposes the current file if it still exists on disk; otherwise the dialog starts
    // in the start folder.
    if (backup && !m_filePath.isEmpty() && QFileInfo::exists(m_filePath)) {
        start = m_filePath;
    }
    const QString path = QFileDialog::getSaveFileName(this, QString(), start, tr(kFileFilter));
    if (path.isEmpty()) {
        return false;
    }
    if (isBusy()) {
        showBusyConfirmMessage();
        return false;
    }
    // A failed save keeps the name of the file that holds the setup, so Save goes on writing there.
    const QString previous = m_filePath;
    // fileSave writes to m_filePath, so the new name must be set before the call; setFilePath runs
    // only after a successful save so the tool tips follow.
    m_filePath = path;
    if (!fileSave()) {
        m_filePath = previous;
        return false;
    }
    m_settings.setValue(kDocumentsPath, QFileInfo(path).absolutePath());
    setFilePath(path);
    return true;
}

// ---- the setup wizard's answers ----

void EditorWindow::wizardNew(SetupWizard* wizard)
{
    // Each wizard callback builds a fresh answers snapshot and a writer; with no wizard or no
    // memory it does nothing.
    if (wizard != nullptr && m_pMemAPI != nullptr) {
        WizardSetupWriter(m_pMemAPI).apply(answersOf(*wizard));
    }
}

void EditorWindow::initUserAsignable(SetupWizard* wizard)
{
    if (wizard != nullptr && m_pMemAPI != nullptr) {
        WizardSetupWriter(m_pMemAPI).initUserAssignable(answersOf(*wizard));
    }
}

void EditorWindow::setSpeakerOutputLabel(SetupWizard* wizard)
{
    if (wizard != nullptr && m_pMemAPI != nullptr) {
        WizardSetupWriter(m_pMemAPI).setSpeakerOutputLabel(answersOf(*wizard));
    }
}

void EditorWindow::setBassManagement(SetupWizard* wizard)
{
    if (wizard != nullptr && m_pMemAPI != nullptr) {
        WizardSetupWriter(m_pMemAPI).setBassManagement(answersOf(*wizard));
    }
}

void EditorWindow::setLFEProcessSetting(SetupWizard* wizard, int input)
{
    if (wizard != nullptr && m_pMemAPI != nullptr) {
        WizardSetupWriter(m_pMemAPI).setLFEProcessSetting(answersOf(*wizard), input);
    }
}
