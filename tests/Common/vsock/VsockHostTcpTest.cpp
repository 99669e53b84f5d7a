/*
 * Tests the layer's TCP client and server paths against real loopback sockets of the host. Each
 * test creates layer sockets through the fixture's create helper, drives them with the wrapped
 * socket calls, and checks both the return codes and the events VsockHostRecorder collects per id
 * and event kind. An asynchronous result comes back as VSOCK_PENDING followed by one event whose
 * status carries the byte count, the new id or a negative error. Short sleeps give room for a
 * second event, and the tests check that none arrives. The fixture collects plain descriptors in
 * fds and closes them before the base teardown; the last test skips the wrapped API and drives the
 * host handler on a hand-built manager record.
 */
#include "VsockHostTestSupport.h"

#include "vsock_sockInternal.h"
#include "vsock_wrap.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Loopback address used both as the local address of every layer socket here and as the target of
// their connects and sends.
const netc_addr kLoop = vsockHostIpv4(127, 0, 0, 1);

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Opens a blocking plain TCP connection to the given loopback port and returns its descriptor, or
// -1 after closing the socket when connect fails, so callers test the result with >= 0.
int plainConnect(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin)) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The five-second receive timeout makes accept return -1 instead of blocking forever when no
// connection arrives, because on Linux SO_RCVTIMEO also bounds accept.
int acceptWithTimeout(int listener)
{
    timeval tv{5, 0};
    setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    return accept(listener, nullptr, nullptr);
}

class VsockHostTcp : public VsockHostFixture
{
protected:
    // Closes every kept descriptor first, then lets the base fixture stop the layer.
    void TearDown() override
    {
        for (int fd : fds)
            close(fd);
        VsockHostFixture::TearDown();
    }
    // Records only non-negative descriptors and hands the value back unchanged, so a call can be
    // wrapped inline and a failure value still reaches the caller's check.
    int keep(int fd)
    {
        if (fd >= 0)
            fds.push_back(fd);
        return fd;
    }
    // A layer client connected to a plain listener; returns the client id and the accepted plain socket.
    int32_t connectedClient(int* peer)
    {
        // The listener helper writes its port back through &port, and the client connects to that
        // port.
        uint16_t port = 0;
        int listener = keep(vsockHostTcpListener("127.0.0.1", &port));
        int32_t id = create(NETC_PROTO_TCP_CLIENT, kLoop);
        to = vsockHostEndpoint(kLoop, port);
        // The connect may finish at once or later by event; both paths must end in VSOCK_OK.
        // EXPECT is used rather than ASSERT because gtest's ASSERT only works in functions
        // returning void.
        int32_t rc = vsock_wrappedSocketConnect(id, &to, 2000);
        if (rc == VSOCK_PENDING) {
            EXPECT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_CONNECT, 1));
            EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_CONNECT)[0].status, VSOCK_OK);
        } else {
            EXPECT_EQ(rc, VSOCK_OK);
        }
        *peer = keep(acceptWithTimeout(listener));
        EXPECT_GE(*peer, 0);
        return id;
    }
    // Plain descriptors closed in TearDown; tests that close one themselves must erase it here.
    std::vector<int> fds;
    // Endpoint handed to the connect in connectedClient, held as a member so it lives as long as
    // the fixture.
    netc_endpoint to{};
};

} // namespace

TEST_F(VsockHostTcp, ConnectInProgressReportsOnceAndThenAnswersConnectedAtOnce)
{
    uint16_t port = 0;
    keep(vsockHostTcpListener("127.0.0.1", &port));
    int32_t id = create(NETC_PROTO_TCP_CLIENT, kLoop);
    netc_endpoint peer = vsockHostEndpoint(kLoop, port);
    int32_t rc = vsock_wrappedSocketConnect(id, &peer, 2000);
    // Linux completes even a loopback connect asynchronously; a host that
    // connects at once answers 0 and reports nothing.
    if (rc == VSOCK_PENDING) {
        // On the pending path exactly the one connect event must arrive and carry VSOCK_OK.
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_CONNECT, 1));
        EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_CONNECT)[0].status, VSOCK_OK);
    } else {
        ASSERT_EQ(rc, VSOCK_OK);
    }
    // Once connected, asking again for the same peer answers VSOCK_OK directly.
    EXPECT_EQ(vsock_wrappedSocketConnect(id, &peer, 2000), VSOCK_OK);
    sleepMs(100); // time for a second report, never to come
    // Expected count traced from the first answer: one event when it was VSOCK_PENDING, none when
    // it was VSOCK_OK at once.
    EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_CONNECT).size(), rc == VSOCK_PENDING ? 1u : 0u);
}

