// Result codes of the discovery entry points and the module's states, pools
// and subscribers. No socket layer runs here, so nothing reaches a network.
#include "KsdpTestSupport.h"
#include "T_KSDP_MANAGE.h"
#include "ksdp.h"
#include "oswrap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <thread>

namespace {

// nameLength is 8 in searchProperty, so the array's terminating zero byte is never part of the
// name.
const uint8_t kName[] = "_kpa-scp";

// A search-mode setup for one IPv4 interface with a /24 netmask and a 5000 ms interval. Tests copy
// it and change fields, or call it again with another interface or port, to get answer-mode
// services and extra networks.
_T_KSDP_NETWORK_SETUP_PROPERTY searchProperty(const netc_addr& iface, uint16_t port = 54330)
{
    _T_KSDP_NETWORK_SETUP_PROPERTY p{};
    p.mode = KSDP_MODE_SEARCH;
    p.addressVersion = 4;
    p.interfaceAddr = iface;
    p.netmask = ipv4(255, 255, 255, 0);
    p.port = port;
    p.nameLength = 8;
    p.name = kName;
    p.interval = 5000;
    return p;
}

// Reads each thread's comm name under /proc/self/task and compares it with name. If the directory
// cannot be opened, the loop never runs and the result is false.
bool threadRunning(const char* name)
{
    DIR* dir = opendir("/proc/self/task");
    bool found = false;
    while (dirent* e = dir ? readdir(dir) : nullptr) {
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string n;
        // Once a match is found, the short-circuit skips reading further comm files, but the loop
        // still walks the remaining entries.
        found = found || (std::getline(comm, n) && n == name);
    }
    if (dir)
        closedir(dir);
    return found;
}

// The task writes the state under "KSDPMAIN".
uint8_t moduleState()
{
    // Reads state under the same lock the task writes it under, so the polling loops see a
    // consistent value.
    ksdp_manage().lockMain();
    const uint8_t state = ksdp_manage().state;
    ksdp_manage().unlockMain();
    return state;
}

// Subscriber that accepts every notification and does nothing, for tests that only check
// subscription result codes.
uint32_t ignoreHost(const _KSDP_HOST_INFO*, unsigned char)
{
    return 0;
}

std::string g_printed;

// Print sink for the debug listings. Each call formats into 512 bytes and appends to g_printed, so
// a single call's text beyond 511 characters is cut. It returns the full formatted length, as
// vsnprintf does.
int capturePrint(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_printed += text;
    return n;
}

// A host record as the receive pass leaves it, put straight into the active list.
void addHost(const char* name, const netc_addr& announced, const netc_addr& sender, bool alive)
{
    // Takes a record from the free pool and appends it to the active list under the main lock. The
    // listing test thereby has hosts without any socket traffic. nameLength must fit in uint8_t.
    T_KSDP_MANAGE& m = ksdp_manage();
    m.lockMain();
    KsdpLocalHost* h = m.hostsFree.takeHead();
    ASSERT_NE(h, nullptr);
    h->initialize();
    h->info.kind = KSDP_KIND_ANSWER;
    h->info.nameLength = static_cast<uint8_t>(std::strlen(name));
    std::memcpy(h->info.name, name, h->info.nameLength);
    h->info.address = announced;
    h->info.sender = sender;
    h->alive = alive ? 1 : 0;
    m.hostsActive.append(h);
    m.unlockMain();
}

// TearDown repeats cleanup while starts remain, so a test that started twice or left the module
// running still leaves it stopped. Without a start, the first call returns BUSY and the loop ends.
class KsdpModule : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(0, oswrap_init()); }
    void TearDown() override
    {
        while (ksdp_cleanup() == KSDP_R_STARTS_REMAIN) { }
        oswrap_exit();
    }
};

