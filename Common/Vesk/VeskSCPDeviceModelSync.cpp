// VeskSCPDeviceModel: synchronisation and firmware update. The record transfer over TFTP is not part of the
// model yet, so every request ends at once with error 1 (the transfer could not run) and a firmware update is
// refused; the dispatch already routes their answers here, and the state they use is in place.
#include "VeskSCPDeviceModel.h"

#include "IVeskSynchronizeObserver.h"

namespace {
constexpr uint32_t kSynchronizeTimeoutMs = 240000;
constexpr int kTransferError = 1;
constexpr int kTimeoutError = 3;
} // namespace

void VeskSCPDeviceModel::synchronizeEditorToDevice(NodeType nodeType, const std::string& passcode)
{
    if (m_synchronizing.load() || m_serialize.load() == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        m_authorize = true;
        m_nodeType = nodeType;
        m_authorizePasscode = passcode;
    }
    m_synchronizeAll.store(true);
    startSynchronize(EditorToDevice, AllData, -1);
}

void VeskSCPDeviceModel::synchronizeDeviceToEditor(NodeType nodeType, const std::string& passcode, bool all)
{
    if (m_synchronizing.load() || m_serialize.load() == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        m_authorize = true;
        m_nodeType = nodeType;
        m_authorizePasscode = passcode;
    }
    m_synchronizeAll.store(all);
    startSynchronize(DeviceToEditor, all ? AllData : CurrentSetupData, -1);
}

void VeskSCPDeviceModel::startSynchronize(SynchronizeDirection direction, SynchronizeType type, int index)
{
    (void)direction;
    (void)type;
    (void)index;
    // No record transfer yet: the request fails as a transfer failure would, so the observer never waits for
    // a completion that cannot come.
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        m_synchronizing.store(true);
    }
    endSynchronizeWithError(kTransferError);
}

// Ends the running synchronisation with the error code: the queue is dropped, values reported by the processor
// are taken again, and the observer is told (after the lock is released).
void VeskSCPDeviceModel::endSynchronizeWithError(int code)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_synchronizing.load()) {
            return;
        }
        m_synchronizing.store(false);
        m_synchronizeTransfer.store(false);
        m_receiveSuspended = false;
        m_synchronizeError.store(code);
        m_synchronizeQueue.clear();
        m_authorize = false;
    }
    oswrap_svcStopTimerMs(&m_synchronizeTimer);
    if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
        o->synchronizeError();
    }
}

void VeskSCPDeviceModel::restartSynchronizeTimer()
{
    oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeTimeoutMs);
}

// Idle task, after the sending work.
void VeskSCPDeviceModel::checkTimers()
{
    if (oswrap_svcCheckOneshotTimerMs(&m_synchronizeTimer) == OSW_R_EXPIRED) {
        oswrap_svcStopTimerMs(&m_synchronizeTimer);
        if (m_synchronizing.load()) {
            endSynchronizeWithError(kTimeoutError);
            return;
        }
    }
}

bool VeskSCPDeviceModel::firmwareUpdate(const FirmwareFiles& files)
{
    (void)files;
    // Firmware files cannot be served yet: nothing is started.
    return false;
}

// Answers of a synchronisation or firmware update. None can be running yet, so they change nothing.
void VeskSCPDeviceModel::onAuthorizeSuccess(const Tokens&) {}
void VeskSCPDeviceModel::onAuthorizeFailure(const Tokens&) {}
void VeskSCPDeviceModel::onStartToSync(const Tokens&) {}
void VeskSCPDeviceModel::onTransSyncAnswer(const Tokens&) {}
void VeskSCPDeviceModel::onEndToSync(const Tokens&) {}
void VeskSCPDeviceModel::onEndToUpdate(const Tokens&) {}
void VeskSCPDeviceModel::onUpdateStatus(const Tokens&) {}
