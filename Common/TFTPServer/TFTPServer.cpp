/*
 * Serves TFTP on one port. The constructor opens the listening socket and starts two tasks. The
 * receive task turns each request into a read, write or error connector. The idle task runs every
 * kIdlePeriodMs, drives open connectors' retransmissions and deletes finished ones. Both tasks
 * reach m_connectors only through ConnectorLock, and the file table is guarded separately by
 * m_fileLock with optional size and count limits. Reports reach the observer only for the
 * configured peer and only until destruction begins.
 */
#include "TFTPServer.h"

#include "ITFTPServerObserver.h"
#include "TFTPConnector.h"
#include "TFTPErrorConnector.h"
#include "TFTPPacket.h"
#include "TFTPReadConnector.h"
#include "TFTPWriteConnector.h"
#include "klib_devicelog.h"
#include "oswrap.h"

#include <algorithm>
#include <cerrno>

// Holds each constructed server until its destructor runs, including servers whose setup failed.
std::list<TFTPServer*> TFTPServer::g_serverList;

namespace {

const char kLogSource[] = "../Common/TFTPServer/TFTPServer";
// Marks a missing semaphore or task and, for m_connectorLockHolder, that no task holds the lock.
const uint16_t kNone = 0xFFFF;
const int kIdlePeriodMs = 20;
const uint32_t kIdleWaitMask = 0xE0000;
// How long the receive task sleeps in poll() before it looks at its
// termination request again; the destructor wakes it sooner.
const int kPollMs = 200;
// A request that finds no free task id is tried again this often, this far apart.
const int kTaskAttempts = 250;
// With 250 attempts 2 ms apart, a request waits roughly 500 ms for a task id before it is dropped.
const int kTaskPauseMs = 2;

// Guards g_serverList. A process-lifetime mutex: a lock created by the first
// server and deleted by the last would leave a window in which two servers
// constructed at once both create it.
std::mutex& serverListLock()
{
    // A function-local static is built on the first call, and C++11 makes that construction
    // thread-safe.
    static std::mutex lock;
    return lock;
}

#define SERVER_LOG(...)                                                                                      \
    do {                                                                                                     \
        klib_cfg_devicelog_head(kLogSource, __LINE__);                                                       \
        klib_cfg_devicelog_msg(__VA_ARGS__);                                                                 \
    } while (0)

uint16_t createSemaphore(const char* name)
{
    T_OSW_SEM_DEF def = {};
    // maxsem 1 makes the semaphore a plain lock. kNone on failure lets the constructor skip socket
    // and tasks.
    def.maxsem = 1;
    def.name = name;
    uint16_t id = kNone;
    return oswrap_AcreSem(&id, &def) == OSW_E_OK ? id : kNone;
}

uint16_t startTask(const char* name, OSW_TASK_ENTRY entry, void* self)
{
    T_OSW_TASK_DEF def = {};
    def.exinf = reinterpret_cast<intptr_t>(self);
    def.task = entry;
    def.itskpri = 0;
    def.stksz = 4096;
    def.name = name;
    uint16_t id = kNone;
    if (oswrap_AcreTsk(&id, &def) != OSW_E_OK)
        return kNone;
    // A task that cannot start is deleted, so the caller gets either a running id or kNone.
    if (oswrap_StaTsk(id, 0) != OSW_E_OK) {
        oswrap_DelTsk(id);
        return kNone;
    }
    return id;
}

void endTask(uint16_t* id, const char* failText)
{
    if (*id == kNone)
        return;
    // Termination is retried for as long as the task layer reports a timeout, logging each
    // failure. The id is reset afterwards, so a second call does nothing.
    OSW_ER r = oswrap_TerTsk(*id);
    while (r == OSW_E_TMOUT) {
        SERVER_LOG("%s", failText);
        r = oswrap_TerTsk(*id);
    }
    oswrap_DelTsk(*id);
    *id = kNone;
}

} // namespace

