// VeskSCPDeviceModel: synchronisation of records with the processor. The control runs as "event" lines on the
// SCP connection; the records travel as files of a TFTP server that the model opens for the running request
// and closes when it ends, fails or is abandoned.
#include "VeskSCPDeviceModel.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>

#include "IVeskSynchronizeObserver.h"
#include "SCPAddressTable.h"
#include "SCPDevice.h"
#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"
#include "TFTPServer.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "klib_devicelog.h"

namespace {

constexpr int kTransferError = 1;
constexpr int kDataError = 2;
constexpr int kTimeoutError = 3;
constexpr int kFullError = 5;
constexpr int kMismatchError = 6;
constexpr int kAllFileCount = 22;
constexpr std::size_t kPasscodeLength = 4;

void logText(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logText(int line, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    klib_cfg_devicelog_head("../Common/Vesk/VeskSCPDeviceModelSync", line);
    klib_cfg_devicelog_msg("%s\n", text);
}

const char* scopeOf(VeskSCPDeviceModel::SynchronizeType type, int index)
{
    switch (type) {
    case VeskSCPDeviceModel::AllData:
        return scp::kScopeAll;
    case VeskSCPDeviceModel::CurrentSetupData:
        return scp::kScopeCurrentSetup;
    case VeskSCPDeviceModel::SetupData:
        return scp::kFileSetup;
    case VeskSCPDeviceModel::CurrentSceneData:
        return scp::kFileSceneCurrent;
    case VeskSCPDeviceModel::SceneData:
        return scp::sceneFileName(index);
    case VeskSCPDeviceModel::CurrentSnapshotData:
        return scp::kFileSnapshotCurrent;
    case VeskSCPDeviceModel::SnapshotData:
        return scp::snapshotFileName(index);
    case VeskSCPDeviceModel::NoData:
        break;
    }
    return nullptr;
}

bool validIndex(int n)
{
    return n >= 0 && n < VeskSCPDeviceModel::kLibrarySize;
}

// One record of a file: the name on the wire, the number VeskSerialize takes (0 current, 1..20 library),
// and whether it is a snapshot rather than a scene (the setup has number -1).
struct RecordFile
{
    std::string name;
    int number;
    bool snapshot;
};

// The files of a request in the order they are written and loaded; empty for an index out of range.
std::vector<RecordFile> filesOf(VeskSCPDeviceModel::SynchronizeType type, int index)
{
    std::vector<RecordFile> files;
    switch (type) {
    case VeskSCPDeviceModel::AllData:
    case VeskSCPDeviceModel::CurrentSetupData:
        files.push_back({scp::kFileSetup, -1, false});
        files.push_back({scp::kFileSceneCurrent, 0, false});
        if (type == VeskSCPDeviceModel::AllData) {
            for (int n = 0; n < VeskSCPDeviceModel::kLibrarySize; ++n) {
                files.push_back({scp::sceneFileName(n), n + 1, false});
            }
        }
        break;
    case VeskSCPDeviceModel::SetupData:
        files.push_back({scp::kFileSetup, -1, false});
        break;
    case VeskSCPDeviceModel::CurrentSceneData:
        files.push_back({scp::kFileSceneCurrent, 0, false});
        break;
    case VeskSCPDeviceModel::SceneData:
        if (validIndex(index)) {
            files.push_back({scp::sceneFileName(index), index + 1, false});
        }
        break;
    case VeskSCPDeviceModel::CurrentSnapshotData:
        files.push_back({scp::kFileSnapshotCurrent, 0, true});
        break;
    case VeskSCPDeviceModel::SnapshotData:
        if (validIndex(index)) {
            files.push_back({scp::snapshotFileName(index), index + 1, true});
        }
        break;
    case VeskSCPDeviceModel::NoData:
        break;
    }
    return files;
}

// "setup", "current scene", "scene 3", "current snapshot", "snapshot 3" for the log texts.
std::string recordText(const RecordFile& f)
{
    if (f.number < 0) {
        return "setup";
    }
    const char* kind = f.snapshot ? "snapshot" : "scene";
    return f.number == 0 ? std::string("current ") + kind
                         : std::string(kind) + " " + std::to_string(f.number);
}

} // namespace

// ---- starting ----

void VeskSCPDeviceModel::synchronizeEditorToDevice(NodeType nodeType, const std::string& passcode)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizing.load() || m_serialize.load() == nullptr) {
            return;
        }
        m_authorize = true;
        m_nodeType = nodeType;
        m_authorizePasscode = passcode;
    }
    m_synchronizeAll.store(true);
    startSynchronize(EditorToDevice, AllData, -1);
}

