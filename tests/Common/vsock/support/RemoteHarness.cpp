/*
 * Connects the remote client to a socketpair for each test case. The task reads and writes the
 * client end through linkRead and linkWrite via g_linkFd, and a pump thread tells the task when
 * bytes are waiting. A fake server runs on the other end. The file also holds a watchdog, the
 * singleton recorder of socket callbacks, request builders and a scalable millisecond clock for
 * the task layer. SetUp starts the task layer, the server, the client task and the pump in that
 * order. TearDown stops them in reverse order and closes both ends.
 */
#include "RemoteHarness.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "oswrap.h"
#include "oswrap_test.h"
#include "vsock_remote_client.h"

namespace remote_test {

namespace {

std::atomic<int> g_linkFd{-1};
std::atomic<uint32_t> g_clockFactor{1};

// Never blocks: when no bytes are waiting it returns 0 with *received 0, so the task treats it as
// an empty read. Other errors return -1.
int32_t linkRead(int32_t, uint8_t* buffer, uint32_t room, uint32_t* received)
{
    *received = 0;
    const ssize_t n = ::recv(g_linkFd.load(), buffer, room, MSG_DONTWAIT);
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    *received = static_cast<uint32_t>(n);
    return 0;
}

int32_t linkWrite(int32_t, const uint8_t* bytes, uint32_t count, uint32_t* written)
{
    *written = 0;
    const ssize_t n = ::send(g_linkFd.load(), bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0)
        return -1; // blocked or gone: retried by the task
    *written = static_cast<uint32_t>(n);
    return 0;
}

uint32_t fastClock()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Monotonic milliseconds times the factor, truncated to 32 bits; with factor 20, one real
    // second reads as 20000 ms.
    return static_cast<uint32_t>(ms * g_clockFactor.load());
}

} // namespace

Watchdog::Watchdog(int seconds)
{
    m_thread = std::thread([this, seconds] {
        std::unique_lock<std::mutex> g(m_lock);
        // The predicate guards against spurious wakeups, so only the destructor's m_done or the
        // full timeout ends the wait.
        if (!m_cv.wait_for(g, std::chrono::seconds(seconds), [this] { return m_done; })) {
            std::fprintf(stderr, "watchdog: test hung for %d s\n", seconds);
            std::abort();
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        // m_done is set under the lock before notifying, so the thread cannot miss the signal
        // between checking and waiting.
        m_done = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

EventLog& EventLog::instance()
{
    static EventLog log;
    return log;
}

int32_t EventLog::callback(int32_t id, netc_sock_cb_prm* prm)
{
    EventLog& log = instance();
    {
        std::lock_guard<std::mutex> g(log.m_lock);
        // Only the id, event and status are copied; prm is not kept after the callback returns.
        log.m_events.push_back({id, prm->event, prm->status});
    }
    log.m_cv.notify_all();
    return 0;
}

std::vector<Event> EventLog::events() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
}

bool EventLog::waitFor(int32_t id, int32_t event, int timeoutMs, Event* out)
{
    std::unique_lock<std::mutex> g(m_lock);
    // Also matches events recorded before the call, so an event that arrived before the wait began
    // is still found. *out gets the first match.
    return m_cv.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
        for (const Event& e : m_events) {
            if (e.id == id && e.event == event) {
                if (out != nullptr)
                    *out = e;
                return true;
            }
        }
        return false;
    });
}

void EventLog::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.clear();
}

int EventLog::count(int32_t id, int32_t event) const
{
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (const Event& e : m_events)
        n += e.id == id && e.event == event;
    return n;
}

netc_sock_opt callbackOption()
{
    netc_sock_opt opt{};
    opt.flags = NETC_SOCK_OPT_CALLBACK;
    opt.callback = EventLog::callback;
    return opt;
}

netc_sock_create udpRequest(uint16_t port)
{
    netc_sock_create r{};
    r.protocol = NETC_PROTO_UDP;
    r.port = port;
    r.local.family = NETC_FAMILY_IPV4;
    r.local.addr[0] = 127;
    r.local.addr[3] = 1;
    return r;
}

void useFastClock(uint32_t factor)
{
    g_clockFactor = factor;
    // A factor of 0 or 1 passes nullptr, which hands the task layer back its own clock.
    oswrap_testSetMsClock(factor > 1 ? fastClock : nullptr);
}

void RemoteHarness::SetUp()
{
    // The watchdog is made first, so a hang anywhere in set-up or the test aborts the process
    // after 90 s.
    m_watchdog = std::make_unique<Watchdog>(90);
    EventLog::instance().clear(); // events of an earlier case in this process
    ASSERT_EQ(oswrap_init(), 0);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    m_clientFd = fds[0];
    g_linkFd = fds[0];
    // fds[0] is the client's end, read and written by the task through g_linkFd, and fds[1]
    // belongs to the server. The server is started before the client task so that nothing the task
    // writes goes unread.
    m_server = std::make_unique<RemoteFakeServer>(fds[1]);
    m_server->start();
    ASSERT_EQ(vsock_remoteClientTaskStartup(), 0);
    m_pump = std::thread([this] {
        while (!m_pumpStop) {
            pollfd pfd{m_clientFd, POLLIN, 0};
            if (::poll(&pfd, 1, 20) > 0 && (pfd.revents & POLLIN)) {
                // After signalling, the pump sleeps 1 ms so the task can read. Without it, poll
                // would report the same unread bytes again and the pump would signal repeatedly.
                vsock_remoteClientTaskSetRxReady();
                ::usleep(1000);
            }
        }
    });
}

int32_t RemoteHarness::startClient()
{
    VSOCK_REMOTE_LINK link{nullptr, nullptr, linkRead, linkWrite};
    return vsock_remoteClientInitModule2(&link);
}

void RemoteHarness::TearDown()
{
    // The client's end undoes its start, so the next case of this process
    // starts afresh; a server that no longer answers costs little time.
    useFastClock(100);
    vsock_remoteClientEndModule();
    // The pump is stopped before the task is removed, so it does not signal a task that no longer
    // exists.
    m_pumpStop = true;
    if (m_pump.joinable())
        m_pump.join();
    uint16_t task = 0;
    // The client task is found by name, then terminated and deleted, so the next case's startup
    // creates it afresh.
    if (oswrap_VinqTsk(&task, "VSRCMAIN") == 0) {
        OSW_ER rc;
        do {
            rc = oswrap_TerTsk(task);
        } while (rc < 0 && (rc & 7) != 0);
        oswrap_DelTsk(task);
    }
    if (m_server)
        m_server->stop();
    ::close(m_clientFd);
    useFastClock(1);
    oswrap_exit();
    // The watchdog is dropped last, so teardown itself is also covered by the 90 s limit.
    m_watchdog.reset();
}

} // namespace remote_test
