// A small in-memory TFTP server (RFC 1350, read and write requests, 512-byte
// blocks) for one peer: the processor fetches and uploads files from and to
// its file table; nothing touches the disk.
//
// The server owns one UDP socket bound to localAddress:port. Each accepted
// request becomes a connector with its own socket and receive task; a refused
// request is answered with one ERROR packet from a new socket.
//
// Only `peerAddress` is served: a request from any other address is answered
// with ERROR 2 (access violation), never reads or replaces a file and is not
// reported to the observer.
//
// Tasks and observer calls: receiveFile and sendFile on the connector's
// receive task; receiveTimeout and sendTimeout on the server's idle task;
// error on the connector's receive task during a transfer, or on the server's
// receive task for a refused request and for a read of a missing file. The
// observer must not delete the server from inside a call. Deleting the server
// cuts running transfers off without any observer call.
#pragma once

#include "vsock_types.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TFTPSocket.h"

class ITFTPServerObserver;
class TFTPConnector;

class TFTPServer
{
public:
    // TFTP error codes (RFC 1350).
    enum ErrorCode {
        NotDefined = 0,
        FileNotFound = 1,
        AccessViolation = 2,
        DiskFull = 3,
        IllegalOperation = 4,
        UnknownTransferID = 5,
        FileAlreadyExists = 6,
        NoSuchUser = 7,
    };

    static constexpr unsigned long kDefaultFileLimit = 256;

    // sizeLimit bounds the total bytes of the table and fileLimit the number
    // of entries (0: no limit). Check isEnable() afterwards.
    TFTPServer(ITFTPServerObserver* observer, const netc_addr& localAddress, const netc_addr& peerAddress,
               unsigned short port, unsigned long sizeLimit, unsigned long fileLimit = kDefaultFileLimit);
    virtual ~TFTPServer();
    TFTPServer(const TFTPServer&) = delete;
    TFTPServer& operator=(const TFTPServer&) = delete;

    // True when the port is bound and the tasks run.
    bool isEnable() const;

    // Replaces the entry `name`: the old entry is removed in any case, the new
    // data is stored only when it fits both limits (else false).
    bool setFile(const std::string& name, const std::vector<unsigned char>& data);
    std::vector<unsigned char> getFile(const std::string& name, bool* found = nullptr) const;
    bool removeFile(const std::string& name);
    std::list<std::string> getFileList() const;
    unsigned long sizeLimit() const { return m_sizeLimit; }

    // One pass of the idle task: retransmissions, and deletion of finished
    // transfers.
    void idle();
    // One datagram that arrived on the server port.
    void receive(const netc_addr& peer, unsigned short peerPort, const char* data, int length);

    // Called by the connectors; passed on to the observer for the served peer.
    void receiveFile(const netc_addr& peer, const std::string& name);
    void receiveTimeout(const netc_addr& peer, const std::string& name);
    void sendFile(const netc_addr& peer, const std::string& name);
    void sendTimeout(const netc_addr& peer, const std::string& name);
    void error(const netc_addr& peer, ErrorCode code, const std::string& text);

    static int taskIdle(intptr_t self);
    static int taskSocketReceive(intptr_t self);

    // Every live server, in order of construction.
    static std::list<TFTPServer*> g_serverList;

private:
    // Re-entrant per task: a task that already holds the connector lock
    // neither takes nor releases it again.
    class ConnectorLock
    {
    public:
        explicit ConnectorLock(TFTPServer& server);
        ~ConnectorLock();

    private:
        TFTPServer& m_server;
        bool m_taken;
    };

    void receiveLoop();
    void idleLoop();
    bool servesPeer(const netc_addr& peer) const;
    bool reports(const netc_addr& peer) const;
    void addConnector(TFTPConnector* connector);

    ITFTPServerObserver* const m_observer;
    const netc_addr m_localAddress;
    const netc_addr m_peerAddress;
    const unsigned short m_port;
    const unsigned long m_sizeLimit;
    const unsigned long m_fileLimit;
    unsigned long m_total = 0;
    std::map<std::string, std::vector<unsigned char>> m_files;
    uint16_t m_connectorLock;
    std::atomic<uint16_t> m_connectorLockHolder;
    uint16_t m_fileLock;
    uint16_t m_idleTaskId;
    uint16_t m_receiveTaskId;
    std::list<TFTPConnector*> m_connectors;
    TFTPSocket m_socket;
    std::atomic<bool> m_closing{false};
};