void VeskSCPDeviceModel::synchronizeDeviceToEditor(NodeType nodeType, const std::string& passcode, bool all)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizing.load() || m_serialize.load() == nullptr) {
            return;
        }
        m_authorize = true;
        m_nodeType = nodeType;
        m_authorizePasscode = passcode;
    }
    m_synchronizeAll.store(all);
    startSynchronize(DeviceToEditor, all ? AllData : CurrentSetupData, -1);
}

void VeskSCPDeviceModel::startSynchronize(SynchronizeDirection direction, SynchronizeType type, int index)
{
    startOrQueueSynchronize(SynchronizeRequest{direction, type, index}, true);
}

// With queue false a request that finds a synchronisation running is dropped; the test and the start are one
// step under the semaphore, so a synchronisation started meanwhile on another task cannot make it queued.
void VeskSCPDeviceModel::startOrQueueSynchronize(const SynchronizeRequest& request, bool queue)
{
    const SynchronizeDirection direction = request.direction;
    const SynchronizeType type = request.type;
    const int index = request.index;
    auto queueRequest = [this, &request, queue] {
        if (queue) {
            m_synchronizeQueue.remove(request);
            m_synchronizeQueue.push_back(request);
        }
    };
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizing.load()) {
            queueRequest();
            return;
        }
    }
    if (type == AllData || type == CurrentSetupData) {
        flush();
    }
    std::string line;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // Another starter may have won while the lock was free for the flush.
        if (m_synchronizing.load()) {
            queueRequest();
            return;
        }
        m_synchronizing.store(true);
        m_synchronizeTransfer.store(true);
        m_synchronizeError.store(0);
        m_synchronizeDirection = direction;
        m_synchronizeType = type;
        m_synchronizeIndex = index;
        if (m_authorize) {
            // The passcode goes out escaped so that no character of it can end the quote or the line.
            const std::string& code = m_authorizePasscode;
            line = std::string(scp::kEvent) + " " + scp::kAuthorize + " " + formatSCPInt(m_nodeType) + " " +
                   quoteSCPText(code.size() == kPasscodeLength ? code : std::string(scp::kNoPasscode));
        } else {
            line = std::string(scp::kEvent) + " " + scp::kStartToSync;
        }
        oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeStepMs);
    }
    if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
        o->synchronizeEnter();
    }
    sendLine(line);
}

// ---- ending ----

// Ends the running synchronisation with the error code: the queue is dropped, values reported by the
// processor are taken again, the server is closed, the observer is told and the connection is asked to close.
void VeskSCPDeviceModel::endSynchronizeWithError(int code)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_synchronizing.load()) {
            return;
        }
        oswrap_svcStopTimerMs(&m_synchronizeTimer);
        m_synchronizing.store(false);
        m_synchronizeTransfer.store(false);
        m_synchronizeError.store(code);
        m_synchronizeQueue.clear();
        m_receiveSuspended = false;
        if (code == kTimeoutError) {
            m_authorize = false;
        }
        retireServer(m_synchronizeServer);
        m_synchronizeServer = nullptr;
    }
    if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
        o->synchronizeError();
    }
    if (SCPDevice* device = getDevice()) {
        device->requestDisconnect();
    }
}

void VeskSCPDeviceModel::restartSynchronizeTimer()
{
    std::lock_guard<std::mutex> lock(m_semaphore);
    oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeStepMs);
}

// Idle task, after the sending work.
void VeskSCPDeviceModel::checkTimers()
{
    deleteRetiredServers();
    bool synchronizeExpired = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (oswrap_svcCheckOneshotTimerMs(&m_synchronizeTimer) == OSW_R_EXPIRED) {
            oswrap_svcStopTimerMs(&m_synchronizeTimer);
            synchronizeExpired = m_synchronizing.load();
        }
    }
    if (synchronizeExpired) {
        logText(__LINE__, "VeskSCPDeviceModel synchronize timeout");
        endSynchronizeWithError(kTimeoutError);
        deleteRetiredServers();
        return;
    }
    bool firmwareExpired = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (oswrap_svcCheckOneshotTimerMs(&m_firmwareUpdateTimer) == OSW_R_EXPIRED) {
            oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
            firmwareExpired = m_firmwareUpdating.load();
        }
    }
    if (firmwareExpired) {
        logText(__LINE__, "VeskSCPDeviceModel firmware update timeout");
        endFirmwareUpdateWithError(kTimeoutError);
        deleteRetiredServers();
    }
}

