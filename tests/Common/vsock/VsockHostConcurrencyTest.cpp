/*
 * Drives the wrapped socket layer from several threads over loopback. The tests cover wake storms
 * while the worker task waits for the manager lock, concurrent socket creation, sending and
 * deletion, two-way TCP, and option changes racing a datagram report. Completion results are read
 * from VsockHostRecorder, which collects reported events per socket id. Plain BSD sockets on
 * loopback feed or borrow ports so that traffic enters through the real receive path.
 */
#include "VsockHostTestSupport.h"

#include "vsock_wrap.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const netc_addr kLoop = vsockHostIpv4(127, 0, 0, 1);

// Takes the port number that vsockHostUdpPeer reports for a throwaway loopback socket, then closes
// that socket so the layer can bind the same port.
uint16_t freeUdpPort()
{
    uint16_t port = 0;
    int fd = vsockHostUdpPeer("127.0.0.1", &port);
    close(fd);
    return port;
}

void sendPlain(int fd, uint16_t port, const void* data, size_t length)
{
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, data, length, 0, reinterpret_cast<sockaddr*>(&sin), sizeof(sin));
}

using VsockHostConcurrency = VsockHostFixture;

} // namespace

// Far more wakes than a Unix datagram queue holds (10 on Linux), written by a
// caller that holds the manager lock while "VSOCK" has woken and waits for
// that lock: no write may block, or both would wait for ever.
TEST_F(VsockHostConcurrency, WakeStormWhileTheTaskWaitsForTheLockNeverDeadlocks)
{
    const uint16_t port = freeUdpPort();
    int32_t id = create(NETC_PROTO_UDP, kLoop, port);
    ASSERT_GE(id, 0);
    uint16_t peerPort = 0;
    int peer = vsockHostUdpPeer("127.0.0.1", &peerPort);
    vsock_sock_manage* manager = nullptr;
    ASSERT_EQ(vsock_wrappedSocketGetSocketManage(&manager), VSOCK_OK);

    for (int round = 0; round < 5; ++round) {
        VsockHostRecorder::clear();
        // The third argument 1 takes the manager lock and 0 releases it. Taking it before the
        // datagram is sent forces the woken task to wait for the lock.
        vsock_sockManageLock(manager, 0, 1);
        sendPlain(peer, port, "storm", 5); // wakes the task, which then waits for the lock
        const bool waiting = VsockHostRecorder::waitUntil(vsockHostTaskBlockedOnLock);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i)
            vsock_socketApiWrapperSetEvent();
        const auto took = std::chrono::steady_clock::now() - start;
        vsock_sockManageLock(manager, 0, 0);
        // These checks run only after the lock is released, so a failed expectation cannot return
        // while the lock is held and hang the fixture.
        EXPECT_TRUE(waiting) << "the task never waited for the lock";
        EXPECT_LT(took, std::chrono::seconds(1));
        // Once released, the task must report the stored datagram. Reading it back empties the
        // ring so the next round starts clean.
        ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 1));
        char buf[16];
        netc_endpoint src;
        EXPECT_EQ(vsock_wrappedSocketRecvUdp(id, buf, sizeof(buf), &src), 5);
    }

    // Wakes from many threads while a callback keeps the task busy.
    std::atomic<bool> release{false};
    std::atomic<int> blocked{0};
    // Only the first UDP_RECV callback spins, because fetch_add returns 0 just once. That keeps
    // the task stuck inside a callback while the waker threads run.
    VsockHostRecorder::setHook([&](const VsockHostEvent& ev) {
        if (ev.event == NETC_EVENT_UDP_RECV && blocked.fetch_add(1) == 0) {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    VsockHostRecorder::clear();
    sendPlain(peer, port, "busy", 4);
    ASSERT_TRUE(VsockHostRecorder::waitUntil([&] { return blocked.load() > 0; }));
    std::vector<std::thread> wakers;
    // Four threads each post 50 wakes at the same time. They must all return, since join waits for
    // every one before release is set.
    for (int t = 0; t < 4; ++t) {
        wakers.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                vsock_socketApiWrapperSetEvent();
        });
    }
    for (std::thread& t : wakers)
        t.join();
    release.store(true);
    // A second report after release shows the task survived the storm and still handles new
    // traffic.
    sendPlain(peer, port, "after", 5);
    ASSERT_TRUE(VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_RECV, 2));
    close(peer);
    ASSERT_EQ(vsock_wrappedSocketDeleteSock(id), VSOCK_OK);
}

