/*
 * Plays the server end of the socketpair. A background thread polls the descriptor, gathers SLIP
 * frames, decodes them and parses each into a Packet. onPacket records every packet and answers it
 * by the Behaviour stored under kind * 256 + command. m_lock guards the record, the behaviours and
 * the queue of late writes, and m_changed is notified after each change so waiting test threads
 * can re-check. m_writeLock serialises writes, so frames from the run thread and from test threads
 * never interleave on the stream.
 */
#include "RemoteFakeServer.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vsock_slip.h"

namespace remote_test {

RemoteFakeServer::RemoteFakeServer(int fd)
    : m_fd(fd)
{
}

RemoteFakeServer::~RemoteFakeServer()
{
    // stop() returns at once when called again: the thread is no longer joinable and the
    // descriptor is already -1.
    stop();
}

void RemoteFakeServer::start()
{
    m_thread = std::thread([this] { run(); });
}

void RemoteFakeServer::stop()
{
    // The run loop polls with a 5 ms timeout, so it sees the flag and returns shortly after it is
    // set.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void RemoteFakeServer::setBehaviour(uint8_t kind, uint8_t command, Behaviour behaviour)
{
    std::lock_guard<std::mutex> g(m_lock);
    // The key packs both bytes into one int; for example kind 1, command 3 gives 259.
    m_behaviour[kind * 256 + command] = std::move(behaviour);
}

void RemoteFakeServer::writeAll(const Bytes& bytes)
{
    std::lock_guard<std::mutex> g(m_writeLock);
    size_t off = 0;
    // Loops over partial sends. EINTR and EAGAIN retry, and a zero-byte send simply tries again.
    // MSG_NOSIGNAL makes a closed peer give an error instead of raising SIGPIPE.
    while (off < bytes.size() && m_fd >= 0) {
        const ssize_t n = ::send(m_fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n > 0) {
            off += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return; // the client end is gone
        }
    }
}

void RemoteFakeServer::send(const Packet& packet)
{
    writeAll(frame(buildPacket(packet)));
}

void RemoteFakeServer::sendRaw(const Bytes& bytes)
{
    writeAll(bytes);
}

std::vector<Packet> RemoteFakeServer::received() const
{
    std::lock_guard<std::mutex> g(m_lock);
    // Returns a copy taken under the lock, so the caller may iterate it while the run thread keeps
    // appending.
    return m_received;
}

bool RemoteFakeServer::waitFor(const std::function<bool(const std::vector<Packet>&)>& pred,
                               int timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_lock);
    // The predicate runs under m_lock each time m_changed fires. The result is false if it still
    // fails when the timeout passes.
    return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return pred(m_received); });
}

void RemoteFakeServer::releaseScheduled()
{
    std::lock_guard<std::mutex> g(m_lock);
    const auto now = std::chrono::steady_clock::now();
    for (Scheduled& s : m_scheduled)
        s.due = now;
}

bool RemoteFakeServer::waitScheduledWritten(int timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_scheduled.empty() && m_writingScheduled == 0; });
}

int RemoteFakeServer::countRequests(uint8_t kind, uint8_t command) const
{
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (const Packet& p : m_received)
        n += p.kind == kind && p.command == command;
    return n;
}

std::vector<Bytes> RemoteFakeServer::defaultAnswer(const Packet& request)
{
    // For a create the result is 0 and server id 100 plus the client's id; for example first
    // parameter be32(5) gives {be32(0), be32(105)}.
    if (request.command == 3 && !request.params.empty())
        return {be32(0), be32(100 + readBe32(request.params[0]))};
    if (request.params.empty())
        return {be32(0)};
    return {be32(0), request.params[0]};
}

void RemoteFakeServer::schedule(const Bytes& bytes, int delayMs)
{
    // A zero delay writes on the calling thread, which is the run thread when called from
    // onPacket.
    if (delayMs <= 0) {
        writeAll(bytes);
        return;
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_scheduled.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), bytes});
}