TEST_F(VsockHostTcp, RefusedConnectReportsStateErrorAndLeavesClientIdle)
{
    // Nothing is expected to listen on the port from vsockHostFreePort, so the host refuses the
    // connect.
    netc_endpoint peer = vsockHostEndpoint(kLoop, vsockHostFreePort());
    int32_t id = create(NETC_PROTO_TCP_CLIENT, kLoop);
    int32_t rc = vsock_wrappedSocketConnect(id, &peer, 2000);
    if (rc == VSOCK_PENDING) {
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_CONNECT, 1));
        // A refusal surfaces as VSOCK_ERR_STATE, either as the event's status or as the direct
        // return.
        EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_CONNECT)[0].status, VSOCK_ERR_STATE);
    } else {
        EXPECT_EQ(rc, VSOCK_ERR_STATE);
    }
    // Idle again: the next request is a new attempt at the host (which fails
    // again, at once or by event), not an answer from a stale state.
    VsockHostRecorder::clear();
    rc = vsock_wrappedSocketConnect(id, &peer, 2000);
    if (rc == VSOCK_PENDING) {
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_CONNECT, 1));
        // The second attempt is only required to fail with some negative status.
        EXPECT_LT(VsockHostRecorder::events(id, NETC_EVENT_CONNECT)[0].status, 0);
    } else {
        EXPECT_LT(rc, 0);
    }
    // The delete succeeds after the failed connects, so no connection is left counted as open.
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
}

TEST_F(VsockHostTcp, ConnectThatCannotCompleteTimesOutAndDeleteReportsIt)
{
    // A listener whose only queue place is taken drops further handshakes.
    uint16_t port = 0;
    int listener = keep(vsockHostTcpListener("127.0.0.1", &port, 0));
    ASSERT_GE(listener, 0);
    std::vector<int> fillers;
    // Two nonblocking connects fill the listener's queue; their results are not checked because a
    // nonblocking connect normally answers EINPROGRESS.
    for (int i = 0; i < 2; ++i) {
        int fd = keep(socket(AF_INET, SOCK_STREAM, 0));
        fcntl(fd, F_SETFL, O_NONBLOCK);
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        sin.sin_port = htons(port);
        sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
    }
    // The first filler's handshake completes into the queue.
    pollfd first{fds[fds.size() - 2], POLLOUT, 0};
    ASSERT_EQ(poll(&first, 1, 5000), 1);
    netc_endpoint peer = vsockHostEndpoint(kLoop, port);
    int32_t id = create(NETC_PROTO_TCP_CLIENT, kLoop);
    // A connect with a 100 time limit stays pending, and repeating it while pending answers
    // VSOCK_PENDING again, not a new attempt.
    ASSERT_EQ(vsock_wrappedSocketConnect(id, &peer, 100), VSOCK_PENDING);
    EXPECT_EQ(vsock_wrappedSocketConnect(id, &peer, 100), VSOCK_PENDING);
    // The clock moves by 200, past the 100 given to the connect.
    vsockHostAdvanceClock(200);
    // A connect event here means the host accepted the handshake, so the timeout cannot be
    // observed and the test is skipped.
    if (!VsockHostRecorder::events(id, NETC_EVENT_CONNECT).empty())
        GTEST_SKIP() << "the host completed the handshake after all";
    // The same request repeated after its limit has passed is answered VSOCK_ERR_TIMEOUT.
    EXPECT_EQ(vsock_wrappedSocketConnect(id, &peer, 100), VSOCK_ERR_TIMEOUT);

    int32_t second = create(NETC_PROTO_TCP_CLIENT, kLoop);
    ASSERT_EQ(vsock_wrappedSocketConnect(second, &peer, -1), VSOCK_PENDING);
    // Deleting a client whose connect is pending reports that connect during the delete itself,
    // since the events are read right after it returns.
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(second), VSOCK_OK);
    std::vector<VsockHostEvent> events = VsockHostRecorder::events(second, NETC_EVENT_CONNECT);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].status, VSOCK_ERR_NOT_OPEN);
}

