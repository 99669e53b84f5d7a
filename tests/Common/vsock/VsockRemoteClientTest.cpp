/*
 * Drives the remote client against the scripted server from RemoteHarness. Each test starts the
 * client, sets per-(kind, command) behaviours on m_server, calls the client API, and checks both
 * the return value and the packets the server received. Requests go out as kind 1 or kind 2
 * packets with a command number and a parameter list, and answers are matched back by seq.
 * Asynchronous calls return VSOCK_PENDING and report completion through EventLog. The Late, Twice,
 * Short, Never and AckOnly replies model a server that delays, repeats, truncates or drops
 * answers. poolRecovers then confirms that every send buffer taken from freeSend came back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "RemoteHarness.h"
#include "oswrap.h"
#include "vsock_remote_client.h"
#include "vsock_remote_cmd.h"

using namespace remote_test;

namespace {

class VsockRemoteClientTest : public RemoteHarness
{
protected:
    // Creates a UDP socket on port 5000 with the harness callback option. createTcp uses port 0
    // and swaps in the protocol.
    int32_t createUdp()
    {
        const netc_sock_create req = udpRequest(5000);
        const netc_sock_opt opt = callbackOption();
        return vsock_remoteClientCreateSock(&req, &opt);
    }

    int32_t createTcp(int32_t protocol)
    {
        netc_sock_create req = udpRequest(0);
        req.protocol = protocol;
        const netc_sock_opt opt = callbackOption();
        return vsock_remoteClientCreateSock(&req, &opt);
    }

    // Counts the buffers on freeSend of manage record 0 while holding the queue's lock, so the
    // walk never overlaps the client moving buffers on or off the list.
    static uint32_t freeSendBuffers()
    {
        VSOCK_REMOTE_MANAGE* m = nullptr;
        vsock_remoteClientGetRemoteManage(0, &m);
        uint32_t n = 0;
        vsock_cmdQueueLock(&m->freeSend);
        for (VSOCK_CMD_DATA* b = m->freeSend.head; b != nullptr; b = b->next)
            ++n;
        vsock_cmdQueueUnlock(&m->freeSend);
        return n;
    }

    // The pool refills once every written request is answered or expired.
    // Lets the server send its late answers now and returns once the client
    // has taken them in: a round trip after them is answered in order.
    void deliverLateAnswers()
    {
        m_server->releaseScheduled();
        ASSERT_TRUE(m_server->waitScheduledWritten(5000));
        netc_addr gateway{};
        gateway.family = NETC_FAMILY_IPV4;
        // Any result other than a timeout is accepted here, because only the round trip's position
        // behind the late answers matters.
        EXPECT_NE(vsock_remoteClientSetDefaultGwAddr(&gateway), VSOCK_ERR_TIMEOUT);
    }

    // Polls every 10 ms until the free count equals VSOCK_REMOTE_BUFFERS, or gives up when the
    // time runs out.
    static bool poolRecovers(int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (freeSendBuffers() == VSOCK_REMOTE_BUFFERS)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Builds endpoint 10.0.0.lastOctet:port and converts it to network order, giving the bytes a
    // server puts in a parameter.
    static Bytes endpointWire(uint16_t port, uint8_t lastOctet)
    {
        netc_endpoint ep{};
        ep.port = port;
        ep.addr.family = NETC_FAMILY_IPV4;
        ep.addr.addr[0] = 10;
        ep.addr.addr[3] = lastOctet;
        vsock_hton_VSOCK_ENDPOINT(&ep);
        const auto* p = reinterpret_cast<const uint8_t*>(&ep);
        return Bytes(p, p + sizeof ep);
    }

    // The answer lambda returns the same params for any request. reply and delayMs decide how and
    // when the answer is sent.
    static Behaviour answerWith(std::vector<Bytes> params, Reply reply = Reply::Normal, int delayMs = 0)
    {
        Behaviour b;
        b.reply = reply;
        b.delayMs = delayMs;
        b.answer = [params](const Packet&) { return params; };
        return b;
    }
};

// While stopped, every call is refused with VSOCK_ERR_STATE before anything is sent, so the server
// sees no packet.
TEST_F(VsockRemoteClientTest, EveryOperationBeforeStartIsRefused)
{
    const netc_sock_create req = udpRequest();
    const netc_sock_opt opt = callbackOption();
    netc_endpoint ep{};
    uint8_t buf[8];
    netc_addr group{};
    EXPECT_EQ(vsock_remoteClientGetModuleState(), VSOCK_REMOTE_STOPPED);
    EXPECT_EQ(vsock_remoteClientCreateSock(&req, &opt), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientDeleteSock(0), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientSendUdp(0, buf, 8, &ep, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientRecvUdp(0, buf, 8, &ep), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientAddMulticastAddr(0, &group), VSOCK_ERR_STATE);
    EXPECT_EQ(m_server->received().size(), 0u);
}

TEST_F(VsockRemoteClientTest, CreateAndDeleteTalkToTheServer)
{
    ASSERT_EQ(startClient(), 0);
    EXPECT_EQ(vsock_remoteClientGetModuleState(), VSOCK_REMOTE_READY);
    // A successful start sends exactly one kind 1, command 0 request.
    EXPECT_EQ(m_server->countRequests(1, 0), 1);

    ASSERT_EQ(createUdp(), 0);
    const std::vector<Packet> rx = m_server->received();
    const Packet* create = nullptr;
    for (const Packet& p : rx)
        if (p.kind == 1 && p.command == 3)
            create = &p;
    ASSERT_NE(create, nullptr);
    // The create request carries three parameters: a 4-byte zero, a 36-byte block and a 24-byte
    // block.
    ASSERT_EQ(create->params.size(), 3u);
    EXPECT_EQ(readBe32(create->params[0]), 0);
    EXPECT_EQ(create->params[1].size(), 36u);
    EXPECT_EQ(create->params[2].size(), 24u);
    EXPECT_EQ(readBe32(Bytes(create->params[1].begin() + 8, create->params[1].begin() + 12)), 4); // family

    vsock_sock_manage* rec = nullptr;
    vsock_remoteClientGetSocketManage(&rec);
    // IsActive returns 0 for an open socket and VSOCK_ERR_NOT_OPEN after delete. hostSlot holds
    // 100, the id from the server's answer, which the delete request sends back as its first
    // parameter.
    EXPECT_EQ(vsock_sockManageSocketIsActive(rec, 0), 0);
    EXPECT_EQ(vsock_sockManageGetSocket(rec, 0)->hostSlot, 100);

    EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
    EXPECT_EQ(vsock_sockManageSocketIsActive(rec, 0), VSOCK_ERR_NOT_OPEN);
    ASSERT_TRUE(m_server->waitFor(
        [](const std::vector<Packet>& v) {
            for (const Packet& p : v)
                if (p.kind == 1 && p.command == 4)
                    return readBe32(p.params.at(0)) == 100;
            return false;
        },
        1000));
    EXPECT_EQ(createUdp(), 0); // the element is reused
}

TEST_F(VsockRemoteClientTest, CreateChecksArgumentsBeforeReservingAnything)
{
    ASSERT_EQ(startClient(), 0);
    struct Case
    {
        int32_t protocol;
        int32_t family;
        uint64_t flags;
        bool callback;
    } cases[] = {
        {3, 4, 0x40, true}, {-1, 4, 0x40, true}, {0, 5, 0x40, true}, {0, 4, 0, true}, {0, 4, 0x40, false}};
    for (const Case& c : cases) {
        netc_sock_create req = udpRequest();
        req.protocol = c.protocol;
        req.local.family = c.family;
        netc_sock_opt opt = callbackOption();
        opt.flags = c.flags;
        if (!c.callback)
            opt.callback = nullptr;
        EXPECT_EQ(vsock_remoteClientCreateSock(&req, &opt), VSOCK_ERR_PARAM);
    }
    const netc_sock_create req = udpRequest();
    EXPECT_EQ(vsock_remoteClientCreateSock(&req, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_remoteClientCreateSock(nullptr, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(m_server->countRequests(1, 3), 0);
    EXPECT_EQ(createUdp(), 0);
}

TEST_F(VsockRemoteClientTest, FailedCreateReleasesAndSixtyFifthSocketIsRefused)
{
    ASSERT_EQ(startClient(), 0);
    // A create answered with VSOCK_ERR_RESOURCE returns that code and frees its element, so the
    // following creates get ids 0 to VSOCK_SOCKET_COUNT - 1 and the next one returns -1.
    m_server->setBehaviour(1, 3, answerWith({be32(VSOCK_ERR_RESOURCE)}));
    EXPECT_EQ(createUdp(), VSOCK_ERR_RESOURCE);
    m_server->setBehaviour(1, 3, Behaviour{});
    for (int i = 0; i < VSOCK_SOCKET_COUNT; ++i)
        ASSERT_EQ(createUdp(), i);
    EXPECT_EQ(createUdp(), -1);
}

// A create the server never answers expires; its element must not stay
// reserved for ever, or a silent server drains the socket table.
TEST_F(VsockRemoteClientTest, UnansweredCreateGivesItsElementBack)
{
    // Runs the client clock 20 times faster, so its timeouts expire quickly.
    useFastClock(20);
    ASSERT_EQ(startClient(), 0);
    // Both a silent server and one that only acknowledges make create time out. The next create
    // still gets id 0, so neither kept the element.
    for (Reply reply : {Reply::Never, Reply::AckOnly}) {
        m_server->setBehaviour(1, 3, Behaviour{reply, 0, nullptr, nullptr});
        EXPECT_EQ(createUdp(), VSOCK_ERR_TIMEOUT);
    }
    m_server->setBehaviour(1, 3, Behaviour{});
    EXPECT_EQ(createUdp(), 0);
    EXPECT_TRUE(poolRecovers(5000));
}

TEST_F(VsockRemoteClientTest, LateAnswerCompletesAndSecondAnswerIsDropped)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createUdp(), 0);
    // Answered 300 ms late, shutdown blocks for the answer and returns 0 after at least 250 ms.
    m_server->setBehaviour(1, 9, answerWith({be32(0)}, Reply::Late, 300));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(vsock_remoteClientShutdown(0, 2), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));

    // Twice: the first answer completes, the copy matches nothing.
    m_server->setBehaviour(1, 9, answerWith({be32(-5)}, Reply::Twice));
    EXPECT_EQ(vsock_remoteClientShutdown(0, 1), -5);
    // Getting -6 rather than -5 shows the duplicate -5 answer was not taken as the answer to this
    // request.
    m_server->setBehaviour(1, 9, answerWith({be32(-6)}));
    EXPECT_EQ(vsock_remoteClientShutdown(0, 1), -6);
    EXPECT_TRUE(poolRecovers(2000));
}

TEST_F(VsockRemoteClientTest, SilentShortOrOnlyAcknowledgingServerEndsCleanly)
{
    useFastClock(20); // 10 s wait in 0.5 s, 5 s expiry in 0.25 s
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);

    // With no answer, the blocking shutdown returns VSOCK_ERR_TIMEOUT.
    m_server->setBehaviour(1, 9, Behaviour{Reply::Never, 0, nullptr, nullptr});
    EXPECT_EQ(vsock_remoteClientShutdown(0, 1), VSOCK_ERR_TIMEOUT);
    // An answer without the result parameter is refused, never read.
    m_server->setBehaviour(1, 9, Behaviour{Reply::Short, 0, nullptr, nullptr});
    EXPECT_EQ(vsock_remoteClientShutdown(0, 1), VSOCK_ERR_TIMEOUT);
    // Acknowledged but never answered: expires like an unacknowledged one.
    m_server->setBehaviour(1, 8, Behaviour{Reply::AckOnly, 0, nullptr, nullptr});
    netc_endpoint peer{};
    peer.addr.family = NETC_FAMILY_IPV4;
    // Connect is asynchronous: it returns pending, then reports the expiry as exactly one CONNECT
    // event with VSOCK_ERR_TIMEOUT.
    EXPECT_EQ(vsock_remoteClientConnect(0, &peer, 1000), VSOCK_PENDING);
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_CONNECT, 5000, &e));
    EXPECT_EQ(e.status, VSOCK_ERR_TIMEOUT);
    EXPECT_TRUE(poolRecovers(5000));
    EXPECT_EQ(EventLog::instance().count(0, NETC_EVENT_CONNECT), 1);

    // With the default behaviour restored, shutdown returns 0, so the socket outlived all the
    // failed requests.
    m_server->setBehaviour(1, 9, Behaviour{});
    EXPECT_EQ(vsock_remoteClientShutdown(0, 1), 0);
}

TEST_F(VsockRemoteClientTest, TcpSendFitsOnePacketOrIsRefused)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);
    // 4076 bytes is the most one send accepts. 4077 is refused with VSOCK_ERR_RESOURCE without a
    // request, and 4076 goes out as the second parameter of a single request. The server's count
    // of 4076 becomes the event status.
    m_server->setBehaviour(1, 11, answerWith({be32(4076), be32(100)}));
    std::vector<uint8_t> data(4077, 0xC0);
    EXPECT_EQ(vsock_remoteClientSendTcp(0, data.data(), 4077, 100), VSOCK_ERR_RESOURCE);
    EXPECT_EQ(vsock_remoteClientSendTcp(0, data.data(), 4076, 100), VSOCK_PENDING);
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_TCP_SENT, 2000, &e));
    EXPECT_EQ(e.status, 4076);
    ASSERT_EQ(m_server->countRequests(1, 11), 1);
    for (const Packet& p : m_server->received()) {
        if (p.kind == 1 && p.command == 11) {
            ASSERT_EQ(p.params.size(), 3u);
            EXPECT_EQ(p.params[1], Bytes(data.begin(), data.begin() + 4076));
        }
    }
    EXPECT_TRUE(poolRecovers(2000));
}

TEST_F(VsockRemoteClientTest, TcpReceiveCopiesAtMostTheRequestedSize)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);
    // The server returns 10 bytes for a 4-byte receive. Only 4 are copied, buf[4] keeps 0xEE, and
    // the event status is 4.
    m_server->setBehaviour(2, 11, answerWith({be32(10), be32(100), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));
    uint8_t buf[8];
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(vsock_remoteClientRecvTcp(0, buf, 4, 100), VSOCK_PENDING);
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_TCP_RECV, 2000, &e));
    EXPECT_EQ(e.status, 4);
    EXPECT_EQ(Bytes(buf, buf + 5), (Bytes{1, 2, 3, 4, 0xEE}));
}

TEST_F(VsockRemoteClientTest, DeletingASocketKeepsLateReceiveAnswersOutOfItsBuffer)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);
    // Held back until the socket is deleted.
    m_server->setBehaviour(2, 11, answerWith({be32(4), be32(100), Bytes{1, 2, 3, 4}}, Reply::Late, 60000));
    auto* buf = new uint8_t[4];
    std::memset(buf, 0xEE, 4);
    // Waiting until the server holds the receive request ensures the delete happens while the
    // answer is still pending.
    EXPECT_EQ(vsock_remoteClientRecvTcp(0, buf, 4, 100), VSOCK_PENDING);
    ASSERT_TRUE(m_server->waitFor(
        [](const std::vector<Packet>& v) {
            for (const Packet& p : v)
                if (p.kind == 2 && p.command == 11)
                    return true;
            return false;
        },
        1000));
    EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
    delete[] buf; // the caller gives its buffer back at once; ASan catches a late write
    deliverLateAnswers();
    // No receive event on id 0 shows the late answer was dropped instead of delivered to the
    // deleted socket.
    EXPECT_EQ(EventLog::instance().count(0, NETC_EVENT_TCP_RECV), 0);
    EXPECT_TRUE(poolRecovers(2000));
}

TEST_F(VsockRemoteClientTest, AnswersForADeletedSocketNeverReachItsSuccessor)
{
    ASSERT_EQ(startClient(), 0);
    // Connect, TCP send and UDP send answers that arrive after the socket was
    // deleted and its id was taken by a new socket.
    struct Case
    {
        uint8_t command;
        int32_t event;
        int32_t protocol;
    } cases[] = {
        {8, NETC_EVENT_CONNECT, NETC_PROTO_TCP_CLIENT},
        {11, NETC_EVENT_TCP_SENT, NETC_PROTO_TCP_CLIENT},
        {12, NETC_EVENT_UDP_SENT, NETC_PROTO_UDP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        ASSERT_EQ(createTcp(c.protocol), 0);
        // Held back until the successor has taken the id.
        m_server->setBehaviour(1, c.command, answerWith({be32(7), be32(100)}, Reply::Late, 60000));
        const uint8_t data[4] = {1, 2, 3, 4};
        netc_endpoint peer{};
        peer.addr.family = NETC_FAMILY_IPV4;
        // Counting earlier requests of this command lets the wait see the new one sent in this
        // iteration.
        const int before = m_server->countRequests(1, c.command);
        if (c.command == 8)
            EXPECT_EQ(vsock_remoteClientConnect(0, &peer, 1000), VSOCK_PENDING);
        else if (c.command == 11)
            EXPECT_EQ(vsock_remoteClientSendTcp(0, data, 4, 1000), VSOCK_PENDING);
        else
            EXPECT_EQ(vsock_remoteClientSendUdp(0, data, 4, &peer, 1000), VSOCK_PENDING);
        ASSERT_TRUE(m_server->waitFor(
            [&](const std::vector<Packet>& v) {
                int n = 0;
                for (const Packet& p : v)
                    n += p.kind == 1 && p.command == c.command;
                return n > before;
            },
            1000));
        EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
        ASSERT_EQ(createTcp(c.protocol), 0); // the successor takes id 0
        deliverLateAnswers();
        EXPECT_EQ(EventLog::instance().count(0, c.event), 0);
        m_server->setBehaviour(1, c.command, Behaviour{});
        EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
    }
    EXPECT_TRUE(poolRecovers(2000));
}

// A failed option answer releases its socket, but not the successor that
// took the id of a socket deleted while the answer was on its way.
TEST_F(VsockRemoteClientTest, LateFailedOptionAnswerLeavesTheSuccessorOpen)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);
    // Held back until the successor has taken the id.
    m_server->setBehaviour(1, 5, answerWith({be32(VSOCK_ERR_STATE), be32(100)}, Reply::Late, 60000));
    const netc_sock_opt opt = callbackOption();
    int32_t optionResult = 0;
    // Setting an option blocks until answered, so it runs on its own thread while the socket is
    // deleted and re-created.
    std::thread setter([&] { optionResult = vsock_remoteClientSetSockOption(0, &opt); });
    const bool sent = m_server->waitFor(
        [](const std::vector<Packet>& v) {
            for (const Packet& p : v)
                if (p.kind == 1 && p.command == 5)
                    return true;
            return false;
        },
        1000);
    EXPECT_TRUE(sent);
    EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
    EXPECT_EQ(createTcp(NETC_PROTO_TCP_CLIENT), 0);
    m_server->releaseScheduled();
    setter.join();
    // The caller still gets VSOCK_ERR_STATE, yet status 0 on id 0 shows the successor stayed open.
    EXPECT_EQ(optionResult, VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientGetSockStatus(0, nullptr), 0);
    EXPECT_TRUE(poolRecovers(2000));
}

TEST_F(VsockRemoteClientTest, ArrivedDatagramsAreAcknowledgedAnsweredAndQueued)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createUdp(), 0);
    const Bytes from = endpointWire(4242, 9);
    // These are server-initiated kind 4, command 12 packets. Only the first is valid (id 100, 5
    // bytes, a full source). An unknown id 555, a missing source, a 3-byte id and a short source
    // are each answered with VSOCK_ERR_PARAM. The answer echoes the id it read, or -1 when the id
    // was too short to read.
    struct Case
    {
        std::vector<Bytes> params;
        int32_t result;
        int32_t serverId;
    } cases[] = {
        {{be32(100), Bytes{'h', 'e', 'l', 'l', 'o'}, from}, 5, 100},
        {{be32(555), Bytes{'x'}, from}, VSOCK_ERR_PARAM, 555},
        {{be32(100), Bytes{1, 2, 3, 4, 5}}, VSOCK_ERR_PARAM, 100},
        {{Bytes{0, 0, 100}, Bytes{1}, from}, VSOCK_ERR_PARAM, -1},
        {{be32(100), Bytes{1}, Bytes{1, 2, 3}}, VSOCK_ERR_PARAM, 100},
    };
    // Pre-increment gives the packets seq 71 upward.
    uint32_t seq = 70;
    for (const Case& c : cases) {
        Packet req;
        req.seq = ++seq;
        req.kind = 4;
        req.command = 12;
        req.params = c.params;
        m_server->send(req);
        ASSERT_TRUE(m_server->waitFor(
            [seq](const std::vector<Packet>& v) {
                for (const Packet& p : v)
                    if (p.kind == 0x84 && p.seq == seq)
                        return true;
                return false;
            },
            2000));
        bool acked = false;
        for (const Packet& p : m_server->received()) {
            // The client acknowledges each packet with a kind 0x44 packet of the same seq and no
            // parameters, before its kind 0x84 answer carrying result and id.
            acked |= p.kind == 0x44 && p.seq == seq && p.params.empty();
            if (p.kind == 0x84 && p.seq == seq) {
                ASSERT_EQ(p.params.size(), 2u);
                EXPECT_EQ(readBe32(p.params[0]), c.result) << "seq " << seq;
                EXPECT_EQ(readBe32(p.params[1]), c.serverId) << "seq " << seq;
                EXPECT_EQ(p.command, 12);
            }
        }
        EXPECT_TRUE(acked);
    }
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_UDP_RECV, 1000, &e));
    EXPECT_EQ(e.status, 5);
    uint8_t buf[16];
    netc_endpoint src{};
    // Only the valid datagram was queued: one receive returns "hello" from port 4242, host .9, and
    // the next returns VSOCK_NO_DATA.
    EXPECT_EQ(vsock_remoteClientRecvUdp(0, buf, sizeof buf, &src), 5);
    EXPECT_EQ(std::memcmp(buf, "hello", 5), 0);
    EXPECT_EQ(src.port, 4242);
    EXPECT_EQ(src.addr.addr[3], 9);
    EXPECT_EQ(vsock_remoteClientRecvUdp(0, buf, sizeof buf, &src), VSOCK_NO_DATA);
}

TEST_F(VsockRemoteClientTest, AcceptAnswerMakesAConnectionAndConnectReportsForeignIds)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createTcp(NETC_PROTO_TCP_SERVER), 0);
    m_server->setBehaviour(1, 7, answerWith({be32(300), be32(100), endpointWire(6000, 77)}));
    netc_endpoint peer{};
    EXPECT_EQ(vsock_remoteClientAccept(0, &peer, 1000), VSOCK_PENDING);
    Event e{};
    ASSERT_TRUE(EventLog::instance().waitFor(0, NETC_EVENT_ACCEPT, 2000, &e));
    EXPECT_EQ(e.status, VSOCK_SOCKET_COUNT - 1);
    EXPECT_EQ(peer.port, 6000);
    EXPECT_EQ(peer.addr.addr[3], 77);
    vsock_sock_manage* rec = nullptr;
    vsock_remoteClientGetSocketManage(&rec);
    const vsock_sock_elem* conn = vsock_sockManageGetSocket(rec, e.status);
    EXPECT_EQ(conn->kind, VSOCK_KIND_ACCEPTED);
    EXPECT_EQ(conn->hostSlot, 300);

    // The listening socket cannot go while its connection is open.
    m_server->setBehaviour(1, 8, answerWith({be32(VSOCK_ERR_STATE), be32(999)}));
    // The connect answer names id 999, not this socket's id; the event still reports its result on
    // the accepted socket. The connection is deleted before its listening socket 0.
    EXPECT_EQ(vsock_remoteClientConnect(e.status, &peer, 100), VSOCK_PENDING);
    Event c{};
    ASSERT_TRUE(EventLog::instance().waitFor(e.status, NETC_EVENT_CONNECT, 2000, &c));
    EXPECT_EQ(c.status, VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_remoteClientDeleteSock(e.status), 0);
    EXPECT_EQ(vsock_remoteClientDeleteSock(0), 0);
}

TEST_F(VsockRemoteClientTest, AnswersWithoutResultCompleteWithZero)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(createUdp(), 0);
    netc_addr group{};
    group.family = NETC_FAMILY_IPV4;
    // Abort and the two multicast calls get answers of -7, -1 and no parameters. These handlers
    // read nothing, so each call returns 0.
    m_server->setBehaviour(1, 10, answerWith({be32(-7)}));
    m_server->setBehaviour(1, 17, answerWith({be32(-1)}));
    m_server->setBehaviour(1, 18, answerWith({}));
    EXPECT_EQ(vsock_remoteClientAbort(0), 0);
    EXPECT_EQ(vsock_remoteClientAddMulticastAddr(1, &group), 0);
    EXPECT_EQ(vsock_remoteClientDelMulticastAddr(1, &group), 0);
    EXPECT_EQ(vsock_remoteClientRslvHostAddr(0, "example", nullptr, 0), 0);
    for (const Packet& p : m_server->received()) {
        if (p.kind == 2 && p.command == 19) {
            // The host name travels as the second parameter of the kind 2, command 19 request,
            // without a terminating zero.
            EXPECT_EQ(p.params.at(1), (Bytes{'e', 'x', 'a', 'm', 'p', 'l', 'e'}));
        }
    }
    EXPECT_TRUE(poolRecovers(2000));
}

TEST_F(VsockRemoteClientTest, FailedStartLeavesNoSemaphoresAndCanBeRetried)
{
    useFastClock(20);
    // Counts free semaphores by creating them until creation fails, then deleting them all. A leak
    // shows up as a lower count.
    auto freeSemaphores = [] {
        std::vector<uint16_t> ids;
        const T_OSW_SEM_DEF def = {0, 0, 1, "PROBE"};
        uint16_t id = 0;
        while (oswrap_AcreSem(&id, &def) == 0)
            ids.push_back(id);
        for (uint16_t i : ids)
            oswrap_DelSem(i);
        return ids.size();
    };
    // Start requests are never answered, so two starts time out and leave the state STOPPED with
    // the semaphore count unchanged. A later start succeeds, and starting again sends nothing, so
    // three start requests reach the server in all.
    m_server->setBehaviour(1, 0, Behaviour{Reply::Never, 0, nullptr, nullptr});
    EXPECT_EQ(startClient(), VSOCK_ERR_TIMEOUT);
    EXPECT_EQ(vsock_remoteClientGetModuleState(), VSOCK_REMOTE_STOPPED);
    const size_t afterFirst = freeSemaphores();
    EXPECT_EQ(startClient(), VSOCK_ERR_TIMEOUT);
    EXPECT_EQ(freeSemaphores(), afterFirst);
    m_server->setBehaviour(1, 0, Behaviour{});
    EXPECT_EQ(startClient(), 0);
    EXPECT_EQ(freeSemaphores(), afterFirst);
    EXPECT_EQ(vsock_remoteClientGetModuleState(), VSOCK_REMOTE_READY);
    EXPECT_EQ(startClient(), 0); // already started: nothing sent
    EXPECT_EQ(m_server->countRequests(1, 0), 3);
}

TEST_F(VsockRemoteClientTest, RestartKeepsNumberingRequests)
{
    ASSERT_EQ(startClient(), 0);
    ASSERT_EQ(vsock_remoteClientReinitModule(), 0);
    EXPECT_EQ(vsock_remoteClientGetModuleState(), VSOCK_REMOTE_READY);
    vsock_remoteClientEndModule();
    std::vector<uint32_t> seqs;
    // Kinds below 0x40 select the client's own requests, leaving out acknowledgements and answers.
    // Their seqs must be consecutive, so reinit and end continue the numbering instead of
    // restarting it.
    for (const Packet& p : m_server->received())
        if (p.kind < 0x40)
            seqs.push_back(p.seq);
    ASSERT_EQ(seqs.size(), 3u);
    EXPECT_EQ(seqs[1], seqs[0] + 1);
    EXPECT_EQ(seqs[2], seqs[1] + 1);
}

// Every answer handler of the category table refuses an answer one byte
// short of what it reads: the last fixed-size parameter it needs is cut by
// one byte. Handlers that read no parameter have no check and are listed.
TEST(VsockRemoteAnswerChecks, EveryHandlerRefusesAnAnswerOneByteShort)
{
    // The client exposes one category table. Each handler that reads no parameters must have a
    // null check; every other handler's check must accept its full case and refuse the case cut by
    // one byte.
    const VSOCK_CATEGORY* table = nullptr;
    uint16_t count = 0;
    ASSERT_EQ(vsock_remoteClientGetCatTable(0, &table, &count), VSOCK_OK);
    ASSERT_EQ(count, 1);
    const Bytes ok = be32(0);
    const Bytes id = be32(101);
    const Bytes endpoint(sizeof(VSOCK_ENDPOINT), 0);
    const Bytes data{1, 2, 3};
    // Copies the bytes and drops the last one, making a parameter one byte short.
    const auto cut = [](Bytes b) {
        b.pop_back();
        return b;
    };
    struct Case
    {
        uint8_t command;
        uint8_t kind;
        std::vector<Bytes> full; // what the handler reads on success
        std::vector<Bytes> shortOne;
    };
    const std::vector<Case> cases = {
        {0, 1, {ok}, {cut(ok)}},
        {1, 1, {ok}, {cut(ok)}},
        {2, 1, {ok}, {cut(ok)}},
        {3, 1, {ok, id}, {ok, cut(id)}}, // create
        {4, 1, {ok}, {cut(ok)}}, // delete
        {5, 1, {ok}, {cut(ok)}}, // set option
        {5, 2, {ok}, {cut(ok)}}, // get option
        {6, 2, {ok}, {cut(ok)}}, // status
        {7, 1, {ok, id, endpoint}, {ok, id, cut(endpoint)}}, // accept
        {8, 1, {ok, id}, {ok, cut(id)}}, // connect
        {9, 1, {ok}, {cut(ok)}}, // shutdown
        {11, 1, {ok, id}, {ok, cut(id)}}, // send TCP
        {11, 2, {ok, id, data}, {ok, cut(id), data}}, // receive TCP
        {12, 1, {ok, id}, {ok, cut(id)}}, // send UDP
        {12, 2, {ok}, {cut(ok)}}, // UDP get
    };
    const std::set<std::pair<int, int>> readNothing = {{10, 1}, {14, 1}, {14, 2}, {15, 1}, {15, 2},
                                                       {16, 1}, {16, 2}, {17, 1}, {18, 1}, {19, 1}};
    // Builds parameter views that point into the case's Bytes. The cases outlive the loop, so the
    // pointers stay valid while check reads them.
    const auto views = [](const std::vector<Bytes>& params) {
        std::vector<VSOCK_PARAM_VIEW> v;
        for (const Bytes& b : params)
            v.push_back(VSOCK_PARAM_VIEW{static_cast<uint16_t>(b.size()), 0, b.data()});
        return v;
    };
    int checked = 0;
    const VSOCK_CATEGORY& cat = table[0];
    for (uint8_t command = 0; command < cat.count; ++command) {
        for (uint8_t kind : {1, 2}) {
            const VSOCK_CMD_ENTRY& e = cat.entries[command];
            const VSOCK_CMD_HANDLER* h = kind == 1 ? e.kind1 : e.kind2;
            if (h == nullptr || h->answer == nullptr)
                continue;
            SCOPED_TRACE(testing::Message() << "command " << int(command) << " kind " << int(kind));
            if (readNothing.count({command, kind}) != 0) {
                EXPECT_EQ(h->check, nullptr);
                continue;
            }
            const auto it = std::find_if(cases.begin(), cases.end(), [&](const Case& c) {
                return c.command == command && c.kind == kind;
            });
            ASSERT_NE(it, cases.end()) << "no case for this handler";
            ASSERT_NE(h->check, nullptr);
            const auto full = views(it->full);
            const auto shortOne = views(it->shortOne);
            EXPECT_EQ(h->check(full.data(), static_cast<uint32_t>(full.size())), VSOCK_OK);
            EXPECT_NE(h->check(shortOne.data(), static_cast<uint32_t>(shortOne.size())), VSOCK_OK);
            ++checked;
        }
    }
    // The number checked must equal the number of cases, so every case met a handler in the table.
    EXPECT_EQ(checked, static_cast<int>(cases.size()));
}

} // namespace
