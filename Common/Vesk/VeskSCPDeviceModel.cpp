// VeskSCPDeviceModel: creation and end, accessors, and the device commands (meters, matrix, identify,
// passcode, scene and snapshot requests, status polls and device-status lines).
#include "VeskSCPDeviceModel.h"

#include <chrono>

#include "IVeskDeviceStatusObserver.h"
#include "IVeskFirmwareUpdateObserver.h"
#include "IVeskSynchronizeObserver.h"
#include "SCPDevice.h"
#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"
#include "klib_devicelog.h"

namespace {

// The value that getSynchronizeError and getFirmwareUpdateError report as "connection ended".
constexpr int kConnectionEnded = 4;

// __LINE__ expands here, so every message logged through this helper carries the same file and
// line head.
void logLine(const char* text)
{
    klib_cfg_devicelog_head("../Common/Vesk/VeskSCPDeviceModel", __LINE__);
    klib_cfg_devicelog_msg("%s\n", text);
}

// Library indices are 0-based, so 0..19 are valid for kLibrarySize 20.
bool validIndex(int n)
{
    return n >= 0 && n < VeskSCPDeviceModel::kLibrarySize;
}

} // namespace

VeskSCPDeviceModel::VeskSCPDeviceModel(SCPDevice* device)
    : SCPDeviceModel(device)
{
    // Both timers are put in the stopped state before the model takes any work.
    logLine("VeskSCPDeviceModel start");
    oswrap_svcStopTimerMs(&m_synchronizeTimer);
    oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
}

VeskSCPDeviceModel::~VeskSCPDeviceModel()
{
    // The order matters. The servers are retired under the lock and deleted after it is released.
    // Then a running synchronisation or update is ended with error 4, its observer is called
    // outside m_semaphore as the lock order requires, and finally the timers are stopped.
    logLine("VeskSCPDeviceModel end");
    // The TFTP servers of a synchronisation or firmware update close before the report; their tasks may still
    // be calling in, so the semaphore is free while they end.
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        retireServer(m_synchronizeServer);
        retireServer(m_firmwareServer);
        m_synchronizeServer = nullptr;
        m_firmwareServer = nullptr;
    }
    deleteRetiredServers();
    // exchange clears the flag and reports whether it was set in one step, so the error is
    // reported at most once, and only for a synchronisation that was running.
    if (m_synchronizing.exchange(false)) {
        m_synchronizeTransfer.store(false);
        m_synchronizeError.store(kConnectionEnded);
        {
            std::lock_guard<std::mutex> lock(m_semaphore);
            m_synchronizeQueue.clear();
            m_authorize = false;
        }
        if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
            o->synchronizeError();
        }
    }
    if (m_firmwareUpdating.exchange(false)) {
        logLine("VeskSCPDeviceModel firmware disconnected");
        m_firmwareUpdateError.store(kConnectionEnded);
        if (IVeskFirmwareUpdateObserver* o = m_firmwareUpdateObserver.load()) {
            o->firmwareUpdateError();
        }
    }
    oswrap_svcStopTimerMs(&m_synchronizeTimer);
    oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
}

bool VeskSCPDeviceModel::isValid(const SCPDevice* device)
{
    // A null device is never a Vesk processor.
    if (device == nullptr) {
        return false;
    }
    const SCPDevice::DiscoveryInfo info = device->getDiscoveryInfo();
    return info.maker == scp::kMaker && info.model == scp::kModel;
}

void VeskSCPDeviceModel::sendLine(const std::string& line)
{
    // Every line goes through send(), which takes the device's send lock, the last lock in the
    // order.
    send(line);
}