// The first send finds the host's send buffer full (nothing goes out at
// once) and the reader is slow: the request keeps every unsent byte and
// completes only when all of them are gone.
TEST_F(VsockHostTcp, LargeSendThroughSlowReaderArrivesWholeWithOneCompletion)
{
    int peer = -1;
    int32_t id = connectedClient(&peer);
    ASSERT_GE(peer, 0);
    // Both the peer's receive buffer and the layer socket's send buffer are shrunk to 4096 so the
    // kernel absorbs little of the later send.
    int small = 4096;
    setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    vsock_sock_manage* manager = nullptr;
    ASSERT_EQ(vsock_wrappedSocketGetSocketManage(&manager), VSOCK_OK);
    // Reaches the host descriptor through the element's hostSlot and the wrapper's slot table.
    const int fd = vsock_wrapGetSlot(vsock_sockManageGetSocket(manager, id)->hostSlot)->sock;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
    std::vector<uint8_t> filler(1024, 0xEE);
    size_t prefilled = 0;
    // Fills the send buffer with 1024-byte nonblocking sends until one fails; MSG_NOSIGNAL avoids
    // SIGPIPE, and prefilled counts the bytes the reader will see before the test data.
    for (ssize_t n; (n = send(fd, filler.data(), filler.size(), MSG_DONTWAIT | MSG_NOSIGNAL)) > 0;)
        prefilled += static_cast<size_t>(n);
    // EAGAIN confirms the loop ended because the buffer is full, not on another error.
    ASSERT_EQ(errno, EAGAIN);

    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    ASSERT_EQ(vsock_wrappedSocketSendTcp(id, data.data(), 100000, -1), VSOCK_PENDING);
    sleepMs(50);
    // With nothing read yet, a completion event would mean the request finished before all 100000
    // bytes left.
    EXPECT_TRUE(VsockHostRecorder::events(id, NETC_EVENT_TCP_SENT).empty())
        << "completed before the reader read";

    std::vector<uint8_t> got;
    // Reads 1024 bytes at a time with a 1 ms pause, until prefilled plus 100000 bytes arrived or
    // recv fails or times out after five seconds.
    std::thread reader([&] {
        uint8_t buf[1024];
        timeval tv{5, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        while (got.size() < prefilled + data.size()) {
            ssize_t n = recv(peer, buf, sizeof(buf), 0);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
            sleepMs(1);
        }
    });
    // The reader is joined first, so the event check below runs after all bytes were read.
    reader.join();
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_TCP_SENT, 1));
    sleepMs(50); // time for a second completion, never to come
    std::vector<VsockHostEvent> sent = VsockHostRecorder::events(id, NETC_EVENT_TCP_SENT);
    ASSERT_EQ(sent.size(), 1u);
    // The single completion carries the full requested length, not the size of any partial write.
    EXPECT_EQ(sent[0].status, 100000);
    ASSERT_EQ(got.size(), prefilled + data.size());
    // The test data is compared after skipping the prefilled filler bytes at the front of the
    // stream.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin() + static_cast<long>(prefilled)));
}

TEST_F(VsockHostTcp, ReceiveDeliversDataThenZeroWhenThePeerCloses)
{
    int peer = -1;
    int32_t id = connectedClient(&peer);
    char buf[64] = {};
    // A 64-byte receive with no data available stays pending.
    ASSERT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), -1), VSOCK_PENDING);
    // A second request of the same kind waits its turn.
    char other[8];
    // A second receive of the same kind while the first is pending is also answered VSOCK_PENDING.
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(id, other, sizeof(other), -1), VSOCK_PENDING);
    ASSERT_EQ(send(peer, "hello", 5, 0), 5);
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_TCP_RECV, 1));
    // Status 5 is the number of bytes written into the first request's buffer.
    EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_TCP_RECV)[0].status, 5);
    EXPECT_EQ(std::string(buf, 5), "hello");

    ASSERT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), -1), VSOCK_PENDING);
    close(peer);
    // The peer is removed from fds so that TearDown does not close it a second time.
    fds.erase(std::find(fds.begin(), fds.end(), peer));
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_TCP_RECV, 2));
    // A receive that ends because the peer closed reports status 0.
    EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_TCP_RECV)[1].status, 0);

    // Sending to the closed peer fails with a code; the process is not killed by SIGPIPE.
    std::vector<uint8_t> data(65536, 1);
    int32_t failure = 0;
    // Up to 50 sends of 64 KiB, each with a cleared recorder; early sends may still succeed
    // because the kernel accepts data before the peer's reset arrives, and the loop stops at the
    // first negative status, whether it comes as an event or as the direct return.
    for (int i = 0; i < 50 && failure == 0; ++i) {
        VsockHostRecorder::clear();
        int32_t rc = vsock_wrappedSocketSendTcp(id, data.data(), static_cast<int32_t>(data.size()), -1);
        if (rc == VSOCK_PENDING) {
            ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_TCP_SENT, 1));
            int32_t status = VsockHostRecorder::events(id, NETC_EVENT_TCP_SENT)[0].status;
            if (status < 0)
                failure = status;
        } else {
            failure = rc;
        }
        sleepMs(10);
    }
    // The closed peer surfaces as VSOCK_ERR_STATE.
    EXPECT_EQ(failure, VSOCK_ERR_STATE);
}

