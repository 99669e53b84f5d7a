#include "SCPDevice.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

#include "ISCPDeviceObserver.h"
#include "SCPDeviceInternal.h"
#include "SCPDeviceModel.h"

using scpdevice::kItems;
using scpdevice::SemLock;

namespace scpdevice {

const ItemText kItems[5] = {
    {"devinfo protocolver", "protocol version", &SCPDevice::DeviceInfo::protocolVersion},
    {"devinfo paramsetver", "parameter set version", &SCPDevice::DeviceInfo::parameterSetVersion},
    {"devinfo version", "version", &SCPDevice::DeviceInfo::version},
    {"devinfo productname", "product name", &SCPDevice::DeviceInfo::productName},
    {"devinfo devicename", "device name", &SCPDevice::DeviceInfo::deviceName},
};

SemLock::SemLock(uint16_t id)
    : m_id(id)
{
    if (m_id != 0xFFFF) {
        oswrap_WaiSem(m_id);
    }
}

SemLock::~SemLock()
{
    if (m_id != 0xFFFF) {
        oswrap_SigSem(m_id);
    }
}

} // namespace scpdevice

SCPDevice::ConnectLock::ConnectLock(SCPDevice& device)
    : m_device(device)
{
    if (device.m_connectLock == kNoTask) {
        return;
    }
    uint16_t self = kNoTask;
    const bool known = oswrap_GetTskId(&self) == OSW_E_OK;
    if (known && device.m_connectHolder.load() == self) {
        return;
    }
    oswrap_WaiSem(device.m_connectLock);
    if (known) {
        device.m_connectHolder.store(self);
    }
    m_taken = true;
}

SCPDevice::ConnectLock::~ConnectLock()
{
    if (m_taken) {
        m_device.m_connectHolder.store(kNoTask);
        oswrap_SigSem(m_device.m_connectLock);
    }
}

SCPDevice::SCPDevice(const unsigned char* localMAC, const netc_addr& localAddress,
                     const unsigned char* deviceMAC, const netc_addr& deviceAddress, uint8_t status,
                     const std::string& maker, const std::string& model, const std::string& deviceName,
                     const std::string& fourthText, ISCPDeviceObserver* observer)
    : m_localAddress(localAddress)
    , m_deviceAddress(deviceAddress)
    , m_observer(observer)
{
    std::memcpy(m_localMAC, localMAC, sizeof m_localMAC);
    std::memcpy(m_deviceMAC, deviceMAC, sizeof m_deviceMAC);
    m_discovery.status = status;
    m_discovery.maker = maker;
    m_discovery.model = model;
    m_discovery.deviceName = deviceName;
    m_discovery.fourthText = fourthText;
    createLocks();
    SCPDEVICE_LOG("start");
}

SCPDevice::~SCPDevice()
{
    SCPDEVICE_LOG("end");
    uint16_t idleTask = kNoTask;
    {
        ConnectLock lock(*this);
        m_destroying = true;
        idleTask = m_idleTask;
        m_idleTask = kNoTask;
    }
    endTask(idleTask, "taskIdle");
    disconnect();
    // A failed connect task taken out from inside its own report looks at the device once more before it
    // frees itself.
    for (;;) {
        {
            ConnectLock lock(*this);
            if (m_selfFreeingTasks.empty()) {
                break;
            }
        }
        oswrap_WaiTsk(1);
    }
    delete m_orphanModel;
    delete m_model;
    delete m_lateModel;
    deleteLocks();
}

void SCPDevice::createLocks()
{
    struct
    {
        uint16_t* id;
        const char* name;
    } const locks[] = {
        {&m_connectLock, "SCPDeviceConnect"},
        {&m_sendLock, "SCPDeviceSend"},
        {&m_receiveLock, "SCPDeviceReceive"},
    };
    for (const auto& lock : locks) {
        T_OSW_SEM_DEF def = {};
        def.maxsem = 1;
        def.name = lock.name;
        uint16_t id = 0;
        const OSW_ER result = oswrap_AcreSem(&id, &def);
        if (result != OSW_E_OK) {
            SCPDEVICE_LOG("lock error %s (%X)", lock.name, (unsigned)result);
            deleteLocks();
            return;
        }
        *lock.id = id;
    }
    m_usable = true;
}

