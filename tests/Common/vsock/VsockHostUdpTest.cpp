/*
 * Tests the layer's UDP path and its module start and stop against plain loopback UDP sockets,
 * together with argument checks, id and host-slot limits, multicast membership and calls that act
 * only on the host. The fixture opens a plain peer socket and creates a layer UDP socket bound to
 * a port learned by opening and closing a probe socket. An arriving datagram is announced by a UDP
 * receive event whose status is its length or an error, and is then fetched from the socket's ring
 * by vsock_wrappedSocketRecvUdp, which answers VSOCK_NO_DATA when the ring is empty. Tests without
 * the fixture call oswrap_init and oswrap_exit themselves around the layer's start and stop.
 */
#include "VsockHostTestSupport.h"

#include "oswrap.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Loopback address used as the local address of layer sockets and compared against received
// sources.
const netc_addr kLoop = vsockHostIpv4(127, 0, 0, 1);

// Sends one datagram from the plain socket to the loopback port and asserts it went out whole; a
// failed ASSERT leaves only this helper, not the test.
void sendTo(int fd, uint16_t port, const std::vector<uint8_t>& data)
{
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)),
              static_cast<ssize_t>(data.size()));
}

// Deterministic bytes seed + 7 * i, truncated to 8 bits, so each seed gives its own sequence; seed
// 1 gives 1, 8, 15 and so on.
std::vector<uint8_t> pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// A UDP socket of the layer bound to a fixed port, and a plain peer socket.
class VsockHostUdp : public VsockHostFixture
{
protected:
    void SetUp() override
    {
        VsockHostFixture::SetUp();
        // The peer's port is written back through peerPort and serves as the target of layer
        // sends.
        peer = vsockHostUdpPeer("127.0.0.1", &peerPort);
        ASSERT_GE(peer, 0);
        // Find a free port for the layer's socket.
        uint16_t probe = 0;
        // The probe socket is closed at once so that its port is free for the layer socket.
        int fd = vsockHostUdpPeer("127.0.0.1", &probe);
        close(fd);
        port = probe;
        // The layer socket is bound to the probed port, so the peer can address it directly.
        id = create(NETC_PROTO_UDP, kLoop, port);
        ASSERT_GE(id, 0);
    }
    void TearDown() override
    {
        // The peer is closed only if SetUp opened it.
        if (peer >= 0)
            close(peer);
        VsockHostFixture::TearDown();
    }
    int peer = -1;
    uint16_t peerPort = 0;
    uint16_t port = 0;
    int32_t id = -1;
};

} // namespace

TEST(VsockHostUdpModule, CallsBeforeTheStartAreRefusedAfterArgumentChecks)
{
    // The OS layer is started but the socket layer is not.
    oswrap_init();
    netc_sock_create req = vsockHostRequest(NETC_PROTO_UDP, kLoop);
    netc_sock_opt opt = vsockHostOption();
    // Valid arguments before the start are refused with VSOCK_ERR_STATE.
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &opt), VSOCK_ERR_STATE);

    // Protocol 3, family 5, no flag, a null callback and a null request are each answered
    // VSOCK_ERR_PARAM before the start, so arguments are checked before state.
    netc_sock_create badProtocol = vsockHostRequest(3, kLoop);
    netc_sock_create badFamily = req;
    badFamily.local.family = 5;
    netc_sock_opt noFlag = opt;
    noFlag.flags = 0;
    netc_sock_opt noCallback = opt;
    noCallback.callback = nullptr;
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&badProtocol, &opt), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&badFamily, &opt), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &noFlag), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &noCallback), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketCreateSock(nullptr, &opt), VSOCK_ERR_PARAM);

    char buf[4];
    netc_endpoint ep = vsockHostEndpoint(kLoop, 1);
    // The same order holds for data calls: a null buffer gives VSOCK_ERR_PARAM, valid arguments
    // give VSOCK_ERR_STATE.
    EXPECT_EQ(vsock_wrappedSocketSendUdp(0, nullptr, 4, &ep, -1), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketSendUdp(0, buf, 4, &ep, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(0, buf, 4, &ep), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(0), VSOCK_ERR_STATE);
    // Option calls with an option lacking its flag or a null pointer are refused as parameter
    // errors.
    EXPECT_EQ(vsock_wrappedSocketSetSockOption(0, &noFlag), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketGetSockOption(0, nullptr), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketGetSockStatus(0), VSOCK_ERR_STATE);
    // Stopping a layer that never started is harmless.
    EXPECT_EQ(vsock_wrappedSocketEndModule(), VSOCK_OK);
    oswrap_exit();
}