TEST_F(VsockHostTcp, ReceiveTimeOutIsSeenByTheSameCallerOnly)
{
    int peer = -1;
    int32_t id = connectedClient(&peer);
    char buf[16];
    char other[16];
    // A receive with a time limit of 100 and buffer buf.
    ASSERT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), 100), VSOCK_PENDING);
    // Repeating the same call while within the limit answers VSOCK_PENDING.
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), 100), VSOCK_PENDING);
    // The clock moves by 150, past the 100 limit.
    vsockHostAdvanceClock(150);
    // A call with a different buffer is answered VSOCK_PENDING, not the timeout.
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(id, other, sizeof(other), 100), VSOCK_PENDING);
    // The call repeating the first buffer is the one answered VSOCK_ERR_TIMEOUT.
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), 100), VSOCK_ERR_TIMEOUT);
    // Dropped: a new request starts afresh and no late event reports the old one.
    ASSERT_EQ(vsock_wrappedSocketRecvTcp(id, other, sizeof(other), -1), VSOCK_PENDING);
    ASSERT_EQ(send(peer, "x", 1, 0), 1);
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_TCP_RECV, 1));
    EXPECT_EQ(other[0], 'x');
    // Exactly one receive event, for the new request; the timed-out one produced none.
    EXPECT_EQ(VsockHostRecorder::events(id, NETC_EVENT_TCP_RECV).size(), 1u);
}

TEST_F(VsockHostTcp, DeletingAConnectedClientReportsItsPendingReceive)
{
    int peer = -1;
    int32_t id = connectedClient(&peer);
    char buf[16];
    ASSERT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), -1), VSOCK_PENDING);
    // The delete reports the pending receive itself, with VSOCK_ERR_NOT_OPEN, before returning.
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
    std::vector<VsockHostEvent> recv = VsockHostRecorder::events(id, NETC_EVENT_TCP_RECV);
    ASSERT_EQ(recv.size(), 1u);
    EXPECT_EQ(recv[0].status, VSOCK_ERR_NOT_OPEN);
    // After the delete the id is no longer open for requests.
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(id, buf, sizeof(buf), -1), VSOCK_ERR_NOT_OPEN);
}

TEST_F(VsockHostTcp, ServerAcceptsAndClosesOnlyAfterItsConnections)
{
    uint16_t port = 0;
    // The listener serves only to obtain a port; it is closed so the layer's server can bind that
    // port.
    close(vsockHostTcpListener("127.0.0.1", &port));
    int32_t server = create(NETC_PROTO_TCP_SERVER, kLoop, port);
    ASSERT_GE(server, 0);
    netc_endpoint peer{};
    // An accept requested before any connection exists stays pending.
    ASSERT_EQ(vsock_wrappedSocketAccept(server, &peer, -1), VSOCK_PENDING);
    int plain = keep(plainConnect(port));
    ASSERT_GE(plain, 0);
    ASSERT_TRUE(VsockHostRecorder::waitFor(server, NETC_EVENT_ACCEPT, 1));
    // The accept event's status is the id of the new connection.
    const int32_t conn = VsockHostRecorder::events(server, NETC_EVENT_ACCEPT)[0].status;
    EXPECT_EQ(conn, VSOCK_SOCKET_COUNT - 1); // accepted connections take the highest free id
    sockaddr_in local{};
    socklen_t len = sizeof(local);
    getsockname(plain, reinterpret_cast<sockaddr*>(&local), &len);
    // The endpoint passed to accept is filled with the plain client's address, checked here by its
    // local port.
    EXPECT_EQ(peer.port, ntohs(local.sin_port));
    EXPECT_EQ(peer.addr.family, NETC_FAMILY_IPV4);

    // The connection reports through the server's callback, in both directions.
    char buf[8] = {};
    ASSERT_EQ(vsock_wrappedSocketRecvTcp(conn, buf, sizeof(buf), -1), VSOCK_PENDING);
    ASSERT_EQ(send(plain, "ping", 4, 0), 4);
    ASSERT_TRUE(VsockHostRecorder::waitFor(conn, NETC_EVENT_TCP_RECV, 1));
    EXPECT_EQ(std::string(buf, 4), "ping");
    // Sending on the accepted connection completes through the server's callback as well.
    ASSERT_EQ(vsock_wrappedSocketSendTcp(conn, "pong", 4, -1), VSOCK_PENDING);
    ASSERT_TRUE(VsockHostRecorder::waitFor(conn, NETC_EVENT_TCP_SENT, 1));
    timeval tv{2, 0};
    setsockopt(plain, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    // MSG_WAITALL with the two-second timeout waits for all four bytes.
    ASSERT_EQ(recv(plain, buf, 4, MSG_WAITALL), 4);
    EXPECT_EQ(std::string(buf, 4), "pong");

    // The server cannot be deleted while a connection it accepted is open, and it stays open after
    // the refusal.
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(server), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketGetSockStatus(server), VSOCK_OK);
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(conn), VSOCK_OK);
    // Once its connection is deleted the server's delete succeeds.
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(server), VSOCK_OK);
}

