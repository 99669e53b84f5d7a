/*
 * Runs three client threads through UDP and TCP socket calls against the fake server from
 * RemoteHarness while a fourth thread keeps pushing server requests for socket ids 100 to 102.
 * Each worker round creates a UDP socket, shuts it down, sends, drains received data and deletes
 * it, then creates, reads from and deletes a TCP client socket. Every unexpected return code adds
 * to one shared atomic counter. The test passes only if no call failed in any round.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "RemoteHarness.h"
#include "vsock_remote_client.h"

using namespace remote_test;

namespace {

class VsockRemoteConcurrencyTest : public RemoteHarness
{
};

// Three client threads share the manager, the queues and the socket record
// with the client task while the server also pushes datagrams.
TEST_F(VsockRemoteConcurrencyTest, ThreeClientThreadsAgainstTheFakeServer)
{
    ASSERT_EQ(startClient(), 0);
    Behaviour late;
    late.reply = Reply::Late;
    late.delayMs = 5;
    // Kind 1 command 9 requests, the shutdown, get Reply::Late with a 5 ms delay, so shutdowns
    // overlap with the other threads' traffic.
    m_server->setBehaviour(1, 9, late);
    // Kind 2 command 11 requests, the TCP receive, are answered with three parameters: the value
    // 3, the request's first parameter echoed back, and three data bytes.
    m_server->setBehaviour(2, 11,
                           Behaviour{Reply::Normal, 0,
                                     [](const Packet& p) {
                                         return std::vector<Bytes>{be32(3), p.params.at(0), Bytes{7, 8, 9}};
                                     },
                                     nullptr});

    std::atomic<int> failures{0};
    std::atomic<bool> stopPush{false};
    auto worker = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            const netc_sock_create req = udpRequest();
            const netc_sock_opt opt = callbackOption();
            const int32_t id = vsock_remoteClientCreateSock(&req, &opt);
            if (id < 0) {
                ++failures;
                continue;
            }
            if (vsock_remoteClientShutdown(id, 1) != 0)
                ++failures;
            uint8_t data[32] = {0xC0, 0xDB};
            netc_endpoint to{};
            to.addr.family = NETC_FAMILY_IPV4;
            // The send must report VSOCK_PENDING rather than a byte count; any other result is a
            // failure.
            if (vsock_remoteClientSendUdp(id, data, sizeof data, &to, -1) != VSOCK_PENDING)
                ++failures;
            uint8_t buf[64];
            netc_endpoint src{};
            // Drains whatever pushed data reached this socket; the loop stops at the first call
            // returning zero or less.
            while (vsock_remoteClientRecvUdp(id, buf, sizeof buf, &src) > 0) { }
            if (vsock_remoteClientDeleteSock(id) != 0)
                ++failures;

            netc_sock_create tcp = udpRequest();
            tcp.protocol = NETC_PROTO_TCP_CLIENT;
            const int32_t t = vsock_remoteClientCreateSock(&tcp, &opt);
            if (t < 0) {
                ++failures;
                continue;
            }
            auto* rx = new uint8_t[8];
            // The read's result is ignored; only the deletion that follows is checked.
            vsock_remoteClientRecvTcp(t, rx, 8, 100);
            if (vsock_remoteClientDeleteSock(t) != 0)
                ++failures;
            delete[] rx;
        }
    };
    std::thread pusher([&] {
        uint32_t seq = 1000;
        while (!stopPush) {
            // Each pass sends one kind 4 command 12 packet for each socket id 100, 101 and 102,
            // with sequence numbers counting up from 1001, then sleeps 2 ms.
            for (int sid = 100; sid < 103; ++sid) {
                Packet p;
                p.seq = ++seq;
                p.kind = 4;
                p.command = 12;
                p.params = {be32(sid), Bytes{1, 2, 3}, Bytes(28, 0)};
                m_server->send(p);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<std::thread> clients;
    for (int t = 0; t < 3; ++t)
        clients.emplace_back(worker, 15);
    for (auto& c : clients)
        c.join();
    // The pusher stops only after every worker has joined, so server traffic runs for the whole
    // test.
    stopPush = true;
    pusher.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
