// Shared helpers of the host back end's tests: the started layer, a callback
// recorder, loopback endpoints and plain-socket peers.
#ifndef VSOCKHOSTTESTSUPPORT_H
#define VSOCKHOSTTESTSUPPORT_H

#include "vsock_wrappedSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct VsockHostEvent
{
    int32_t id;
    int32_t event;
    int32_t status;
};

// Records every callback (thread-safe); tests wait for the events they expect.
class VsockHostRecorder
{
public:
    static int32_t callback(int32_t id, netc_sock_cb_prm* prm);
    static void clear();
    static std::vector<VsockHostEvent> events();
    // Events of one socket and kind, in arrival order.
    static std::vector<VsockHostEvent> events(int32_t id, int32_t event);
    // Waits until at least count events of that socket and kind arrived.
    static bool waitFor(int32_t id, int32_t event, size_t count,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Called (on "VSOCK", manager lock held) after each record; may block to keep the task busy.
    static void setHook(std::function<void(const VsockHostEvent&)> hook);
};

netc_addr vsockHostIpv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
netc_endpoint vsockHostEndpoint(const netc_addr& address, uint16_t port);
netc_sock_opt vsockHostOption();
netc_sock_create vsockHostRequest(int32_t protocol, const netc_addr& local, uint16_t port = 0);

// Plain host sockets for the far side of a test.
int vsockHostUdpPeer(const char* address, uint16_t* port); // bound, blocking, 2 s receive time-out
int vsockHostTcpListener(const char* address, uint16_t* port, int backlog = 1);
uint16_t vsockHostFreePort(); // a TCP port on 127.0.0.1 with nothing listening
// Moves the task layer's millisecond clock (which time-outs read) ahead; the fixture installs it.
void vsockHostAdvanceClock(uint32_t ms);
// Whether the socket task "VSOCK" sleeps on a lock (blocked in a futex call).
bool vsockHostTaskBlockedOnLock();

// Starts the task layer and the socket layer; arms a watchdog so that no case
// can hang; stops the layer afterwards.
class VsockHostFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates a socket through the API; fails the test on a negative id.
    int32_t create(int32_t protocol, const netc_addr& local, uint16_t port = 0);
};

#endif