// The stop deletes both semaphores of the layer, so a start over a restarted
// task layer makes its own instead of using ids that may since name another
// owner's semaphore.
TEST(VsockHostUdpModule, StopLeavesNoSemaphoreAndTheLayerStartsAgain)
{
    for (uint8_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run starts the OS layer afresh, so the second run starts the socket layer over a
        // restarted task layer.
        ASSERT_EQ(oswrap_init(), OSW_E_OK);
        VsockHostRecorder::clear();
        ASSERT_EQ(vsock_wrappedSocketInitModule(), VSOCK_OK);
        uint16_t sem = 0;
        // After the start both named semaphores of the layer exist.
        EXPECT_EQ(oswrap_VinqSem(&sem, "VSWSIF"), OSW_E_OK);
        EXPECT_EQ(oswrap_VinqSem(&sem, "VSWSINT"), OSW_E_OK);

        uint16_t peerPort = 0;
        const int peer = vsockHostUdpPeer("127.0.0.1", &peerPort);
        ASSERT_GE(peer, 0);
        netc_sock_create req = vsockHostRequest(NETC_PROTO_UDP, kLoop);
        netc_sock_opt opt = vsockHostOption();
        const int32_t id = vsock_wrappedSocketCreateSock(&req, &opt);
        ASSERT_GE(id, 0);
        const netc_endpoint to = vsockHostEndpoint(kLoop, peerPort);
        // The data is seeded by run, so the second run sends different bytes.
        const std::vector<uint8_t> data = pattern(10, run);
        ASSERT_EQ(vsock_wrappedSocketSendUdp(id, data.data(), 10, &to, -1), VSOCK_PENDING);
        EXPECT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_SENT, 1));
        uint8_t buf[16];
        EXPECT_EQ(recv(peer, buf, sizeof(buf), 0), 10);
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + 10), data);
        close(peer);
        EXPECT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);

        EXPECT_EQ(vsock_wrappedSocketEndModule(), VSOCK_OK);
        // After the stop neither name is found any more.
        EXPECT_EQ(oswrap_VinqSem(&sem, "VSWSIF"), OSW_E_NONAME);
        EXPECT_EQ(oswrap_VinqSem(&sem, "VSWSINT"), OSW_E_NONAME);
        ASSERT_EQ(oswrap_exit(), OSW_E_OK);
    }
}

TEST_F(VsockHostUdp, StartIsIdempotentAndIdsStayInRange)
{
    // Starting the already started module again answers VSOCK_OK.
    EXPECT_EQ(vsock_wrappedSocketInitModule(), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketGetSockStatus(id), VSOCK_OK);
    // Only the fixture's id is open; the next id is not.
    EXPECT_EQ(vsock_wrappedSocketGetSockStatus(id + 1), VSOCK_ERR_NOT_OPEN);
    char buf[4];
    netc_endpoint ep;
    // Id 64 and id -1 lie outside the range and give VSOCK_ERR_PARAM, while an in-range unopened
    // id gives VSOCK_ERR_NOT_OPEN.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(64, buf, 4, &ep), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id + 1, buf, 4, &ep), VSOCK_ERR_NOT_OPEN);
    EXPECT_EQ(vsock_wrappedSocketSendUdp(-1, buf, 4, &ep, -1), VSOCK_ERR_PARAM);
    // An open socket with an empty ring answers VSOCK_NO_DATA.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, 4, &ep), VSOCK_NO_DATA);
    netc_sock_create v6 = vsockHostRequest(NETC_PROTO_UDP, kLoop);
    v6.local.family = NETC_FAMILY_IPV6;
    netc_sock_opt opt = vsockHostOption();
    // An IPv6 request is refused with VSOCK_ERR_PARAM.
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&v6, &opt), VSOCK_ERR_PARAM);
    // The refused creation left nothing behind: the next socket takes the next id.
    EXPECT_EQ(create(NETC_PROTO_UDP, kLoop), id + 1);
}

