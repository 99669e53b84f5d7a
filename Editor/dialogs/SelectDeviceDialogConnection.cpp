// The connection bookkeeping of SelectDeviceDialog: connect in either direction, offline, identify, the
// passcode retry and the six device-list reports.
#include <QMessageBox>

#include <QTimer>
#include <algorithm>

#include "DialogInputRules.h"
#include "IEditorWindow.h"
#include "SelectDeviceDialog.h"
#include "VeskMemAPI.h"
#include "VeskSCPDeviceModel.h"
#include "oswrap.h"
#include "ui_SelectDeviceDialog.h"

namespace {

constexpr uint32_t kIdentifyMs = 500;

// The passcode as the model takes it: local 8-bit text, cut at its first NUL.
std::string passcodeBytes(const QString& passcode)
{
    const QByteArray bytes = passcode.toLocal8Bit();
    return std::string(bytes.constData());
}

} // namespace

void (*SelectDeviceDialog::s_lostPastPinsHook)(SCPDevice* device) = nullptr;

void SelectDeviceDialog::connectEditorToDevice()
{
    startConnection(EditorToDevice);
}

void SelectDeviceDialog::connectDeviceToEditor()
{
    startConnection(DeviceToEditor);
}

void SelectDeviceDialog::startConnection(Direction direction)
{
    SCPDevice* previous = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!isConnectable(m_pChosenDevice)) {
            return;
        }
        m_retryPending = false;
        previous = m_pDeviceInUse; // connected: nothing can be started while connecting
        if (previous != nullptr && !pin(previous)) {
            return; // being lost: its lost report ends the connection
        }
    }
    if (previous != nullptr) {
        m_pWindow->offline();
        disconnectUnlocked(previous); // its report clears the device in use
    }
    bool failed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!isConnectable(m_pChosenDevice) || m_pDeviceInUse != nullptr) {
            return; // the device went away while the previous one was disconnected
        }
        m_direction = direction;
        m_pDeviceInUse = m_pChosenDevice;
        updateState();
        // connect() only starts the attempt; its end comes as connectDevice or failedDevice.
        if (!m_pDeviceInUse->connect()) {
            m_pDeviceInUse = nullptr;
            updateState();
            failed = true;
        }
    }
    if (failed) {
        showFailure();
    }
}

void SelectDeviceDialog::offline()
{
    SCPDevice* device = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        device = m_pDeviceInUse;
        if (device == nullptr) {
            return;
        }
        if (!pin(device)) {
            device = nullptr; // being lost: its lost report disconnects it
        }
    }
    m_pWindow->offline();
    if (device != nullptr) {
        disconnectUnlocked(device);
    }
    close();
    updateState();
}

void SelectDeviceDialog::identify(SCPDevice* device)
{
    bool failed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const int row = m_rows.indexOf(device);
        if (row < 0 || m_lost.contains(device)) {
            return;
        }
        m_pUi->m_pDeviceTable->setCurrentCell(row, 0);
        if (device == m_pDeviceInUse) {
            if (m_pDeviceModel != nullptr) {
                m_pDeviceModel->identify(); // over the existing connection
            }
            return;
        }
        if (m_identify.contains(device)) {
            return;
        }
        m_identify.append(device);
        updateState();
        if (!device->connect()) {
            m_identify.removeAll(device);
            updateState();
            failed = true;
        }
    }
    if (failed) {
        showFailure();
    }
}

void SelectDeviceDialog::identifyStart()
{
    checkIdentifyTimers();
}

// The 500 ms run on the task layer's clock, like every other time-out of a connection; the GUI timer only
// wakes this check when that much real time has passed and is set again while the clock says it is early.
void SelectDeviceDialog::checkIdentifyTimers()
{
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_identifyStarts.isEmpty()) {
                m_pIdentifyTimer->stop();
                return;
            }
            uint32_t now = 0;
            oswrap_Get1msCount(&now);
            const uint32_t elapsed = now - m_identifyStarts.first();
            if (elapsed < kIdentifyMs) {
                m_pIdentifyTimer->start(static_cast<int>(kIdentifyMs - elapsed));
                return;
            }
            m_identifyStarts.removeFirst();
        }
        identifyTimeout();
    }
}

void SelectDeviceDialog::identifyTimeout()
{
    SCPDevice* device = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_identified.isEmpty()) {
            return;
        }
        device = m_identified.takeFirst();
        if (!pin(device)) {
            return; // being lost: it is deleted with its connection
        }
    }
    disconnectUnlocked(device);
}