// m_semaphore held.
void VeskSCPDeviceModel::retireServer(TFTPServer* server)
{
    if (server != nullptr) {
        m_retiredServers.push_back(server);
    }
}

// Never with m_semaphore held, nor on a task of a retired server: deleting a server waits for its tasks,
// which may be waiting for the semaphore.
void VeskSCPDeviceModel::deleteRetiredServers()
{
    std::vector<TFTPServer*> servers;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        servers.swap(m_retiredServers);
    }
    for (TFTPServer* server : servers) {
        delete server;
    }
}

TFTPServer* VeskSCPDeviceModel::openServer(unsigned long sizeLimit, unsigned short& port)
{
    SCPDevice* device = getDevice();
    if (device == nullptr) {
        return nullptr;
    }
    for (unsigned p = kFirstServerPort; p <= kLastServerPort; ++p) {
        port = static_cast<unsigned short>(p);
        auto* server =
            new TFTPServer(this, device->getLocalAddress(), device->getDeviceAddress(), port, sizeLimit);
        if (server->isEnable()) {
            return server;
        }
        delete server;
    }
    return nullptr;
}

// ---- answers ----

void VeskSCPDeviceModel::onAuthorizeSuccess(const Tokens&)
{
    bool running = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_authorize) {
            return;
        }
        m_authorize = false;
        running = m_synchronizing.load();
    }
    if (running) {
        sendLine(std::string(scp::kGet) + " " + scp::kCompatibleCode + " 0 0");
        sendLine(std::string(scp::kGet) + " " + scp::kDanteDevLockSts + " 0 0");
        sendLine(std::string(scp::kEvent) + " " + scp::kStartToSync);
    }
}

void VeskSCPDeviceModel::onAuthorizeFailure(const Tokens& t)
{
    bool running = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_authorize) {
            return;
        }
        m_authorize = false;
        running = m_synchronizing.load();
    }
    // Any other reason leaves the synchronisation to its timer.
    if (running && t[4] == scp::kFull) {
        endSynchronizeWithError(kFullError);
    } else if (running && t[4] == scp::kMismatch) {
        endSynchronizeWithError(kMismatchError);
    }
}

void VeskSCPDeviceModel::onStartToSync(const Tokens&)
{
    SynchronizeDirection direction;
    SynchronizeType type;
    int index;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // Only the start of a running synchronisation opens a server, and only once. Any other answer is
        // stray and ignored: a late one after an error or a time-out already closed the synchronisation, or
        // one from a peer out of step. Acting on it would open a server that nothing closes and announce
        // files for a synchronisation that does not exist.
        if (!m_synchronizing.load() || m_authorize || m_synchronizeServer != nullptr) {
            return;
        }
        m_receiveSuspended = false;
        direction = m_synchronizeDirection;
        type = m_synchronizeType;
        index = m_synchronizeIndex;
    }
    unsigned short port = 0;
    TFTPServer* server = openServer(kSynchronizeSizeLimit, port);
    if (server == nullptr) {
        endSynchronizeWithError(kTransferError);
        return;
    }
    if (direction == EditorToDevice && !storeSynchronizeFiles(server, type, index)) {
        delete server;
        endSynchronizeWithError(kDataError);
        return;
    }
    const char* scope = scopeOf(type, index);
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_synchronizing.load()) {
            // Ended (time-out, connection) while the files were written.
            retireServer(server);
            server = nullptr;
        } else {
            m_synchronizeServer = server;
            m_transferCount = 0;
            m_setupTransferred = false;
            m_currentTransferred = false;
            m_sceneTransferred.fill(false);
            oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeStepMs);
        }
    }
    if (server == nullptr) {
        deleteRetiredServers();
        return;
    }
    if (scope != nullptr) {
        sendLine(std::string(scp::kEvent) + " " + scp::kTransSyncData + " " +
                 (direction == EditorToDevice ? scp::kEd2Vsk : scp::kVsk2Ed) + " " + scope + " " +
                 formatSCPInt(port));
    }
    if (type == AllData || type == CurrentSetupData) {
        if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
            o->synchronizeProgress(0);
        }
    }
}