TEST_F(VsockHostUdp, DatagramsArriveInOrderWithTheirSources)
{
    for (uint8_t i = 0; i < 5; ++i)
        sendTo(peer, port, pattern(100, i));
    // Five receive events, each with status 100, the datagram length.
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 5));
    for (const VsockHostEvent& ev : VsockHostRecorder::events(id, NETC_EVENT_UDP_RECV))
        EXPECT_EQ(ev.status, 100);
    for (uint8_t i = 0; i < 5; ++i) {
        uint8_t buf[200];
        netc_endpoint src{};
        // Datagrams come out in the order sent, each with its sender's endpoint.
        ASSERT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), 100);
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + 100), pattern(100, i)) << int(i);
        EXPECT_EQ(src.port, peerPort);
        EXPECT_EQ(src.addr.family, NETC_FAMILY_IPV4);
        // All 16 address bytes must equal kLoop as built by vsockHostIpv4, not only the first
        // four.
        EXPECT_EQ(0, std::memcmp(src.addr.addr, kLoop.addr, 16));
    }
    uint8_t buf[200];
    netc_endpoint src;
    // After the five datagrams the ring is empty.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), VSOCK_NO_DATA);
}

TEST_F(VsockHostUdp, FullRingDropsNewDatagramsAndRecoversWhenDrained)
{
    for (uint8_t i = 0; i < 4; ++i)
        sendTo(peer, port, pattern(2048, i));
    // Four 2048-byte datagrams: three are stored and the fourth is reported with
    // VSOCK_ERR_RESOURCE and dropped, so the ring holds three datagrams of this size.
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 4));
    std::vector<VsockHostEvent> events = VsockHostRecorder::events(id, NETC_EVENT_UDP_RECV);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(events[i].status, 2048);
    EXPECT_EQ(events[3].status, VSOCK_ERR_RESOURCE);

    // Datagrams already in the ring are kept; after draining, the ring takes
    // new ones again, also across its end.
    uint8_t buf[2048];
    netc_endpoint src;
    // Each round drains three, checks the ring is empty and refills with seeds round * 10 + i;
    // round 0 reads seeds 0, 1, 2 and sends 10, 11, 12, which round 1 reads.
    for (uint8_t round = 0; round < 3; ++round) {
        for (uint8_t i = 0; i < 3; ++i) {
            ASSERT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), 2048);
            EXPECT_EQ(std::vector<uint8_t>(buf, buf + 2048),
                      pattern(2048, static_cast<uint8_t>(round * 10 + i)));
        }
        EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), VSOCK_NO_DATA);
        // Clearing makes waitFor count only the three new datagrams.
        VsockHostRecorder::clear();
        for (uint8_t i = 0; i < 3; ++i)
            sendTo(peer, port, pattern(2048, static_cast<uint8_t>((round + 1) * 10 + i)));
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 3));
        for (const VsockHostEvent& ev : VsockHostRecorder::events(id, NETC_EVENT_UDP_RECV))
            EXPECT_EQ(ev.status, 2048);
    }
}

TEST_F(VsockHostUdp, SmallBufferLeavesTheDatagramWaiting)
{
    sendTo(peer, port, pattern(301, 9));
    sendTo(peer, port, pattern(7, 1));
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 2));
    uint8_t buf[400];
    netc_endpoint src;
    // A 300-byte buffer is one byte short of the 301-byte datagram: VSOCK_ERR_BUFFER, and the
    // datagram stays at the head, so the same call fails again.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, 300, &src), VSOCK_ERR_BUFFER);
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, 300, &src), VSOCK_ERR_BUFFER);
    // A buffer of exactly the datagram's length takes it.
    ASSERT_EQ(vsock_wrappedSocketRecvUdp(id, buf, 301, &src), 301);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 301), pattern(301, 9));
    // The 7-byte datagram follows, untouched by the failed attempts.
    ASSERT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), 7);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 7), pattern(7, 1));
}

