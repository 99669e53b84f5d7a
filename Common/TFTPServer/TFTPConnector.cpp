/*
 * Runs one transfer's socket and receive task. initialize() opens a socket on the local address
 * with port 0 and starts a task that polls it. The task keeps only datagrams from the peer's
 * address and port and hands them to the subclass's receive() under m_lock. Ending takes two
 * steps: m_finished stops the loop, then either the task frees its own id or terminate() stops it
 * from another task and closes the socket. Completions, timeouts and errors are passed to the
 * server, which decides whether its observer hears them.
 */
#include "TFTPConnector.h"

#include "TFTPPacket.h"
#include "klib_devicelog.h"
#include "oswrap.h"

#include <cerrno>

namespace {

const char kLogSource[] = "../Common/TFTPServer/TFTPConnector";
const uint16_t kNoTask = 0xFFFF;
// How long the receive task sleeps in poll() before it looks at its
// termination request again; terminate() wakes it sooner.
const int kPollMs = 200;

#define CONNECTOR_LOG(fmt, ...)                                                                              \
    do {                                                                                                     \
        klib_cfg_devicelog_head(kLogSource, __LINE__);                                                       \
        klib_cfg_devicelog_msg("TFTPConnector %d.%d.%d.%d:%d " fmt "\n", m_peer.addr[0], m_peer.addr[1],     \
                               m_peer.addr[2], m_peer.addr[3], m_peerPort, ##__VA_ARGS__);                   \
    } while (0)

} // namespace

TFTPConnector::TFTPConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer,
                             unsigned short port)
    : m_server(server)
    , m_local(local)
    , m_peer(peer)
    , m_peerPort(port)
    , m_taskId(kNoTask)
    , m_runningTask(kNoTask)
{
    CONNECTOR_LOG("start");
}

TFTPConnector::~TFTPConnector()
{
    CONNECTOR_LOG("end");
    terminate();
}

bool TFTPConnector::initialize()
{
    // Reset on each call because addConnector() calls initialize() again on the same object, and
    // it retries only while this flag says the task layer refused.
    m_taskRefused = false;
    int err = 0;
    // Port 0 lets the stack choose the port, so the transfer answers from a transfer identifier of
    // its own.
    switch (m_socket.open(m_local, 0, &err)) {
    case TFTPSocket::SocketError:
        CONNECTOR_LOG("socket error (%d)", err);
        return false;
    case TFTPSocket::BindError:
        CONNECTOR_LOG("bind error (%d)", err);
        return false;
    case TFTPSocket::Opened:
        break;
    }
    T_OSW_TASK_DEF def = {};
    // exinf carries this object to taskSocketReceive(), which casts it back.
    def.exinf = reinterpret_cast<intptr_t>(this);
    def.task = &TFTPConnector::taskSocketReceive;
    def.itskpri = 0;
    def.stksz = 4096;
    def.name = "TFTPConnectorSocketReceive";
    uint16_t id = kNoTask;
    const OSW_ER created = oswrap_AcreTsk(&id, &def);
    if (created != OSW_E_OK) {
        // Kept apart from socket failures: only this case is retried. The socket is closed so a
        // retry can open it again.
        m_taskRefused = true;
        m_socket.close();
        return false;
    }
    // The lock is held from before the task starts until initialize() returns, so a task that
    // finishes at once cannot reach takeOwnTaskId() before m_taskId is set. m_runningTask is set
    // before the start, so the task can recognise itself from its first step.
    std::lock_guard<std::mutex> hold(m_taskMutex);
    m_taskId = id;
    m_runningTask.store(id);
    if (oswrap_StaTsk(id, 0) != OSW_E_OK) {
        // The task never ran, so it is deleted here and nothing is left to stop later.
        oswrap_DelTsk(id);
        m_taskId = kNoTask;
        m_runningTask.store(kNoTask);
        m_socket.close();
        return false;
    }
    return true;
}

// m_runningTask stays set after takeOwnTaskId() clears m_taskId, so terminate() reached from
// inside receive() still sees that it is on the receive task and does not try to stop the task it
// runs on.
bool TFTPConnector::onReceiveTask() const
{
    uint16_t self = 0;
    oswrap_GetTskId(&self);
    const uint16_t running = m_runningTask.load();
    return running != kNoTask && self == running;
}

// Under m_taskMutex exactly one of the task and terminate() gets the id; the other sees kNoTask.
bool TFTPConnector::takeOwnTaskId(uint16_t* id)
{
    uint16_t self = 0;
    oswrap_GetTskId(&self);
    std::lock_guard<std::mutex> hold(m_taskMutex);
    if (m_taskId == kNoTask || self != m_taskId)
        return false;
    *id = m_taskId;
    m_taskId = kNoTask;
    return true;
}

void TFTPConnector::terminate()
{
    // Set first so the loop stops even when there is no id left for this call to take.
    m_finished.store(true);
    // On its own task the transfer just stops; the task frees itself.
    if (onReceiveTask())
        return;
    uint16_t id = kNoTask;
    {
        std::lock_guard<std::mutex> hold(m_taskMutex);
        id = m_taskId;
        m_taskId = kNoTask;
    }
    // With no id, the task either never started or has already taken its own id after finishing,
    // so only the socket remains.
    if (id == kNoTask) {
        m_socket.close();
        return;
    }
    // The wake ends the task's poll early, so it reaches its termination check without waiting out
    // kPollMs.
    m_socket.wake();
    OSW_ER r = oswrap_TerTsk(id);
    while (r == OSW_E_TMOUT) {
        CONNECTOR_LOG("failed terminate taskSocketReceive");
        r = oswrap_TerTsk(id);
    }
    // The socket is closed only after the task is deleted, so the task never polls a closed
    // descriptor.
    oswrap_DelTsk(id);
    m_socket.close();
}

