/*
 * Implements the helpers the TFTP server tests share. The fixture's SetUp moves the process into
 * its own network namespace before oswrap_init. openServer then tries ports from 50111 upward and
 * keeps the first one that enabled in m_port, which tests address with RawPeer. RecordingObserver
 * appends each server callback to a list under one mutex and wakes waitForEvents. The packet
 * builders and readers use TFTP's big-endian 16-bit fields. Every ManualClock shares s_manualNow
 * and installs manualNow as oswrap's millisecond source until destroyed.
 */
#include "TFTPTestSupport.h"

#include "oswrap.h"
#include "oswrap_test.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

netc_addr tftpIpv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    netc_addr addr;
    // Zeroing first leaves every byte of addr beyond the four IPv4 bytes at zero.
    std::memset(&addr, 0, sizeof addr);
    addr.family = NETC_FAMILY_IPV4;
    addr.addr[0] = a;
    addr.addr[1] = b;
    addr.addr[2] = c;
    addr.addr[3] = d;
    return addr;
}

bool tftpEnterOwnNetwork()
{
    // This needs privilege; without it the function returns false and nothing has changed.
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq req;
    std::memset(&req, 0, sizeof req);
    // Copying at most IFNAMSIZ - 1 bytes keeps the terminating zero written by memset.
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags |= IFF_UP;
    up = up && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return up;
}

void RecordingObserver::setOnEvent(std::function<void(const TFTPEvent&)> hook)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_onEvent = std::move(hook);
}

void RecordingObserver::record(TFTPEvent event)
{
    // The hook is copied under the lock and called outside it. A hook that calls setOnEvent or
    // events() therefore does not block on the non-recursive mutex.
    std::function<void(const TFTPEvent&)> hook;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        hook = m_onEvent;
    }
    if (hook)
        hook(event);
    std::lock_guard<std::mutex> hold(m_mutex);
    m_events.push_back(std::move(event));
    // Notifying under the lock after the push means waitForEvents' predicate sees the new size.
    m_changed.notify_all();
}

void RecordingObserver::receiveFile(TFTPServer*, const netc_addr& peer, const std::string& name)
{
    // A code of -1 marks events that carry no error code.
    record({TFTPEvent::ReceiveFile, peer, name, -1, std::string()});
}

void RecordingObserver::receiveTimeout(TFTPServer*, const netc_addr& peer, const std::string& name)
{
    record({TFTPEvent::ReceiveTimeout, peer, name, -1, std::string()});
}

void RecordingObserver::sendFile(TFTPServer*, const netc_addr& peer, const std::string& name)
{
    record({TFTPEvent::SendFile, peer, name, -1, std::string()});
}

void RecordingObserver::sendTimeout(TFTPServer*, const netc_addr& peer, const std::string& name)
{
    record({TFTPEvent::SendTimeout, peer, name, -1, std::string()});
}

void RecordingObserver::error(TFTPServer*, const netc_addr& peer, TFTPServer::ErrorCode code,
                              const std::string& text)
{
    record({TFTPEvent::Error, peer, std::string(), static_cast<int>(code), text});
}

bool RecordingObserver::waitForEvents(size_t count, int timeoutMs)
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // wait_for with a predicate rechecks after spurious wakeups. It returns false only if fewer
    // than count events exist when the timeout ends.
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_events.size() >= count; });
}

std::vector<TFTPEvent> RecordingObserver::events()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // Returns a copy, so callers can inspect it while the server keeps recording.
    return m_events;
}

RawPeer::RawPeer(const netc_addr& local)
{
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sin;
    std::memset(&sin, 0, sizeof sin);
    sin.sin_family = AF_INET;
    // The address bytes are already in network order. The port stays 0 so the kernel picks one,
    // which getsockname reads back.
    std::memcpy(&sin.sin_addr, local.addr, 4);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0)
        ADD_FAILURE() << "raw peer bind: " << std::strerror(errno);
    socklen_t len = sizeof sin;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&sin), &len);
    m_port = ntohs(sin.sin_port);
}

RawPeer::~RawPeer()
{
    close(m_fd);
}

void RawPeer::sendTo(uint16_t port, const std::string& bytes)
{
    sockaddr_in sin;
    std::memset(&sin, 0, sizeof sin);
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&sin), sizeof sin),
              static_cast<ssize_t>(bytes.size()));
}