TEST_F(KsdpModule, StartsAreCounted)
{
    // Without a start, cleanup reports BUSY rather than success.
    EXPECT_EQ(KSDP_E_BUSY, ksdp_cleanup());
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    // The start returns only once the task has attached.
    EXPECT_EQ(KSDP_STATE_ATTACHED, ksdp_manage().state);
    EXPECT_TRUE(threadRunning("KSDPSVC"));
    // A second start reports BUSY but is still counted: the first cleanup then only answers
    // STARTS_REMAIN, and the task keeps running until the second.
    EXPECT_EQ(KSDP_E_BUSY, ksdp_startup());
    EXPECT_EQ(KSDP_R_STARTS_REMAIN, ksdp_cleanup());
    EXPECT_TRUE(threadRunning("KSDPSVC"));
    EXPECT_EQ(KSDP_E_OK, ksdp_cleanup());
    // Polled, because the thread's disappearance from /proc is not assumed at the moment cleanup
    // returns.
    EXPECT_TRUE(waitUntil([] { return !threadRunning("KSDPSVC"); }));
    EXPECT_EQ(KSDP_E_BUSY, ksdp_cleanup());
    // A complete cleanup lets the next start initialise again.
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    EXPECT_EQ(KSDP_E_OK, ksdp_setup(&p, 1));
}

TEST_F(KsdpModule, CleanupLeavesTheModuleAsAtProgramStart)
{
    // The second life starts from a module that was stopped while it ran,
    // configured and subscribed, without ksdp_clear.
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    // Each life ends configured, subscribed and with a changed status. The NOINIT results and
    // STATE_NONE at the start of the second life show cleanup reset all of it.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        int32_t id = -1;
        uint32_t count = 9;
        EXPECT_EQ(KSDP_E_NOINIT, ksdp_setup(&p, 1));
        EXPECT_EQ(KSDP_E_NOINIT, ksdp2_setup(&id, &p));
        EXPECT_EQ(KSDP_E_NOINIT, ksdp_clear());
        EXPECT_EQ(KSDP_E_NOINIT, ksdp_subscribe(ignoreHost));
        EXPECT_EQ(KSDP_E_NOINIT, ksdp_getNumOfHost(&count));
        EXPECT_EQ(KSDP_STATE_NONE, ksdp_manage().state);
        ASSERT_EQ(KSDP_E_OK, ksdp_startup());
        EXPECT_EQ(KSDP_E_OK, ksdp_subscribe(ignoreHost));
        ASSERT_EQ(KSDP_E_OK, ksdp_setup(&p, 1));
        EXPECT_EQ(KSDP_E_OK, ksdp_changeStatus(0, 1));
        EXPECT_EQ(1, ksdp_getStatus(0));
        EXPECT_EQ(KSDP_E_OK, ksdp_getNumOfHost(&count));
        ASSERT_EQ(KSDP_E_OK, ksdp_cleanup());
    }
}

TEST_F(KsdpModule, SetupAndClearFollowTheStates)
{
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    EXPECT_EQ(KSDP_E_NOINIT, ksdp_setup(&p, 1));
    EXPECT_EQ(KSDP_E_NOINIT, ksdp_clear());
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    // clear is refused until a setup has made the module running.
    EXPECT_EQ(KSDP_E_STATE, ksdp_clear());
    ASSERT_EQ(KSDP_E_OK, ksdp_setup(&p, 1));
    EXPECT_EQ(KSDP_STATE_RUNNING, ksdp_manage().state);
    EXPECT_EQ(KSDP_E_BUSY, ksdp_setup(&p, 1));
    EXPECT_EQ(KSDP_E_OK, ksdp_clear());
    EXPECT_EQ(KSDP_E_STATE, ksdp_clear());
    // Busy until the task's setup pass has dropped sockets and hosts.
    EXPECT_TRUE(waitUntil([&] {
        const int32_t rc = ksdp_setup(&p, 1);
        EXPECT_TRUE(rc == KSDP_E_OK || rc == KSDP_E_BUSY) << std::hex << rc;
        return rc == KSDP_E_OK;
    }));
}

