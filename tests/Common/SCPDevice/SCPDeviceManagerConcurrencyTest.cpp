// The device list's own rules: found, renewed, lost after the 6000 ms device
// timer, connection reports, interface changes and refused devices. Discovery
// runs on loopback in a private network namespace; the found and lost halves
// are driven directly, as the discovery callback would.
#include "ManagerTestSupport.h"
#include "SCPDeviceManager.h"
#include "oswrap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace mgrtest;

namespace {

const unsigned char kLocalMac[6] = {0x02, 0, 0, 0, 0, 1};
const unsigned char kMacA[6] = {0x00, 0xA0, 0xDE, 0x10, 0x20, 0x30};

class SCPDeviceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!enterPrivateNetwork())
            GTEST_SKIP() << "needs a private network namespace";
        ASSERT_EQ(0, oswrap_init());
        FrozenClock::install();
        m_manager = std::make_unique<SCPDeviceManager>();
        ASSERT_TRUE(m_manager->selectInterface(kLocalMac, ipv4(127, 0, 0, 1), ipv4(255, 0, 0, 0)));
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
    void found(const unsigned char* mac, const netc_addr& address, const std::string& name,
               uint8_t status = 0)
    {
        m_manager->appendDevice(mac, address, status, "Norval", "Vesk", name, "sim");
    }

    RecordingManagerObserver m_observer;
    std::unique_ptr<SCPDeviceManager> m_manager;
};

TEST_F(SCPDeviceManagerTest, ChangedAnswerRenewsTheSameDevice)
{
    const netc_addr a = ipv4(127, 0, 0, 2);
    found(kMacA, a, "Studio A");
    ASSERT_EQ(1u, m_observer.count(ManagerReport::Detect));
    SCPDevice* device = m_observer.reports()[0].device;
    EXPECT_EQ("Studio A", m_observer.reports()[0].info.deviceName);
    EXPECT_EQ(0, std::memcmp(device->getLocalMAC(), kLocalMac, 6));

    found(kMacA, a, "Studio B", 3);
    auto r = m_observer.reports();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(ManagerReport::Update, r[1].kind);
    EXPECT_EQ(device, r[1].device);
    EXPECT_EQ("Studio B", r[1].info.deviceName);
    EXPECT_EQ(3, r[1].info.status);

    // Only the first four MAC bytes identify a device with its address.
    unsigned char sameHead[6] = {0x00, 0xA0, 0xDE, 0x10, 0x99, 0x99};
    found(sameHead, a, "Studio C");
    unsigned char otherHead[6] = {0x00, 0xA0, 0xDE, 0x11, 0x20, 0x30};
    found(otherHead, a, "Studio D");
    found(kMacA, ipv4(127, 0, 0, 3), "Studio E");
    r = m_observer.reports();
    ASSERT_EQ(5u, r.size());
    EXPECT_EQ(ManagerReport::Update, r[2].kind);
    EXPECT_EQ(device, r[2].device);
    EXPECT_EQ(ManagerReport::Detect, r[3].kind);
    EXPECT_EQ(ManagerReport::Detect, r[4].kind);
    EXPECT_NE(r[3].device, r[4].device);
}

TEST_F(SCPDeviceManagerTest, LostDeviceLeavesAfter6000Ms)
{
    const netc_addr a = ipv4(127, 0, 0, 2);
    const netc_addr b = ipv4(127, 0, 0, 3);
    const netc_addr c = ipv4(127, 0, 0, 4);
    found(kMacA, a, "A");
    found(kMacA, b, "B");
    found(kMacA, c, "C");
    const uint32_t start = FrozenClock::now();
    m_manager->removeDevice(kMacA, a);
    m_manager->removeDevice(kMacA, b);
    m_manager->removeDevice(kMacA, c);
    // C answers again in time and stays.
    FrozenClock::advance(3000);
    found(kMacA, c, "C");
    FrozenClock::advance(2999);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Lost));
    FrozenClock::advance(1);
    // Both expire together and leave one idle cycle apart.
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Lost, 2));
    const auto r = m_observer.reports();
    std::vector<SCPDevice*> lost;
    for (const ManagerReport& x : r) {
        if (x.kind == ManagerReport::Lost) {
            lost.push_back(x.device);
            EXPECT_EQ(start + 6000, x.clockMs);
        }
    }
    ASSERT_EQ(2u, lost.size());
    EXPECT_EQ(r[0].device, lost[0]); // list order
    EXPECT_EQ(r[1].device, lost[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(2u, m_observer.count(ManagerReport::Lost));
    // A lost device found again is a new device.
    found(kMacA, a, "A");
    EXPECT_EQ(4u, m_observer.count(ManagerReport::Detect));
}

// The clock moves within an idle pass, right after the pass first reads it: devices that run out at the same
// instant still leave in list order, since the whole pass is judged at one reading.
TEST_F(SCPDeviceManagerTest, ClockStepWithinAnIdlePassKeepsTheListOrder)
{
    const netc_addr p = ipv4(127, 0, 0, 5);
    found(kMacA, p, "P");
    // P's loss shows which thread the idle task runs on.
    m_manager->removeDevice(kMacA, p);
    FrozenClock::advance(6000);
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Lost, 1));
    const std::thread::id idleThread = m_observer.reports().back().thread;
    m_observer.clear();

    const netc_addr a = ipv4(127, 0, 0, 2);
    const netc_addr b = ipv4(127, 0, 0, 3);
    found(kMacA, a, "A");
    found(kMacA, b, "B");
    m_manager->removeDevice(kMacA, a);
    m_manager->removeDevice(kMacA, b);
    FrozenClock::advance(5999);
    FrozenClock::advanceAfterNextRead(idleThread, 1);
    ASSERT_TRUE(m_observer.waitCount(ManagerReport::Lost, 2));
    const auto r = m_observer.reports();
    ASSERT_EQ(4u, r.size());
    EXPECT_EQ(ManagerReport::Lost, r[2].kind);
    EXPECT_EQ(r[0].device, r[2].device);
    EXPECT_EQ(r[1].device, r[3].device);
}