void RemoteFakeServer::onPacket(const Packet& p)
{
    // The behaviour is copied out under the lock, so its answer and follow callbacks run without
    // holding m_lock. An unset behaviour stays Normal.
    Behaviour b;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_received.push_back(p);
        auto it = m_behaviour.find(p.kind * 256 + p.command);
        if (it != m_behaviour.end())
            b = it->second;
    }
    m_changed.notify_all();
    if (p.kind >= 0x40)
        return; // the client's acknowledgements and answers are only recorded
    if (b.reply == Reply::Never)
        return;

    Packet ack;
    ack.seq = p.seq;
    // The acknowledgement keeps the request's sequence and sets bit 0x40; for example kind 1 is
    // acknowledged as 0x41, and the answer below uses 0x81.
    ack.kind = static_cast<uint8_t>(p.kind | 0x40);
    ack.category = p.category;
    ack.command = p.command;
    writeAll(frame(buildPacket(ack)));
    if (b.reply == Reply::AckOnly)
        return;

    Packet answer = ack;
    answer.kind = static_cast<uint8_t>(p.kind | 0x80);
    // A Short reply sends the answer packet with no parameters at all.
    if (b.reply != Reply::Short)
        answer.params = b.answer ? b.answer(p) : defaultAnswer(p);
    Bytes bytes = frame(buildPacket(answer));
    if (b.follow) {
        // Follow packets are appended to the answer's bytes, so they reach the client in the same
        // write, directly behind the answer.
        for (const Packet& f : b.follow(p)) {
            const Bytes more = frame(buildPacket(f));
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
    }
    schedule(bytes, b.reply == Reply::Late ? b.delayMs : 0);
    // Twice writes the same answer bytes again at once, after the first copy.
    if (b.reply == Reply::Twice)
        schedule(bytes, 0);
}

void RemoteFakeServer::run()
{
    // One decoded frame must fit in these 8224 bytes. The receiver state is reset after each
    // complete frame, so the next frame starts at the front of the buffer.
    Bytes body(8224);
    VSOCK_SLIP_RX rx;
    vsock_slip_rx_init(&rx, body.data(), static_cast<uint32_t>(body.size()));
    uint8_t buf[4096];
    while (!m_stop) {
        std::vector<Bytes> due;
        {
            std::lock_guard<std::mutex> g(m_lock);
            const auto now = std::chrono::steady_clock::now();
            for (auto it = m_scheduled.begin(); it != m_scheduled.end();) {
                if (it->due <= now) {
                    due.push_back(it->bytes);
                    // The count rises before the lock is released, so waitScheduledWritten cannot
                    // see an empty queue with nothing in progress while these bytes are still
                    // unwritten.
                    ++m_writingScheduled;
                    it = m_scheduled.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const Bytes& d : due)
            writeAll(d);
        if (!due.empty()) {
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_writingScheduled -= static_cast<int>(due.size());
            }
            m_changed.notify_all();
        }

        pollfd pfd{m_fd, POLLIN, 0};
        // The 5 ms timeout keeps the loop checking m_stop and due writes even when the client
        // sends nothing.
        if (::poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN))
            continue;
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0)
            continue;
        uint32_t off = 0;
        // A single recv may hold part of a frame or several frames. addData reports how much it
        // took, and the loop continues until all n bytes are used.
        while (off < static_cast<uint32_t>(n)) {
            uint32_t consumed = 0;
            uint32_t len = 0;
            const int32_t st =
                vsock_slip_rx_addData(&rx, buf + off, static_cast<uint32_t>(n) - off, &consumed, &len);
            off += consumed;
            if (st != VSOCK_SLIP_COMPLETE)
                continue;
            // Decodes in place into the same buffer. A frame that fails to decode or parse is not
            // recorded.
            const int32_t d = vsock_slip_decode(body.data(), len, body.data(), len);
            Packet p;
            if (d > 0 && parsePacket(Bytes(body.begin(), body.begin() + d), &p))
                onPacket(p);
            vsock_slip_rx_init(&rx, body.data(), static_cast<uint32_t>(body.size()));
        }
    }
}

} // namespace remote_test