TEST_F(KsdpModule, ConfigurationIsChecked)
{
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    const netc_addr a = ipv4(10, 0, 0, 2);
    auto p = searchProperty(a);
    _T_KSDP_NETWORK_SETUP_PROPERTY five[5] = {p, p, p, p, p};
    // Five entries are refused as a parameter error. Four pass this check and fail later with
    // NORES.
    EXPECT_EQ(KSDP_E_PAR, ksdp_setup(five, 5));
    EXPECT_EQ(KSDP_E_PAR, ksdp_setup(nullptr, 1));
    struct BadCase
    {
        const char* what;
        std::function<void(_T_KSDP_NETWORK_SETUP_PROPERTY&)> edit;
        int32_t expected;
    };
    const std::vector<BadCase> cases = {
        {"zero interface", [](auto& q) { q.interfaceAddr = netc_addr{}; }, KSDP_E_PAR},
        {"search without interval", [](auto& q) { q.interval = 0; }, KSDP_E_PAR},
        {"payload above 1024", [](auto& q) { q.payloadLength = 1025; }, KSDP_E_PAR},
        {"name pointer missing", [](auto& q) { q.name = nullptr; }, KSDP_E_PAR},
    };
    // Each bad case edits a fresh copy. After every refusal the module is still ATTACHED and uses
    // no network, so a rejected setup leaves nothing behind.
    for (const BadCase& c : cases) {
        auto q = p;
        c.edit(q);
        EXPECT_EQ(c.expected, ksdp_setup(&q, 1)) << c.what;
        EXPECT_EQ(KSDP_STATE_ATTACHED, ksdp_manage().state) << c.what;
        EXPECT_EQ(0u, ksdp_manage().networksUsed.count()) << c.what;
    }
    // Same name and mode twice on one network: the whole call is undone.
    _T_KSDP_NETWORK_SETUP_PROPERTY twice[2] = {p, p};
    // The duplicate is found only at the second entry, yet the rollback returns all 4 services to
    // the free pool and resets idTable[0] to -1.
    EXPECT_EQ(KSDP_E_BUSY, ksdp_setup(twice, 2));
    EXPECT_EQ(0u, ksdp_manage().networksUsed.count());
    EXPECT_EQ(4u, ksdp_manage().servicesFree.count());
    EXPECT_EQ(-1, ksdp_manage().idTable[0]);
    // Answer and search under one name share a network; a third network has no socket.
    _T_KSDP_NETWORK_SETUP_PROPERTY three[3] = {p, p, searchProperty(ipv4(10, 0, 1, 2))};
    three[1].mode = KSDP_MODE_ANSWER;
    _T_KSDP_NETWORK_SETUP_PROPERTY four[4] = {three[0], three[1], three[2], searchProperty(a, 54331)};
    // The fourth entry, on the same interface but port 54331, needs a third network and fails with
    // NORES. The following setup of three succeeds, so the failed call released what it had taken.
    EXPECT_EQ(KSDP_E_NORES, ksdp_setup(four, 4));
    ASSERT_EQ(KSDP_E_OK, ksdp_setup(three, 3));
    EXPECT_EQ(2u, ksdp_manage().networksUsed.count());
    // The searching service builds a query to the directed broadcast address.
    const KsdpService& s = ksdp_manage().services[ksdp_manage().idTable[0]];
    // Byte 6 is the flags byte, after the four magic bytes and the two-byte L.
    EXPECT_EQ(0, s.datagram[6] & KSDP_FLAG_ANSWER);
    EXPECT_EQ(0, std::memcmp(s.request.destination.addr.addr, "\x0A\x00\x00\xFF", 4));
    EXPECT_EQ(54330, s.request.destination.port);
    EXPECT_EQ(KSDP_FLAG_ANSWER,
              ksdp_manage().services[ksdp_manage().idTable[1]].datagram[6] & KSDP_FLAG_ANSWER);
}

