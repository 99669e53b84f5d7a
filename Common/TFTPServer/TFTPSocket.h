// A non-blocking IPv4 UDP socket with a wake pipe, so that the task reading it
// can wait on the socket (poll) and still be woken at once when its owner
// wants it to end.
//
// Threading: the reading task calls wait() and receiveFrom(); sendTo() may be
// called from other tasks while the socket is open (the owners serialise that
// with their own locks). close() must not race with any of them: the owners
// close either on the reading task itself or after that task has ended.
#pragma once

#include "vsock_types.h"

#include <cstdint>

class TFTPSocket
{
public:
    enum OpenResult { Opened, SocketError, BindError };
    enum WaitResult { Readable, Woken, TimedOut };

    TFTPSocket();
    ~TFTPSocket();
    TFTPSocket(const TFTPSocket&) = delete;
    TFTPSocket& operator=(const TFTPSocket&) = delete;

    // Creates the socket and binds it to the IPv4 address and port (0: any
    // free port). On failure *error holds errno and nothing stays open.
    OpenResult open(const netc_addr& local, uint16_t port, int* error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    uint16_t localPort() const;

    // Waits until a datagram is waiting, wake() was called, or timeoutMs passed.
    WaitResult wait(int timeoutMs);
    void wake();

    // One datagram of at most `size` bytes. Answers its length (0 or more) or
    // -1 with *error set to errno; the sender's address is family 4 and the
    // port is in host order.
    int receiveFrom(char* buffer, int size, netc_addr* from, uint16_t* fromPort, int* error);
    // Answers the number of bytes written or -1 with *error set to errno.
    int sendTo(const char* data, int length, const netc_addr& to, uint16_t toPort, int* error);

private:
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
};

// IPv4 addresses are equal when the family and the first four bytes are.
bool tftpSameAddress(const netc_addr& a, const netc_addr& b);