uint64_t VeskSCPDeviceModel::nowMs() const
{
    // A steady clock cannot jump with the wall clock, so the reply time-outs measured from stored
    // times stay correct.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// ---- accessors ----

std::string VeskSCPDeviceModel::copyText(const std::string& text) const
{
    // The copy is made while the lock is held, so a reader never sees a text that the idle task is
    // rewriting.
    std::lock_guard<std::mutex> lock(m_semaphore);
    return text;
}

std::string VeskSCPDeviceModel::getRunMode() const
{
    return copyText(m_runMode);
}
int VeskSCPDeviceModel::getErrorCode() const
{
    // Numeric status fields are atomics and are read without m_semaphore.
    return m_error.load();
}
std::string VeskSCPDeviceModel::getFs() const
{
    return copyText(m_fs);
}
std::string VeskSCPDeviceModel::getLockStatus() const
{
    return copyText(m_lockStatus);
}
std::string VeskSCPDeviceModel::getPower1() const
{
    return copyText(m_power1);
}
std::string VeskSCPDeviceModel::getPower2() const
{
    return copyText(m_power2);
}
int VeskSCPDeviceModel::getRunStatus() const
{
    return m_runStatus.load();
}
bool VeskSCPDeviceModel::getDanteLockStatus() const
{
    return m_danteLockStatus.load();
}
int VeskSCPDeviceModel::getSynchronizeError() const
{
    return m_synchronizeError.load();
}
std::string VeskSCPDeviceModel::getFirmwareUpdateMessage() const
{
    return copyText(m_firmwareUpdateMessage);
}
int VeskSCPDeviceModel::getFirmwareUpdateError() const
{
    return m_firmwareUpdateError.load();
}

void VeskSCPDeviceModel::setSceneManager(SceneManager* scenes)
{
    m_sceneManager.store(scenes);
}
void VeskSCPDeviceModel::setDeviceStatusObserver(IVeskDeviceStatusObserver* o)
{
    m_deviceStatusObserver.store(o);
}
void VeskSCPDeviceModel::setRunStatusObserver(IVeskRunStatusObserver* o)
{
    m_runStatusObserver.store(o);
}
void VeskSCPDeviceModel::setDanteStatusObserver(IVeskDanteStatusObserver* o)
{
    m_danteStatusObserver.store(o);
}
void VeskSCPDeviceModel::setSynchronizeObserver(IVeskSynchronizeObserver* o)
{
    m_synchronizeObserver.store(o);
}
void VeskSCPDeviceModel::setFirmwareUpdateObserver(IVeskFirmwareUpdateObserver* o)
{
    m_firmwareUpdateObserver.store(o);
}
void VeskSCPDeviceModel::setMonitorMeterObserver(IVeskMeterObserver* o)
{
    m_monitorMeterObserver.store(o);
}
void VeskSCPDeviceModel::setChannelMeterObserver(IVeskMeterObserver* o)
{
    m_channelMeterObserver.store(o);
}
void VeskSCPDeviceModel::setGainReductionMeterObserver(IVeskMeterObserver* o)
{
    m_gainReductionMeterObserver.store(o);
}
void VeskSCPDeviceModel::setCompressorOutputMeterObserver(IVeskMeterObserver* o)
{
    m_compressorOutputMeterObserver.store(o);
}

const unsigned char* VeskSCPDeviceModel::getDeviceMACAddress() const
{
    return getDevice() != nullptr ? getDevice()->getDeviceMAC() : nullptr;
}

std::string VeskSCPDeviceModel::getDeviceVersion() const
{
    return getDevice() != nullptr ? getDevice()->getDeviceInfo().version : std::string();
}

std::string VeskSCPDeviceModel::getDeviceName() const
{
    return getDevice() != nullptr ? getDevice()->getDeviceInfo().deviceName : std::string();
}

// ---- matrix, meters, run mode, identify, passcode ----

void VeskSCPDeviceModel::setMatrix(MatrixType type, MatrixSetType setType, int a, int b, int c, int d)
{
    const int matrix = static_cast<int>(type);
    const int set = static_cast<int>(setType);
    // Casts from out-of-range enum values are dropped with nothing sent: there are 2 matrix words
    // and 3 operation words.
    if (matrix < 0 || matrix >= 2 || set < 0 || set >= 3) {
        return;
    }
    // The four operands go on the wire 1-based, so a = 0 is sent as "1".
    sendLine(std::string(scp::kEvent) + " " + scp::kBatchSetMatrix + " \"" + scp::kMatrixWords[matrix] +
             "\" \"" + scp::kMatrixOperationWords[set] + "\" " + formatSCPInt(a + 1) + " " +
             formatSCPInt(b + 1) + " " + formatSCPInt(c + 1) + " " + formatSCPInt(d + 1));
}

void VeskSCPDeviceModel::startMeter(const char* address, int n)
{
    sendLine(std::string(scp::kMtrStart) + " " + address + " " + formatSCPInt(n));
}

void VeskSCPDeviceModel::stopMeter(const char* address, std::vector<int>& values)
{
    {
        // The stored values are cleared under the lock before the stop line goes out, so a copy
        // taken after this call starts empty.
        std::lock_guard<std::mutex> lock(m_semaphore);
        values.clear();
    }
    sendLine(std::string(scp::kMtrStop) + " " + address);
}

std::vector<int> VeskSCPDeviceModel::copyMeter(const std::vector<int>& values) const
{
    // The vector is copied under m_semaphore, so a caller gets a consistent snapshot of the meter.
    std::lock_guard<std::mutex> lock(m_semaphore);
    return values;
}

void VeskSCPDeviceModel::startMonitorMeter(int n)
{
    startMeter(scp::kMonitorOutLevelMeter, n);
}
void VeskSCPDeviceModel::startChannelMeter(int n)
{
    startMeter(scp::kChannelMeter, n);
}
void VeskSCPDeviceModel::startGainReductionMeter(int n)
{
    startMeter(scp::kGainReductionMeter, n);
}
void VeskSCPDeviceModel::startCompressorOutputMeter(int n)
{
    startMeter(scp::kCompOutMeter, n);
}
void VeskSCPDeviceModel::stopMonitorMeter()
{
    stopMeter(scp::kMonitorOutLevelMeter, m_monitorMeter);
}
void VeskSCPDeviceModel::stopChannelMeter()
{
    stopMeter(scp::kChannelMeter, m_channelMeter);
}
void VeskSCPDeviceModel::stopGainReductionMeter()
{
    stopMeter(scp::kGainReductionMeter, m_gainReductionMeter);
}
void VeskSCPDeviceModel::stopCompressorOutputMeter()
{
    stopMeter(scp::kCompOutMeter, m_compressorOutputMeter);
}
std::vector<int> VeskSCPDeviceModel::getMonitorMeter() const
{
    return copyMeter(m_monitorMeter);
}
std::vector<int> VeskSCPDeviceModel::getChannelMeter() const
{
    return copyMeter(m_channelMeter);
}
std::vector<int> VeskSCPDeviceModel::getGainReductionMeter() const
{
    return copyMeter(m_gainReductionMeter);
}
std::vector<int> VeskSCPDeviceModel::getCompressorOutputMeter() const
{
    return copyMeter(m_compressorOutputMeter);
}

void VeskSCPDeviceModel::setDeviceRunMode(std::string mode)
{
    sendLine(std::string(scp::kDevMode) + " " + mode);
}

void VeskSCPDeviceModel::identify()
{
    // Both lines are "set" lines whose answers come back in order with the others, so they join the
    // answer bookkeeping.
    static const std::string kIdentify = splitSCPLine(scp::kIdentifyLine).at(1);
    // sendSet is called with m_semaphore held, as in setPasscode.
    std::lock_guard<std::mutex> lock(m_semaphore);
    // "1" is queued before "0", and both lines enter the sent-set bookkeeping in that order.
    sendSet(kIdentify, 0, 0, "1");
    sendSet(kIdentify, 0, 0, "0");
}

bool VeskSCPDeviceModel::checkPasscode(std::string code)
{
    // The comparison uses the passcode last stored in the model, under the lock that guards it.
    std::lock_guard<std::mutex> lock(m_semaphore);
    return code == m_passcode;
}

bool VeskSCPDeviceModel::setPasscode(std::string code)
{
    // Only an empty code or exactly four characters '0'..'9' pass. For example, "123" fails on
    // size and "12a4" fails at 'a'.
    if (!code.empty()) {
        if (code.size() != 4) {
            return false;
        }
        for (char c : code) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
    }
    // The passcode travels as a quoted text; its four digits (or four blanks) need no escaping, but it goes
    // through the same quoting as every text.
    std::lock_guard<std::mutex> lock(m_semaphore);
    // An empty code is sent as scp::kNoPasscode.
    sendSet(scp::kPasscode, 0, 0, quoteSCPText(code.empty() ? std::string(scp::kNoPasscode) : code));
    return true;
}

// ---- scenes and snapshots ----

bool VeskSCPDeviceModel::storeRequest(const char* word, int n)
{
    // The index is checked before the flag, so an invalid index never marks a store as pending.
    // exchange(true) refuses a second store while one still waits for its answer, the ERROR answer
    // or the reply time-out.
    if (!validIndex(n) || m_storeRequested.exchange(true)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // The send time is stored under m_semaphore; the reply time-out is measured from it.
        m_storeRequestedMs = nowMs();
    }
    // The wire carries n + 1, so library index 0 goes out as 1.
    sendLine(std::string(scp::kSsUpdateEx) + " " + word + " " + formatSCPInt(n + 1));
    return true;
}

bool VeskSCPDeviceModel::recallRequest(const char* word, int n)
{
    // There is no index check here: recallScene and recallSnapshot check n before calling. A
    // second recall is refused while the flag is set.
    if (m_recallRequested.exchange(true)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        m_recallRequestedMs = nowMs();
    }
    sendLine(std::string(scp::kSsRecallEx) + " " + word + " " + formatSCPInt(n + 1));
    return true;
}

bool VeskSCPDeviceModel::storeScene(int n)
{
    return storeRequest(scp::kScene, n);
}
bool VeskSCPDeviceModel::storeSnapshot(int n)
{
    return storeRequest(scp::kSnapshot, n);
}

bool VeskSCPDeviceModel::recallScene(int n)
{
    // A scene recall is refused while a processor-reported snapshot recall is being applied.
    if (!validIndex(n) || m_applyingSnapshotRecall.load()) {
        return false;
    }
    return recallRequest(scp::kScene, n);
}

bool VeskSCPDeviceModel::recallSnapshot(int n)
{
    if (!validIndex(n)) {
        return false;
    }
    if (m_applyingSnapshotRecall.load()) {
        // The processor reported this recall: the library applies it locally, nothing goes back.
        return true;
    }
    // Refused while an own recall waits for its answer, so the library does not apply a recall the processor
    // never received.
    return recallRequest(scp::kSnapshot, n);
}

// Dropped, not queued, while a synchronisation runs.
void VeskSCPDeviceModel::updateScene(int n)
{
    // Without a VeskSerialize nothing is requested. The request is made with queue false.
    if (validIndex(n) && m_serialize.load() != nullptr) {
        startOrQueueSynchronize(SynchronizeRequest{EditorToDevice, SceneData, n}, false);
    }
}

void VeskSCPDeviceModel::updateSnapshot(int n)
{
    if (validIndex(n) && m_serialize.load() != nullptr) {
        startOrQueueSynchronize(SynchronizeRequest{EditorToDevice, SnapshotData, n}, false);
    }
}

void VeskSCPDeviceModel::queueLibraryEntry(bool scene, bool name, int n, const std::string& text, bool lock)
{
    // Each map is keyed by n, so a later rename or lock of the same index replaces the entry still
    // pending for it.
    std::lock_guard<std::mutex> guard(m_semaphore);
    if (scene) {
        if (name) {
            m_pendingSceneNames[n] = text;
        } else {
            m_pendingSceneLocks[n] = lock;
        }
    } else if (name) {
        m_pendingSnapshotNames[n] = text;
    } else {
        m_pendingSnapshotLocks[n] = lock;
    }
}

void VeskSCPDeviceModel::renameScene(int n, std::string name)
{
    // Ignored for an index outside 0..19 and while m_applyingSceneName is set; otherwise the name
    // is recorded as pending.
    if (validIndex(n) && !m_applyingSceneName.load()) {
        queueLibraryEntry(true, true, n, name, false);
    }
}

void VeskSCPDeviceModel::lockScene(int n, bool lock)
{
    // Ignored for an index outside 0..19 and while m_applyingSceneLock is set.
    if (validIndex(n) && !m_applyingSceneLock.load()) {
        queueLibraryEntry(true, false, n, std::string(), lock);
    }
}

void VeskSCPDeviceModel::renameSnapshot(int n, std::string name)
{
    // Ignored for an index outside 0..19 and while m_applyingSnapshotName is set.
    if (validIndex(n) && !m_applyingSnapshotName.load()) {
        queueLibraryEntry(false, true, n, name, false);
    }
}

void VeskSCPDeviceModel::lockSnapshot(int n, bool lock)
{
    // Ignored for an index outside 0..19 and while m_applyingSnapshotLock is set.
    if (validIndex(n) && !m_applyingSnapshotLock.load()) {
        queueLibraryEntry(false, false, n, std::string(), lock);
    }
}

// ---- status polls ----

void VeskSCPDeviceModel::getStatus()
{
    // One get line goes out for every x in 0..xCount-1 and y in 0..yCount-1. An entry with xCount
    // 2 and yCount 3 yields 6 lines, and these coordinates are 0-based.
    for (const SCPAddressEntry& e : g_scpStatusPollMap) {
        for (int x = 0; x < e.xCount; ++x) {
            for (int y = 0; y < e.yCount; ++y) {
                sendLine(std::string(scp::kGet) + " " + e.text + " " + formatSCPInt(x) + " " +
                         formatSCPInt(y));
            }
        }
    }
    // Run status and passcode are polled after the mapped addresses, each at cell 0 0.
    sendLine(std::string(scp::kGet) + " " + scp::kRunSts + " 0 0");
    sendLine(std::string(scp::kGet) + " " + scp::kPasscode + " 0 0");
}

void VeskSCPDeviceModel::getSceneStatus()
{
    // Uses the same x-by-y expansion as getStatus, over the scene status map.
    for (const SCPAddressEntry& e : g_scpSceneStatusPollMap) {
        for (int x = 0; x < e.xCount; ++x) {
            for (int y = 0; y < e.yCount; ++y) {
                sendLine(std::string(scp::kGet) + " " + e.text + " " + formatSCPInt(x) + " " +
                         formatSCPInt(y));
            }
        }
    }
}

void VeskSCPDeviceModel::getSceneInformation(int n)
{
    // Unlike store and recall, the index goes out as given, 0-based, with y 0.
    const std::string x = " " + formatSCPInt(n) + " 0";
    sendLine(std::string(scp::kGet) + " " + scp::kSceneFs + x);
    sendLine(std::string(scp::kGet) + " " + scp::kSceneName + x);
    sendLine(std::string(scp::kGet) + " " + scp::kSceneLock + x);
}

void VeskSCPDeviceModel::getAllSceneInformation()
{
    // Polls the three scene fields for each of the 20 library indices, 60 lines in all.
    for (int n = 0; n < kLibrarySize; ++n) {
        getSceneInformation(n);
    }
}

void VeskSCPDeviceModel::receiveDeviceStatusSet(const std::vector<std::string>& tokens, std::size_t index)
{
    // The field name sits at tokens[index] and its value at tokens[index + 1]. With three tokens
    // and index 2 there is no value, and the line is ignored.
    if (tokens.size() <= index + 1) {
        return;
    }
    const scp::StatusField field = scp::statusFieldOf(tokens[index]);
    const std::string& value = tokens[index + 1];
    IVeskDeviceStatusObserver* observer = m_deviceStatusObserver.load();
    if (field == scp::StatusField::Error) {
        const int error = readSCPInt(value);
        // exchange stores the new code and returns the old one, so updateError is called only when
        // the code changes.
        if (m_error.exchange(error) != error && observer != nullptr) {
            observer->updateError();
        }
        return;
    }
    // The switch picks the stored text and the observer method to call. Any field not listed
    // returns without storing anything.
    std::string* text = nullptr;
    void (IVeskDeviceStatusObserver::*update)() = nullptr;
    switch (field) {
    case scp::StatusField::RunMode:
        text = &m_runMode;
        update = &IVeskDeviceStatusObserver::updateRunMode;
        break;
    case scp::StatusField::Fs:
        text = &m_fs;
        update = &IVeskDeviceStatusObserver::updateFs;
        break;
    case scp::StatusField::LockStatus:
        text = &m_lockStatus;
        update = &IVeskDeviceStatusObserver::updateLockStatus;
        break;
    case scp::StatusField::Power1:
        text = &m_power1;
        update = &IVeskDeviceStatusObserver::updatePower1;
        break;
    case scp::StatusField::Power2:
        text = &m_power2;
        update = &IVeskDeviceStatusObserver::updatePower2;
        break;
    default:
        return;
    }
    {
        // The comparison and the write happen under m_semaphore. An unchanged value returns early,
        // so the observer is called only on a change.
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (*text == value) {
            return;
        }
        *text = value;
    }
    // The observer is called after the lock is released, keeping the lock order.
    if (observer != nullptr) {
        (observer->*update)();
    }
}
