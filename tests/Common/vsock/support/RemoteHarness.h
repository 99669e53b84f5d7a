// Test harness of the remote client: the task layer, the client task, a
// socketpair link with a pump that tells the task when bytes arrive, a fake
// server on the other end, a watchdog, and a recorder of socket callbacks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RemoteFakeServer.h"
#include "vsock_types.h"

namespace remote_test {

// Aborts the process when a test runs longer than its limit.
class Watchdog
{
public:
    explicit Watchdog(int seconds);
    ~Watchdog();

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_done = false;
    std::thread m_thread;
};

struct Event
{
    int32_t id;
    int32_t event;
    int32_t status;
};

// Socket callbacks land here (any thread).
class EventLog
{
public:
    static EventLog& instance();
    static int32_t callback(int32_t id, netc_sock_cb_prm* prm);
    std::vector<Event> events() const;
    bool waitFor(int32_t id, int32_t event, int timeoutMs, Event* out = nullptr);
    int count(int32_t id, int32_t event) const;
    void clear();

private:
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<Event> m_events;
};

netc_sock_opt callbackOption();
netc_sock_create udpRequest(uint16_t port = 0);

// Millisecond clock of the task layer running at `factor` times real time,
// so that the 5 s expiry and 10 s wait pass quickly.
void useFastClock(uint32_t factor);

class RemoteHarness : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the client module over the link; the result of InitModule2.
    int32_t startClient();

    std::unique_ptr<Watchdog> m_watchdog;
    std::unique_ptr<RemoteFakeServer> m_server;
    int m_clientFd = -1;
    std::atomic<bool> m_pumpStop{false};
    std::thread m_pump;
};

} // namespace remote_test
