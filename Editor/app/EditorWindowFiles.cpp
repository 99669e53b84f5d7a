// Setup files (new, open, save, backup, the file menu) and the setup wizard's answers. Reading and writing
// setup files follows with the setup-file work; until then opening reports that it is not available.
#include <QMessageBox>

#include "EditorWindow.h"
#include "SetupWizard.h"

void EditorWindow::showBusyConfirmMessage()
{
    QMessageBox box(QMessageBox::Warning, QString(),
        m_synchronizing ? tr("This process could not be executed because the devices are in sync.")
                        : tr("We could not perform this process because the device is busy."),
        QMessageBox::Ok, this);
    box.exec();
}

bool EditorWindow::confirmSave()
{
    return true;
}

bool EditorWindow::fileOpen(const QString& path)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(),
        tr("Opening setup files is not available in this version: %1").arg(path), QMessageBox::Ok,
        isVisible() ? this : nullptr);
    box.exec();
    return false;
}

void EditorWindow::openFileMenu() { }

void EditorWindow::fileNew() { }

void EditorWindow::fileOpen() { }

void EditorWindow::fileSave() { }

void EditorWindow::fileSaveAs() { }

void EditorWindow::wizardNew(SetupWizard*) { }
