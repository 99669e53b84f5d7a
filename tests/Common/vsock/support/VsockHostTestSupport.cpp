/*
 * Host back-end test support: a process-wide recorder, helpers that build netc structures,
 * loopback peer sockets, an adjustable clock and a test fixture. The recorder collects socket
 * callbacks into g_events under g_mutex and signals g_changed so that waiting tests re-check.
 * SetUp resets the clock offset and installs it, arms a 60 s alarm, clears the recorder, then
 * starts oswrap and the socket module. TearDown stops them in reverse order and removes the clock
 * and the alarm. The clock adds a settable offset to monotonic milliseconds so tests can push
 * time-outs forward.
 */
#include "VsockHostTestSupport.h"

#include "oswrap.h"
#include "oswrap_test.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// g_mutex guards both g_events and g_hook; g_changed is notified after each recorded event.
std::mutex g_mutex;
std::condition_variable g_changed;
std::vector<VsockHostEvent> g_events;
std::function<void(const VsockHostEvent&)> g_hook;

// A port of 0 lets the kernel choose one; getsockname writes the actual port back through port.
int bound(int type, const char* address, uint16_t* port)
{
    int fd = socket(AF_INET, type, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(*port);
    inet_pton(AF_INET, address, &sin.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) < 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof(sin);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len);
    *port = ntohs(sin.sin_port);
    return fd;
}

} // namespace

int32_t VsockHostRecorder::callback(int32_t id, netc_sock_cb_prm* prm)
{
    VsockHostEvent ev{id, prm->event, prm->status};
    // The hook is copied under the lock and called after it is released, so a blocking hook does
    // not keep waiters from reading events.
    std::function<void(const VsockHostEvent&)> hook;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        g_events.push_back(ev);
        hook = g_hook;
    }
    g_changed.notify_all();
    if (hook)
        hook(ev);
    return 0;
}

void VsockHostRecorder::clear()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_events.clear();
}

std::vector<VsockHostEvent> VsockHostRecorder::events()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_events;
}

std::vector<VsockHostEvent> VsockHostRecorder::events(int32_t id, int32_t event)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    std::vector<VsockHostEvent> out;
    for (const VsockHostEvent& e : g_events) {
        if (e.id == id && e.event == event)
            out.push_back(e);
    }
    return out;
}

bool VsockHostRecorder::waitFor(int32_t id, int32_t event, size_t count, std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return events(id, event).size() >= count; }, timeout);
}

bool VsockHostRecorder::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(g_mutex);
    while (true) {
        // The condition runs without g_mutex, because conditions such as waitFor's call events(),
        // which takes the same mutex.
        lock.unlock();
        if (condition())
            return true;
        lock.lock();
        // Waking at least every 20 ms also re-checks conditions on state that never notifies
        // g_changed; after the deadline one last check decides the result.
        if (g_changed.wait_until(
                lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20))) ==
                std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return condition();
        }
    }
}

void VsockHostRecorder::setHook(std::function<void(const VsockHostEvent&)> hook)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_hook = std::move(hook);
}

netc_addr vsockHostIpv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    // Starts from netc_addr_any and overwrites only the family and the first four address bytes.
    netc_addr addr = netc_addr_any;
    addr.family = NETC_FAMILY_IPV4;
    addr.addr[0] = a;
    addr.addr[1] = b;
    addr.addr[2] = c;
    addr.addr[3] = d;
    return addr;
}

netc_endpoint vsockHostEndpoint(const netc_addr& address, uint16_t port)
{
    netc_endpoint ep{};
    ep.port = port;
    ep.addr = address;
    return ep;
}

netc_sock_opt vsockHostOption()
{
    netc_sock_opt opt{};
    opt.flags = NETC_SOCK_OPT_CALLBACK;
    opt.callback = VsockHostRecorder::callback;
    return opt;
}

netc_sock_create vsockHostRequest(int32_t protocol, const netc_addr& local, uint16_t port)
{
    netc_sock_create req{};
    req.protocol = protocol;
    req.port = port;
    req.local = local;
    return req;
}

int vsockHostUdpPeer(const char* address, uint16_t* port)
{
    int fd = bound(SOCK_DGRAM, address, port);
    if (fd >= 0) {
        // With a 2 s receive time-out, a missing datagram makes recv fail instead of blocking the
        // test.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    }
    return fd;
}

int vsockHostTcpListener(const char* address, uint16_t* port, int backlog)
{
    int fd = bound(SOCK_STREAM, address, port);
    if (fd >= 0 && listen(fd, backlog) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

uint16_t vsockHostFreePort()
{
    uint16_t port = 0;
    int fd = bound(SOCK_STREAM, "127.0.0.1", &port);
    close(fd); // bound but never listening: connects are refused
    return port;
}

namespace {
std::atomic<uint32_t> g_clockAhead{0};

uint32_t aheadClock()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds are truncated to 32 bits and the offset is added with unsigned wrap-around.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u) +
           g_clockAhead.load();
}
} // namespace

void vsockHostAdvanceClock(uint32_t ms)
{
    g_clockAhead.fetch_add(ms);
}

void VsockHostFixture::SetUp()
{
    // The offset is reset before the clock is installed, so an earlier case's advance does not
    // carry over.
    g_clockAhead.store(0);
    oswrap_testSetMsClock(aheadClock);
    // Watchdog: a hung case ends its own process instead of the test run.
    alarm(60);
    VsockHostRecorder::clear();
    VsockHostRecorder::setHook(nullptr);
    oswrap_init();
    ASSERT_EQ(vsock_wrappedSocketInitModule(), VSOCK_OK);
}

void VsockHostFixture::TearDown()
{
    vsock_wrappedSocketEndModule();
    VsockHostRecorder::setHook(nullptr);
    oswrap_exit();
    oswrap_testSetMsClock(nullptr);
    alarm(0);
}

int32_t VsockHostFixture::create(int32_t protocol, const netc_addr& local, uint16_t port)
{
    netc_sock_create req = vsockHostRequest(protocol, local, port);
    netc_sock_opt opt = vsockHostOption();
    int32_t id = vsock_wrappedSocketCreateSock(&req, &opt);
    // On failure the id is printed in hex.
    EXPECT_GE(id, 0) << std::hex << id;
    return id;
}

bool vsockHostTaskBlockedOnLock()
{
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return false;
    bool blocked = false;
    // The first thread named "VSOCK" decides the result; it counts as blocked only if the syscall
    // number it sleeps in is futex.
    while (dirent* e = readdir(dir)) {
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(task + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name != "VSOCK")
            continue;
        // The first field is the number of the system call the thread is blocked in ("running" otherwise).
        std::ifstream call(task + "/syscall");
        long number = -1;
        // For a running thread the file starts with text, the extraction fails, and the result is
        // false.
        blocked = static_cast<bool>(call >> number) && number == SYS_futex;
        break;
    }
    closedir(dir);
    return blocked;
}