void TFTPConnector::send(const char* data, int length)
{
    // Once the transfer has ended nothing goes out; a failed send ends it without a report.
    if (isOpen() && !transmit(data, length))
        markFinished();
}

bool TFTPConnector::transmit(const char* data, int length)
{
    int err = 0;
    const int n = m_socket.sendTo(data, length, m_peer, m_peerPort, &err);
    if (n < 0) {
        CONNECTOR_LOG("sendto error (%d)", err);
        return false;
    }
    if (n != length) {
        CONNECTOR_LOG("sendto length disagreement %d : %d", n, length);
        return false;
    }
    return true;
}

void TFTPConnector::receiveFile(const std::string& name)
{
    m_server->receiveFile(m_peer, name);
}

void TFTPConnector::sendFile(const std::string& name)
{
    m_server->sendFile(m_peer, name);
}

void TFTPConnector::receiveTimeout(const std::string& name)
{
    CONNECTOR_LOG("receive timeout");
    m_server->receiveTimeout(m_peer, name);
}

void TFTPConnector::sendTimeout(const std::string& name)
{
    CONNECTOR_LOG("send timeout");
    m_server->sendTimeout(m_peer, name);
}

void TFTPConnector::error(TFTPServer::ErrorCode code, const std::string& text)
{
    // Over before the packet leaves: some clients (tftp-hpa) acknowledge an
    // ERROR, and that ACK must not move the transfer on.
    const bool open = isOpen();
    markFinished();
    if (open) {
        CONNECTOR_LOG("error '%s':'%s'", TFTPPacket::errorName(code), text.c_str());
        const std::string packet = TFTPPacket::buildError(code, text);
        // transmit() rather than send(): markFinished() above already made isOpen() false, so
        // send() would drop the packet.
        transmit(packet.data(), static_cast<int>(packet.size()));
    }
    m_server->error(m_peer, code, text);
    terminate();
}

int TFTPConnector::taskSocketReceive(intptr_t self)
{
    // The loop returns on every exit path, and then the task ends itself with oswrap_ExtTsk().
    reinterpret_cast<TFTPConnector*>(self)->receiveLoop();
    oswrap_ExtTsk();
    return 0;
}

void TFTPConnector::receiveLoop()
{
    char buffer[TFTPPacket::kMaxDatagram];
    for (;;) {
        if (m_finished.load()) {
            // The transfer is over: its task id is freed at once, so that the next request of a
            // synchronisation finds one. The socket stays open until the connector is deleted.
            uint16_t own = kNoTask;
            if (takeOwnTaskId(&own)) {
                oswrap_DelTsk(own);
                return;
            }
            // terminate() took the id meanwhile: wait to be told to end.
            uint32_t bits = 0;
            // terminate() holds the id and will terminate and delete this task, so the task stays
            // here until that request arrives.
            while (oswrap_VtwaiTfl(&bits, 0, OSW_TMO_FEVR) != OSW_E_TERMINATE) { }
            return;
        }
        // The termination request is looked at only between datagrams: it
        // takes the task layer's lock, and terminate() wakes the wait anyway.
        if (m_socket.wait(kPollMs) != TFTPSocket::Readable) {
            // When there is no datagram within kPollMs, a pending termination request ends the
            // loop; otherwise it polls again.
            if (oswrap_CheckReqTerminate() == OSW_E_OK)
                return;
            continue;
        }
        netc_addr from;
        uint16_t fromPort = 0;
        int err = 0;
        const int n = m_socket.receiveFrom(buffer, sizeof buffer, &from, &fromPort, &err);
        if (n < 0) {
            // These codes are skipped silently and any other code is logged; the loop carries on
            // in both cases.
            if (err != EAGAIN && err != EWOULDBLOCK && err != EINVAL)
                CONNECTOR_LOG("recvfrom error (%d)", err);
            continue;
        }
        // Datagrams from any other transfer identifier are not ours (RFC 1350
        // would answer them with error 5; this server drops them).
        if (!tftpSameAddress(from, m_peer) || fromPort != m_peerPort || n == 0)
            continue;
        // m_finished is checked again under m_lock, because idle() may have ended the transfer
        // while this task waited for the lock.
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_finished.load())
            receive(buffer, n);
    }
}

// Each parse failure becomes ERROR 4 with a text naming the failed check, and a bad block number
// becomes ERROR 5. error() already ends the transfer, so a caller only has to return on false.
bool TFTPConnector::acceptBlockPacket(const char* data, int length, TFTPPacket::Opcode opcode,
                                      const char* wrongOpcodeText, int lastBlock, uint16_t* block)
{
    switch (TFTPPacket::parseBlock(data, length, opcode, block)) {
    case TFTPPacket::ShortOperation:
        error(TFTPServer::IllegalOperation, "Length(Operation)");
        return false;
    case TFTPPacket::WrongOpcode:
        error(TFTPServer::IllegalOperation, wrongOpcodeText);
        return false;
    case TFTPPacket::ShortBlock:
        error(TFTPServer::IllegalOperation, "Length(Block)");
        return false;
    case TFTPPacket::BlockOk:
        break;
    }
    // For example, with lastBlock 3, blocks 3 and 4 pass, while 5 and 0 are refused.
    if (!TFTPPacket::acceptsBlock(lastBlock, *block)) {
        error(TFTPServer::UnknownTransferID, "BlockNumber");
        return false;
    }
    return true;
}