TEST_F(KsdpModule, IdFormsCheckTheirArguments)
{
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    int32_t id = -1;
    EXPECT_EQ(KSDP_E_PAR, ksdp2_setup(nullptr, &p));
    ASSERT_EQ(KSDP_E_OK, ksdp2_setup(&id, &p));
    // A service made with ksdp2_setup blocks the index forms: clear and changeTime both answer
    // STATE.
    EXPECT_EQ(KSDP_E_STATE, ksdp_clear()); // only the services of ksdp_setup are cleared
    EXPECT_EQ(KSDP_E_STATE, ksdp_changeTime(0, 5000, 10));
    EXPECT_EQ(KSDP_E_OK, ksdp2_changeTime(id, 1000, 1));
    EXPECT_EQ(KSDP_E_PAR, ksdp2_changeTime(-1, 1000, 1));
    // -1 and an id one past the one handed out are both refused. After the id is cleared, a second
    // clear of it is refused as well.
    EXPECT_EQ(KSDP_E_PAR, ksdp2_changeTime(id + 1, 1000, 1));
    EXPECT_EQ(KSDP_E_OK, ksdp2_changeStatus(id, 1));
    EXPECT_EQ(1, ksdp2_getStatus(id));
    EXPECT_EQ(KSDP_E_OK, ksdp2_clear(id));
    EXPECT_EQ(KSDP_E_PAR, ksdp2_clear(id));
    // Clearing the only id-form service returns every service to the pool and frees its network.
    EXPECT_EQ(4u, ksdp_manage().servicesFree.count());
    EXPECT_EQ(0u, ksdp_manage().networksUsed.count());
}

TEST_F(KsdpModule, IndexFormsCheckTheirArguments)
{
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    EXPECT_EQ(KSDP_E_STATE, ksdp_changeTime(0, 5000, 10));
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    ASSERT_EQ(KSDP_E_OK, ksdp_setup(&p, 1));
    EXPECT_EQ(KSDP_E_PAR, ksdp_changeTime(4, 5000, 10));
    // An interval of 99 ms is refused while 5000 ms is accepted. The third argument is refused at
    // 4 and accepted at 5.
    EXPECT_EQ(KSDP_E_PAR, ksdp_changeTime(0, 99, 10));
    EXPECT_EQ(KSDP_E_PAR, ksdp_changeTime(0, 5000, 4));
    EXPECT_EQ(KSDP_E_OK, ksdp_changeTime(0, 5000, 5));
    EXPECT_EQ(KSDP_E_PAR, ksdp_changeStatus(0, 2));
    EXPECT_EQ(KSDP_E_PAR, ksdp_changeStatus(1, 1)); // no service at index 1
    EXPECT_EQ(KSDP_E_OK, ksdp_changeStatus(0, 1));
    EXPECT_EQ(1, ksdp_getStatus(0));
    // The status lives in the low four bits of the flags byte of the prepared datagram, so it goes
    // out with the next query.
    EXPECT_EQ(1, ksdp_manage().services[ksdp_manage().idTable[0]].datagram[6] & 0x0F);
    EXPECT_EQ(KSDP_E_STATE, ksdp2_getStatus(0)); // id forms refuse while the index forms are in use
    uint32_t count = 9;
    EXPECT_EQ(KSDP_E_OK, ksdp_getNumOfHost(&count));
    EXPECT_EQ(0u, count);
    _KSDP_HOST_INFO host;
    EXPECT_EQ(KSDP_E_PAR, ksdp_getHostInfo(0, &host));
    EXPECT_EQ(KSDP_E_PAR, ksdp_getNumOfHost(nullptr));
    EXPECT_EQ(KSDP_E_PAR, ksdp_debugPrintHostList(nullptr));
    ASSERT_EQ(KSDP_E_OK, ksdp_clear());
    EXPECT_TRUE(waitUntil([] { return moduleState() == KSDP_STATE_ATTACHED; }));
    // Once the clear has taken effect and the module is ATTACHED again, host queries answer
    // NOINIT.
    EXPECT_EQ(KSDP_E_NOINIT, ksdp_getNumOfHost(&count));
    EXPECT_EQ(0u, count);
}

TEST_F(KsdpModule, SubscribersArePooled)
{
    EXPECT_EQ(KSDP_E_NOINIT, ksdp_subscribe(ignoreHost));
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    EXPECT_EQ(KSDP_E_PAR, ksdp_subscribe(nullptr));
    EXPECT_EQ(KSDP_E_OK, ksdp_subscribe(ignoreHost));
    // Subscriptions are held per thread, so the same thread subscribing twice is BUSY.
    EXPECT_EQ(KSDP_E_BUSY, ksdp_subscribe(ignoreHost));
    // Five more threads, each alive until all have subscribed (thread ids are reused).
    std::vector<int32_t> results(5, 1);
    std::atomic<int> turn{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    // The turn counter makes the threads subscribe one after another. Holding them until release
    // stops a finished thread's id from being reused by the next thread. With the test thread's
    // subscription, the fifth extra thread finds the pool exhausted and gets NORES.
    for (int i = 0; i < 5; ++i) {
        threads.emplace_back([&, i] {
            while (turn.load() != i)
                std::this_thread::yield();
            results[i] = ksdp_subscribe(ignoreHost);
            turn.store(i + 1);
            while (!release.load())
                std::this_thread::yield();
        });
    }
    ASSERT_TRUE(waitUntil([&] { return turn.load() == 5; }));
    release.store(true);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, KSDP_E_NORES}), results);
}

