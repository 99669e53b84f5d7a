// Online state and processor notifications: the connection button, the busy overlay, the emergency banner,
// the Dante lock, the recent scene, the system alarms and the messages of synchronisation and firmware
// update. Every observer operation may be called on a device task; there it only emits its private queued
// signal (the two error codes are captured first, on the reporting thread).
#include <QApplication>
#include <QDrag>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "EditorStyle.h"
#include "EditorWindow.h"
#include "PasscodeDialog.h"
#include "PushButtonController.h"
#include "SelectDeviceDialog.h"
#include "SettingsView.h"
#include "VeskMemAPI.h"
#include "ui_EditorWindow.h"

namespace {

// Tracks whether the editor is online and drives the busy overlay from three sources:
// synchronisation, firmware update and a nonzero run status. Each enter method sets its flag and
// shows the overlay unless another owner already holds it. Each leave path clears its own flag,
// then asks leaveOverlayAfterSynchronize or leaveOverlayAfterFirmwareUpdate whether another owner
// still needs the overlay, and hides it only when none does. Error codes become message boxes
// through the two tables, and system alarm bits through kAlarmKinds, whose order also fixes the
// order of alarmPixmap.
constexpr int kDevClientType = 187;
// The number of x indices of kDevClientType that changeOnline zeroes when going offline.
constexpr int kClientTypeCount = 4;

const char* const kConnectionLost = QT_TRANSLATE_NOOP("EditorWindow", "Connection to Vesk has been lost.");
const char* const kPleaseWait = QT_TRANSLATE_NOOP("EditorWindow", "Please wait");

// Alarm kinds in the order they are examined: the bit of the alarm value, the message.
struct AlarmKind
{
    int bit;
    const char* text;
};
// The position in this table is the alarm kind used by m_pendingAlarms, m_activeAlarms and
// alarmPixmap, so reordering it changes which pixmap goes with which message and which alarm is
// shown first.
const AlarmKind kAlarmKinds[] = {
    {0x002, QT_TRANSLATE_NOOP("EditorWindow", "Cooling fan is not working.")},
    {0x080, QT_TRANSLATE_NOOP("EditorWindow", "Battery is low.")},
    {0x004, QT_TRANSLATE_NOOP("EditorWindow", "The memory on the unit does not work properly.")},
    {0x001, QT_TRANSLATE_NOOP("EditorWindow", "Dante error has occurred.")},
    {0x100, QT_TRANSLATE_NOOP("EditorWindow", "AC power supply is not supplied.")},
    {0x200, QT_TRANSLATE_NOOP("EditorWindow", "DC power supply is not supplied.")},
};
constexpr int kAlarmKindCount = int(sizeof(kAlarmKinds) / sizeof(kAlarmKinds[0]));

// Error code -> box. Code 4 is the lost connection, shown as information; an unknown code (negative
// included) gets the last entry.
struct ErrorText
{
    QMessageBox::Icon icon;
    const char* text;
};
// Indexed by the synchronise error code: entry 0 has no text, so code 0 shows no box; codes 1 to 6
// pick their own entry, and 7 or any code outside 0 to 6 picks the final generic Error.
const ErrorText kSynchronizeErrors[] = {
    {QMessageBox::NoIcon, nullptr},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Transfer error")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Data error")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Timed out")},
    {QMessageBox::Information, kConnectionLost},
    {QMessageBox::Critical,
     QT_TRANSLATE_NOOP("EditorWindow", "Connection Refused\nThe selected Vesk has already reached the "
                                       "maximum number of connected devices.")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Invalid passcode")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Error")},
};
// Same layout for firmware update codes: codes 1 to 4 pick their own entry, and any other nonzero
// code, 5 or -1 for example, ends on the generic Update failed.
const ErrorText kFirmwareUpdateErrors[] = {
    {QMessageBox::NoIcon, nullptr},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Update failed.\nTransfer error")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Update failed.\nData error")},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Update failed.\nTimed out")},
    {QMessageBox::Information, kConnectionLost},
    {QMessageBox::Critical, QT_TRANSLATE_NOOP("EditorWindow", "Update failed.")},
};
// The synchronise error code that opens the passcode dialog after its box.
constexpr int kInvalidPasscode = 6;

// Keeps the final entry as the fallback: with N = 8, code 3 gives table[3], while 7, 12 and -2 all
// give table[7].
template <size_t N> const ErrorText& errorText(const ErrorText (&table)[N], int code)
{
    return code >= 0 && code < int(N) - 1 ? table[code] : table[N - 1];
}

} // namespace