// Several tasks create, use and delete sockets at the same time: every
// creation gets its own id, every send completes once, every datagram lands.
TEST_F(VsockHostConcurrency, ThreadsCreateSendAndDeleteConcurrently)
{
    constexpr int kThreads = 6;
    constexpr int kDatagrams = 40;
    uint16_t sinkPort = freeUdpPort();
    int32_t sink = create(NETC_PROTO_UDP, kLoop, sinkPort);
    ASSERT_GE(sink, 0);

    std::atomic<int> failures{0};
    std::mutex idsMutex;
    // A multiset of ids in use at this moment. An id found here before its holder erased it means
    // the same id was handed out twice. An id may be reused after it is erased.
    std::multiset<int32_t> liveIds;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int cycle = 0; cycle < 3; ++cycle) {
                netc_sock_create req = vsockHostRequest(NETC_PROTO_UDP, kLoop);
                netc_sock_opt opt = vsockHostOption();
                int32_t id = vsock_wrappedSocketCreateSock(&req, &opt);
                if (id < 0) {
                    ++failures;
                    return;
                }
                {
                    std::lock_guard<std::mutex> guard(idsMutex);
                    if (liveIds.count(id) != 0)
                        ++failures; // the same id handed out twice
                    liveIds.insert(id);
                }
                netc_endpoint to = vsockHostEndpoint(kLoop, sinkPort);
                uint8_t payload[32];
                for (int i = 0; i < kDatagrams / 3; ++i) {
                    payload[0] = static_cast<uint8_t>(t);
                    // Counting before sending matters because ids are reused across cycles and old
                    // events for them stay in the recorder. Waiting for before + 1 waits for this
                    // send alone.
                    size_t before = VsockHostRecorder::events(id, NETC_EVENT_UDP_SENT).size();
                    if (vsock_wrappedSocketSendUdp(id, payload, sizeof(payload), &to, -1) != VSOCK_PENDING ||
                        !VsockHostRecorder::waitFor(id, NETC_EVENT_UDP_SENT, before + 1)) {
                        ++failures;
                        return;
                    }
                }
                {
                    std::lock_guard<std::mutex> guard(idsMutex);
                    liveIds.erase(liveIds.find(id));
                }
                if (vsock_wrappedSocketDeleteSock(id) != VSOCK_OK)
                    ++failures;
            }
        });
    }
    // Meanwhile the owner of the sink drains it.
    std::atomic<bool> done{false};
    int drained = 0;
    std::thread drainer([&] {
        uint8_t buf[64];
        netc_endpoint src;
        while (true) {
            // done is read before the receive attempt. The drainer therefore exits only after a
            // receive fails following the moment done was seen, so no datagram left in the ring is
            // missed.
            const bool last = done.load();
            if (vsock_wrappedSocketRecvUdp(sink, buf, sizeof(buf), &src) >= 0)
                ++drained;
            else if (last)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (std::thread& t : threads)
        t.join();
    // 6 threads × 3 cycles × 13 datagrams (40 / 3) gives 234.
    const int expected = kThreads * 3 * (kDatagrams / 3);
    // Every arrival is reported exactly once: delivered into the ring, or
    // dropped for a full ring when the drainer falls behind.
    VsockHostRecorder::waitUntil([&] {
        return static_cast<int>(VsockHostRecorder::events(sink, NETC_EVENT_UDP_RECV).size()) >= expected;
    });
    done.store(true);
    drainer.join();
    EXPECT_EQ(failures.load(), 0);
    int received = 0;
    int dropped = 0;
    for (const VsockHostEvent& ev : VsockHostRecorder::events(sink, NETC_EVENT_UDP_RECV)) {
        // A status of 32, the payload size, marks a datagram stored in the ring.
        // VSOCK_ERR_RESOURCE marks one dropped for a full ring. Together they must account for
        // every send, and the drainer must have read exactly the stored ones.
        received += ev.status == 32;
        dropped += ev.status == VSOCK_ERR_RESOURCE;
    }
    EXPECT_EQ(received + dropped, expected);
    EXPECT_EQ(drained, received);
}

// A TCP echo across two connections of the layer, driven from two threads.
TEST_F(VsockHostConcurrency, TcpTrafficBothWaysFromTwoThreads)
{
    uint16_t port = 0;
    // The listener only lends a free TCP port. It is closed so the layer's server can bind that
    // port.
    close(vsockHostTcpListener("127.0.0.1", &port));
    int32_t server = create(NETC_PROTO_TCP_SERVER, kLoop, port);
    int32_t client = create(NETC_PROTO_TCP_CLIENT, kLoop);
    netc_endpoint peer{};
    ASSERT_EQ(vsock_wrappedSocketAccept(server, &peer, -1), VSOCK_PENDING);
    netc_endpoint to = vsockHostEndpoint(kLoop, port);
    int32_t rc = vsock_wrappedSocketConnect(client, &to, -1);
    ASSERT_TRUE(rc == VSOCK_PENDING || rc == VSOCK_OK);
    ASSERT_TRUE(VsockHostRecorder::waitFor(server, NETC_EVENT_ACCEPT, 1));
    // The accept event's status carries the id of the new connection.
    const int32_t conn = VsockHostRecorder::events(server, NETC_EVENT_ACCEPT)[0].status;
    ASSERT_GE(conn, 0);

    constexpr int kBytes = 200000;
    // Sends 200000 bytes of pattern seed + i in a single request. A receiver thread posts
    // 4096-byte reads, and each completion's status is the byte count it filled. A count of 0 or
    // less stops the reads.
    auto pump = [](int32_t from, int32_t to, uint8_t seed, bool* ok) {
        std::vector<uint8_t> out(kBytes);
        for (int i = 0; i < kBytes; ++i)
            out[i] = static_cast<uint8_t>(seed + i);
        std::vector<uint8_t> in;
        std::thread receiver([&] {
            std::vector<uint8_t> buf(4096);
            while (static_cast<int>(in.size()) < kBytes) {
                size_t before = VsockHostRecorder::events(to, NETC_EVENT_TCP_RECV).size();
                if (vsock_wrappedSocketRecvTcp(to, buf.data(), 4096, -1) != VSOCK_PENDING ||
                    !VsockHostRecorder::waitFor(to, NETC_EVENT_TCP_RECV, before + 1))
                    return;
                int32_t n = VsockHostRecorder::events(to, NETC_EVENT_TCP_RECV)[before].status;
                if (n <= 0)
                    return;
                in.insert(in.end(), buf.begin(), buf.begin() + n);
            }
        });
        bool sent =
            vsock_wrappedSocketSendTcp(from, out.data(), kBytes, -1) == VSOCK_PENDING &&
            VsockHostRecorder::waitFor(from, NETC_EVENT_TCP_SENT, 1, std::chrono::milliseconds(20000)) &&
            VsockHostRecorder::events(from, NETC_EVENT_TCP_SENT)[0].status == kBytes;
        receiver.join();
        *ok = sent && in == out;
    };
    bool forward = false;
    bool backward = false;
    // Both directions run at once with different seeds, 1 and 77, so bytes crossing between the
    // streams would fail the comparison.
    std::thread a(pump, client, conn, 1, &forward);
    std::thread b(pump, conn, client, 77, &backward);
    a.join();
    b.join();
    EXPECT_TRUE(forward);
    EXPECT_TRUE(backward);
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(client), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(conn), VSOCK_OK);
    EXPECT_EQ(vsock_wrappedSocketDeleteSock(server), VSOCK_OK);
}

namespace {

std::mutex g_recordLock;
vsock_sock_elem g_recordElements[VSOCK_SOCKET_COUNT];
std::atomic<int> g_recordCalls{0};

// A nonzero take locks and zero unlocks, and the first argument is ignored. It serves as the lock
// function of the standalone manager below.
int32_t recordLock(uint16_t, uint16_t take)
{
    if (take)
        g_recordLock.lock();
    else
        g_recordLock.unlock();
    return VSOCK_OK;
}

int32_t countingCallback(int32_t, netc_sock_cb_prm*)
{
    g_recordCalls.fetch_add(1);
    return 0;
}

} // namespace

// A datagram stored by another route is reported outside the record's lock;
// the callback it reports to must still be read under the lock, as an owner
// may replace the option record at the same time.
TEST(VsockHostRecordConcurrency, DatagramFromAnotherRouteRacesNoOptionChange)
{
    // A manager built over this file's own element array, separate from the wrapped layer's
    // manager.
    vsock_sock_manage record = {0, VSOCK_SOCKET_COUNT, g_recordElements, recordLock, nullptr, nullptr};
    ASSERT_EQ(vsock_sockManageInitialize(&record), VSOCK_OK);
    int32_t id = -1;
    ASSERT_EQ(vsock_sockManageGetFree(&record, &id), VSOCK_OK);
    netc_sock_create request = vsockHostRequest(NETC_PROTO_UDP, kLoop);
    netc_sock_opt option = vsockHostOption();
    option.callback = countingCallback;
    vsock_sock_setConfig(vsock_sockManageGetSocket(&record, id), &request, &option);
    ASSERT_EQ(vsock_sock_create(&record, id, 7), VSOCK_OK);

    constexpr int kRounds = 2000;
    // Replaces the option under the lock in each round, changing only second, so the callback
    // stays countingCallback throughout.
    std::thread changer([&] {
        for (int i = 0; i < kRounds; ++i) {
            netc_sock_opt next = option;
            next.second = static_cast<uint64_t>(i);
            vsock_sockManageLock(&record, 0, 1);
            vsock_sock_setOption(&record, id, &next);
            vsock_sockManageLock(&record, 0, 0);
        }
    });
    const netc_endpoint from = vsockHostEndpoint(kLoop, 9);
    uint8_t data[16] = {};
    uint8_t out[16];
    netc_endpoint source{};
    // Each datagram is read back at once so the ring never fills. Every one of the 2000 arrivals
    // must then reach the callback exactly once, even while the option is being replaced.
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_EQ(vsock_sock_host_recvUdp(&record, id, data, sizeof data, &from), 16);
        ASSERT_EQ(vsock_socketManageGetUdpRxPacket(&record, id, out, sizeof out, &source), 16);
    }
    changer.join();
    EXPECT_EQ(g_recordCalls.load(), kRounds);
}
