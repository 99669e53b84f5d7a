// Commands of the title bar and the shortcuts: the scene pull-down, channel copy and paste, the device
// selection and the emergency-mode shift.
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "EditorWindow.h"
#include "ISceneManager.h"
#include "MainView.h"
#include "SelectDeviceDialog.h"
#include "SettingsView.h"
#include "VeskMemAPI.h"
#include "ui_EditorWindow.h"

namespace {

// Shown in the scene label whenever no scene is selected or the selected slot holds no scene;
// wherever it is set, m_recentSceneNumber is usually reset to -1 as well.
const QString kNoScene = QStringLiteral("---");

// Returns true only when a scene manager exists and getScene reports slot n as filled; name is
// filled for the caller, while the fs and lock outputs are thrown away.
bool sceneName(ISceneManager* scenes, int n, std::string& name)
{
    int fs = 0;
    bool lock = false;
    return scenes != nullptr && scenes->getScene(n, name, fs, lock);
}

} // namespace

// A negative scene keeps the current m_recentSceneNumber; a non-negative one replaces it. The
// label is enabled only if at least one of the kSceneCount slots holds a scene. Example: scene -1
// with m_recentSceneNumber 3 and slot 3 empty gives "---" and resets the number to -1.
void EditorWindow::updateSelectedSceneMenu(int scene)
{
    ISceneManager* scenes = m_pMemAPI != nullptr ? m_pMemAPI->getSceneIF() : nullptr;
    if (scenes == nullptr) {
        return;
    }
    std::string name;
    bool any = false;
    // Stops at the first filled slot; only whether any slot is filled matters here.
    for (int n = 0; n < kSceneCount && !any; ++n) {
        any = sceneName(scenes, n, name);
    }
    m_pUi->m_pFileLabel->setEnabled(any);
    if (scene < 0) {
        if (m_recentSceneNumber < 0) {
            m_pUi->m_pFileLabel->setText(kNoScene);
            m_recentSceneNumber = -1;
            return;
        }
    } else {
        m_recentSceneNumber = scene;
    }
    if (sceneName(scenes, m_recentSceneNumber, name)) {
        m_pUi->m_pFileLabel->setText(QString::fromLocal8Bit(name.c_str()));
    } else {
        m_pUi->m_pFileLabel->setText(kNoScene);
        m_recentSceneNumber = -1;
    }
}

void EditorWindow::onUpdateList()
{
    // On a device task only the queued signal is sent, so the label and views are touched on the
    // GUI thread.
    if (!onGuiThread()) {
        emit _onUpdateList();
        return;
    }
    // Guards against a nested run while the label and the settings view are being updated.
    if (m_updatingSceneList) {
        return;
    }
    m_updatingSceneList = true;
    bool ok = false;
    // The recent scene number comes from device memory; a failed read leaves no selection (-1).
    const int recent = m_pMemAPI->getValue(kDevSceneRecentNum, 0, 0, &ok);
    m_recentSceneNumber = ok ? recent : -1;
    // Passing -1 keeps the number just read and only refreshes the label text.
    updateSelectedSceneMenu(-1);
    m_pSettingsView->setMISCNonSelect();
    m_updatingSceneList = false;
}

// Puts back the label after a cancelled recall question without changing m_recentSceneNumber.
void EditorWindow::restoreSceneMenuText()
{
    std::string name;
    ISceneManager* scenes = m_pMemAPI != nullptr ? m_pMemAPI->getSceneIF() : nullptr;
    if (m_recentSceneNumber >= 0 && sceneName(scenes, m_recentSceneNumber, name)) {
        m_pUi->m_pFileLabel->setText(QString::fromLocal8Bit(name.c_str()));
    } else {
        m_pUi->m_pFileLabel->setText(kNoScene);
    }
}