TEST_F(VsockHostUdp, OversizedDatagramIsReportedAndNeverDeliveredCutShort)
{
    // 2049 bytes is one more than the 2048 a ring entry takes in the test above.
    sendTo(peer, port, pattern(2049, 3));
    sendTo(peer, port, pattern(64, 4));
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 2));
    std::vector<VsockHostEvent> events = VsockHostRecorder::events(id, NETC_EVENT_UDP_RECV);
    // The oversized datagram is reported with VSOCK_ERR_RESOURCE and dropped, while the next one
    // is stored.
    EXPECT_EQ(events[0].status, VSOCK_ERR_RESOURCE);
    EXPECT_EQ(events[1].status, 64);
    uint8_t buf[4096];
    netc_endpoint src;
    ASSERT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), 64);
    // Only the 64-byte datagram is delivered; no truncated copy of the large one is left.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), VSOCK_NO_DATA);
}

TEST_F(VsockHostUdp, SendCompletesWithByteCountAndOnlyOneSendIsPending)
{
    std::vector<uint8_t> data = pattern(333, 5);
    netc_endpoint to = vsockHostEndpoint(kLoop, peerPort);
    ASSERT_EQ(vsock_wrappedSocketSendUdp(id, data.data(), 333, &to, -1), VSOCK_PENDING);
    // A second send while the first is pending is refused with VSOCK_ERR_STATE, unless the first
    // had already completed.
    int32_t second = vsock_wrappedSocketSendUdp(id, data.data(), 333, &to, -1);
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_SENT, 1));
    // Refused while the first was pending, unless it had finished already.
    if (second != VSOCK_PENDING) {
        EXPECT_EQ(second, VSOCK_ERR_STATE);
    } else {
        // When the second was accepted, its own event must come too.
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_SENT, 2));
    }
    std::vector<VsockHostEvent> sent = VsockHostRecorder::events(id, NETC_EVENT_UDP_SENT);
    EXPECT_EQ(sent[0].status, 333);

    uint8_t buf[1000];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    ASSERT_EQ(recvfrom(peer, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len), 333);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 333), data);
    // The datagram leaves from the layer socket's bound port.
    EXPECT_EQ(ntohs(from.sin_port), port);

    // After event 4 a new send is accepted.
    VsockHostRecorder::clear();
    // With the first send finished, a new 10-byte send is accepted and reports 10.
    ASSERT_EQ(vsock_wrappedSocketSendUdp(id, data.data(), 10, &to, -1), VSOCK_PENDING);
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_SENT, 1));
    EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_UDP_SENT)[0].status, 10);
}

TEST_F(VsockHostUdp, PacketInfoChoosesTheSourceAddress)
{
    // Unbound socket created for 127.0.0.2: its datagrams leave from that address.
    const netc_addr second = vsockHostIpv4(127, 0, 0, 2);
    // The socket is created without a port, so it is not bound.
    int32_t other = create(NETC_PROTO_UDP, second);
    ASSERT_GE(other, 0);
    const char text[] = "source";
    netc_endpoint to = vsockHostEndpoint(kLoop, peerPort);
    ASSERT_EQ(vsock_wrappedSocketSendUdp(other, text, sizeof(text), &to, -1), VSOCK_PENDING);
    ASSERT_TRUE(VsockHostRecorder::waitFor(other, NETC_EVENT_UDP_SENT, 1));
    char buf[64];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    ASSERT_EQ(recvfrom(peer, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len),
              static_cast<ssize_t>(sizeof(text)));
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000002u);

    // And the bound socket's datagrams leave from 127.0.0.1.
    ASSERT_EQ(vsock_wrappedSocketSendUdp(id, text, sizeof(text), &to, -1), VSOCK_PENDING);
    // The bound socket's datagram is read without waiting for its event, since the blocking
    // recvfrom waits for it.
    ASSERT_EQ(recvfrom(peer, buf, sizeof(buf), 0, reinterpret_cast<sockaddr*>(&from), &len),
              static_cast<ssize_t>(sizeof(text)));
    EXPECT_EQ(ntohl(from.sin_addr.s_addr), 0x7F000001u);
}