// ---- overlay ----

void EditorWindow::enterBusyOverlay(bool progress, bool subProgress, const QString& message)
{
    // Cancels any pending push button first, as updateView and focusWindowChange also do.
    cancelPushButton(this);
    // A popup closed may open no other, but one that does is closed in its turn.
    for (int guard = 0; guard < 100; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) {
            break;
        }
        popup->close();
    }
    m_pUi->m_pProgressBar->setVisible(progress);
    m_pUi->m_pSubProgressBar->setVisible(subProgress);
    m_pUi->m_pMessageLabel->setText(message);
    m_pUi->m_pTitleBarMask->show();
    m_pUi->m_pViewMask->show();
    // Focus moves onto the view mask, so key presses no longer reach the covered views.
    m_pUi->m_pViewMask->setFocus(Qt::OtherFocusReason);
    // The same signal that updateView and focusWindowChange emit, sent on every entry.
    emit interrupted();
}

void EditorWindow::hideBusyOverlay()
{
    // Focus goes back to the window before the masks hide, since the view mask was given focus on
    // entry.
    setFocus(Qt::OtherFocusReason);
    m_pUi->m_pTitleBarMask->hide();
    m_pUi->m_pViewMask->hide();
}

void EditorWindow::leaveOverlayAfterSynchronize()
{
    // A firmware update still running keeps the overlay, with its progress bar and message,
    // unchanged.
    if (m_firmwareUpdating) {
        return;
    }
    // A nonzero run status keeps the overlay but turns it into the plain wait screen that
    // updateRunStatus would show.
    if (m_runStatus != 0) {
        m_pUi->m_pProgressBar->hide();
        m_pUi->m_pSubProgressBar->hide();
        m_pUi->m_pMessageLabel->setText(tr(kPleaseWait));
        return;
    }
    hideBusyOverlay();
}

void EditorWindow::leaveOverlayAfterFirmwareUpdate()
{
    // The overlay stays while a synchronisation or a nonzero run status still needs it; a
    // synchronisation that began during the update gets its syncing message back here.
    if (m_synchronizing || m_runStatus != 0) {
        m_pUi->m_pProgressBar->hide();
        m_pUi->m_pSubProgressBar->hide();
        m_pUi->m_pMessageLabel->setText(m_synchronizing ? syncingMessage() : tr(kPleaseWait));
        return;
    }
    hideBusyOverlay();
}

QString EditorWindow::syncingMessage() const
{
    // With no API the name is empty and the text reads just Syncing With.
    const std::string name = m_pMemAPI != nullptr ? m_pMemAPI->getDeviceName() : std::string();
    return tr("Syncing With %1").arg(QString::fromLocal8Bit(name.c_str()));
}

void EditorWindow::showBox(int icon, const QString& text)
{
    // Information and Warning get their own boxes; every other icon, NoIcon and Critical included,
    // ends in a critical box.
    switch (icon) {
    case QMessageBox::Information:
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
        break;
    case QMessageBox::Warning:
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
        break;
    default:
        QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok, QMessageBox::NoButton);
        break;
    }
}

// ---- online state ----

void EditorWindow::setOnline(bool online)
{
    // An unchanged state changes nothing, but a repeated report while synchronising still tells
    // the user the connection was lost.
    if (online == m_online) {
        if (m_synchronizing) {
            showBox(QMessageBox::Information, tr(kConnectionLost));
        }
        return;
    }
    changeOnline(online);
    // When synchronizeError has captured a nonzero code, that code brings its own box from the
    // error table, so the generic lost connection box is skipped here.
    if (!online && m_synchronizeError == 0) {
        showBox(QMessageBox::Information, tr(kConnectionLost));
    }
}

void EditorWindow::offline()
{
    // Unlike setOnline, going offline this way shows no box.
    if (m_online) {
        changeOnline(false);
    }
}

void EditorWindow::changeOnline(bool online)
{
    m_online = online;
    m_pUi->m_pSelectDeviceButton->setPixmaps(
        QPixmap(online ? QStringLiteral(":/Editor/Images/btn_online.png")
                       : QStringLiteral(":/Editor/Images/btn_offline.png")));
    // Going offline writes 0 to each of the kClientTypeCount client type entries and then to the
    // alarm value.
    if (!online && m_pMemAPI != nullptr) {
        for (int x = 0; x < kClientTypeCount; ++x) {
            m_pMemAPI->setValue(kDevClientType, x, 0, 0);
        }
        // Reaches updateValue, which clears the alarms.
        m_pMemAPI->setValue(kDevSystemAlarm, 0, 0, 0);
    }
    // Emitted on both transitions, after the button pixmap has changed.
    emit onlineChanged();
}