bool SelectDeviceDialog::retryPasscode(const QString& passcode)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_pChosenDevice == nullptr || m_direction == NoDirection) {
            return false;
        }
        if (m_pDeviceInUse != nullptr) {
            // The refused connection is still open: retry once its disconnect report has come.
            if (m_pDeviceInUse != m_pChosenDevice || m_pDeviceModel == nullptr) {
                return false;
            }
            m_passcode = passcode;
            m_retryPending = true;
            // A refused connection is of no further use; make sure it ends rather than wait on the model.
            m_pDeviceInUse->requestDisconnect();
            return true;
        }
        m_passcode = passcode;
    }
    startConnection(static_cast<Direction>(m_direction));
    return true;
}

void SelectDeviceDialog::deviceDisconnect()
{
    updateState();
    m_pWindow->setOnline(false);
    bool retry = false;
    int direction = NoDirection;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        retry = m_retryPending && m_pDeviceInUse == nullptr;
        m_retryPending = m_retryPending && !retry;
        direction = m_direction;
    }
    if (retry) {
        startConnection(static_cast<Direction>(direction));
    }
}

void SelectDeviceDialog::terminate()
{
    if (!onGuiThread()) {
        emit _terminate();
        return;
    }
    close();
    updateState();
}

void SelectDeviceDialog::showFailure()
{
    if (!onGuiThread()) {
        emit _showFailure();
        return;
    }
    QMessageBox::critical(this, windowTitle(), DialogInputRules::failedToConnect(), QMessageBox::Ok);
}

void SelectDeviceDialog::clearDeviceInUse()
{
    m_pDeviceModel = nullptr;
    m_pDeviceInUse = nullptr;
    m_pMemAPI->disconnectDeviceModel();
}

void SelectDeviceDialog::disconnectUnlocked(SCPDevice* device)
{
    device->disconnect();
    unpin(device);
}

bool SelectDeviceDialog::pin(SCPDevice* device)
{
    std::lock_guard<std::mutex> lock(m_pinMutex);
    if (std::find(m_losing.begin(), m_losing.end(), device) != m_losing.end()) {
        return false;
    }
    m_pinned.push_back(device);
    return true;
}

void SelectDeviceDialog::unpin(SCPDevice* device)
{
    {
        std::lock_guard<std::mutex> lock(m_pinMutex);
        m_pinned.erase(std::find(m_pinned.begin(), m_pinned.end(), device));
    }
    m_pinReleased.notify_all();
}

void SelectDeviceDialog::beginLosing(SCPDevice* device)
{
    std::unique_lock<std::mutex> lock(m_pinMutex);
    // Marked before the wait, under the same mutex: no pin can slip in between the two.
    m_losing.push_back(device);
    m_pinReleased.wait(lock,
                       [&] { return std::find(m_pinned.begin(), m_pinned.end(), device) == m_pinned.end(); });
}

void SelectDeviceDialog::endLosing(SCPDevice* device)
{
    // Notified under the mutex: the destructor may go on as soon as it sees the list empty.
    std::lock_guard<std::mutex> lock(m_pinMutex);
    m_losing.erase(std::find(m_losing.begin(), m_losing.end(), device));
    m_pinReleased.notify_all();
}

// ---- device-list reports ----

void SelectDeviceDialog::detectDevice(SCPDevice* device)
{
    // On "KSDPSVC" with the discovery lock held: the device is alive and its record just written.
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_known.contains(device)) {
            m_known.append(device);
        }
        if (!VeskSCPDeviceModel::isValid(device)) {
            return; // not listed while it names another maker or model; a later answer may list it
        }
        m_detected.append(device);
    }
    if (onGuiThread()) {
        detectDeviceGui(device);
    } else {
        emit _detectDevice(device);
    }
}

void SelectDeviceDialog::detectDeviceGui(SCPDevice* device)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Only a device still in the detected list is alive: a lost report or an interface change takes it out.
    if (!m_detected.contains(device) || m_rows.contains(device)) {
        return; // a row of the same address still waits for its lost handling, which adds this one after
    }
    m_detected.removeAll(device);
    addRow(device);
    updateState();
}

void SelectDeviceDialog::updateDevice(SCPDevice* device)
{
    if (onGuiThread()) {
        updateDeviceGui(device);
    } else {
        emit _updateDevice(device);
    }
}

void SelectDeviceDialog::updateDeviceGui(SCPDevice* device)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Known and not lost: the device is alive while the mutex is held (it leaves only after lostDevice).
    if (!m_known.contains(device) || m_lost.contains(device)) {
        return;
    }
    const bool valid = VeskSCPDeviceModel::isValid(device);
    if (m_rows.contains(device)) {
        if (valid) {
            renameRow(device);
        } else {
            loseOnGui(device);
        }
    } else if (valid && !m_detected.contains(device)) {
        addRow(device); // valid again, or valid for the first time
        updateState();
    } else if (!valid) {
        m_detected.removeAll(device);
    }
}