// Writes every record of the request and stores it on the server. A record that cannot be written fails the
// synchronisation: an empty file served in its place would replace the processor's data with nothing.
bool VeskSCPDeviceModel::storeSynchronizeFiles(TFTPServer* server, SynchronizeType type, int index)
{
    VeskSerialize* serialize = m_serialize.load();
    if (serialize == nullptr) {
        return false;
    }
    for (const RecordFile& f : filesOf(type, index)) {
        VeskStream stream;
        bool written = false;
        try {
            if (f.number < 0) {
                written = serialize->getSetupData(stream);
            } else if (f.snapshot) {
                written = serialize->getSnapshotData(f.number, stream);
            } else {
                written = serialize->getSceneData(f.number, stream);
            }
        } catch (const std::exception&) {
            written = false;
        }
        std::unique_ptr<unsigned char[]> bytes;
        unsigned int size = 0;
        if (!written || !stream.getData(bytes, size)) {
            logText(__LINE__, "VeskSCPDeviceModel %s stream error", recordText(f).c_str());
            return false;
        }
        if (!server->setFile(f.name, std::vector<unsigned char>(bytes.get(), bytes.get() + size))) {
            logText(__LINE__, "VeskSCPDeviceModel %s stream error", recordText(f).c_str());
            return false;
        }
    }
    return true;
}

void VeskSCPDeviceModel::onTransSyncAnswer(const Tokens&)
{
    SynchronizeDirection direction;
    SynchronizeType type;
    int index;
    TFTPServer* server = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        // Without a running synchronisation and its server the answer is stray (late after an error or a
        // time-out, or from a peer out of step) and ignored: acting on it would load files nobody uploaded,
        // poll and end a synchronisation that does not exist.
        if (!m_synchronizing.load() || m_synchronizeServer == nullptr) {
            return;
        }
        server = m_synchronizeServer;
        direction = m_synchronizeDirection;
        type = m_synchronizeType;
        index = m_synchronizeIndex;
    }
    if (direction == DeviceToEditor && !loadSynchronizeFiles(type, index)) {
        endSynchronizeWithError(kDataError);
        deleteRetiredServers();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizeServer != server) {
            return; // ended meanwhile
        }
        m_synchronizeServer = nullptr;
        retireServer(server);
    }
    deleteRetiredServers();
    if (type == AllData) {
        getStatus();
    } else if (type == CurrentSetupData) {
        getStatus();
        getAllSceneInformation();
    } else if (type == CurrentSceneData) {
        getSceneStatus();
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        sendLine(std::string(scp::kEvent) + " " + scp::kEndToSync);
        m_synchronizeTransfer.store(false);
        sendRereads();
        oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeStepMs);
    }
}

// m_semaphore held: the deferred current-record questions, then every value that arrived during the transfer
// phase is asked for again, kind by kind in address order.
void VeskSCPDeviceModel::sendRereads()
{
    if (m_deferredCurrentScene) {
        sendLine(std::string(scp::kSsCurrentEx) + " " + scp::kScene);
        m_deferredCurrentScene = false;
    }
    if (m_deferredCurrentSnapshot) {
        sendLine(std::string(scp::kSsCurrentEx) + " " + scp::kSnapshot);
        m_deferredCurrentSnapshot = false;
    }
    auto get = [this](const char* text, int x, int y) {
        if (text != nullptr) {
            sendLine(std::string(scp::kGet) + " " + text + " " + formatSCPInt(x) + " " + formatSCPInt(y));
        }
    };
    using scp::ValueKind;
    auto cells = [&](Cells<bool>& marks, ValueKind kind) {
        for (const auto& a : marks)
            for (const auto& x : a.second)
                for (const auto& y : x.second)
                    if (y.second)
                        get(scp::valueTable(kind).addressText(a.first), x.first, y.first);
        marks.clear();
    };
    auto groups = [&](Groups<bool>& marks, ValueKind kind) {
        for (const auto& a : marks)
            for (const auto& x : a.second)
                if (x.second)
                    get(scp::valueTable(kind).addressText(a.first), x.first, 0);
        marks.clear();
    };
    auto numbers = [&](ByNumber<bool>& marks, const char* text) {
        for (const auto& n : marks)
            if (n.second)
                get(text, n.first, 0);
        marks.clear();
    };
    cells(m_syncChangedValues, ValueKind::Int);
    cells(m_syncChangedHexValues, ValueKind::Hex);
    groups(m_syncChangedEffectOrders, ValueKind::EffectOrder);
    for (const auto& a : m_syncChangedLibIndexes) {
        if (a.second)
            get(scp::valueTable(ValueKind::LibIndex).addressText(a.first), 0, 0);
    }
    m_syncChangedLibIndexes.clear();
    groups(m_syncChangedColors, ValueKind::Color);
    cells(m_syncChangedStrings, ValueKind::String);
    numbers(m_syncChangedSceneFs, scp::kSceneFs);
    numbers(m_syncChangedSceneNames, scp::kSceneName);
    numbers(m_syncChangedSceneLocks, scp::kSceneLock);
    numbers(m_syncChangedSnapshotNames, scp::kSnapshotName);
    numbers(m_syncChangedSnapshotLocks, scp::kSnapshotLock);
}

