/*
 * Exercises the unify socket map from several threads at once: three workers each create and
 * delete a remote socket and a host socket ten times, while a fourth thread keeps pushing
 * datagrams for remote server ids through the fake server. The datagrams arrive on the client task
 * and reach the sockets' callbacks while the workers change the map. The test passes when no
 * creation, pairing or deletion fails.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "RemoteHarness.h"
#include "vsock_unify.h"

using namespace remote_test;

namespace {

class VsockUnifyConcurrencyTest : public RemoteHarness
{
protected:
    void TearDown() override
    {
        vsock_unifyEndModule();
        RemoteHarness::TearDown();
    }
};

// Three threads create and delete host and remote sockets through the map
// while the remote task delivers datagram events through the trampoline.
TEST_F(VsockUnifyConcurrencyTest, ThreeThreadsShareTheSocketMapWithTheTrampolines)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(vsock_unifyInitModule(), 0);
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::thread pusher([&] {
        uint32_t seq = 1;
        while (!stop) {
            // Ids 100 to 105 are the server ids the fake server's default create answer gives to
            // creations whose first parameter is 0 to 5, so some datagrams reach live sockets and
            // others reach sockets just deleted or not yet made.
            for (int sid = 100; sid < 106; ++sid) {
                Packet p;
                p.seq = ++seq;
                p.kind = 4;
                p.command = 12;
                p.params = {be32(sid), Bytes{1, 2}, Bytes(28, 0)};
                m_server->send(p);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    auto worker = [&] {
        const netc_sock_opt opt = callbackOption();
        for (int i = 0; i < 10; ++i) {
            netc_sock_create remote = udpRequest();
            // The host back end opens IPv4 only, so the IPv6 family sends this creation to the
            // remote back end while the IPv4 request stays on the host.
            remote.local.family = NETC_FAMILY_IPV6;
            const netc_sock_create host = udpRequest();
            const int32_t r = vsock_unifyCreateSock(&remote, &opt);
            const int32_t h = vsock_unifyCreateSock(&host, &opt);
            // The two creations must get different unify ids; a shared id would mean one map entry
            // was handed out twice.
            if (r < 0 || h < 0 || r == h) {
                ++failures;
                continue;
            }
            uint8_t buf[8];
            netc_endpoint src{};
            // Drains whatever the pusher queued on the remote socket, so reads run alongside
            // deliveries before the socket is deleted.
            while (vsock_unifyRecvUdp(r, buf, sizeof buf, &src) > 0) { }
            if (vsock_unifyDeleteSock(r) != 0 || vsock_unifyDeleteSock(h) != 0)
                ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    // The pusher is stopped only after every worker has joined, so datagrams keep arriving for the
    // whole time the map is in use.
    stop = true;
    pusher.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