void SelectDeviceDialog::lostDevice(SCPDevice* device)
{
    // The manager deletes the device when this returns; a GUI-thread disconnect of it must end first, and
    // none may start from now on.
    beginLosing(device);
    if (s_lostPastPinsHook) {
        s_lostPastPinsHook(device);
    }
    lostDeviceLocked(device);
    endLosing(device);
}

void SelectDeviceDialog::lostDeviceLocked(SCPDevice* device)
{
    bool disconnect = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_detected.removeAll(device);
        m_known.removeAll(device);
        m_identify.removeAll(device);
        m_identified.removeAll(device);
        if (!m_rows.contains(device)) {
            return;
        }
        if (!m_lost.contains(device)) {
            m_lost.append(device);
        }
        if (device == m_pDeviceInUse) {
            clearDeviceInUse();
            disconnect = true;
        }
    }
    if (disconnect) {
        device->disconnect(); // its own report finds nothing left to do
        emit disconnectedDevice();
    }
    if (onGuiThread()) {
        lostDeviceGui(device);
    } else {
        emit _lostDevice(device);
    }
}

void SelectDeviceDialog::lostDeviceGui(SCPDevice* device)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_lost.contains(device)) {
        return; // dropped by an interface change meanwhile
    }
    // The pointer is never dereferenced here: the device is gone.
    removeRow(device);
    m_lost.removeAll(device);
    if (m_detected.contains(device)) {
        detectDeviceGui(device); // a new device at the address of the one just removed
    }
}

void SelectDeviceDialog::loseOnGui(SCPDevice* device)
{
    // A listed device that no longer names itself a Vesk: dropped as if lost, while it still exists.
    bool disconnect = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_detected.removeAll(device);
        if (device == m_pDeviceInUse) {
            clearDeviceInUse();
            disconnect = true;
        }
        removeRow(device);
    }
    if (disconnect) {
        // Asked of its idle task: a connect still in progress is not waited for here.
        device->requestDisconnect();
        emit disconnectedDevice();
    }
}

void SelectDeviceDialog::connectDevice(SCPDevice* device)
{
    // On the device's "SCPDeviceIdle" once its handshake is complete.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_identify.contains(device)) {
        auto* model = new VeskSCPDeviceModel(device); // owned by the device; no serializer, not attached
        m_identified.append(device);
        uint32_t now = 0;
        oswrap_Get1msCount(&now);
        m_identifyStarts.append(now); // taken before the pair can leave
        model->identify();
        emit identifiedDevice();
        return;
    }
    if (device != m_pDeviceInUse) {
        return;
    }
    m_pDeviceModel = new VeskSCPDeviceModel(device);
    m_pDeviceModel->setSerialize(m_pSerialize);
    m_pMemAPI->connectDeviceModel(m_pDeviceModel);
    const std::string passcode = passcodeBytes(m_passcode);
    if (m_direction == EditorToDevice) {
        m_pDeviceModel->synchronizeEditorToDevice(VeskSCPDeviceModel::NodeEditor, passcode);
    } else if (m_direction == DeviceToEditor) {
        const bool all = m_pWindow->userType() == IEditorWindow::Administrator;
        m_pDeviceModel->synchronizeDeviceToEditor(VeskSCPDeviceModel::NodeEditor, passcode, all);
    }
    terminate();
}

void SelectDeviceDialog::failedDevice(SCPDevice* device)
{
    if (onGuiThread()) {
        failedDeviceGui(device);
    } else {
        emit _failedDevice(device);
    }
}

void SelectDeviceDialog::failedDeviceGui(SCPDevice* device)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_identify.contains(device)) {
            m_identify.removeAll(device);
            m_identified.removeAll(device);
        } else if (device == m_pDeviceInUse && m_pDeviceModel == nullptr) {
            clearDeviceInUse();
        } else {
            return;
        }
        updateState();
    }
    // Posted: a GUI-thread report may come from inside the device manager, which must not run an event loop.
    emit _showFailure();
}

void SelectDeviceDialog::disconnectDevice(SCPDevice* device)
{
    // On whatever thread closed the connection.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_identify.removeAll(device);
    m_identified.removeAll(device);
    if (device == m_pDeviceInUse) {
        clearDeviceInUse();
        emit disconnectedDevice();
    }
    updateState();
}