TFTPServer::ConnectorLock::ConnectorLock(TFTPServer& server)
    : m_server(server)
    , m_taken(false)
{
    uint16_t self = 0;
    oswrap_GetTskId(&self);
    // A task that already holds the lock goes on without waiting. Only the outermost ConnectorLock
    // releases it, so nested use on one task cannot block on the one-count semaphore.
    if (m_server.m_connectorLockHolder.load() == self)
        return;
    oswrap_WaiSem(m_server.m_connectorLock);
    // The holder is set after the wait and cleared before the signal, so it names a task only
    // while that task holds the semaphore.
    m_server.m_connectorLockHolder.store(self);
    m_taken = true;
}

TFTPServer::ConnectorLock::~ConnectorLock()
{
    if (!m_taken)
        return;
    m_server.m_connectorLockHolder.store(kNone);
    oswrap_SigSem(m_server.m_connectorLock);
}

TFTPServer::TFTPServer(ITFTPServerObserver* observer, const netc_addr& localAddress,
                       const netc_addr& peerAddress, unsigned short port, unsigned long sizeLimit,
                       unsigned long fileLimit)
    : m_observer(observer)
    , m_localAddress(localAddress)
    , m_peerAddress(peerAddress)
    , m_port(port)
    , m_sizeLimit(sizeLimit)
    , m_fileLimit(fileLimit)
    , m_connectorLockHolder(kNone)
    , m_idleTaskId(kNone)
    , m_receiveTaskId(kNone)
{
    SERVER_LOG("TFTPServer start port:%d\n", port);
    {
        std::lock_guard<std::mutex> hold(serverListLock());
        g_serverList.push_back(this);
    }
    m_connectorLock = createSemaphore("TFTPServerConnector");
    m_fileLock = createSemaphore("TFTPServerFile");
    // Without both semaphores no socket or task is created, so isEnable() stays false.
    if (m_connectorLock == kNone || m_fileLock == kNone)
        return;
    int err = 0;
    switch (m_socket.open(localAddress, port, &err)) {
    case TFTPSocket::SocketError:
        SERVER_LOG("TFTPServer socket error (%d)\n", err);
        return;
    case TFTPSocket::BindError:
        SERVER_LOG("TFTPServer bind error (%d)\n", err);
        return;
    case TFTPSocket::Opened:
        break;
    }
    // Either start may fail and leave kNone; isEnable() looks only at the receive task.
    m_idleTaskId = startTask("SCPDeviceIdle", &TFTPServer::taskIdle, this);
    m_receiveTaskId = startTask("TFTPServerSocketReceive", &TFTPServer::taskSocketReceive, this);
}

TFTPServer::~TFTPServer()
{
    SERVER_LOG("TFTPServer end port:%d\n", m_port);
    // Transfers cut off from here on are not reported.
    m_closing.store(true);
    // The idle task stops first so it no longer visits connectors. The receive task is woken so
    // its poll returns before the termination request.
    endTask(&m_idleTaskId, "TFTPServer failed terminate taskIdle\n");
    m_socket.wake();
    endTask(&m_receiveTaskId, "TFTPServer failed terminate taskSocketReceive\n");
    if (m_connectorLock != kNone) {
        // Each delete runs the connector's destructor, which ends that connector's task.
        ConnectorLock hold(*this);
        for (TFTPConnector* connector : m_connectors)
            delete connector;
        m_connectors.clear();
    }
    m_socket.close();
    // The semaphores go last because the ConnectorLock above still used one.
    if (m_connectorLock != kNone)
        oswrap_DelSem(m_connectorLock);
    if (m_fileLock != kNone)
        oswrap_DelSem(m_fileLock);
    std::lock_guard<std::mutex> hold(serverListLock());
    g_serverList.remove(this);
}

bool TFTPServer::isEnable() const
{
    return m_socket.isOpen() && m_receiveTaskId != kNone;
}

