// One TFTP transfer of a TFTPServer: owns the transfer's UDP socket (its own
// transfer identifier, RFC 1350) and the task that reads it.
//
// "Socket open" means the transfer runs. terminate() ends it at once (nothing
// is sent afterwards); the descriptor itself is closed only once the receive
// task has ended, so no task ever polls a closed or reused descriptor.
//
// Tasks: receive() runs on the connector's own receive task under m_lock;
// idle() runs on the server's idle task and takes m_lock itself; initialize()
// runs on the server's receive task. The receive task never takes the server's
// connector lock.
#pragma once

#include "TFTPPacket.h"
#include "TFTPServer.h"
#include "TFTPSocket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class TFTPConnector
{
public:
    TFTPConnector(TFTPServer* server, const netc_addr& local, const netc_addr& peer, unsigned short port);
    virtual ~TFTPConnector();
    TFTPConnector(const TFTPConnector&) = delete;
    TFTPConnector& operator=(const TFTPConnector&) = delete;

    // Opens the socket and starts the receive task; false when either fails
    // (then nothing stays open).
    virtual bool initialize();
    // One datagram of one or more bytes from the peer; called with m_lock held.
    virtual void receive(const char* data, int length) = 0;
    // Retransmission check, on the server's idle task.
    virtual void idle() { }

    void terminate();
    bool isOpen() const { return m_socket.isOpen() && !m_finished.load(); }
    // True once the transfer ended (completed, failed or timed out).
    bool isFinished() const { return m_finished.load(); }
    // initialize() failed because the task layer had no task id free.
    bool taskRefused() const { return m_taskRefused; }
    const netc_addr& peerAddress() const { return m_peer; }
    unsigned short peerPort() const { return m_peerPort; }

    static int taskSocketReceive(intptr_t self);

protected:
    // A failed send ends the transfer (markFinished) without any report.
    void send(const char* data, int length);
    void receiveFile(const std::string& name);
    void sendFile(const std::string& name);
    void receiveTimeout(const std::string& name);
    void sendTimeout(const std::string& name);
    void error(TFTPServer::ErrorCode code, const std::string& text);
    // Parses a DATA or ACK packet of this transfer and checks its block number against the last one;
    // on failure ends the transfer with the matching error. wrongOpcodeText names the expected packet.
    bool acceptBlockPacket(const char* data, int length, TFTPPacket::Opcode opcode,
                           const char* wrongOpcodeText, int lastBlock, uint16_t* block);
    // Ends the transfer without waiting for the receive task, so it is safe
    // under m_lock on any task; the server's next idle pass deletes the
    // connector, which ends the task.
    void markFinished() { m_finished.store(true); }

    TFTPServer* const m_server;
    const netc_addr m_local;
    const netc_addr m_peer;
    const unsigned short m_peerPort;
    // Serialises receive() with idle(), which share the transfer state.
    std::mutex m_lock;

private:
    void receiveLoop();
    bool onReceiveTask() const;
    // Sends regardless of the transfer state; false (logged) on failure.
    bool transmit(const char* data, int length);

    // Answers the receive task's id when it is the calling task.
    bool takeOwnTaskId(uint16_t* id);

    TFTPSocket m_socket;
    std::atomic<bool> m_finished{false};
    bool m_taskRefused = false;
    // Guards m_taskId: a finished transfer's task frees its own id at once, unless terminate() has taken it.
    mutable std::mutex m_taskMutex;
    uint16_t m_taskId;
    // The id the receive task runs under, kept after its slot is taken, so that the task knows itself.
    std::atomic<uint16_t> m_runningTask;
};