void SCPDevice::deleteLocks()
{
    for (uint16_t* id : {&m_connectLock, &m_sendLock, &m_receiveLock}) {
        if (*id != kNoTask) {
            oswrap_DelSem(*id);
            *id = kNoTask;
        }
    }
}

// ---- public operations ----

bool SCPDevice::connect()
{
    if (!m_usable) {
        SCPDEVICE_LOG("connect refused: no locks");
        return false;
    }
    uint16_t previous = kNoTask;
    bool started = true;
    {
        ConnectLock lock(*this);
        if (m_socket.load() >= 0) {
            return true;
        }
        SCPDEVICE_LOG("connect");
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            const int error = errno;
            SCPDEVICE_LOG("socket error (%d)", error);
            return false;
        }
        m_socket.store(fd);
        m_connected.store(false);
        // A task left from a failed attempt is ended below, once the lock is free: it may still be on its way
        // to asking for the lock itself.
        previous = takeConnectTask();
        if (!createTask(&m_connectTask, taskSocketConnect, "SCPDeviceSocketConnect")) {
            m_socket.store(-1);
            ::close(fd);
            started = false;
        }
    }
    endTask(previous, "taskSocketConnect");
    return started;
}

void SCPDevice::disconnect()
{
    if (holdsConnectLock()) {
        m_disconnectRequest.store(true);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        oswrap_svcStopTimerMs(&m_commandTimer);
        oswrap_svcStopTimerMs(&m_keepaliveTimer);
    }
    int fd = -1;
    SCPDeviceModel* model = nullptr;
    bool wasConnected = false;
    bool report = false;
    // The socket is closed only once no task of this connection runs: a connect() on another thread may start
    // a new attempt while the old tasks end, and a disconnect on another thread may still be ending the tasks
    // it took, so look again until none is left.
    for (;;) {
        uint16_t tasks[3];
        bool othersEnding = false;
        {
            ConnectLock lock(*this);
            tasks[0] = takeConnectTask();
            tasks[1] = m_sendTask;
            tasks[2] = m_receiveTask;
            m_sendTask = m_receiveTask = kNoTask;
            const bool none = tasks[0] == kNoTask && tasks[1] == kNoTask && tasks[2] == kNoTask;
            // (Without a socket there is nothing to wait for: the connect task may itself be the one being
            // ended, calling from its failure report.)
            othersEnding = none && m_endingTasks > 0 && m_socket.load() >= 0;
            if (!none) {
                ++m_endingTasks;
            } else if (!othersEnding) {
                fd = m_socket.exchange(-1);
                {
                    SemLock receive(m_receiveLock);
                    std::string().swap(m_receiveBuffer);
                    if (fd >= 0) {
                        ++m_connection;
                    }
                }
                if (fd >= 0) {
                    wasConnected = m_connected.load();
                    if (wasConnected && m_connectReporting) {
                        // The idle task reports the disconnect (and deletes the model) after its connect
                        // report.
                        m_orphanModel = m_model;
                    } else {
                        model = m_model;
                        report = true;
                    }
                    m_model = nullptr;
                }
                m_connected.store(false);
                {
                    // Again, now that no handshake report can start them for this connection any more.
                    std::lock_guard<std::mutex> timers(m_timerMutex);
                    oswrap_svcStopTimerMs(&m_commandTimer);
                    oswrap_svcStopTimerMs(&m_keepaliveTimer);
                }
                {
                    std::lock_guard<std::mutex> text(m_textMutex);
                    std::fill(std::begin(m_answered), std::end(m_answered), false);
                }
                {
                    SemLock send(m_sendLock);
                    m_sendBuffer.clear();
                }
                break;
            }
        }
        if (othersEnding) {
            oswrap_WaiTsk(1);
            continue;
        }
        endTask(tasks[0], "taskSocketConnect");
        endTask(tasks[1], "taskSocketSend");
        endTask(tasks[2], "taskSocketReceive");
        ConnectLock lock(*this);
        --m_endingTasks;
    }
    if (fd < 0) {
        return;
    }
    if (report) {
        if (wasConnected) {
            SCPDEVICE_LOG("disconnect device");
            if (m_observer != nullptr) {
                m_observer->disconnectDevice(this);
            }
        } else {
            SCPDEVICE_LOG("failed device");
            if (m_observer != nullptr) {
                m_observer->failedDevice(this);
            }
        }
    }
    SCPDEVICE_LOG("disconnect");
    delete model;
    ::close(fd);
}

