// Online state and processor notifications. Every observer operation may be called on a device task; there
// it only emits its private queued signal. What is here keeps the busy states, the masks and the values the
// other subsystems read; the messages, alarms, banner and connection button follow with the online-state
// work.
#include <QMessageBox>
#include <QTimer>

#include "EditorWindow.h"
#include "PasscodeDialog.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"
#include "ui_EditorWindow.h"

void EditorWindow::updateRunMode()
{
    if (!onGuiThread()) {
        emit _updateRunMode();
        return;
    }
}

void EditorWindow::updateError() { }

void EditorWindow::updateFs() { }

void EditorWindow::updateLockStatus() { }

void EditorWindow::updatePower1() { }

void EditorWindow::updatePower2() { }

void EditorWindow::updateRunStatus()
{
    if (!onGuiThread()) {
        emit _updateRunStatus();
        return;
    }
    const bool wasBusy = isBusy();
    m_runStatus = m_pMemAPI->getRunStatus();
    updateMasks();
    if (!wasBusy && isBusy()) {
        emit interrupted();
    }
}

void EditorWindow::updateDanteLockStatus()
{
    if (!onGuiThread()) {
        emit _updateDanteLockStatus();
        return;
    }
    m_danteLockStatus = m_pMemAPI->getDanteLockStatus();
    emit danteLockChanged();
}

void EditorWindow::updateValue(int address, int x, int y)
{
    if (!onGuiThread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == kDevSceneRecentNum) {
        bool ok = false;
        const int scene = m_pMemAPI->getValue(kDevSceneRecentNum, 0, 0, &ok);
        updateSelectedSceneMenu(ok && scene >= 0 ? scene : -1);
    }
}

void EditorWindow::synchronizeEnter()
{
    if (!onGuiThread()) {
        emit _synchronizeEnter();
        return;
    }
    m_synchronizing = true;
    m_synchronizeError = 0; // a new synchronisation: the last one's error is no longer pending
    m_pUi->m_pProgressBar->setValue(0);
    updateMasks();
    emit interrupted();
}

void EditorWindow::synchronizeComplete()
{
    if (!onGuiThread()) {
        emit _synchronizeComplete();
        return;
    }
    m_synchronizing = false;
    updateMasks();
}

void EditorWindow::synchronizeProgress(int percent)
{
    if (!onGuiThread()) {
        emit _synchronizeProgress(percent);
        return;
    }
    m_pUi->m_pProgressBar->setValue(percent);
}

void EditorWindow::synchronizeError()
{
    if (!onGuiThread()) {
        emit _synchronizeError();
        return;
    }
    m_synchronizeError = m_pMemAPI->getSynchronizeError();
    m_synchronizing = false;
    updateMasks();
    if (m_synchronizeError == kWrongPasscodeError) {
        retryPasscode();
    }
}

void EditorWindow::retryPasscode()
{
    QMessageBox::critical(this, windowTitle(), tr("Invalid passcode"), QMessageBox::Ok);
    PasscodeDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString passcode = dialog.passcode();
    // Kept only when the retry started, so a passcode that never reached a processor is not remembered.
    if (m_pSelectDeviceDialog->retryPasscode(passcode)) {
        storePasscode(passcode);
    }
}

void EditorWindow::offline()
{
    if (!m_online) {
        return;
    }
    m_online = false;
    const int clientType = m_pMemAPI->getAddress("SMD_ITEM_UID_DevClientType");
    for (int x = 0; clientType >= 0 && x < 4; ++x) {
        m_pMemAPI->setValue(clientType, x, 0, 0);
    }
    m_pMemAPI->setValue(kDevSystemAlarm, 0, 0, 0);
    emit onlineChanged();
}

void EditorWindow::setOnline(bool online)
{
    if (online == m_online) {
        if (m_synchronizing) {
            QMessageBox::information(
                this, windowTitle(), tr("Connection to Vesk has been lost."), QMessageBox::Ok);
        }
        return;
    }
    if (online) {
        m_online = true;
        emit onlineChanged();
        return;
    }
    offline();
    if (m_synchronizeError == 0) {
        QMessageBox::information(
            this, windowTitle(), tr("Connection to Vesk has been lost."), QMessageBox::Ok);
    }
}

QMetaObject::Connection EditorWindow::onUserTypeChanged(QObject* context, std::function<void()> slot)
{
    return connect(this, &EditorWindow::userTypeChanged, context, std::move(slot));
}

void EditorWindow::compatibleCodeMismatch(bool editorOutdated)
{
    if (!onGuiThread()) {
        emit _compatibleCodeMismatch(editorOutdated);
        return;
    }
}

void EditorWindow::firmwareUpdateEnter()
{
    if (!onGuiThread()) {
        emit _firmwareUpdateEnter();
        return;
    }
    m_firmwareUpdating = true;
    m_pUi->m_pProgressBar->setValue(0);
    m_pUi->m_pSubProgressBar->setValue(0);
    updateMasks();
    emit interrupted();
}

void EditorWindow::firmwareUpdateComplete()
{
    if (!onGuiThread()) {
        emit _firmwareUpdateComplete();
        return;
    }
    m_firmwareUpdating = false;
    updateMasks();
}

void EditorWindow::firmwareUpdateProgress(int a, int b, int mainPercent, int subPercent)
{
    if (!onGuiThread()) {
        emit _firmwareUpdateProgress(a, b, mainPercent, subPercent);
        return;
    }
    m_pUi->m_pProgressBar->setValue(mainPercent);
    m_pUi->m_pSubProgressBar->setValue(subPercent);
}

void EditorWindow::firmwareUpdateError()
{
    if (!onGuiThread()) {
        emit _firmwareUpdateError();
        return;
    }
    m_firmwareUpdateError = m_pMemAPI->getFirmwareUpdateError();
    m_firmwareUpdating = false;
    updateMasks();
}

void EditorWindow::blinkEmergencyMode() { }

void EditorWindow::blinkAlarm() { }

void EditorWindow::updateAlarm() { }
