// Online state and processor notifications. Every observer operation may be called on a device task; there
// it only emits its private queued signal. What is here keeps the busy states, the masks and the values the
// other subsystems read; the messages, alarms, banner and connection button follow with the online-state
// work.
#include <QTimer>

#include "EditorWindow.h"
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
