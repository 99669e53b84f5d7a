// Discovery over real sockets on loopback, inside a private network namespace
// of the test process: hosts found, changed and lost, the module's own query,
// replies, bad and oversized datagrams. The expiry runs on a settable clock.
#include "KsdpTestSupport.h"
#include "T_KSDP_MANAGE.h"
#include "ksdp.h"
#include "oswrap.h"
#include "vsock_wrappedSocket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr uint16_t kPort = 54330;
const uint8_t kName[] = "_kpa-scp";

struct Heard
{
    unsigned char alive;
    uint8_t kind;
    uint8_t status;
    std::string name;
    Bytes payload;
    netc_addr address;
    netc_addr sender;
};

std::mutex g_heardLock;
std::vector<Heard> g_heard;

uint32_t record(const _KSDP_HOST_INFO* host, unsigned char alive)
{
    std::lock_guard<std::mutex> guard(g_heardLock);
    g_heard.push_back(Heard{alive, host->kind, host->status,
                            std::string(reinterpret_cast<const char*>(host->name), host->nameLength),
                            Bytes(host->payload, host->payload + host->payloadLength), host->address,
                            host->sender});
    return 0;
}

std::vector<Heard> heard()
{
    std::lock_guard<std::mutex> guard(g_heardLock);
    return g_heard;
}

void forgetHeard()
{
    std::lock_guard<std::mutex> guard(g_heardLock);
    g_heard.clear();
}

size_t heardCount()
{
    return heard().size();
}

uint32_t aliveHosts()
{
    uint32_t n = 0;
    ksdp_getNumOfHost(&n);
    return n;
}

// Hosts in the table, alive or not (read under "KSDPMAIN").
uint32_t activeHosts()
{
    ksdp_manage().lockMain();
    const uint32_t n = ksdp_manage().hostsActive.count();
    ksdp_manage().unlockMain();
    return n;
}

_T_KSDP_NETWORK_SETUP_PROPERTY property(uint8_t mode)
{
    _T_KSDP_NETWORK_SETUP_PROPERTY p{};
    p.mode = mode;
    p.interfaceAddr = ipv4(127, 0, 0, 1);
    p.netmask = ipv4(255, 0, 0, 0); // directed broadcast 127.255.255.255, looped back to us
    p.port = kPort;
    p.nameLength = 8;
    p.name = kName;
    p.interval = 5000;
    static const Bytes payload = devicePayload("Norval", "Vesk", "Editor");
    if (mode == KSDP_MODE_ANSWER) {
        p.payloadLength = static_cast<uint16_t>(payload.size());
        p.payload = payload.data();
    }
    return p;
}

Bytes answer(const std::string& deviceName, uint8_t status = 0)
{
    DatagramSpec s;
    s.flags = static_cast<uint8_t>(0x80 | status);
    std::memset(s.address, 0, 16);
    s.address[0] = 127;
    s.address[3] = 2;
    s.payload = devicePayload("Norval", "Vesk", deviceName);
    return buildDatagram(s);
}

class KsdpDiscovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!enterPrivateNetwork())
            GTEST_SKIP() << "needs a private network namespace (root or user namespaces)";
        forgetHeard();
        ASSERT_EQ(0, oswrap_init());
        KsdpFakeClock::install();
        ASSERT_EQ(0, vsock_wrappedSocketInitModule());
        ASSERT_EQ(KSDP_E_OK, ksdp_startup());
        ASSERT_EQ(KSDP_E_OK, ksdp_subscribe(record));
        m_peer = std::make_unique<UdpPeer>("127.0.0.2", 0);
        ASSERT_TRUE(m_peer->ok());
        m_started = true;
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        m_peer.reset();
        ksdp_clear();
        EXPECT_EQ(KSDP_E_OK, ksdp_cleanup());
        vsock_wrappedSocketEndModule();
        KsdpFakeClock::uninstall();
        oswrap_exit();
    }
    void configure(uint8_t mode)
    {
        const auto p = property(mode);
        ASSERT_EQ(KSDP_E_OK, ksdp_setup(&p, 1));
        // Socket open and the first query on its way.
        ASSERT_TRUE(waitUntil([] {
            ksdp_manage().lockMain();
            const bool open = ksdp_manage().comms[0].sockState == KSDP_SOCK_OPEN ||
                              ksdp_manage().comms[1].sockState == KSDP_SOCK_OPEN;
            ksdp_manage().unlockMain();
            return open;
        }));
    }
    // Sends until the module has heard count notifications (a datagram can
    // arrive while the socket is being reopened).
    bool sendUntilHeard(const Bytes& datagram, size_t count)
    {
        return waitUntil([&] {
            if (heardCount() >= count)
                return true;
            m_peer->sendTo("127.0.0.1", kPort, datagram);
            return waitUntil([&] { return heardCount() >= count; }, std::chrono::milliseconds(50));
        });
    }

    std::unique_ptr<UdpPeer> m_peer;
    bool m_started = false;
};

TEST_F(KsdpDiscovery, FoundChangedAndLost)
{
    configure(KSDP_MODE_SEARCH);
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 1));
    // Repeated identical answers only restart the timer.
    for (int i = 0; i < 4; ++i)
        m_peer->sendTo("127.0.0.1", kPort, answer("Studio A"));
    // A changed device name is one more notification of the same host.
    ASSERT_TRUE(sendUntilHeard(answer("Studio B"), 2));
    // A changed status alone also counts.
    ASSERT_TRUE(sendUntilHeard(answer("Studio B", 1), 3));
    std::vector<Heard> h = heard();
    ASSERT_EQ(3u, h.size());
    EXPECT_EQ(1, h[0].alive);
    EXPECT_EQ(KSDP_KIND_ANSWER, h[0].kind);
    EXPECT_EQ("_kpa-scp", h[0].name);
    EXPECT_EQ(devicePayload("Norval", "Vesk", "Studio A"), h[0].payload);
    EXPECT_EQ(0, std::memcmp(h[0].address.addr, "\x7F\x00\x00\x02", 4));
    EXPECT_EQ(0, std::memcmp(h[0].sender.addr, "\x7F\x00\x00\x02", 4));
    EXPECT_EQ(devicePayload("Norval", "Vesk", "Studio B"), h[1].payload);
    EXPECT_EQ(1, h[2].status);
    EXPECT_EQ(1u, aliveHosts());

    // Silent: alive until 7000 ms have passed (the clock also runs on in
    // real time), lost in the next pass after.
    KsdpFakeClock::advance(6700);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(3u, heardCount());
    KsdpFakeClock::advance(400);
    ASSERT_TRUE(waitUntil([] { return heardCount() == 4; }));
    EXPECT_EQ(0, heard()[3].alive);
    EXPECT_EQ(0u, aliveHosts());
    EXPECT_EQ(0u, activeHosts());
}

TEST_F(KsdpDiscovery, OwnQueryIgnoredForeignQueryAnswered)
{
    // Mode 1 answers queries; the module of a searching editor sends none.
    // Mode 3 also sends queries to the broadcast address, which loop back.
    configure(KSDP_MODE_BOTH);
    KsdpFakeClock::advance(5000); // a second query
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(0u, heardCount());
    EXPECT_EQ(0u, activeHosts());

    DatagramSpec q;
    q.flags = 0x00;
    ASSERT_TRUE(sendUntilHeard(buildDatagram(q), 1));
    EXPECT_EQ(KSDP_KIND_QUERY, heard()[0].kind);
}