// ---- device status ----

void EditorWindow::updateRunMode()
{
    if (!onGuiThread()) {
        emit _updateRunMode();
        return;
    }
    const std::string mode = m_pMemAPI != nullptr ? m_pMemAPI->getDeviceRunMode() : std::string();
    // Only the exact mode text emergency starts the banner; the timer then toggles the label on
    // each tick through blinkEmergencyMode.
    if (QString::fromLocal8Bit(mode.c_str()) == QLatin1String("emergency")) {
        m_pUi->m_pEmergencyModeLabel->show();
        m_pEmergencyModeTimer->start();
    } else {
        // Stopping the timer first keeps a later tick from showing the label again after it is
        // hidden.
        m_pEmergencyModeTimer->stop();
        m_pUi->m_pEmergencyModeLabel->hide();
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
    // With no API the status reads as 0, which hides the overlay.
    const int status = m_pMemAPI != nullptr ? m_pMemAPI->getRunStatus() : 0;
    if (status == m_runStatus) {
        return;
    }
    // Stored even while another owner holds the overlay, so the leave methods see the current
    // status when that owner finishes.
    m_runStatus = status;
    // A synchronisation or firmware update owns the overlay; the status is used when it ends.
    if (m_synchronizing || m_firmwareUpdating) {
        return;
    }
    if (status != 0) {
        enterBusyOverlay(false, false, tr(kPleaseWait));
    } else {
        hideBusyOverlay();
    }
}

void EditorWindow::updateDanteLockStatus()
{
    if (!onGuiThread()) {
        emit _updateDanteLockStatus();
        return;
    }
    // A missing API counts as unlocked, and danteLockChanged is emitted only on a real change.
    const bool locked = m_pMemAPI != nullptr && m_pMemAPI->getDanteLockStatus();
    if (locked != m_danteLockStatus) {
        m_danteLockStatus = locked;
        emit danteLockChanged();
    }
}

void EditorWindow::updateValue(int address, int x, int y)
{
    if (!onGuiThread()) {
        emit _updateValue(address, x, y);
        return;
    }
    if (address == kDevSceneRecentNum) {
        bool ok = false;
        // An unreadable or negative recent scene is stored as -1.
        const int scene = m_pMemAPI->getValue(kDevSceneRecentNum, 0, 0, &ok);
        m_recentSceneNumber = ok && scene >= 0 ? scene : -1;
        updateSelectedSceneMenu(-1);
        m_pSettingsView->setMISCNonSelect();
    } else if (address == kDevSystemAlarm) {
        // Any drag in progress is cancelled before the alarm boxes can open.
        QDrag::cancel();
        // updateAlarm is reached through the queued connection made in connectSignals, so its
        // boxes open after this call returns.
        emit alarmUpdated();
    }
}

// ---- synchronisation ----

void EditorWindow::synchronizeEnter()
{
    if (!onGuiThread()) {
        emit _synchronizeEnter();
        return;
    }
    // The flag is set even during a firmware update, so leaveOverlayAfterFirmwareUpdate later puts
    // up the syncing message instead of hiding the overlay.
    m_synchronizing = true;
    if (m_firmwareUpdating) {
        return;
    }
    enterBusyOverlay(false, false, syncingMessage());
}

void EditorWindow::synchronizeProgress(int percent)
{
    if (!onGuiThread()) {
        emit _synchronizeProgress(percent);
        return;
    }
    // During a firmware update the progress bar shows the update, so synchronisation progress is
    // dropped.
    if (m_firmwareUpdating) {
        return;
    }
    m_pUi->m_pProgressBar->setValue(percent);
    m_pUi->m_pProgressBar->show();
}

void EditorWindow::synchronizeComplete()
{
    if (!onGuiThread()) {
        emit _synchronizeComplete();
        return;
    }
    const unsigned char* mac = m_pMemAPI != nullptr ? m_pMemAPI->getDeviceMACAddress() : nullptr;
    // The six MAC bytes become two-digit uppercase hex groups joined by colons; a null pointer
    // gives empty text.
    const QString macText = mac == nullptr ? QString()
                                           : QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", mac[0],
                                                               mac[1], mac[2], mac[3], mac[4], mac[5]);
    const std::string version = m_pMemAPI != nullptr ? m_pMemAPI->getDeviceVersion() : std::string();
    setDeviceInformation(macText, QString::fromLocal8Bit(version.c_str()));
    // The flag is cleared before setOnline, whose unchanged-state branch would otherwise show the
    // lost connection box after a successful synchronisation.
    m_synchronizing = false;
    leaveOverlayAfterSynchronize();
    setOnline(true);
}