TEST_F(VsockHostTcp, DeletingAServerReportsItsOutstandingAccept)
{
    uint16_t port = 0;
    close(vsockHostTcpListener("127.0.0.1", &port));
    int32_t server = create(NETC_PROTO_TCP_SERVER, kLoop, port);
    netc_endpoint peer{};
    ASSERT_EQ(vsock_wrappedSocketAccept(server, &peer, -1), VSOCK_PENDING);
    // The pending accept is reported during the delete, with VSOCK_ERR_NOT_OPEN.
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(server), VSOCK_OK);
    std::vector<VsockHostEvent> events = VsockHostRecorder::events(server, NETC_EVENT_ACCEPT);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].status, VSOCK_ERR_NOT_OPEN);
}

TEST_F(VsockHostTcp, AcceptWithoutAFreeSocketReportsNoResourceAndClosesTheConnection)
{
    uint16_t port = 0;
    close(vsockHostTcpListener("127.0.0.1", &port));
    int32_t server = create(NETC_PROTO_TCP_SERVER, kLoop, port);
    ASSERT_GE(server, 0);
    netc_sock_create req = vsockHostRequest(NETC_PROTO_UDP, kLoop);
    netc_sock_opt opt = vsockHostOption();
    // Creates UDP sockets until creation fails, leaving no socket free for an accepted connection.
    while (vsock_wrappedSocketCreateSock(&req, &opt) >= 0) { }
    netc_endpoint peer{};
    ASSERT_EQ(vsock_wrappedSocketAccept(server, &peer, -1), VSOCK_PENDING);
    int plain = keep(plainConnect(port));
    ASSERT_GE(plain, 0);
    ASSERT_TRUE(VsockHostRecorder::waitFor(server, NETC_EVENT_ACCEPT, 1));
    // The accept reports VSOCK_ERR_RESOURCE when no socket is free for the connection.
    EXPECT_EQ(VsockHostRecorder::events(server, NETC_EVENT_ACCEPT)[0].status, VSOCK_ERR_RESOURCE);
    char c;
    timeval tv{2, 0};
    setsockopt(plain, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    // A result of 0 or -1 shows the layer closed the host connection instead of keeping it.
    EXPECT_LE(recv(plain, &c, 1, 0), 0); // closed by the layer
    // Nothing is counted as open: the server closes.
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(server), VSOCK_OK);
}

