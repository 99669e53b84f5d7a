/*
 * Helpers for the discovery tests. buildDatagram and devicePayload produce wire bytes that the
 * tests send or compare with notifications. The clock helpers add a settable offset to the real
 * monotonic millisecond clock and hand it to the OS layer. waitUntil polls a condition until it
 * holds or a limit passes. enterPrivateNetwork and UdpPeer give a loopback-only network and a raw
 * UDP socket that acts as the remote side.
 */
#include "KsdpTestSupport.h"

#include "oswrap_test.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>

// Writes "KSDP", big-endian L, flags, family, 16 address bytes, 6 MAC bytes, name length, name,
// big-endian M, payload, then the trailer. The default L counts the bytes after the L field except
// the trailer. With "_kpa-scp" and no payload that is 27 + 8 + 0 = 35, and the datagram is 6 + 35
// = 41 bytes.
Bytes buildDatagram(const DatagramSpec& s)
{
    Bytes d;
    const size_t n = s.name.size();
    const size_t m = s.payload.size();
    const int L = s.lengthField >= 0 ? s.lengthField : static_cast<int>(27 + n + m);
    const int M = s.payloadField >= 0 ? s.payloadField : static_cast<int>(m);
    d.insert(d.end(), {'K', 'S', 'D', 'P'});
    d.push_back(static_cast<uint8_t>(L >> 8));
    d.push_back(static_cast<uint8_t>(L));
    d.push_back(s.flags);
    d.push_back(s.family);
    d.insert(d.end(), s.address, s.address + 16);
    d.insert(d.end(), s.mac, s.mac + 6);
    d.push_back(static_cast<uint8_t>(n));
    d.insert(d.end(), s.name.begin(), s.name.end());
    d.push_back(static_cast<uint8_t>(M >> 8));
    d.push_back(static_cast<uint8_t>(M));
    d.insert(d.end(), s.payload.begin(), s.payload.end());
    d.insert(d.end(), s.trailer.begin(), s.trailer.end());
    return d;
}

// Each text is preceded by one length byte: "Vesk" becomes 0x04 then its four bytes. A text longer
// than 255 bytes gets a wrapped length byte.
Bytes devicePayload(const std::string& maker, const std::string& model, const std::string& name,
                    const std::string& fourth)
{
    Bytes p;
    for (const std::string* t : {&maker, &model, &name, &fourth}) {
        p.push_back(static_cast<uint8_t>(t->size()));
        p.insert(p.end(), t->begin(), t->end());
    }
    return p;
}

netc_addr ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    netc_addr r{};
    r.family = NETC_FAMILY_IPV4;
    r.addr[0] = a;
    r.addr[1] = b;
    r.addr[2] = c;
    r.addr[3] = d;
    return r;
}

namespace {

std::atomic<uint32_t> s_offset{0};

// Returns real monotonic milliseconds, cut to 32 bits, plus the offset, so the sum wraps modulo
// 2^32. advance therefore moves the clock forward at once while it keeps running in real time.
uint32_t offsetClock()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms) + s_offset.load();
}

} // namespace

namespace KsdpFakeClock {
void install()
{
    s_offset.store(0);
    oswrap_testSetMsClock(offsetClock);
}
void uninstall()
{
    oswrap_testSetMsClock(nullptr);
}
void advance(uint32_t ms)
{
    s_offset.fetch_add(ms);
}
} // namespace KsdpFakeClock

// The predicate is checked before any sleep, so a condition that already holds returns true at
// once. It then polls about every millisecond and returns false only after the limit has passed.
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A new network namespace starts with loopback down, so the flags of "lo" are read and written
// back with IFF_UP. If the ioctls fail after unshare succeeded, the process stays in the new
// namespace and the result is false.
bool enterPrivateNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP);
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    close(fd);
    return ok;
}

// If socket or bind fails, m_fd ends at -1, so ok() is false. Port 0 lets the kernel choose the
// source port.
UdpPeer::UdpPeer(const char* address, uint16_t port)
{
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0)
        return;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

UdpPeer::~UdpPeer()
{
    if (m_fd >= 0)
        close(m_fd);
}

// True only when the whole datagram went out in one sendto call.
bool UdpPeer::sendTo(const char* address, uint16_t port, const Bytes& data)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    return sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) ==
           static_cast<ssize_t>(data.size());
}

// A time-out or a poll error returns an empty buffer. A datagram longer than 4096 bytes is cut to
// 4096 by recvfrom, and the size is then trimmed to what was read.
Bytes UdpPeer::receive(std::chrono::milliseconds timeout, std::string* from)
{
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0)
        return {};
    Bytes buffer(4096);
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    const ssize_t n = recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sa), &len);
    if (n < 0)
        return {};
    buffer.resize(static_cast<size_t>(n));
    if (from != nullptr) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &sa.sin_addr, text, sizeof(text));
        *from = text;
    }
    return buffer;
}