TEST_F(KsdpDiscovery, AnsweringServiceRepliesToTheSourcePort)
{
    configure(KSDP_MODE_ANSWER);
    DatagramSpec q;
    q.flags = 0x00;
    ASSERT_TRUE(sendUntilHeard(buildDatagram(q), 1));
    const Bytes reply = m_peer->receive(std::chrono::milliseconds(2000));
    _KSDP_HOST_INFO host{};
    uint8_t flags = 0;
    ASSERT_EQ(KSDP_DGRAM_ACCEPTED,
              ksdp_decodeDatagram(reply.data(), static_cast<uint32_t>(reply.size()), &host, &flags));
    EXPECT_EQ(KSDP_KIND_ANSWER, host.kind);
    EXPECT_EQ(devicePayload("Norval", "Vesk", "Editor"),
              Bytes(host.payload, host.payload + host.payloadLength));
    EXPECT_EQ(0, std::memcmp(host.address.addr, "\x7F\x00\x00\x01", 4));
}

TEST_F(KsdpDiscovery, BadDatagramsCreateNoHost)
{
    configure(KSDP_MODE_SEARCH);
    DatagramSpec otherService;
    otherService.name = "_other";
    DatagramSpec query;
    query.flags = 0x00; // a searching service takes no queries
    for (const Bytes& d :
         {buildDatagram(otherService), buildDatagram(query), Bytes{'K', 'S', 'D', 'P'}, Bytes(1480, 0x4B)})
        m_peer->sendTo("127.0.0.1", kPort, d);
    // The module works through them and still takes a good answer.
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 1));
    EXPECT_EQ(1u, heardCount());
    EXPECT_EQ(1u, activeHosts());
}

TEST_F(KsdpDiscovery, OversizedDatagramResetsTheSocketAndDiscoveryRecovers)
{
    configure(KSDP_MODE_SEARCH);
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 1));
    // 1481..2048 bytes reach the socket's ring but not our 1480-byte buffer
    // and would block it for good; larger ones the socket layer drops itself.
    for (size_t size : {1481u, 2000u, 4000u})
        m_peer->sendTo("127.0.0.1", kPort, Bytes(size, 0x4B));
    ASSERT_TRUE(sendUntilHeard(answer("Studio B"), 2));
    EXPECT_EQ(devicePayload("Norval", "Vesk", "Studio B"), heard()[1].payload);
    EXPECT_EQ(1u, aliveHosts());
    ksdp_manage().lockMain();
    EXPECT_EQ(KSDP_SOCK_OPEN, ksdp_manage().comms[0].sockState);
    ksdp_manage().unlockMain();
}

TEST_F(KsdpDiscovery, StoppedWhileRunningStartsAgainAndFindsHosts)
{
    configure(KSDP_MODE_SEARCH);
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 1));
    ASSERT_EQ(KSDP_E_OK, ksdp_cleanup());
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    ASSERT_EQ(KSDP_E_OK, ksdp_subscribe(record));
    // The host of the first life is gone, and so was told nothing.
    EXPECT_EQ(1u, heardCount());
    EXPECT_EQ(0u, activeHosts());
    // The first life's socket is closed, so the port binds again.
    configure(KSDP_MODE_SEARCH);
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 2));
    EXPECT_EQ(1, heard()[1].alive);
    EXPECT_EQ(1u, aliveHosts());
}

TEST_F(KsdpDiscovery, LateSubscriberHearsAliveHostsAndClearForgetsSilently)
{
    configure(KSDP_MODE_SEARCH);
    ASSERT_TRUE(sendUntilHeard(answer("Studio A"), 1));
    std::thread late([] {
        EXPECT_EQ(KSDP_E_OK, ksdp_subscribe(record)); // called back at once, on this thread
        EXPECT_EQ(2u, heardCount());
    });
    late.join();
    ASSERT_EQ(KSDP_E_OK, ksdp_clear());
    ASSERT_TRUE(waitUntil([] {
        ksdp_manage().lockMain();
        const bool empty =
            ksdp_manage().hostsActive.count() == 0 && ksdp_manage().state == KSDP_STATE_ATTACHED;
        ksdp_manage().unlockMain();
        return empty;
    }));
    KsdpFakeClock::advance(8000);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(2u, heardCount()); // no lost notification
}

} // namespace