TEST_F(SCPDeviceManagerTest, ConnectionReportsFollowTheConnectedList)
{
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    SCPDevice* d = m_observer.reports()[0].device;
    m_observer.clear();
    m_manager->disconnectDevice(d); // not connected: not passed on
    m_manager->failedDevice(d); // passed on
    m_manager->connectDevice(d);
    m_manager->connectDevice(d); // at most once until disconnected
    m_manager->failedDevice(d); // connected: not passed on
    m_manager->disconnectDevice(d);
    m_manager->disconnectDevice(d);
    std::vector<ManagerReport::Kind> kinds;
    for (const ManagerReport& r : m_observer.reports())
        kinds.push_back(r.kind);
    EXPECT_EQ((std::vector<ManagerReport::Kind>{ManagerReport::Failed, ManagerReport::Connect,
                                                ManagerReport::Disconnect}),
              kinds);
}

TEST_F(SCPDeviceManagerTest, InterfaceChangesDropDevicesSilently)
{
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    SCPDevice* first = m_observer.reports()[0].device;
    // A zero address only stops discovery; reports are ignored meanwhile.
    EXPECT_TRUE(m_manager->selectInterface(kLocalMac, ipv4(0, 0, 0, 0), ipv4(255, 0, 0, 0)));
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    EXPECT_EQ(1u, m_observer.count(ManagerReport::Detect));
    // Selecting again starts over: the device is found anew.
    ASSERT_TRUE(m_manager->selectInterface(kLocalMac, ipv4(127, 0, 0, 1), ipv4(255, 0, 0, 0)));
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    EXPECT_EQ(2u, m_observer.count(ManagerReport::Detect));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Lost));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Update));
    (void)first;
}

TEST_F(SCPDeviceManagerTest, DeviceWithoutLocksIsRefused)
{
    // Exhaust the semaphore pool, so a new device cannot create its locks.
    std::vector<uint16_t> taken;
    const T_OSW_SEM_DEF def = {0, 0, 1, "filler"};
    uint16_t id = 0;
    while (oswrap_AcreSem(&id, &def) == 0)
        taken.push_back(id);
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Detect));
    for (uint16_t s : taken)
        oswrap_DelSem(s);
    // Nothing of it stayed in the list: the next answer is a new device.
    found(kMacA, ipv4(127, 0, 0, 2), "A");
    EXPECT_EQ(1u, m_observer.count(ManagerReport::Detect));
    EXPECT_EQ(0u, m_observer.count(ManagerReport::Update));
}

// A crowded network: past the listed maximum further units are left out, and the locks a connection needs
// (its device's three, two TFTP servers' two each, the model's) are still free.
TEST_F(SCPDeviceManagerTest, CrowdedNetworkLeavesTheConnectionItsLocks)
{
    const size_t units = SCPDeviceManager::kMaxDevices + 6;
    for (size_t i = 0; i < units; ++i) {
        const unsigned char mac[6] = {
            0x02, 0, 0x5E, 0x01, static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i)};
        found(mac, ipv4(10, 0, static_cast<uint8_t>(i / 200), static_cast<uint8_t>(1 + i % 200)),
              "Unit " + std::to_string(i));
    }
    EXPECT_EQ(SCPDeviceManager::kMaxDevices, m_observer.count(ManagerReport::Detect));
    std::vector<uint16_t> taken;
    const T_OSW_SEM_DEF def = {0, 0, 1, "probe"};
    uint16_t id = 0;
    while (taken.size() < 64 && oswrap_AcreSem(&id, &def) == 0)
        taken.push_back(id);
    EXPECT_EQ(64u, taken.size());
    for (uint16_t s : taken)
        oswrap_DelSem(s);
}

TEST(SCPDeviceManagerInstance, SecondObjectIsInert)
{
    ASSERT_EQ(0, oswrap_init());
    {
        SCPDeviceManager first;
        SCPDeviceManager second;
        EXPECT_EQ(&first, SCPDeviceManager::g_pSCPDeviceManager.load());
        EXPECT_FALSE(second.selectInterface(kLocalMac, ipv4(10, 0, 0, 1), ipv4(255, 0, 0, 0)));
        EXPECT_TRUE(first.selectInterface(kLocalMac, ipv4(0, 0, 0, 0), ipv4(0, 0, 0, 0)));
    }
    EXPECT_EQ(nullptr, SCPDeviceManager::g_pSCPDeviceManager.load());
    oswrap_exit();
}

} // namespace
