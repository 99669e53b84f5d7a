// The connect, send and receive tasks of SCPDevice and the task helpers.
#include "SCPDevice.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ISCPDeviceObserver.h"
#include "SCPDeviceInternal.h"
#include "SCPDeviceModel.h"
#include "SCPDeviceTestHooks.h"

using scpdevice::kItems;
using scpdevice::SemLock;

namespace {

constexpr int32_t kIdlePeriodMs = 20;
constexpr int32_t kSendPeriodMs = 10;
constexpr int32_t kReceivePeriodMs = 20;
constexpr uint32_t kTaskWaitMask = 0xE0000;
// Slice of the bounded TCP connect in which a termination request is noticed.
constexpr int kConnectPollMs = 20;
// Passes in a row whose read failed with an error other than EAGAIN before the connection is given up.
constexpr int kMaxReceiveErrors = 5;
// tcpConnect: the attempt was abandoned because the task is to end.
constexpr int kConnectAbandoned = -1;

std::atomic<SCPDeviceRecvFunction> s_recv{nullptr};
std::atomic<SCPDeviceFailedAttemptHook> s_failedAttempt{nullptr};

} // namespace

void scpdevice_testSetFailedAttemptHook(SCPDeviceFailedAttemptHook hook)
{
    s_failedAttempt.store(hook, std::memory_order_release);
}

void scpdevice_testSetRecv(SCPDeviceRecvFunction recv)
{
    s_recv.store(recv, std::memory_order_release);
}

ssize_t scpdevice::readSocket(int fd, void* buffer, size_t size)
{
    SCPDeviceRecvFunction hook = s_recv.load(std::memory_order_acquire);
    return hook != nullptr ? hook(fd, buffer, size, MSG_DONTWAIT) : ::recv(fd, buffer, size, MSG_DONTWAIT);
}

// ---- connect task ----

bool SCPDevice::connectAttempt()
{
    int fd = -1;
    {
        ConnectLock lock(*this);
        fd = m_socket.load();
    }
    if (fd < 0) {
        return true;
    }
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    std::memcpy(&local.sin_addr, m_localAddress.addr, 4);
    local.sin_port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        SCPDEVICE_LOG("socket bind error (%d)", error);
        failAttempt(fd);
        return false;
    }
    const int error = tcpConnect(fd);
    if (error == kConnectAbandoned) {
        return true; // disconnect closes the socket and reports
    }
    if (error != 0) {
        SCPDEVICE_LOG("socket connect error (%d)", error);
        failAttempt(fd);
        return false;
    }
    return socketConnect(fd);
}

// Non-blocking connect, bounded by the command time-out and abandoned when the task is told to end, so that a
// processor that never answers neither holds the device for the system's minutes-long default nor blocks
// disconnect. Answers 0, an errno value, or kConnectAbandoned.
int SCPDevice::tcpConnect(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return errno;
    }
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(kPort);
    std::memcpy(&peer.sin_addr, m_deviceAddress.addr, 4);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return 0;
    }
    if (errno != EINPROGRESS && errno != EINTR) {
        return errno;
    }
    T_OSW_TIMER limit = {};
    oswrap_svcStartOneshotTimerMs(&limit, kCommandTimeoutMs);
    for (;;) {
        pollfd p = {fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kConnectPollMs);
        if (ready > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                return errno;
            }
            return error;
        }
        if (ready < 0 && errno != EINTR) {
            return errno;
        }
        if (oswrap_CheckReqTerminate() == OSW_E_OK) {
            return kConnectAbandoned;
        }
        if (oswrap_svcCheckOneshotTimerMs(&limit) == OSW_R_EXPIRED) {
            return ETIMEDOUT;
        }
    }
}

// The TCP connection is up (the socket is non-blocking; sends pass MSG_NOSIGNAL, as Linux has no per-socket
// option against the broken-pipe signal).
bool SCPDevice::socketConnect(int fd)
{
    bool ok = true;
    {
        ConnectLock lock(*this);
        if (m_socket.load() != fd) {
            return true;
        }
        if (m_idleTask == kNoTask && !m_destroying) {
            ok = createTask(&m_idleTask, taskIdle, "SCPDeviceIdle");
        }
        if (ok) {
            m_receiveErrors = 0;
            ok = createTask(&m_sendTask, taskSocketSend, "SCPDeviceSocketSend") &&
                 createTask(&m_receiveTask, taskSocketReceive, "SCPDeviceSocketReceive");
        }
        if (ok) {
            startTimer(&m_commandTimer, kCommandTimeoutMs);
        } else {
            // Without its tasks the connection cannot run: it ends as a failed attempt. These two never take
            // the connect lock, so they can be ended under it.
            endTask(m_sendTask, "taskSocketSend");
            m_sendTask = kNoTask;
            endTask(m_receiveTask, "taskSocketReceive");
            m_receiveTask = kNoTask;
        }
    }
    if (!ok) {
        failAttempt(fd);
        return false;
    }
    for (const scpdevice::ItemText& item : kItems) {
        send(item.request);
    }
    send("scpmode keepalive 10000");
    return true;
}

