// The Update button: back up the setup, pick and read a firmware package, confirm the versions, hand the
// files to the processor. Runs on the GUI thread between modal dialogs; the package is released when the slot
// ends.
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "FirmwarePackage.h"
#include "InformationView.h"
#include "InformationViewHost.h"
#include "VeskMemAPI.h"

void InformationView::firmwareUpdate()
{
    const QString title = windowTitle();
    if (QMessageBox::question(
            this, title,
            QStringLiteral("To continue updating, you should save the current settings as a "
                           "file.\nDo you want to continue?"),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    if (!m_pHost->fileBackup()) {
        return;
    }
    if (QMessageBox::question(this, title, QStringLiteral("Would you select the firmware file?"),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    const QString folder = m_firmwareFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : m_firmwareFolder;
    const QString path = QFileDialog::getOpenFileName(this, QString(), folder);
    if (path.isEmpty()) {
        return;
    }

    FirmwarePackage package;
    const FirmwarePackage::Status status = package.read(path);
    if (status == FirmwarePackage::Status::Invalid) {
        QMessageBox::critical(this, title, QStringLiteral("Invalid File"), QMessageBox::Ok);
        return;
    }
    const QString question = QStringLiteral("V%1 %2 V%3 Update?")
                                 .arg(m_pHost->deviceVersion(), QStringLiteral("\u2192"), package.version());
    if (QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes) {
        return;
    }
    // A package whose contents expand past the cap was never kept; it cannot be handed over.
    bool started = false;
    if (status == FirmwarePackage::Status::Valid) {
        const FirmwarePackage::FileList files = package.takeFiles();
        started = m_handOver ? m_handOver(files) : m_pMemAPI->firmwareUpdate(files);
    }
    if (!started) {
        QMessageBox::critical(this, title, QStringLiteral("Update failed."), QMessageBox::Ok);
    }
}