bool TFTPServer::setFile(const std::string& name, const std::vector<unsigned char>& data)
{
    oswrap_WaiSem(m_fileLock);
    auto it = m_files.find(name);
    if (it != m_files.end()) {
        // A replaced file's size and place are removed before the limits are checked, so the new
        // content is judged alone. A refused replacement leaves the name absent.
        m_total -= it->second.size();
        m_files.erase(it);
    }
    // A limit of 0 means none. For example, with sizeLimit 1000 and total 800 of which "a" has
    // 300, a new "a" of 400 bytes gives 500 + 400 = 900 and fits.
    const bool fits = (m_sizeLimit == 0 || m_sizeLimit >= m_total + data.size()) &&
                      (m_fileLimit == 0 || m_files.size() < m_fileLimit);
    if (fits) {
        m_files.emplace(name, data);
        m_total += data.size();
    }
    oswrap_SigSem(m_fileLock);
    return fits;
}

std::vector<unsigned char> TFTPServer::getFile(const std::string& name, bool* found) const
{
    // The copy is made under the lock and returned after release, so callers never touch the table
    // itself.
    std::vector<unsigned char> copy;
    oswrap_WaiSem(m_fileLock);
    auto it = m_files.find(name);
    const bool exists = it != m_files.end();
    if (exists)
        copy = it->second;
    oswrap_SigSem(m_fileLock);
    if (found != nullptr)
        *found = exists;
    return copy;
}

bool TFTPServer::removeFile(const std::string& name)
{
    oswrap_WaiSem(m_fileLock);
    auto it = m_files.find(name);
    const bool exists = it != m_files.end();
    if (exists) {
        m_total -= it->second.size();
        m_files.erase(it);
    }
    oswrap_SigSem(m_fileLock);
    return exists;
}

std::list<std::string> TFTPServer::getFileList() const
{
    std::list<std::string> names;
    oswrap_WaiSem(m_fileLock);
    for (const auto& entry : m_files)
        names.push_back(entry.first);
    oswrap_SigSem(m_fileLock);
    return names;
}

void TFTPServer::idle()
{
    ConnectorLock hold(*this);
    for (auto it = m_connectors.begin(); it != m_connectors.end();) {
        TFTPConnector* connector = *it;
        if (connector->isOpen()) {
            connector->idle();
            ++it;
        } else {
            delete connector;
            it = m_connectors.erase(it);
        }
    }
}

bool TFTPServer::servesPeer(const netc_addr& peer) const
{
    return tftpSameAddress(peer, m_peerAddress);
}

bool TFTPServer::reports(const netc_addr& peer) const
{
    return m_observer != nullptr && !m_closing.load() && servesPeer(peer);
}

void TFTPServer::receive(const netc_addr& peer, unsigned short peerPort, const char* data, int length)
{
    ConnectorLock hold(*this);
    // A request repeated by the peer (RFC 1350: it retransmits until the
    // first answer arrives) belongs to the transfer already under way.
    for (TFTPConnector* connector : m_connectors) {
        // Any open connector with the same address and port counts, whatever the datagram holds.
        if (connector->isOpen() && tftpSameAddress(connector->peerAddress(), peer) &&
            connector->peerPort() == peerPort)
            return;
    }
    if (!servesPeer(peer)) {
        // Other hosts get ERROR 2 before their datagram is parsed.
        addConnector(
            new TFTPErrorConnector(this, m_localAddress, peer, peerPort, AccessViolation, std::string()));
        return;
    }
    TFTPPacket::Request request;
    const int refusal = TFTPPacket::parseRequest(data, length, &request);
    if (refusal != 0) {
        // parseRequest() answers 1 or 4 here, which map to FileNotFound and IllegalOperation.
        addConnector(new TFTPErrorConnector(this, m_localAddress, peer, peerPort,
                                            static_cast<ErrorCode>(refusal), std::string()));
    } else if (request.opcode == TFTPPacket::ReadRequest) {
        addConnector(new TFTPReadConnector(this, m_localAddress, peer, peerPort, request.name));
    } else {
        addConnector(new TFTPWriteConnector(this, m_localAddress, peer, peerPort, request.name));
    }
}