bool RawPeer::receive(Datagram* out, int timeoutMs)
{
    pollfd p = {m_fd, POLLIN, 0};
    // A timeout (0) and a poll error (-1) both give false.
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    sockaddr_in sin;
    socklen_t len = sizeof sin;
    // A datagram longer than the 4096-byte buffer is cut to its first 4096 bytes.
    const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sin), &len);
    if (n < 0)
        return false;
    out->bytes.assign(buffer, static_cast<size_t>(n));
    out->fromPort = ntohs(sin.sin_port);
    return true;
}

namespace {

std::string u16(uint16_t v)
{
    // Big-endian: u16(0x0104) gives the bytes 0x01, 0x04.
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

std::atomic<uint32_t> s_manualNow{0};

uint32_t manualNow()
{
    return s_manualNow.load();
}

} // namespace

std::string tftpRequest(uint16_t opcode, const std::string& name, const std::string& mode)
{
    // Example: tftpRequest(1, "n", "octet") gives 00 01 'n' 00 'o' 'c' 't' 'e' 't' 00.
    return u16(opcode) + name + std::string(1, '\0') + mode + std::string(1, '\0');
}

std::string tftpAck(uint16_t block)
{
    return u16(4) + u16(block);
}

std::string tftpData(uint16_t block, const std::string& bytes)
{
    return u16(3) + u16(block) + bytes;
}

uint16_t tftpOpcode(const std::string& packet)
{
    // 0xFFFF, which is outside TFTP's opcodes, marks a packet too short to hold one.
    return packet.size() < 2 ? 0xFFFF
                             : static_cast<uint16_t>((static_cast<uint8_t>(packet[0]) << 8) |
                                                     static_cast<uint8_t>(packet[1]));
}

uint16_t tftpBlock(const std::string& packet)
{
    return packet.size() < 4 ? 0xFFFF
                             : static_cast<uint16_t>((static_cast<uint8_t>(packet[2]) << 8) |
                                                     static_cast<uint8_t>(packet[3]));
}

std::string tftpErrorText(const std::string& packet)
{
    // An ERROR packet is opcode, code, text and a zero byte, so at least 5 bytes. Example: 00 05
    // 00 01 'x' 00 gives "x".
    if (packet.size() < 5 || packet.back() != '\0')
        return "<malformed>";
    return packet.substr(4, packet.size() - 5);
}

ManualClock::ManualClock(uint32_t start)
{
    // The start value is stored before the hook is installed, so the first read already sees it.
    s_manualNow.store(start);
    oswrap_testSetMsClock(&manualNow);
}

ManualClock::~ManualClock()
{
    oswrap_testSetMsClock(nullptr);
}

uint32_t ManualClock::now() const
{
    return s_manualNow.load();
}

void ManualClock::advance(uint32_t ms)
{
    // Unsigned addition wraps at 2^32, like a real millisecond counter.
    s_manualNow.fetch_add(ms);
}

void TFTPFixture::SetUp()
{
    // The result is ignored; if this fails, the tests run on the host's loopback.
    tftpEnterOwnNetwork();
    oswrap_init();
}

void TFTPFixture::TearDown()
{
    oswrap_exit();
}

std::unique_ptr<TFTPServer> TFTPFixture::openServer(ITFTPServerObserver* observer, unsigned long sizeLimit,
                                                    unsigned long fileLimit, const netc_addr* peer)
{
    // Each server that did not enable is destroyed at the end of its iteration. m_port changes
    // only on success. After 61000 the test is marked failed and gets nullptr.
    for (unsigned port = 50111; port <= 61000; ++port) {
        std::unique_ptr<TFTPServer> server(
            new TFTPServer(observer, m_local, peer != nullptr ? *peer : m_local,
                           static_cast<unsigned short>(port), sizeLimit, fileLimit));
        if (server->isEnable()) {
            m_port = static_cast<uint16_t>(port);
            return server;
        }
    }
    ADD_FAILURE() << "no free TFTP port";
    return nullptr;
}

std::vector<unsigned char> TFTPFixture::pattern(size_t size, unsigned seed)
{
    std::vector<unsigned char> bytes(size);
    // The sequence depends only on seed, so equal seeds give equal bytes. Taking x >> 16 uses
    // higher bits of the state than its low byte.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}