void VeskSCPDeviceModel::onEndToSync(const Tokens&)
{
    SynchronizeRequest next{EditorToDevice, NoData, -1};
    bool startNext = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        oswrap_svcStopTimerMs(&m_synchronizeTimer);
        if (!m_synchronizing.load()) {
            return;
        }
        m_synchronizing.store(false);
        m_synchronizeTransfer.store(false);
        m_receiveSuspended = false;
        // A server still open here was never acknowledged: it is closed with the synchronisation.
        retireServer(m_synchronizeServer);
        m_synchronizeServer = nullptr;
    }
    deleteRetiredServers();
    if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
        o->synchronizeComplete();
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_synchronizing.load() && !m_synchronizeQueue.empty()) {
            next = m_synchronizeQueue.front();
            m_synchronizeQueue.pop_front();
            startNext = true;
        }
    }
    if (startNext) {
        startSynchronize(next.direction, next.type, next.index);
    }
}

// ---- loading the uploaded records ----

bool VeskSCPDeviceModel::loadSynchronizeFiles(SynchronizeType type, int index)
{
    for (const RecordFile& f : filesOf(type, index)) {
        if (!loadRecord(f.name, f.number, f.snapshot ? "snapshot" : "scene")) {
            return false;
        }
    }
    return !filesOf(type, index).empty();
}

// number: -1 the setup, 0 the current record, 1..20 a library record; what: "scene" or "snapshot".
bool VeskSCPDeviceModel::loadRecord(const std::string& name, int number, const char* what)
{
    const RecordFile f{name, number, std::string(what) == "snapshot"};
    VeskSerialize* serialize = m_serialize.load();
    std::vector<unsigned char> bytes;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_synchronizeServer == nullptr || number > kLibrarySize || serialize == nullptr) {
            return false;
        }
        bytes = m_synchronizeServer->getFile(name, &found);
    }
    if (!found) {
        logText(__LINE__, "VeskSCPDeviceModel nothing %s data", recordText(f).c_str());
        return false;
    }
    VeskStream stream;
    bool ok = false;
    try {
        ok = stream.setData(bytes.data(), static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        logText(__LINE__, "VeskSCPDeviceModel %s stream error", recordText(f).c_str());
        return false;
    }
    try {
        if (number < 0) {
            ok = serialize->setSetupData(stream);
        } else if (f.snapshot) {
            ok = serialize->setSnapshotData(number, stream);
        } else {
            ok = serialize->setSceneData(number, stream);
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        logText(__LINE__, "VeskSCPDeviceModel set %s data error", recordText(f).c_str());
    }
    return ok;
}

bool VeskSCPDeviceModel::setSynchronizeSetupData()
{
    return loadRecord(scp::kFileSetup, -1, "scene");
}
bool VeskSCPDeviceModel::setSynchronizeCurrentSceneData()
{
    return loadRecord(scp::kFileSceneCurrent, 0, "scene");
}
bool VeskSCPDeviceModel::setSynchronizeSceneData(int index)
{
    return validIndex(index) && loadRecord(scp::sceneFileName(index), index + 1, "scene");
}
bool VeskSCPDeviceModel::setSynchronizeCurrentSnapshotData()
{
    return loadRecord(scp::kFileSnapshotCurrent, 0, "snapshot");
}
bool VeskSCPDeviceModel::setSynchronizeSnapshotData(int index)
{
    return validIndex(index) && loadRecord(scp::snapshotFileName(index), index + 1, "snapshot");
}

bool VeskSCPDeviceModel::streamToData(VeskStream& stream, std::vector<char>& data)
{
    std::unique_ptr<unsigned char[]> bytes;
    unsigned int size = 0;
    if (!stream.getData(bytes, size)) {
        return false;
    }
    data.assign(reinterpret_cast<const char*>(bytes.get()),
                reinterpret_cast<const char*>(bytes.get()) + size);
    return true;
}

bool VeskSCPDeviceModel::dataToStream(const std::vector<char>& data, VeskStream& stream)
{
    return stream.setData(reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<unsigned int>(data.size()));
}

// ---- TFTP transfers ----

// A file of the running synchronisation has gone through: progress for the record sets, and the step timer
// starts again.
void VeskSCPDeviceModel::countTransfer(TFTPServer* server, const std::string& name,
                                       SynchronizeDirection direction)
{
    int progress = -1;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_synchronizing.load() || server != m_synchronizeServer || direction != m_synchronizeDirection) {
            return;
        }
        if (m_synchronizeType == AllData || m_synchronizeType == CurrentSetupData) {
            bool* mark = nullptr;
            if (name == scp::kFileSetup) {
                mark = &m_setupTransferred;
            } else if (name == scp::kFileSceneCurrent) {
                mark = &m_currentTransferred;
            } else if (const int n = scp::sceneFileIndex(name); n >= 0 && m_synchronizeType == AllData) {
                mark = &m_sceneTransferred[static_cast<std::size_t>(n)];
            }
            if (mark != nullptr && !*mark) {
                *mark = true;
                ++m_transferCount;
                progress = m_synchronizeType == AllData
                               ? (m_transferCount * 100 + kAllFileCount / 2) / kAllFileCount
                               : m_transferCount * 50;
            }
        }
        oswrap_svcStartOneshotTimerMs(&m_synchronizeTimer, kSynchronizeStepMs);
    }
    if (progress >= 0) {
        if (IVeskSynchronizeObserver* o = m_synchronizeObserver.load()) {
            o->synchronizeProgress(progress);
        }
    }
}

