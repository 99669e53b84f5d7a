/*
 * Checks the unify layer over both back ends. The host back end opens real loopback UDP sockets,
 * and the remote back end talks to the fake server through the remote client task. The cases cover
 * argument checks before readiness and a failed start. They also cover that ending the layer
 * undoes its start, the choice of back end by address family, event delivery around a remote
 * creation, per-creation holding of early events, and routing of interface calls. Each case starts
 * the client first and then the layer, and tears down the layer before the harness.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "RemoteHarness.h"
#include "vsock_remote_client.h"
#include "vsock_unify.h"
#include "vsock_wrappedSocket.h"

using namespace remote_test;

namespace {

class VsockUnifyTest : public RemoteHarness
{
protected:
    void TearDown() override
    {
        vsock_unifyEndModule();
        RemoteHarness::TearDown();
    }

    // Starts the remote client on the fake server, then the unify layer.
    void startAll()
    {
        ASSERT_EQ(startClient(), 0);
        ASSERT_EQ(vsock_unifyInitModule(), 0);
    }

    // The kernel picks the port because the port field stays zero from value-initialisation. The
    // socket is closed before returning, so the caller can bind the same port.
    static uint16_t freeUdpPort()
    {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

    // strlen leaves out the terminator, so the datagram carries only the visible characters, for
    // example 4 bytes for "ping".
    static void sendLoopback(uint16_t port, const char* text)
    {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::sendto(s, text, std::strlen(text), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(s);
    }

    // Builds a packet of kind 4, command 12, as the server would send it for one datagram. Its
    // parameters are the server id in big-endian form, the payload and a 28-byte block.
    static Packet datagramFor(int32_t serverId, const Bytes& data, uint32_t seq)
    {
        Packet p;
        p.seq = seq;
        p.kind = 4;
        p.command = 12;
        p.params = {be32(serverId), data, Bytes(28, 0)};
        p.params[2][7] = 4; // family 4
        return p;
    }
};

TEST_F(VsockUnifyTest, NotReadyRefusesEverythingAfterArgumentChecks)
{
    // The checks are ordered so that bad arguments give VSOCK_ERR_PARAM even though the layer was
    // never started. Well-formed calls then give VSOCK_ERR_STATE.
    netc_sock_create req = udpRequest();
    const netc_sock_opt opt = callbackOption();
    netc_sock_opt noCallback = opt;
    noCallback.callback = nullptr;
    EXPECT_EQ(vsock_unifyCreateSock(&req, &noCallback), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifySetSockOption(0, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifyCreateSock(&req, &opt), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_unifyDeleteSock(0), VSOCK_ERR_STATE);
    netc_local_addr rec[2];
    EXPECT_EQ(vsock_unifyGetLocalAddr(0, 4, rec, 2), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_unifyRslvHostAddr(0, "x", nullptr, 0), VSOCK_ERR_STATE);
}

TEST_F(VsockUnifyTest, StartWithUnreachableRemoteStaysNotReady)
{
    // Without startClient the remote client has no link, so its start waits out its timeout. At 20
    // times real time this costs little.
    useFastClock(20);
    EXPECT_EQ(vsock_unifyInitModule(), VSOCK_ERR_FAIL); // the remote start has no link
    const netc_sock_create req = udpRequest();
    const netc_sock_opt opt = callbackOption();
    EXPECT_EQ(vsock_unifyCreateSock(&req, &opt), VSOCK_ERR_STATE);
    // A second start fails the same way, which shows the failed start left the layer not ready
    // instead of marked as started.
    EXPECT_EQ(vsock_unifyInitModule(), VSOCK_ERR_FAIL);
    // The layer started its host back end before the remote start failed. That back end is ended
    // here so the next case finds it stopped.
    vsock_wrappedSocketEndModule(); // the host back end did start
}

// The end undoes the start: calls are refused afterwards, and a later start
// starts the back ends again instead of claiming success.
TEST_F(VsockUnifyTest, EndUndoesStartAndALaterStartStartsAgain)
{
    startAll();
    const netc_sock_create req = udpRequest();
    const netc_sock_opt opt = callbackOption();
    EXPECT_EQ(vsock_unifyEndModule(), VSOCK_OK);
    EXPECT_EQ(vsock_unifyCreateSock(&req, &opt), VSOCK_ERR_STATE);
    // Ending the layer also ends the host back end, so a direct call to it is refused as well.
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &opt), VSOCK_ERR_STATE); // the host back end has ended

    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(vsock_unifyInitModule(), 0);
    // A host socket made directly after the restart shows the restart ran the host back end's
    // start again.
    const int32_t host = vsock_wrappedSocketCreateSock(&req, &opt); // running again
    ASSERT_GE(host, 0);
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(host), VSOCK_OK);
    const int32_t id = vsock_unifyCreateSock(&req, &opt);
    ASSERT_GE(id, 0);
    EXPECT_EQ(vsock_unifyDeleteSock(id), VSOCK_OK);
}

TEST_F(VsockUnifyTest, HostSocketComesFirstAndItsEventsCarryTheUnifyId)
{
    startAll();
    // A start while already running returns 0 and does not send the fake server anything.
    EXPECT_EQ(vsock_unifyInitModule(), 0); // second start: nothing more
    const uint16_t port = freeUdpPort();
    const netc_sock_create req = udpRequest(port);
    const netc_sock_opt opt = callbackOption();
    // The IPv4 loopback request is served by the host back end, and the first unify id is 0.
    ASSERT_EQ(vsock_unifyCreateSock(&req, &opt), 0);
    EXPECT_EQ(m_server->countRequests(1, 3), 0); // the remote back end was not asked

    sendLoopback(port, "ping");
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_UDP_RECV, 3000, &e));
    // The event status is the datagram length, 4 for "ping".
    EXPECT_EQ(e.status, 4);
    // The buffer is zeroed because the datagram has no terminator, so EXPECT_STREQ sees exactly
    // four characters.
    char buf[16] = {};
    netc_endpoint src{};
    EXPECT_EQ(vsock_unifyRecvUdp(0, buf, sizeof buf, &src), 4);
    EXPECT_STREQ(buf, "ping");
    EXPECT_EQ(vsock_unifyRecvUdp(0, buf, sizeof buf, &src), VSOCK_NO_DATA);
    EXPECT_EQ(vsock_unifyGetSockStatus(0), 0);

    EXPECT_EQ(vsock_unifyDeleteSock(0), 0);
    // A second delete of the same id gives VSOCK_ERR_NOT_OPEN, while 200 lies outside the id range
    // and gives VSOCK_ERR_PARAM.
    EXPECT_EQ(vsock_unifyDeleteSock(0), VSOCK_ERR_NOT_OPEN);
    EXPECT_EQ(vsock_unifyDeleteSock(200), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifyGetSockStatus(0), VSOCK_ERR_NOT_OPEN);
    // A new creation takes the freed entry again, so id 0 is handed out once more.
    ASSERT_EQ(vsock_unifyCreateSock(&req, &opt), 0); // entry reused
}

TEST_F(VsockUnifyTest, RemoteSocketGetsEventsThatArriveWhileItIsCreated)
{
    startAll();
    Behaviour early;
    // The follow packet is written in the same write as the create answer. The client therefore
    // reads a datagram for server id 100 + local id before the creation has finished.
    early.follow = [](const Packet& create) {
        return std::vector<Packet>{
            datagramFor(100 + readBe32(create.params.at(0)), Bytes{'e', 'a', 'r', 'l', 'y'}, 500)};
    };
    m_server->setBehaviour(1, 3, early);
    netc_sock_create req = udpRequest();
    req.local.family = NETC_FAMILY_IPV6; // the host back end opens IPv4 only
    const netc_sock_opt opt = callbackOption();
    ASSERT_EQ(vsock_unifyCreateSock(&req, &opt), 0);
    EXPECT_EQ(m_server->countRequests(1, 3), 1);

    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_UDP_RECV, 3000, &e));
    // Status 5 is the length of "early". The event reaches unify id 0 although it arrived during
    // the creation.
    EXPECT_EQ(e.status, 5);
    m_server->send(datagramFor(100, Bytes{'l', 'a', 't', 'e', 'r', '!'}, 501));
    // Waits until the client has sent its answer (kind 0x84) to the datagram with sequence 501, so
    // its event has been handled before the events are counted.
    ASSERT_TRUE(m_server->waitFor(
        [](const std::vector<Packet>& v) {
            for (const Packet& p : v)
                if (p.kind == 0x84 && p.seq == 501)
                    return true;
            return false;
        },
        3000));
    EXPECT_EQ(EventLog::instance().count(0, NETC_EVENT_UDP_RECV), 2);
    char buf[16] = {};
    netc_endpoint src{};
    EXPECT_EQ(vsock_unifyRecvUdp(0, buf, sizeof buf, &src), 5);
    EXPECT_EQ(std::string(buf, 5), "early");
    EXPECT_EQ(vsock_unifyRecvUdp(0, buf, sizeof buf, &src), 6);
    EXPECT_EQ(vsock_unifyDeleteSock(0), 0);
    // Deleting the remote socket sends exactly one request of kind 1, command 4.
    EXPECT_EQ(m_server->countRequests(1, 4), 1);
}

// Two sockets whose creations are answered together, each followed at once
// by many datagrams: the events of each are held for it alone, so neither
// crowds out the other, and all of them are delivered.
TEST_F(VsockUnifyTest, EventsHeldForOneCreationDoNotCrowdOutAnothers)
{
    startAll();
    constexpr int kEach = 250;
    Behaviour burst;
    // Both create answers are held 300 ms after their acknowledgements. The fake server's run loop
    // then writes them in the same pass, each followed by 250 datagrams in one write.
    burst.reply = Reply::Late;
    burst.delayMs = 300;
    burst.follow = [](const Packet& create) {
        std::vector<Packet> v;
        for (int i = 0; i < kEach; ++i)
            v.push_back(datagramFor(100 + readBe32(create.params.at(0)), Bytes{'x'},
                                    1000 + static_cast<uint32_t>(i)));
        return v;
    };
    m_server->setBehaviour(1, 3, burst);
    // The test compares the dropped-event counter before and after, because earlier cases in this
    // process may already have raised it.
    const uint32_t droppedBefore = vsock_unifyHeldEventsDropped();
    int32_t ids[2] = {-1, -1};
    std::vector<std::thread> creators;
    for (int t = 0; t < 2; ++t) {
        creators.emplace_back([&ids, t] {
            netc_sock_create req = udpRequest();
            req.local.family = NETC_FAMILY_IPV6; // remote back end
            const netc_sock_opt opt = callbackOption();
            ids[t] = vsock_unifyCreateSock(&req, &opt);
        });
    }
    for (auto& c : creators)
        c.join();
    ASSERT_GE(ids[0], 0);
    ASSERT_GE(ids[1], 0);
    for (int32_t id : ids) {
        // Each socket gets up to 5000 ms, checked every 10 ms, to collect all 250 events.
        for (int waited = 0; waited < 5000 && EventLog::instance().count(id, NETC_EVENT_UDP_RECV) < kEach;
             waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(EventLog::instance().count(id, NETC_EVENT_UDP_RECV), kEach) << id;
    }
    // An unchanged counter means no held event was discarded while the two creations were pending.
    EXPECT_EQ(vsock_unifyHeldEventsDropped(), droppedBefore);
    EXPECT_EQ(vsock_unifyDeleteSock(ids[0]), 0);
    EXPECT_EQ(vsock_unifyDeleteSock(ids[1]), 0);
}

TEST_F(VsockUnifyTest, InterfaceCallsFollowTheInterfaceTable)
{
    startAll();
    netc_local_addr rec[4];
    netc_addr group{};
    group.family = NETC_FAMILY_IPV4;
    // Interface 1 has no entry in the table yet, so every call on it is refused. Interface 16 is
    // refused as well.
    EXPECT_EQ(vsock_unifyGetLocalAddr(1, 4, rec, 4), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifyAddMulticastAddr(1, &group), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifyDelMulticastAddr(1, &group), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifySetLocalAddr(1, rec), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_unifyGetLocalAddr(16, 4, rec, 4), VSOCK_ERR_PARAM);

    // Once interface 1 maps to remote interface 3, GetLocalAddr sends a request of kind 2, command
    // 14 whose first parameter is 3.
    ASSERT_EQ(vsock_unifySetInterface(1, VSOCK_UNIFY_REMOTE, 3), 0);
    EXPECT_EQ(vsock_unifyGetLocalAddr(1, 4, rec, 4), 0);
    bool routed = false;
    for (const Packet& p : m_server->received())
        routed |= p.kind == 2 && p.command == 14 && readBe32(p.params.at(0)) == 3;
    EXPECT_TRUE(routed);

    ASSERT_EQ(vsock_unifySetInterface(2, VSOCK_UNIFY_HOST, 0), 0);
    // Interface 2 maps to the host back end, whose loopback interface gives a non-negative result.
    EXPECT_GE(vsock_unifyGetLocalAddr(2, 4, rec, 4), 0); // the loopback interface

    // A DNS server query sends exactly one request of kind 2, command 15. Resolving a host name
    // with no output buffer still returns 0.
    EXPECT_EQ(vsock_unifyGetDnsServAddr(0, nullptr, 0), 0);
    EXPECT_EQ(m_server->countRequests(2, 15), 1);
    EXPECT_EQ(vsock_unifyRslvHostAddr(0, "x", nullptr, 0), 0);
}

} // namespace
