/*
 * Implements the socket with POSIX calls. open creates the descriptor, binds it, makes it
 * non-blocking and builds the wake pipe. wait polls the socket and the pipe's read end together,
 * so a wake() from another task ends a wait at once. receiveFrom and sendTo convert between
 * sockaddr_in and netc_addr. close releases the socket and both pipe ends and can be called
 * repeatedly, since each descriptor is reset to -1.
 */
#include "TFTPSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The four address bytes are copied as they stand, but the port is converted to network order;
// addr.family is not checked.
sockaddr_in toSockaddr(const netc_addr& addr, uint16_t port)
{
    sockaddr_in sin;
    std::memset(&sin, 0, sizeof sin);
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    std::memcpy(&sin.sin_addr, addr.addr, 4);
    return sin;
}

// Keeps the existing flags and returns false if either fcntl call fails.
bool setNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void setCloseOnExec(int fd)
{
    const int flags = fcntl(fd, F_GETFD, 0);
    if (flags >= 0)
        fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

} // namespace

bool tftpSameAddress(const netc_addr& a, const netc_addr& b)
{
    return a.family == b.family && std::memcmp(a.addr, b.addr, 4) == 0;
}

TFTPSocket::TFTPSocket() = default;

TFTPSocket::~TFTPSocket()
{
    close();
}

TFTPSocket::OpenResult TFTPSocket::open(const netc_addr& local, uint16_t port, int* error)
{
    // Calling close first means a second open releases the earlier socket and pipe.
    close();
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        *error = errno;
        return SocketError;
    }
    setCloseOnExec(fd);
#ifdef SO_NOSIGPIPE
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    const sockaddr_in sin = toSockaddr(local, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
        *error = errno;
        ::close(fd);
        return BindError;
    }
    // On either failure the bound descriptor is closed and the pipe ends are set back to -1, so
    // nothing stays open.
    if (!setNonBlocking(fd) || pipe(m_wake) != 0) {
        *error = errno;
        ::close(fd);
        m_wake[0] = m_wake[1] = -1;
        return SocketError;
    }
    // Non-blocking ends make a write to a full pipe in wake fail instead of blocking, and let the
    // drain loop in wait stop once the pipe is empty.
    for (int end : m_wake) {
        setNonBlocking(end);
        setCloseOnExec(end);
    }
    // m_fd is set only after every step succeeds, so isOpen stays false after any failure.
    m_fd = fd;
    return Opened;
}

void TFTPSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    for (int& end : m_wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

// Answers 0 when closed or when getsockname fails; after open with port 0 it gives the port that
// was chosen.
uint16_t TFTPSocket::localPort() const
{
    sockaddr_in sin;
    socklen_t len = sizeof sin;
    if (m_fd < 0 || getsockname(m_fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0)
        return 0;
    return ntohs(sin.sin_port);
}

TFTPSocket::WaitResult TFTPSocket::wait(int timeoutMs)
{
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int n = poll(fds, 2, timeoutMs);
    // A poll error is reported the same way as a timeout.
    if (n <= 0)
        return TimedOut;
    // The wake pipe is checked first, so when both are ready Woken is returned and the datagram
    // stays queued for the next wait; draining every byte turns several wake() calls into one
    // Woken.
    if (fds[1].revents != 0) {
        char drain[16];
        while (read(m_wake[0], drain, sizeof drain) > 0) { }
        return Woken;
    }
    return Readable;
}

void TFTPSocket::wake()
{
    if (m_wake[1] >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader.
        (void)!write(m_wake[1], &byte, 1);
    }
}

int TFTPSocket::receiveFrom(char* buffer, int size, netc_addr* from, uint16_t* fromPort, int* error)
{
    sockaddr_in sin;
    socklen_t len = sizeof sin;
    const ssize_t n =
        recvfrom(m_fd, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&sin), &len);
    if (n < 0) {
        *error = errno;
        return -1;
    }
    // The sender's address is zeroed before it is filled, so its fields beyond family and the four
    // bytes are zero.
    std::memset(from, 0, sizeof *from);
    from->family = NETC_FAMILY_IPV4;
    std::memcpy(from->addr, &sin.sin_addr, 4);
    *fromPort = ntohs(sin.sin_port);
    return static_cast<int>(n);
}

int TFTPSocket::sendTo(const char* data, int length, const netc_addr& to, uint16_t toPort, int* error)
{
    const sockaddr_in sin = toSockaddr(to, toPort);
    // MSG_NOSIGNAL here, or SO_NOSIGPIPE set in open, makes a failed send return -1 rather than
    // raise SIGPIPE.
    int flags = 0;
#ifdef MSG_NOSIGNAL
    flags |= MSG_NOSIGNAL;
#endif
    const ssize_t n = sendto(m_fd, data, static_cast<size_t>(length), flags,
                             reinterpret_cast<const sockaddr*>(&sin), sizeof sin);
    if (n < 0) {
        *error = errno;
        return -1;
    }
    return static_cast<int>(n);
}