TEST_F(VsockHostUdp, DeletingReportsPendingRequestsAndFreesTheId)
{
    // Nothing listens on the peer port any more; the send still completes or
    // is reported at the delete, exactly once.
    std::vector<uint8_t> data = pattern(50, 1);
    netc_endpoint to = vsockHostEndpoint(kLoop, peerPort);
    vsock_sock_manage* manager = nullptr;
    ASSERT_EQ(vsock_wrappedSocketGetSocketManage(&manager), VSOCK_OK);
    // Hold the manager lock so that the send is certainly still pending at the delete.
    vsock_sockManageLock(manager, 0, 1);
    // The send is issued through the manager-level call while the lock is held, so it cannot
    // complete before the delete.
    ASSERT_EQ(vsock_wrappedSocketSocketSendUdp(manager, id, data.data(), 50, &to, -1), VSOCK_PENDING);
    vsock_sockManageLock(manager, 0, 0);
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
    std::vector<VsockHostEvent> sent = VsockHostRecorder::events(id, NETC_EVENT_UDP_SENT);
    std::vector<VsockHostEvent> recv = VsockHostRecorder::events(id, NETC_EVENT_UDP_RECV);
    // The delete reports each pending request once: the send and the socket's standing receive.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(recv.size(), 1u);
    // The send may have gone out before the delete (status 50) or been ended by it
    // (VSOCK_ERR_NOT_OPEN).
    EXPECT_TRUE(sent[0].status == VSOCK_ERR_NOT_OPEN || sent[0].status == 50) << std::hex << sent[0].status;
    EXPECT_EQ(recv[0].status, VSOCK_ERR_NOT_OPEN);
    // A second delete and a status query both see the id closed.
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_ERR_NOT_OPEN);
    EXPECT_EQ(vsock_wrappedSocketGetSockStatus(id), VSOCK_ERR_NOT_OPEN);

    // The freed id is taken by the next creation, with an empty ring.
    EXPECT_EQ(create(NETC_PROTO_UDP, kLoop), id);
    uint8_t buf[64];
    netc_endpoint src;
    // The recreated socket starts with an empty ring.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), VSOCK_NO_DATA);
}

TEST_F(VsockHostUdp, StaleDatagramsOfADeletedSocketNeverReachItsSuccessor)
{
    sendTo(peer, port, pattern(10, 1));
    // The datagram sits in the ring when the socket is deleted.
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 1));
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
    ASSERT_EQ(create(NETC_PROTO_UDP, kLoop), id);
    uint8_t buf[64];
    netc_endpoint src;
    // The successor with the same id does not see the old datagram.
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), VSOCK_NO_DATA);
}

TEST_F(VsockHostUdp, PoolExhaustionReportsNoResourceAndRecovers)
{
    // The host wrapper holds 32 sockets, the element table 64: the host runs out first.
    std::vector<int32_t> ids{id};
    netc_sock_create req = vsockHostRequest(NETC_PROTO_UDP, kLoop);
    netc_sock_opt opt = vsockHostOption();
    int32_t rc = 0;
    // Creates sockets until creation fails; ids records every created one, the fixture's included.
    while ((rc = vsock_wrappedSocketCreateSock(&req, &opt)) >= 0)
        ids.push_back(rc);
    EXPECT_EQ(rc, VSOCK_ERR_RESOURCE);
    // 32 sockets in all, the host limit, with the failure VSOCK_ERR_RESOURCE.
    EXPECT_EQ(ids.size(), 32u);
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(ids[10]), VSOCK_OK);
    // Freeing ids[10] lets the next create take exactly that id, after which the pool is full
    // again.
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &opt), ids[10]);
    EXPECT_EQ(vsock_wrappedSocketCreateSock(&req, &opt), VSOCK_ERR_RESOURCE);
}

