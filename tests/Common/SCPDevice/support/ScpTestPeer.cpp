#include "ScpTestPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

sockaddr_in endpoint(const netc_addr& address)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    // The port is fixed at 49280; the four address bytes are copied as stored, most significant
    // first.
    a.sin_port = htons(49280);
    std::memcpy(&a.sin_addr, address.addr, 4);
    return a;
}

} // namespace

ScpTestPeer::ScpTestPeer(const netc_addr& address, Handler handler)
    : m_handler(std::move(handler))
{
    // The listener is non-blocking so that accept4 in run never blocks the polling loop.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = endpoint(address);
    // Backlog 0 keeps the accept queue as short as the kernel allows, which lets stopAnswering
    // fill it with a few connects.
    if (::bind(m_listen, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 0) != 0) {
        // A failure marks the test, but construction goes on and the thread still starts.
        ADD_FAILURE() << "peer cannot listen: " << std::strerror(errno);
    }
    m_thread = std::thread([this] { run(); });
}

ScpTestPeer::~ScpTestPeer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // The thread is joined before any socket is closed, so run never polls a closed descriptor.
    m_thread.join();
    if (m_connection >= 0) {
        ::close(m_connection);
    }
    for (int fd : m_fillers) {
        ::close(fd);
    }
    ::close(m_listen);
}

void ScpTestPeer::stopAnswering()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Accepting stops first, so the thread does not take the filler connections off the queue.
        m_accepting = false;
    }
    sockaddr_in a = {};
    socklen_t size = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size);
    // Queue connections nobody accepts until one is left without an answer.
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        m_fillers.push_back(fd);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        pollfd p = {fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) == 0) {
            return;
        }
    }
    // All 16 fillers connected, so the queue never filled.
    ADD_FAILURE() << "the listen queue never filled";
}

void ScpTestPeer::run()
{
    for (;;) {
        int fd = -1;
        bool accepting = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) {
                return;
            }
            fd = m_connection;
            accepting = m_accepting;
        }
        // poll ignores entries with a negative fd, so while not accepting, or with no connection,
        // only the other entry is watched. The 5 ms timeout bounds how long m_stop takes to be
        // noticed.
        pollfd p[2] = {{accepting ? m_listen : -1, POLLIN, 0}, {fd, POLLIN, 0}};
        ::poll(p, 2, 5);
        if ((p[0].revents & POLLIN) != 0) {
            // Accepted sockets are non-blocking so that the recv loop in readFrom ends at EAGAIN.
            const int accepted = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (accepted >= 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Only one connection is held at a time: the earlier one is closed here without
                // being marked as closed by the device.
                if (m_connection >= 0) {
                    ::close(m_connection);
                }
                m_connection = accepted;
                // m_connections counts accepts, and each Line stores it, so lines of the first
                // connection carry 1.
                ++m_connections;
                m_closedByDevice = false;
                m_partial.clear();
                m_acceptedAt = std::chrono::steady_clock::now();
                m_changed.notify_all();
                // Looping back re-reads the connection under the lock, because the fd polled in
                // this pass has just been replaced.
                continue;
            }
        }
        // Hang-up and error events also go to readFrom, where recv then returns 0 or fails and the
        // close is recorded.
        if (fd >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            readFrom(fd);
        }
    }
}

void ScpTestPeer::readFrom(int fd)
{
    char chunk[65536];
    for (;;) {
        // Reads repeatedly until the socket is drained, because poll reports readiness only once
        // per pass.
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            std::vector<std::string> complete;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_partial.append(chunk, static_cast<size_t>(got));
                size_t end;
                // Splits on '\n' only, so a '\r' stays in the line text. An unterminated tail is
                // kept for the next read: "a\nb" yields line "a" and keeps "b".
                while ((end = m_partial.find('\n')) != std::string::npos) {
                    complete.push_back(m_partial.substr(0, end));
                    m_partial.erase(0, end + 1);
                }
                for (const std::string& line : complete) {
                    m_lines.push_back({line, std::chrono::steady_clock::now(), m_connections});
                }
                m_changed.notify_all();
            }
            // Handlers run outside the lock, so they can call sendLine, which takes the lock.
            if (m_handler) {
                for (const std::string& line : complete) {
                    m_handler(*this, line);
                }
            }
            continue;
        }
        // No more data for now; the connection stays open.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reached on an orderly close (0) or a hard error. The fd check skips a connection that
        // closeConnection or a new accept has already replaced.
        if (m_connection == fd) {
            ::close(fd);
            m_connection = -1;
            m_closedByDevice = true;
            m_closedAt = std::chrono::steady_clock::now();
            m_changed.notify_all();
        }
        return;
    }
}

bool ScpTestPeer::sendRaw(const std::string& bytes)
{
    // Sending happens under the mutex, so the reading thread and other senders wait until the
    // whole buffer is written.
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t done = 0;
    while (m_connection >= 0 && done < bytes.size()) {
        const ssize_t sent = ::send(m_connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            // When the send buffer is full, it waits up to 100 ms for room and tries again; only a
            // poll error ends with false.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p = {m_connection, POLLOUT, 0};
                if (::poll(&p, 1, 100) >= 0) {
                    continue;
                }
            }
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    // With empty bytes, this just reports whether a connection is open.
    return m_connection >= 0;
}

void ScpTestPeer::closeConnection(bool reset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connection < 0) {
        return;
    }
    if (reset) {
        // Linger on with a zero timeout makes close send a reset instead of an orderly close.
        linger l = {1, 0};
        ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    ::close(m_connection);
    // A close from this side does not set closedByDevice or update closedAt.
    m_connection = -1;
    m_changed.notify_all();
}

std::vector<ScpTestPeer::Line> ScpTestPeer::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

int ScpTestPeer::connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool ScpTestPeer::connected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connection >= 0;
}

bool ScpTestPeer::closedByDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closedByDevice;
}

std::chrono::steady_clock::time_point ScpTestPeer::acceptedAt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acceptedAt;
}

std::chrono::steady_clock::time_point ScpTestPeer::closedAt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closedAt;
}

bool ScpTestPeer::waitForLines(size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Woken by each notify from accepts, new lines and closes, and rechecks the count every time.
    return m_changed.wait_for(lock, limit, [&] { return m_lines.size() >= count; });
}

bool ScpTestPeer::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) const
{
    // Polls without taking the peer's lock, so the condition can call the locking accessors.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string ScpTestPeer::answerFor(const std::string& request)
{
    struct Answer
    {
        const char* request;
        const char* text;
    };
    static const Answer answers[] = {
        {"devinfo protocolver", "1.0.0"}, {"devinfo paramsetver", "2.3"},     {"devinfo version", "1.4.2"},
        {"devinfo productname", "Vesk"},  {"devinfo devicename", "Studio A"}, {"devstatus runmode", "normal"},
        {"devstatus error", "none"},
    };
    for (const Answer& a : answers) {
        if (request == a.request) {
            // For example, "devinfo version" yields: OK devinfo version "1.4.2".
            return std::string("OK ") + a.request + " \"" + a.text + "\"";
        }
    }
    if (request == "scpmode keepalive 10000") {
        return "OK scpmode keepalive 10000";
    }
    // Any other request, including a keepalive with a different interval, gets an empty answer.
    return {};
}