// Takes the socket and the model out of the device, closes the socket, reports failedDevice and deletes the
// model. The socket is gone before the report, so the observer may connect again (or disconnect) from it.
void SCPDevice::failAttempt(int fd)
{
    SCPDeviceModel* model = nullptr;
    bool close = false;
    {
        ConnectLock lock(*this);
        if (m_socket.load() == fd) {
            m_socket.store(-1);
            {
                SemLock receive(m_receiveLock);
                ++m_connection;
            }
            m_connected.store(false);
            model = m_model;
            m_model = nullptr;
            close = true;
            SemLock send(m_sendLock);
            m_sendBuffer.clear();
        }
    }
    if (close) {
        ::close(fd);
    }
    SCPDEVICE_LOG("failed device");
    if (m_observer != nullptr) {
        m_observer->failedDevice(this);
    }
    delete model;
}

// ---- send and receive tasks ----

bool SCPDevice::socketSend()
{
    SemLock lock(m_sendLock);
    if (m_sendBuffer.empty()) {
        return true;
    }
    const int fd = m_socket.load();
    if (fd < 0) {
        return false;
    }
    const ssize_t sent = ::send(fd, m_sendBuffer.data(), m_sendBuffer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
        const int error = errno;
        SCPDEVICE_LOG("send error (%d)", error);
        // The peer has gone; anything else (a full socket buffer above all) is tried again next pass.
        return error != ECONNABORTED && error != ECONNRESET && error != EPIPE;
    }
    m_sendBuffer.erase(0, static_cast<size_t>(sent));
    return true;
}

bool SCPDevice::socketReceive()
{
    char chunk[kReadSize];
    for (;;) {
        const int fd = m_socket.load();
        if (fd < 0) {
            return false;
        }
        const ssize_t got = scpdevice::readSocket(fd, chunk, sizeof chunk);
        if (got > 0) {
            m_receiveErrors = 0;
            size_t held = 0;
            {
                SemLock lock(m_receiveLock);
                m_receiveBuffer.append(chunk, static_cast<size_t>(got));
                held = m_receiveBuffer.size();
            }
            if (held > kReceivePassLimit) {
                return true;
            }
            continue;
        }
        if (got == 0) {
            return true; // the peer closed: the command time-out ends the connection
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return true;
        }
        SCPDEVICE_LOG("recv error (%d)", error);
        if (error == ECONNABORTED || error == ECONNRESET || error == EPIPE) {
            return false;
        }
        // Other errors are tried again on the next pass; one that persists ends the connection.
        if (++m_receiveErrors < kMaxReceiveErrors) {
            return true;
        }
        SCPDEVICE_LOG("recv failed");
        m_disconnectRequest.store(true);
        return false;
    }
}

// ---- tasks, locks and timers ----

int SCPDevice::taskIdle(intptr_t device)
{
    SCPDevice* self = reinterpret_cast<SCPDevice*>(device);
    for (;;) {
        self->idle();
        uint32_t bits = 0;
        const OSW_ER result = oswrap_VtwaiTfl(&bits, kTaskWaitMask, kIdlePeriodMs);
        if (result == OSW_E_TERMINATE) {
            break;
        }
        if (result < 0 && result != OSW_E_TMOUT) {
            oswrap_WaiTsk(kIdlePeriodMs);
        }
    }
    oswrap_ExtTsk();
    return 0;
}

int SCPDevice::taskSocketConnect(intptr_t device)
{
    SCPDevice* self = reinterpret_cast<SCPDevice*>(device);
    if (self->connectAttempt()) {
        waitForEnd();
        oswrap_ExtTsk();
        return 0;
    }
    if (SCPDeviceFailedAttemptHook hook = s_failedAttempt.load(std::memory_order_acquire)) {
        hook(self);
    }
    if (self->freesItself()) {
        // The observer connected again (or disconnected) from the failure report on this very task, so nobody
        // will end it: it frees its own slot.
        uint16_t id = kNoTask;
        if (oswrap_GetTskId(&id) == OSW_E_OK) {
            oswrap_DelTsk(id);
        }
        oswrap_ExtTsk();
        return 0;
    }
    waitForEnd();
    oswrap_ExtTsk();
    return 0;
}