TEST_F(KsdpModule, StartFailsCleanlyWithoutTaskIds)
{
    // Take every automatic task id so "KSDPSVC" cannot be created.
    std::vector<uint16_t> ids;
    const T_OSW_TASK_DEF def = {0, 0, [](intptr_t) { return 0; }, 0, 4096, nullptr, "filler"};
    uint16_t id = 0;
    // Creates filler tasks until oswrap_AcreTsk fails, so no automatic id is left for the module's
    // task.
    while (oswrap_AcreTsk(&id, &def) == 0)
        ids.push_back(id);
    EXPECT_EQ(KSDP_E_START, ksdp_startup());
    // The failed start is not counted, so there is nothing to clean up and setup is refused rather
    // than accepted by a module without a task.
    EXPECT_EQ(KSDP_E_BUSY, ksdp_cleanup()); // not counted as started
    const auto p = searchProperty(ipv4(10, 0, 0, 2));
    EXPECT_EQ(KSDP_E_NOINIT, ksdp_setup(&p, 1)); // refused, not silently dead
    // The filler tasks were never started, so deleting them frees their ids and the next start
    // succeeds.
    for (uint16_t i : ids)
        oswrap_DelTsk(i);
    EXPECT_EQ(KSDP_E_OK, ksdp_startup());
}

TEST_F(KsdpModule, DebugListingsPrintHostsAndNetworksInTheirFormats)
{
    ASSERT_EQ(KSDP_E_OK, ksdp_startup());
    EXPECT_EQ(KSDP_E_PAR, ksdp_debugPrintStatus(nullptr));
    g_printed.clear();
    EXPECT_EQ(KSDP_E_OK, ksdp_debugPrintStatus(capturePrint));
    // With nothing configured, the status listing prints only the empty brackets and the host
    // listing prints nothing.
    EXPECT_EQ("[\n]\n", g_printed);
    g_printed.clear();
    EXPECT_EQ(KSDP_E_OK, ksdp_debugPrintHostList(capturePrint));
    EXPECT_EQ("", g_printed);

    const _T_KSDP_NETWORK_SETUP_PROPERTY both[] = {searchProperty(ipv4(10, 0, 0, 2)),
                                                   searchProperty(ipv4(192, 168, 100, 200), 54331)};
    ASSERT_EQ(KSDP_E_OK, ksdp_setup(both, 2));
    g_printed.clear();
    EXPECT_EQ(KSDP_E_OK, ksdp_debugPrintStatus(capturePrint));
    // Each network prints as "< index:IP:address, " inside the brackets.
    EXPECT_EQ("[\n< 0:IP:10.0.0.2, < 1:IP:192.168.100.200, ]\n", g_printed);

    // Names and addresses are padded to their widths and never cut.
    addHost("_kpa-scp", ipv4(192, 168, 0, 10), ipv4(192, 168, 0, 11), true);
    addHost("_a-service-name-of-21", ipv4(10, 0, 0, 77), ipv4(10, 0, 0, 78), false);
    g_printed.clear();
    EXPECT_EQ(KSDP_E_OK, ksdp_debugPrintHostList(capturePrint));
    const std::string alive = " 0:(O) [ SERVICE:_kpa-scp        , CPU IP:192.168.0.10        , "
                              "COM IP:192.168.0.11        , ]\n";
    const std::string gone = " 1:(X) [ SERVICE:_a-service-name-of-21, CPU IP:10.0.0.77           , "
                             "COM IP:10.0.0.78           , ]\n";
    EXPECT_EQ(alive + gone, g_printed);
}

} // namespace