void VeskSCPDeviceModel::sendFile(TFTPServer* server, const netc_addr& peer, const std::string& name)
{
    std::size_t size = 0;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        const auto it = m_firmwareSizes.find(name);
        if (server == m_firmwareServer && it != m_firmwareSizes.end()) {
            size = it->second;
        } else if (server == m_synchronizeServer && server != nullptr) {
            size = server->getFile(name).size();
        }
    }
    logText(__LINE__, "VeskSCPDeviceModel TFTP send %d.%d.%d.%d '%s' %dbytes", peer.addr[0], peer.addr[1],
            peer.addr[2], peer.addr[3], name.c_str(), static_cast<int>(size));
    countTransfer(server, name, EditorToDevice);
}

void VeskSCPDeviceModel::receiveFile(TFTPServer* server, const netc_addr& peer, const std::string& name)
{
    std::size_t size = 0;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (server == m_synchronizeServer && server != nullptr) {
            size = server->getFile(name).size();
        }
    }
    logText(__LINE__, "VeskSCPDeviceModel TFTP receive %d.%d.%d.%d '%s' %dbytes", peer.addr[0], peer.addr[1],
            peer.addr[2], peer.addr[3], name.c_str(), static_cast<int>(size));
    countTransfer(server, name, DeviceToEditor);
}

// A stalled transfer ends by the step timer.
void VeskSCPDeviceModel::sendTimeout(TFTPServer*, const netc_addr&, const std::string&) { }
void VeskSCPDeviceModel::receiveTimeout(TFTPServer*, const netc_addr&, const std::string&) { }

// On a task of the reporting server, which therefore is only retired here and deleted by the idle task.
void VeskSCPDeviceModel::error(TFTPServer* server, const netc_addr& peer, TFTPServer::ErrorCode code,
                               const std::string& text)
{
    logText(__LINE__, "VeskSCPDeviceModel TFTP error %d.%d.%d.%d %d:'%s'", peer.addr[0], peer.addr[1],
            peer.addr[2], peer.addr[3], static_cast<int>(code), text.c_str());
    bool synchronize = false;
    bool firmware = false;
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        synchronize = server != nullptr && server == m_synchronizeServer && m_synchronizing.load();
        firmware = server != nullptr && server == m_firmwareServer && m_firmwareUpdating.load();
    }
    if (synchronize) {
        endSynchronizeWithError(kTransferError);
    }
    if (firmware) {
        logText(__LINE__, "VeskSCPDeviceModel firmware transfer error");
        endFirmwareUpdateWithError(kTransferError);
    }
}