void EditorWindow::selectSceneMenu()
{
    QPointer<QMenu> menu = new QMenu(this);
    menu->setFont(m_pUi->m_pFileLabel->font());
    ISceneManager* scenes = m_pMemAPI != nullptr ? m_pMemAPI->getSceneIF() : nullptr;
    std::string name;
    // Only filled slots get an entry; each entry's data holds the zero-based slot, and the current
    // scene is shown checked.
    for (int n = 0; n < kSceneCount; ++n) {
        if (!sceneName(scenes, n, name)) {
            continue;
        }
        QAction* entry = menu->addAction(QString::fromLocal8Bit(name.c_str()));
        entry->setData(n);
        if (n == m_recentSceneNumber) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
    QAction* chosen = menu->exec(m_pUi->m_pFileLabel->mapToGlobal(QPoint(0, m_pUi->m_pFileLabel->height())));
    // The menu may be gone (the window closed under it); read the choice only while it lives.
    const int scene = (menu && chosen != nullptr) ? chosen->data().toInt() : -1;
    // Busy state is read after the menu closes, because synchronisation or run status can change
    // while the menu runs its own event loop.
    const bool refused = m_synchronizing || m_runStatus != 0;
    if (refused) {
        if (scene >= 0) {
            showBusyConfirmMessage();
            updateSelectedSceneMenu(-1);
        }
    } else if (scene >= 0 && sceneName(scenes, scene, name)) {
        bool go = true;
        if (m_recallConfirmation) {
            const QString shown = QString::fromUtf8(name.c_str());
            const QString question =
                shown.isEmpty() ? tr("Recall Scene %1?").arg(scene + 1) : tr("Recall %1 ?").arg(shown);
            QMessageBox box(QMessageBox::Question, windowTitle(), question,
                            QMessageBox::Ok | QMessageBox::Cancel, this);
            // Cancel is the default, so pressing Enter does not recall.
            box.setDefaultButton(QMessageBox::Cancel);
            if (box.exec() != QMessageBox::Ok) {
                restoreSceneMenuText();
                go = false;
            }
        }
        if (go) {
            // Checked again because the question box also runs an event loop in which the device
            // can become busy.
            if (m_synchronizing || m_runStatus != 0) {
                showBusyConfirmMessage();
                updateSelectedSceneMenu(-1);
            } else {
                // The label and recent number are set before the recall is sent.
                m_pUi->m_pFileLabel->setText(QString::fromLocal8Bit(name.c_str()));
                m_recentSceneNumber = scene;
                scenes->recall(scene);
            }
        }
    }
    delete menu.data();
    m_pSettingsView->updateMISCSelect();
}

bool EditorWindow::channelCopy()
{
    // Copy and paste act only while the view button group is at 0; the return value is true in
    // every case.
    if (m_pMainView != nullptr && m_pUi->m_pViewButtonGroup->value() == 0) {
        m_pMainView->channelCopy();
    }
    return true;
}

bool EditorWindow::channelPaste()
{
    if (m_pMainView != nullptr && m_pUi->m_pViewButtonGroup->value() == 0) {
        m_pMainView->channelPaste();
    }
    return true;
}

void EditorWindow::selectDevice()
{
    // Refused while busy. The dialog is preloaded with the stored passcode and the last saved
    // address. An empty address after the dialog leaves the stored one unchanged.
    if (isBusy()) {
        return;
    }
    m_pSelectDeviceDialog->setPasscode(passcode());
    const QString key = QStringLiteral("DeviceAddress");
    if (m_settings.contains(key)) {
        m_pSelectDeviceDialog->setDeviceAddress(m_settings.value(key).toString());
    }
    m_pSelectDeviceDialog->exec();
    const QString address = m_pSelectDeviceDialog->deviceAddress();
    if (!address.isEmpty()) {
        m_settings.setValue(key, address);
    }
}

void EditorWindow::shiftEmergencyMode()
{
    // Any run mode other than "emergency" switches to emergency; only "emergency" switches back to
    // normal.
    const bool emergency = m_pMemAPI->getDeviceRunMode() == "emergency";
    m_pMemAPI->setDeviceRunMode(emergency ? "normal" : "emergency");
}
