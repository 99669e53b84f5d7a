// The device list against the processor simulator, across a veth pair of two
// private network namespaces: found within one search interval, a rename
// renews the same device, the editor's own query is ignored, silence loses the
// device 7000 + 6000 ms after the last answer, and selecting the interface
// again finds it anew. No datagram leaves the two namespaces.
#include "ManagerTestSupport.h"
#include "SCPDeviceManager.h"
#include "ksdp.h"
#include "oswrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace mgrtest;

namespace {

const unsigned char kLocalMac[6] = {0x02, 0, 0, 0, 0, 1};

bool g_printed = false;

int notePrint(const char*, ...)
{
    g_printed = true;
    return 0;
}

// Whether discovery keeps a host in its list: alive, or lost and not yet reported to its subscribers.
bool discoveryListsAHost()
{
    g_printed = false;
    ksdp_debugPrintHostList(notePrint);
    return g_printed;
}

class SCPDeviceManagerDiscovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Before any thread exists: the tasks must be born in the editor's namespace.
        if (!enterPrivateNetwork())
            GTEST_SKIP() << "needs private network namespaces";
        std::string reason;
        if (!m_pair.start({"--device-name", "Studio A"}, &reason))
            GTEST_SKIP() << reason;
        ASSERT_EQ(0, oswrap_init());
        FrozenClock::install();
        m_manager = std::make_unique<SCPDeviceManager>();
        m_manager->observer = &m_observer;
    }
    void TearDown() override
    {
        if (!m_manager)
            return;
        m_manager.reset();
        FrozenClock::uninstall();
        oswrap_exit();
    }
    bool select()
    {
        return m_manager->selectInterface(kLocalMac, ipv4(10, 200, 0, 1), ipv4(255, 255, 255, 0));
    }
    int queriesHeard()
    {
        const std::string a = m_pair.command("ksdp-queries"); // "ok N"
        return a.rfind("ok ", 0) == 0 ? std::atoi(a.c_str() + 3) : -1;
    }

    SimulatorPair m_pair;
    RecordingManagerObserver m_observer;
    std::unique_ptr<SCPDeviceManager> m_manager;
};

TEST_F(SCPDeviceManagerDiscovery, FoundRenamedAndLost)
{
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(select());
    // The first query leaves at once: found well within one 5000 ms interval,
    // with the search clock not moved at all.
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Detect, 1, std::chrono::milliseconds(4500)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(5000));
    ManagerReport found = m_observer.reports()[0];
    SCPDevice* device = found.device;
    EXPECT_EQ("Studio A", found.info.deviceName);
    EXPECT_EQ("Norval", found.info.maker);
    EXPECT_EQ("Vesk", found.info.model);
    EXPECT_EQ(0, std::memcmp(device->getDeviceAddress().addr, "\x0A\xC8\x00\x02", 4));
    EXPECT_GE(queriesHeard(), 1);
    // The editor hears its own broadcast query too; it makes no device.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(1u, m_observer.reports().size());

    // Renamed: the next answer renews the same object, once.
    ASSERT_EQ("ok", m_pair.command("knob device-name Studio B").substr(0, 2));
    FrozenClock::advance(5000);
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Update, 1));
    ManagerReport renewed = m_observer.reports()[1];
    EXPECT_EQ(device, renewed.device);
    EXPECT_EQ("Studio B", renewed.info.deviceName);
    const int queries = queriesHeard();
    FrozenClock::advance(5000); // an unchanged answer reports nothing
    ASSERT_TRUE(waitFor([&] { return queriesHeard() > queries; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(1u, m_observer.count(ManagerReport::Update));
    const uint32_t lastAnswer = FrozenClock::now();

    // Silent from here: discovery forgets it after 7000 ms, the list 6000 ms later.
    ASSERT_EQ("ok", m_pair.command("knob ksdp-silent 1").substr(0, 2));
    FrozenClock::advance(5000); // a query goes out and stays unanswered
    FrozenClock::advance(1999);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // passes at 6999 ms keep it
    FrozenClock::advance(2); // discovery reports it lost at 7001 ms
    ASSERT_TRUE(waitFor([] { return !discoveryListsAHost(); }));
    FrozenClock::advance(5998);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Lost));
    FrozenClock::advance(2);
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Lost, 1));
    const ManagerReport lost = m_observer.reports().back();
    EXPECT_EQ(ManagerReport::Lost, lost.kind);
    EXPECT_EQ(device, lost.device);
    EXPECT_EQ(lastAnswer + 13001, lost.clockMs);
    EXPECT_EQ(1u, m_observer.count(ManagerReport::Detect));
}

TEST_F(SCPDeviceManagerDiscovery, ReselectingTheInterfaceFindsAgain)
{
    ASSERT_TRUE(select());
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Detect, 1));
    ASSERT_TRUE(select());
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Detect, 2));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Lost));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Update));
    // Stopped by a zero address, started again by a usable one.
    ASSERT_TRUE(m_manager->selectInterface(kLocalMac, ipv4(0, 0, 0, 0), ipv4(0, 0, 0, 0)));
    ASSERT_TRUE(select());
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Detect, 3));
}

TEST_F(SCPDeviceManagerDiscovery, OversizedAnswerDoesNotStopDiscovery)
{
    ASSERT_EQ("ok", m_pair.command("knob ksdp-fault oversized").substr(0, 2));
    ASSERT_TRUE(select());
    ASSERT_TRUE(waitFor([&] { return queriesHeard() >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Detect));
    ASSERT_EQ("ok", m_pair.command("knob ksdp-fault none").substr(0, 2));
    FrozenClock::advance(5000);
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Detect, 1));
}

} // namespace