void EditorWindow::synchronizeError()
{
    if (!onGuiThread()) {
        m_synchronizeError = m_pMemAPI != nullptr ? m_pMemAPI->getSynchronizeError() : 0;
        emit _synchronizeError();
        return;
    }
    // Clearing the flag first keeps setOnline out of its synchronising branch; m_synchronizeError
    // still holds the captured code here, which is what makes setOnline skip its generic box.
    m_synchronizing = false;
    leaveOverlayAfterSynchronize();
    setOnline(false);
    int code = m_synchronizeError;
    // A call made directly on the GUI thread has captured nothing, so the code is read now.
    if (code == 0 && m_pMemAPI != nullptr) {
        code = m_pMemAPI->getSynchronizeError();
    }
    const ErrorText& box = errorText(kSynchronizeErrors, code);
    if (box.text != nullptr) {
        showBox(box.icon, tr(box.text));
    }
    if (code == kInvalidPasscode) {
        // The QPointer becomes null if the dialog is destroyed during its nested event loop, so
        // the passcode is read only while it still exists, and delete on a null pointer does
        // nothing.
        QPointer<PasscodeDialog> dialog = new PasscodeDialog(this);
        initializeWidget(dialog);
        if (dialog->exec() == QDialog::Accepted && dialog != nullptr) {
            const QString passcode = dialog->passcode();
            // The passcode is stored only when the select device dialog accepts the retry.
            if (m_pSelectDeviceDialog->retryPasscode(passcode)) {
                storePasscode(passcode);
            }
        }
        delete dialog;
    }
    // Reset so that a later loss of connection reported through setOnline shows its box again.
    m_synchronizeError = 0;
}

void EditorWindow::compatibleCodeMismatch(bool editorOutdated)
{
    if (!onGuiThread()) {
        emit _compatibleCodeMismatch(editorOutdated);
        return;
    }
    showBox(QMessageBox::Warning,
            editorOutdated
                ? tr("Version mismatch. Vesk Editor needs to be updated to the latest version.")
                : tr("Version mismatch. Vesk firmware needs to be updated to the latest version."));
}

// ---- firmware update ----

void EditorWindow::firmwareUpdateEnter()
{
    if (!onGuiThread()) {
        emit _firmwareUpdateEnter();
        return;
    }
    m_firmwareUpdating = true;
    // The main bar starts at 0, and the message stays empty until the first progress report.
    m_pUi->m_pProgressBar->setValue(0);
    enterBusyOverlay(true, false, QString());
}

void EditorWindow::firmwareUpdateProgress(int a, int b, int mainPercent, int subPercent)
{
    if (!onGuiThread()) {
        emit _firmwareUpdateProgress(a, b, mainPercent, subPercent);
        return;
    }
    m_pUi->m_pProgressBar->setValue(mainPercent);
    // The sub bar shows only for a positive percent; 0 hides it.
    if (subPercent > 0) {
        m_pUi->m_pSubProgressBar->setValue(subPercent);
        m_pUi->m_pSubProgressBar->show();
    } else {
        m_pUi->m_pSubProgressBar->hide();
    }
    // The label takes the device's current update message on every report.
    const std::string message = m_pMemAPI != nullptr ? m_pMemAPI->getFirmwareUpdateMessage() : std::string();
    m_pUi->m_pMessageLabel->setText(QString::fromLocal8Bit(message.c_str()));
}

void EditorWindow::firmwareUpdateComplete()
{
    if (!onGuiThread()) {
        emit _firmwareUpdateComplete();
        return;
    }
    // The overlay is settled before the completion box opens its nested event loop.
    m_firmwareUpdating = false;
    leaveOverlayAfterFirmwareUpdate();
    showBox(QMessageBox::Information, tr("Update has been completed."));
}