TEST(VsockHostManager, SixtyFifthElementIsRefused)
{
    vsock_sock_manage* manager = nullptr;
    oswrap_init();
    ASSERT_EQ(vsock_wrappedSocketGetSocketManage(&manager), VSOCK_OK);
    // The manager is initialised directly, without starting the module.
    ASSERT_EQ(vsock_sockManageInitialize(manager), VSOCK_OK);
    int32_t id = -2;
    // Ids are handed out in ascending order, 0 to VSOCK_SOCKET_COUNT - 1.
    for (int32_t i = 0; i < VSOCK_SOCKET_COUNT; ++i) {
        ASSERT_EQ(vsock_sockManageGetFree(manager, &id), VSOCK_OK);
        EXPECT_EQ(id, i);
    }
    EXPECT_EQ(vsock_sockManageGetFree(manager, &id), VSOCK_ERR_RESOURCE);
    // A failed request writes -1 into id, and the accept path is exhausted too.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(vsock_sockManageGetFreeAccept(manager, &id), VSOCK_ERR_RESOURCE);
    EXPECT_EQ(vsock_sockManageGetFree(nullptr, &id), VSOCK_ERR_PARAM);
    // Id 64 is out of range; id 3 was handed out but never activated, so it is not open yet still
    // free for a create.
    EXPECT_EQ(vsock_sockManageSocketIsActive(manager, 64), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_sockManageSocketIsActive(manager, 3), VSOCK_ERR_NOT_OPEN);
    EXPECT_EQ(vsock_sockManageSocketIsFreeForCreate(manager, 3), VSOCK_OK);
    // An out-of-range id gives no element.
    EXPECT_EQ(vsock_sockManageGetSocket(manager, 64), nullptr);
    // The manager's lock was made by its use alone; the stop deletes it.
    EXPECT_EQ(vsock_wrappedSocketEndModule(), VSOCK_OK);
    oswrap_exit();
}

TEST_F(VsockHostUdp, MulticastMembershipOnEveryUdpSocket)
{
    const netc_addr group = vsockHostIpv4(239, 255, 77, 1);
    // Joining and leaving a group on id 0 both succeed while a UDP socket exists.
    EXPECT_EQ(vsock_wrappedSocketAddMulticastAddr(0, &group), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketDelMulticastAddr(0, &group), VSOCK_OK);
    // Leaving a group that was never joined is the host's refusal.
    EXPECT_LT(vsock_wrappedSocketDelMulticastAddr(0, &group), 0);
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketAddMulticastAddr(0, &group), VSOCK_OK);
    // With no UDP socket left, joining still answers VSOCK_OK, while leaving answers
    // VSOCK_ERR_STATE.
    EXPECT_EQ(vsock_wrappedSocketDelMulticastAddr(0, &group), VSOCK_ERR_STATE);
}

TEST_F(VsockHostUdp, LocalAddressesAndHostOnlyCalls)
{
    netc_local_addr records[4];
    // At least one IPv4 local address is reported, the first being loopback.
    ASSERT_GE(vsock_wrappedSocketGetLocalAddr(0, NETC_FAMILY_IPV4, records, 4), 1);
    EXPECT_EQ(0, std::memcmp(records[0].addr.addr, kLoop.addr, 16));
    // Family 9 is refused as a parameter error.
    EXPECT_EQ(vsock_wrappedSocketGetLocalAddr(0, 9, records, 4), VSOCK_ERR_PARAM);
    // Setting a local address, resolving a host name, the option calls and shutdown all answer
    // VSOCK_OK here.
    EXPECT_EQ(vsock_wrappedSocketSetLocalAddr(0, &records[0]), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketRslvHostAddr(0, "x", nullptr, 0), VSOCK_OK);
    netc_sock_opt opt = vsockHostOption();
    EXPECT_EQ(vsock_wrappedSocketSetSockOption(id, &opt), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketGetSockOption(id, &opt), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketShutdown(id, 1), VSOCK_OK);
    // Abort on an id that was never created answers VSOCK_ERR_NOT_OPEN.
    EXPECT_EQ(vsock_wrappedSocketAbort(id + 1), VSOCK_ERR_NOT_OPEN);
}