int SCPDevice::taskSocketSend(intptr_t device)
{
    SCPDevice* self = reinterpret_cast<SCPDevice*>(device);
    bool working = true;
    for (;;) {
        if (working) {
            working = self->socketSend();
        }
        uint32_t bits = 0;
        const OSW_ER result = oswrap_VtwaiTfl(&bits, kTaskWaitMask, working ? kSendPeriodMs : OSW_TMO_FEVR);
        if (result == OSW_E_TERMINATE) {
            break;
        }
        if (result < 0 && result != OSW_E_TMOUT) {
            oswrap_WaiTsk(kSendPeriodMs);
        }
    }
    oswrap_ExtTsk();
    return 0;
}

int SCPDevice::taskSocketReceive(intptr_t device)
{
    SCPDevice* self = reinterpret_cast<SCPDevice*>(device);
    bool working = true;
    for (;;) {
        if (working) {
            working = self->socketReceive();
        }
        uint32_t bits = 0;
        const OSW_ER result =
            oswrap_VtwaiTfl(&bits, kTaskWaitMask, working ? kReceivePeriodMs : OSW_TMO_FEVR);
        if (result == OSW_E_TERMINATE) {
            break;
        }
        if (result < 0 && result != OSW_E_TMOUT) {
            oswrap_WaiTsk(kReceivePeriodMs);
        }
    }
    oswrap_ExtTsk();
    return 0;
}

void SCPDevice::waitForEnd()
{
    for (;;) {
        uint32_t bits = 0;
        const OSW_ER result = oswrap_VtwaiTfl(&bits, kTaskWaitMask, OSW_TMO_FEVR);
        if (result == OSW_E_TERMINATE) {
            return;
        }
        if (result < 0 && result != OSW_E_TMOUT) {
            oswrap_WaiTsk(kIdlePeriodMs);
        }
    }
}

bool SCPDevice::createTask(uint16_t* id, OSW_TASK_ENTRY entry, const char* name)
{
    T_OSW_TASK_DEF def = {};
    def.exinf = reinterpret_cast<intptr_t>(this);
    def.task = entry;
    def.itskpri = 0;
    def.stksz = 4096;
    def.name = name;
    uint16_t task = 0;
    OSW_ER result = oswrap_AcreTsk(&task, &def);
    if (result == OSW_E_OK) {
        result = oswrap_StaTsk(task, 0);
        if (result != OSW_E_OK) {
            oswrap_DelTsk(task);
        }
    }
    if (result != OSW_E_OK) {
        SCPDEVICE_LOG("task error %s (%X)", name, (unsigned)result);
        return false;
    }
    *id = task;
    return true;
}

// Asks the task to end and waits; a task that has not ended after each 5000 ms wait is asked again. The
// calling task is never waited for (it ends itself, see taskSocketConnect).
void SCPDevice::endTask(uint16_t id, const char* name)
{
    uint16_t self = kNoTask;
    if (id == kNoTask || (oswrap_GetTskId(&self) == OSW_E_OK && self == id)) {
        return;
    }
    while (oswrap_TerTsk(id) == OSW_E_TMOUT) {
        SCPDEVICE_LOG("failed terminate %s", name);
    }
    oswrap_DelTsk(id);
}

// Asked on the connect task's failure path. Whoever takes a connect task out of the device ends it, outside
// the connect lock; only a task that was taken out from inside its own failure report (where ending it would
// wait for itself) is marked to free itself.
bool SCPDevice::freesItself()
{
    uint16_t self = kNoTask;
    if (oswrap_GetTskId(&self) != OSW_E_OK) {
        return false;
    }
    ConnectLock lock(*this);
    const auto it = std::find(m_selfFreeingTasks.begin(), m_selfFreeingTasks.end(), self);
    if (it == m_selfFreeingTasks.end()) {
        return false;
    }
    m_selfFreeingTasks.erase(it);
    return true;
}

// Connect lock held: takes the connect task out of the device. Answers the task the caller must end once it
// has released the lock, or none when there is none or it is the calling task (which then frees itself).
uint16_t SCPDevice::takeConnectTask()
{
    const uint16_t task = m_connectTask;
    m_connectTask = kNoTask;
    uint16_t self = kNoTask;
    if (task != kNoTask && oswrap_GetTskId(&self) == OSW_E_OK && self == task) {
        m_selfFreeingTasks.push_back(task);
        return kNoTask;
    }
    return task;
}

bool SCPDevice::holdsConnectLock() const
{
    uint16_t self = kNoTask;
    return oswrap_GetTskId(&self) == OSW_E_OK && m_connectHolder.load() == self;
}