void SCPDevice::send(const std::string& line)
{
    // Checked under the send lock: disconnect empties the buffer under it after closing, so no line of an old
    // connection is left for the next one.
    SemLock lock(m_sendLock);
    if (m_socket.load() < 0) {
        return;
    }
    m_sendBuffer.append(line);
    m_sendBuffer.push_back('\n');
}

void SCPDevice::sendAlive()
{
    send("devstatus runmode");
    send("devstatus error");
}

void SCPDevice::registerDeviceModel(SCPDeviceModel* model)
{
    ConnectLock lock(*this);
    if (m_model == model || m_lateModel == model) {
        return;
    }
    // Whatever was registered before goes, attached or not.
    delete m_lateModel;
    m_lateModel = nullptr;
    if (m_socket.load() < 0) {
        // The connection closed before the model came (typically inside the connect report): it is never
        // attached, and is deleted once the disconnect has been reported, when nobody uses it any more.
        SCPDEVICE_LOG("model refused: not connected");
        m_lateModel = model;
        return;
    }
    delete m_model;
    m_model = model;
}

void SCPDevice::renew(Item item)
{
    if (m_socket.load() < 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_answered[item] = false;
    }
    send(kItems[item].request);
}

void SCPDevice::renewProtocolVersion()
{
    renew(ProtocolVersion);
}

void SCPDevice::renewParameterSetVersion()
{
    renew(ParameterSetVersion);
}

void SCPDevice::renewVersion()
{
    renew(Version);
}

void SCPDevice::renewProductName()
{
    renew(ProductName);
}

void SCPDevice::renewDeviceName()
{
    renew(DeviceName);
}

void SCPDevice::startDeviceTimeout()
{
    startTimer(&m_deviceTimer, kDeviceTimeoutMs);
}

void SCPDevice::stopDeviceTimeout()
{
    stopTimer(&m_deviceTimer);
}

bool SCPDevice::isDeviceTimeout()
{
    return timerExpired(&m_deviceTimer);
}

bool SCPDevice::isDeviceTimeout(uint32_t now)
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    return oswrap_svcCheckOneshotTimerAtMs(&m_deviceTimer, now) == OSW_R_EXPIRED;
}

SCPDevice::DiscoveryInfo SCPDevice::getDiscoveryInfo() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_discovery;
}

void SCPDevice::setDiscoveryInfo(const DiscoveryInfo& info)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_discovery = info;
}

SCPDevice::DeviceInfo SCPDevice::getDeviceInfo() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_info;
}

void SCPDevice::cutLines(std::string& buffer, std::vector<std::string>& lines)
{
    size_t start = 0;
    for (;;) {
        const size_t end = buffer.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            break;
        }
        if (end > start) {
            lines.emplace_back(buffer, start, end - start);
        }
        start = end + 1;
    }
    buffer.erase(0, start);
}

// ---- idle task: framing, handshake, hand-off, keepalive, time-outs ----

void SCPDevice::idle()
{
    std::vector<std::string> lines;
    bool overflow = false;
    uint32_t connection = 0;
    {
        SemLock lock(m_receiveLock);
        connection = m_connection.load();
        cutLines(m_receiveBuffer, lines);
        if (m_receiveBuffer.size() > kMaxPartialLine) {
            std::string().swap(m_receiveBuffer);
            overflow = true;
        }
    }
    for (const std::string& line : lines) {
        if (m_connection.load() != connection) {
            break; // closed meanwhile: the rest belongs to no connection
        }
        receive(line, connection);
    }
    if (overflow) {
        SCPDEVICE_LOG("line too long");
        m_disconnectRequest.store(true);
    }
    bool commandTimeout = false;
    bool keepalive = false;
    {
        std::lock_guard<std::mutex> lock(m_timerMutex);
        commandTimeout = oswrap_svcCheckOneshotTimerMs(&m_commandTimer) == OSW_R_EXPIRED;
        if (oswrap_svcCheckOneshotTimerMs(&m_keepaliveTimer) == OSW_R_EXPIRED) {
            keepalive = true;
            oswrap_svcStartOneshotTimerMs(&m_keepaliveTimer, kKeepaliveMs);
        }
    }
    if (commandTimeout) {
        SCPDEVICE_LOG("command timeout");
        m_disconnectRequest.store(true);
    }
    if (keepalive) {
        sendAlive();
    }
    uint16_t connectTask = kNoTask;
    {
        ConnectLock lock(*this);
        if (m_connected.load()) {
            connectTask = m_connectTask;
            m_connectTask = kNoTask;
        }
        if (m_model != nullptr) {
            m_model->idle();
        }
    }
    // Past its last use of the socket and the connect lock, it only waits to be ended; no lock is held while
    // waiting for it all the same.
    endTask(connectTask, "taskSocketConnect");
    if (m_disconnectRequest.exchange(false)) {
        disconnect();
    }
}