TEST_F(VsockHostTcp, RequestsCheckTheSocketKind)
{
    int32_t udp = create(NETC_PROTO_UDP, kLoop);
    int32_t client = create(NETC_PROTO_TCP_CLIENT, kLoop);
    netc_endpoint peer = vsockHostEndpoint(kLoop, 1);
    char buf[4];
    EXPECT_EQ(vsock_wrappedSocketConnect(udp, &peer, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketAccept(client, &peer, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketSendTcp(udp, buf, 4, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketRecvTcp(udp, buf, 4, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketSendUdp(client, buf, 4, &peer, -1), VSOCK_ERR_STATE);
    EXPECT_EQ(vsock_wrappedSocketRecvUdp(client, buf, 4, &peer), VSOCK_ERR_STATE);
    // client + 1 was never created, so VSOCK_ERR_NOT_OPEN; id 64 lies outside the id range, so
    // VSOCK_ERR_PARAM.
    EXPECT_EQ(vsock_wrappedSocketConnect(client + 1, &peer, -1), VSOCK_ERR_NOT_OPEN);
    EXPECT_EQ(vsock_wrappedSocketConnect(64, &peer, -1), VSOCK_ERR_PARAM);
    int32_t size = -1;
    vsock_sock_manage* manager = nullptr;
    ASSERT_EQ(vsock_wrappedSocketGetSocketManage(&manager), VSOCK_OK);
    // A TCP client has a receive buffer of 2048 reported through size; a UDP socket has none and
    // size is set to 0.
    EXPECT_NE(vsock_sock_core_getRxBuf(manager, client, &size), nullptr);
    EXPECT_EQ(size, 2048);
    EXPECT_EQ(vsock_sock_core_getRxBuf(manager, udp, &size), nullptr);
    EXPECT_EQ(size, 0);
}

// A send recorded while the connect was still in progress must end when the
// connect fails: left pending, its socket would be polled writable (hang-up)
// in every round and the socket task would spin without ever reporting it.
TEST(VsockHostTcpHandlers, SendPendingOnAFailedConnectIsReportedOnce)
{
    // alarm kills the process if the handler loop spins; alarm(0) at the end cancels it.
    alarm(30);
    VsockHostRecorder::clear();
    // Starts only the host wrapper, without the wrapped module and its manager.
    ASSERT_EQ(vsock_wrap_startup(), VSOCK_OK);
    const netc_sock_create request = vsockHostRequest(NETC_PROTO_TCP_CLIENT, kLoop);
    const netc_sock_opt option = vsockHostOption();
    int32_t slot = -1;
    ASSERT_EQ(vsock_wrapCreateSock(&slot, &request, &option), VSOCK_OK);
    const netc_endpoint peer = vsockHostEndpoint(kLoop, vsockHostFreePort());
    const int32_t connectRc = vsock_wrapConnect(slot, &peer);
    // The refusal may already be known at the connect call (VSOCK_ERR_STATE) or still be under
    // way.
    ASSERT_TRUE(connectRc == VSOCK_PENDING || connectRc == VSOCK_ERR_STATE) << connectRc;
    pollfd pfd{vsock_wrapGetSlot(slot)->sock, POLLOUT, 0};
    // POLLOUT on the host socket shows the refused connect has finished, so the handler sees the
    // failure.
    ASSERT_EQ(poll(&pfd, 1, 5000), 1); // the refusal has arrived

    // A private manager record over a static table of VSOCK_SOCKET_COUNT elements, separate from
    // the module's manager.
    static vsock_sock_elem elements[VSOCK_SOCKET_COUNT];
    vsock_sock_manage record = {0, VSOCK_SOCKET_COUNT, elements, nullptr, nullptr, nullptr};
    ASSERT_EQ(vsock_sockManageInitialize(&record), VSOCK_OK);
    int32_t id = -1;
    ASSERT_EQ(vsock_sockManageGetFree(&record, &id), VSOCK_OK);
    vsock_sock_elem* e = vsock_sockManageGetSocket(&record, id);
    vsock_sock_setConfig(e, &request, &option);
    ASSERT_EQ(vsock_sock_create(&record, id, slot), VSOCK_OK);
    static const uint8_t data[10] = {1, 2, 3};
    // Forces the state under test: connect in progress and a 10-byte send requested on the same
    // element.
    e->connectState = VSOCK_CONNECT_CONNECTING;
    e->sendState = VSOCK_SEND_REQUESTED;
    e->sendData = data;
    e->sendLength = sizeof data;

    // Three handler calls stand for three poll rounds; the first must end both the connect and the
    // send, and the later ones must report nothing more.
    for (int round = 0; round < 3; ++round)
        vsock_host_clientWritable(&record, id);
    const auto connects = VsockHostRecorder::events(id, NETC_EVENT_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_LT(connects[0].status, 0);
    const auto sends = VsockHostRecorder::events(id, NETC_EVENT_TCP_SENT);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_LT(sends[0].status, 0);
    vsock_event wanted{};
    ASSERT_EQ(vsock_socketGetWaitEvent(e, &wanted), VSOCK_OK);
    // The element no longer asks to be polled for writability once both requests have ended.
    EXPECT_FALSE(wanted.writable);
    vsock_wrapDeleteSock(slot);
    alarm(0);
}