void EditorWindow::firmwareUpdateError()
{
    if (!onGuiThread()) {
        m_firmwareUpdateError = m_pMemAPI != nullptr ? m_pMemAPI->getFirmwareUpdateError() : 0;
        emit _firmwareUpdateError();
        return;
    }
    m_firmwareUpdating = false;
    leaveOverlayAfterFirmwareUpdate();
    // As with synchronisation, a zero captured code falls back to the current one from the API;
    // code 4 shows the lost connection message as information.
    int code = m_firmwareUpdateError;
    if (code == 0 && m_pMemAPI != nullptr) {
        code = m_pMemAPI->getFirmwareUpdateError();
    }
    const ErrorText& box = errorText(kFirmwareUpdateErrors, code);
    if (box.text != nullptr) {
        showBox(box.icon, tr(box.text));
    }
    // Cleared so that a later call which captured nothing reads the code from the API again.
    m_firmwareUpdateError = 0;
}

// ---- banner and alarms ----

void EditorWindow::blinkEmergencyMode()
{
    // Each tick of m_pEmergencyModeTimer flips the label between shown and hidden.
    m_pUi->m_pEmergencyModeLabel->setVisible(m_pUi->m_pEmergencyModeLabel->isHidden());
}

void EditorWindow::blinkAlarm()
{
    // Each tick of m_pAlarmTimer flips the icon; updateAlarm runs the timer only while its boxes
    // are open.
    m_pUi->m_pAlarmIcon->setVisible(m_pUi->m_pAlarmIcon->isHidden());
}

const QPixmap* EditorWindow::alarmPixmap(int kind) const
{
    // The entries follow kAlarmKinds, and both power supply kinds share one pixmap.
    const QPixmap* const pixmaps[kAlarmKindCount] = {&m_fanStopPixmap,     &m_lowBatteryPixmap,
                                                     &m_systemErrorPixmap, &m_danteErrorPixmap,
                                                     &m_powerErrorPixmap,  &m_powerErrorPixmap};
    // An index out of range gives nullptr, which paintAlarmIcon draws as nothing.
    return kind >= 0 && kind < kAlarmKindCount ? pixmaps[kind] : nullptr;
}

// Boxes run nested event loops in which the alarm value may change again: the pending list is read anew
// after every box.
void EditorWindow::updateAlarm()
{
    bool ok = false;
    // An unreadable value or a missing API counts as no alarms, which clears both lists.
    const int value = m_pMemAPI != nullptr ? m_pMemAPI->getValue(kDevSystemAlarm, 0, 0, &ok) : 0;
    const int alarms = ok ? value : 0;
    for (int kind = 0; kind < kAlarmKindCount; ++kind) {
        // A set bit queues its kind once unless it is already shown; a cleared bit removes it from
        // both lists, so an alarm that returns after clearing is shown again.
        if (alarms & kAlarmKinds[kind].bit) {
            if (!m_pendingAlarms.contains(kind) && !m_activeAlarms.contains(kind)) {
                m_pendingAlarms.append(kind);
            }
        } else {
            m_pendingAlarms.removeAll(kind);
            m_activeAlarms.removeAll(kind);
        }
    }
    while (!m_pendingAlarms.isEmpty()) {
        // The last pending kind is shown first: with value 0x082, kinds 0 (fan) and 1 (battery)
        // queue in that order, so the battery box opens before the fan box and the fan ends as the
        // last active kind.
        const int kind = m_pendingAlarms.last();
        m_activeAlarms.append(kind);
        m_pendingAlarms.removeAll(kind);
        m_pAlarmPixmap = alarmPixmap(kind);
        m_alarmIconDimmed = false;
        m_pUi->m_pAlarmIcon->show();
        // repaint paints the undimmed icon immediately instead of waiting for a queued update.
        m_pUi->m_pAlarmIcon->repaint();
        if (!m_pAlarmTimer->isActive()) {
            m_pAlarmTimer->start();
        }
        showBox(QMessageBox::Critical, tr(kAlarmKinds[kind].text));
    }
    // Once no box is open, blinking stops and the icon settles: hidden when nothing is active,
    // otherwise the last active kind drawn at 0.2 opacity through m_alarmIconDimmed.
    m_pAlarmTimer->stop();
    if (m_activeAlarms.isEmpty()) {
        m_pAlarmPixmap = nullptr;
        m_pUi->m_pAlarmIcon->hide();
    } else {
        m_pAlarmPixmap = alarmPixmap(m_activeAlarms.last());
        m_alarmIconDimmed = true;
        m_pUi->m_pAlarmIcon->show();
        m_pUi->m_pAlarmIcon->repaint();
    }
}