// Called under the connector lock. A transfer that has just finished frees its task id on its own task, a
// moment after the peer may already have sent the next request: a request that finds no id waits briefly
// for one rather than be left to the peer's retransmission.
void TFTPServer::addConnector(TFTPConnector* connector)
{
    m_connectors.push_back(connector);
    for (int attempt = 0;; ++attempt) {
        if (connector->initialize())
            return;
        // Only task refusal is retried: attempts 0 to 250 make up to 251 calls with 250 pauses.
        // initialize() clears the refusal flag each time.
        if (!connector->taskRefused() || attempt >= kTaskAttempts)
            break;
        oswrap_WaiTsk(kTaskPauseMs);
    }
    if (connector->taskRefused())
        SERVER_LOG("TFTPServer no task for a request of %d.%d.%d.%d:%d\n", connector->peerAddress().addr[0],
                   connector->peerAddress().addr[1], connector->peerAddress().addr[2],
                   connector->peerAddress().addr[3], connector->peerPort());
    // A failed connector is removed and deleted at once. A TFTPErrorConnector always lands here,
    // right after its packet went out.
    m_connectors.remove(connector);
    delete connector;
}

void TFTPServer::receiveFile(const netc_addr& peer, const std::string& name)
{
    if (reports(peer))
        m_observer->receiveFile(this, peer, name);
}

void TFTPServer::receiveTimeout(const netc_addr& peer, const std::string& name)
{
    if (reports(peer))
        m_observer->receiveTimeout(this, peer, name);
}

void TFTPServer::sendFile(const netc_addr& peer, const std::string& name)
{
    if (reports(peer))
        m_observer->sendFile(this, peer, name);
}

void TFTPServer::sendTimeout(const netc_addr& peer, const std::string& name)
{
    if (reports(peer))
        m_observer->sendTimeout(this, peer, name);
}

// A refusal of another host is not the observer's business: it would let any
// host on the network abort the owner's transfer.
void TFTPServer::error(const netc_addr& peer, ErrorCode code, const std::string& text)
{
    if (reports(peer))
        m_observer->error(this, peer, code, text);
}

int TFTPServer::taskIdle(intptr_t self)
{
    reinterpret_cast<TFTPServer*>(self)->idleLoop();
    oswrap_ExtTsk();
    return 0;
}

int TFTPServer::taskSocketReceive(intptr_t self)
{
    reinterpret_cast<TFTPServer*>(self)->receiveLoop();
    oswrap_ExtTsk();
    return 0;
}

void TFTPServer::idleLoop()
{
    for (;;) {
        // idle() runs once before the first wait. The wait ends after kIdlePeriodMs or with the
        // termination sent by endTask().
        idle();
        uint32_t bits = 0;
        if (oswrap_VtwaiTfl(&bits, kIdleWaitMask, kIdlePeriodMs) == OSW_E_TERMINATE)
            break;
    }
}

void TFTPServer::receiveLoop()
{
    char buffer[TFTPPacket::kMaxDatagram];
    for (;;) {
        if (!m_socket.isOpen() || m_closing.load()) {
            uint32_t bits = 0;
            // With no socket, or while closing, the task waits here for the destructor's
            // endTask().
            while (oswrap_VtwaiTfl(&bits, 0, OSW_TMO_FEVR) != OSW_E_TERMINATE) { }
            return;
        }
        // The termination request is looked at only between datagrams; the
        // destructor sets m_closing and wakes the wait.
        if (m_socket.wait(kPollMs) != TFTPSocket::Readable) {
            if (oswrap_CheckReqTerminate() == OSW_E_OK)
                return;
            continue;
        }
        netc_addr from;
        uint16_t fromPort = 0;
        int err = 0;
        const int n = m_socket.receiveFrom(buffer, sizeof buffer, &from, &fromPort, &err);
        if (n < 0) {
            if (err != EAGAIN && err != EWOULDBLOCK)
                SERVER_LOG("TFTPServer recvfrom error (%d)\n", err);
            continue;
        }
        // Empty datagrams are dropped.
        if (n > 0)
            receive(from, fromPort, buffer, n);
    }
}