void SCPDevice::receive(const std::string& line, uint32_t connection)
{
    takeAnswer(line, connection);
    if (m_connected.load()) {
        stopTimer(&m_commandTimer);
        {
            ConnectLock lock(*this);
            if (m_model != nullptr) {
                m_model->receive(line);
            }
        }
        startTimer(&m_commandTimer, kCommandTimeoutMs);
        return;
    }
    // Before the handshake completes only its answers count; other lines are dropped and restart nothing.
    if (allAnswered()) {
        completeHandshake(connection);
    }
}

void SCPDevice::completeHandshake(uint32_t connection)
{
    {
        ConnectLock lock(*this);
        if (m_socket.load() < 0 || m_connection.load() != connection) {
            return;
        }
        m_connected.store(true);
        m_connectReporting = true;
    }
    stopTimer(&m_commandTimer);
    SCPDEVICE_LOG("connect device");
    if (m_observer != nullptr) {
        m_observer->connectDevice(this);
    }
    sendAlive();
    startTimer(&m_keepaliveTimer, kKeepaliveMs);
    startTimer(&m_commandTimer, kCommandTimeoutMs);
    SCPDeviceModel* orphan = nullptr;
    SCPDeviceModel* late = nullptr;
    bool closed = false;
    {
        ConnectLock lock(*this);
        m_connectReporting = false;
        closed = m_connection.load() != connection;
        orphan = m_orphanModel;
        m_orphanModel = nullptr;
        if (m_connection.load() != connection) {
            late = m_lateModel;
            m_lateModel = nullptr;
        }
    }
    if (closed) {
        // A disconnect on another thread (or from inside the report) closed the connection while it was being
        // reported; its report is made here so that it follows connectDevice.
        stopTimer(&m_keepaliveTimer);
        stopTimer(&m_commandTimer);
        SCPDEVICE_LOG("disconnect device");
        if (m_observer != nullptr) {
            m_observer->disconnectDevice(this);
        }
        delete orphan;
    }
    delete late;
}

bool SCPDevice::takeAnswer(const std::string& line, uint32_t connection)
{
    for (int item = 0; item < ItemCount; ++item) {
        const std::string prefix = std::string("OK ") + kItems[item].request + " ";
        if (line.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const size_t first = line.find('"');
        const size_t last = line.rfind('"');
        if (first == std::string::npos || first == last) {
            return false;
        }
        const std::string text = line.substr(first + 1, last - first - 1);
        {
            // A disconnect counts the connection up before it clears the flags under this lock.
            std::lock_guard<std::mutex> lock(m_textMutex);
            if (m_answered[item] || m_connection.load() != connection) {
                return false;
            }
            m_info.*kItems[item].text = text;
            m_answered[item] = true;
        }
        SCPDEVICE_LOG("%s '%s'", kItems[item].label, text.c_str());
        return true;
    }
    return false;
}

bool SCPDevice::allAnswered() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    for (bool answered : m_answered) {
        if (!answered) {
            return false;
        }
    }
    return true;
}

void SCPDevice::startTimer(T_OSW_TIMER* timer, uint32_t ms)
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    oswrap_svcStartOneshotTimerMs(timer, ms);
}

void SCPDevice::stopTimer(T_OSW_TIMER* timer)
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    oswrap_svcStopTimerMs(timer);
}

bool SCPDevice::timerExpired(T_OSW_TIMER* timer)
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    return oswrap_svcCheckOneshotTimerMs(timer) == OSW_R_EXPIRED;
}
