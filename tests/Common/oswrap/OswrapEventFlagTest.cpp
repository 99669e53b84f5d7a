// Event flags: AND and OR tests, clear on release, waits and time-outs.
#include "OswrapTestSupport.h"

#include <thread>

namespace {

using OswrapEventFlagTest = OswrapTest;

// Creates a flag under an automatic id. A failed creation is only recorded by EXPECT_EQ, so the
// caller still gets back whatever id holds.
uint16_t makeFlag(uint32_t attribute, uint32_t pattern, const char* name = "FLG")
{
    T_OSW_FLG_DEF def = {0, attribute, pattern, name};
    uint16_t id = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_AcreFlg(&id, &def));
    return id;
}

// One poll row: attribute and starting pattern of a fresh flag, the wait pattern and mode handed
// to oswrap_PolFlg, the expected code, the value expected in its output, and the pattern read back
// afterwards.
struct PollCase
{
    const char* what;
    uint32_t attribute;
    uint32_t pattern;
    uint32_t waiptn;
    uint32_t mode;
    OSW_ER result;
    uint32_t out;
    uint32_t after;
};

TEST_F(OswrapEventFlagTest, PollTestsAndClears)
{
    // Example, "AND satisfied, cleared": pattern 0x7 holds both bits of 0x3, so the poll succeeds
    // and reports 0x7, the pattern before clearing. OSW_TA_CLR then leaves 0x0. Unsatisfied rows
    // expect 0 written to the output. The last row shows that a poll, unlike a timed wait, does
    // not count bit 0x10000.
    const PollCase cases[] = {
        {"AND unsatisfied", 0, 0x1, 0x3, 0, OSW_E_TMOUT, 0, 0x1},
        {"AND satisfied, kept", 0, 0x3, 0x3, 0, OSW_E_OK, 0x3, 0x3},
        {"AND satisfied, cleared", OSW_TA_CLR, 0x7, 0x3, 0, OSW_E_OK, 0x7, 0x0},
        {"OR satisfied", 0, 0x2, 0x3, OSW_TWF_ORW, OSW_E_OK, 0x2, 0x2},
        {"OR unsatisfied", OSW_TA_CLR, 0x4, 0x3, OSW_TWF_ORW, OSW_E_TMOUT, 0, 0x4},
        {"poll ignores the termination bit", 0, 0x10000, 0x1, OSW_TWF_ORW, OSW_E_TMOUT, 0, 0x10000},
    };
    for (const PollCase& c : cases) {
        uint16_t id = makeFlag(c.attribute, c.pattern);
        // The sentinel makes a call that never writes the output fail the check, including the 0
        // expected on a time-out.
        uint32_t out = 0xDEADBEEF;
        EXPECT_EQ(c.result, oswrap_PolFlg(&out, id, c.waiptn, c.mode)) << c.what;
        EXPECT_EQ(c.out, out) << c.what;
        uint32_t after = 0;
        oswrap_PolFlg(&after, id, 0, 0); // the empty AND test always holds: reads the pattern
        EXPECT_EQ(c.after, after) << c.what;
        EXPECT_EQ(OSW_E_OK, oswrap_DelFlg(id));
    }
}

// One timed-wait row: starting pattern, wait pattern and mode, the expected code and the value
// expected in the output.
struct WaitCase
{
    const char* what;
    uint32_t pattern;
    uint32_t waiptn;
    uint32_t mode;
    OSW_ER result;
    uint32_t out;
};

TEST_F(OswrapEventFlagTest, TimedWaitsCountTheTerminationBit)
{
    // Example, "AND with 0x10000": the wait needs 0x3 plus 0x10000, and 0x10003 holds both, so it
    // succeeds and reports 0x10003.
    const WaitCase cases[] = {
        // An AND wait also needs bit 0x10000.
        {"AND without 0x10000", 0x3, 0x3, 0, OSW_E_TMOUT, 0},
        {"AND with 0x10000", 0x10003, 0x3, 0, OSW_E_OK, 0x10003},
        // An OR wait is also satisfied by bit 0x10000 alone.
        {"OR on 0x10000 alone", 0x10000, 0x1, OSW_TWF_ORW, OSW_E_OK, 0x10000},
        {"OR unsatisfied", 0x4, 0x1, OSW_TWF_ORW, OSW_E_TMOUT, 0},
    };
    for (const WaitCase& c : cases) {
        // Each row runs once as a zero time-out and once with 20 ms. Each pass gets a fresh flag
        // because OSW_TA_CLR empties the pattern after a success.
        for (int32_t tmout : {0, 20}) {
            uint16_t id = makeFlag(OSW_TA_CLR, c.pattern);
            uint32_t out = 0xDEADBEEF;
            auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(c.result, oswrap_TwaiFlg(&out, id, c.waiptn, c.mode, tmout)) << c.what << tmout;
            auto took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(c.out, out) << c.what;
            // A zero time-out must come back well within a second. A 20 ms wait that times out
            // must last at least 20 ms. Successful waits are not timed.
            if (tmout == 0) {
                EXPECT_LT(took, std::chrono::milliseconds(1000)) << c.what;
            } else if (c.result == OSW_E_TMOUT) {
                EXPECT_GE(took, std::chrono::milliseconds(tmout)) << c.what;
            }
            EXPECT_EQ(OSW_E_OK, oswrap_DelFlg(id));
        }
    }
}

TEST_F(OswrapEventFlagTest, WaiterWakesOnSetAndRetestsAfterClear)
{
    uint16_t id = makeFlag(OSW_TA_CLR, 0);
    std::atomic<OSW_ER> result{1};
    std::atomic<uint32_t> out{0};
    std::atomic<long> tid{0};
    std::thread waiter([&] {
        uint32_t p = 0;
        // The thread id is published before the wait so that the main thread can see this thread
        // asleep in it.
        tid = currentThreadId();
        result = oswrap_WaiFlg(&p, id, 0x10000 | 0x6, 0); // AND on 0x10006
        out = p;
    });
    // The waiter is blocked in its wait before anything is set.
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    // 1 is the initial value, so the wait has not returned yet.
    EXPECT_EQ(1, result.load());
    ASSERT_EQ(OSW_E_OK, oswrap_SetFlg(id, 0x2));
    // ClrFlg with 0x0 is expected to remove 0x2. After the next set the pattern is 0x10004, one
    // bit short of 0x10006.
    ASSERT_EQ(OSW_E_OK, oswrap_ClrFlg(id, 0x0));
    ASSERT_EQ(OSW_E_OK, oswrap_SetFlg(id, 0x10004));
    // Woken by the sets, it tests again and goes back to sleep: 0x2 was cleared again.
    ASSERT_TRUE(waitUntil([&] { return threadSleeps(tid.load()) || result.load() != 1; }));
    EXPECT_EQ(1, result.load()) << "0x2 was cleared again";
    // Only now does the pattern hold every bit of 0x10006, which is also the value the waiter
    // reports.
    ASSERT_EQ(OSW_E_OK, oswrap_SetFlg(id, 0x2));
    waiter.join();
    EXPECT_EQ(OSW_E_OK, result.load());
    EXPECT_EQ(0x10006u, out.load());
}

TEST_F(OswrapEventFlagTest, DeletionReleasesAWaiter)
{
    uint16_t id = makeFlag(0, 0);
    std::atomic<OSW_ER> result{1};
    std::atomic<long> tid{0};
    std::thread waiter([&] {
        uint32_t p = 0;
        tid = currentThreadId();
        result = oswrap_WaiFlg(&p, id, 0x1, OSW_TWF_ORW);
    });
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    EXPECT_EQ(1, result.load());
    ASSERT_EQ(OSW_E_OK, oswrap_DelFlg(id));
    waiter.join();
    // A deleted flag releases its waiter with OSW_E_OBJ, while a deleted mailbox gives
    // OSW_E_NOEXS.
    EXPECT_EQ(OSW_E_OBJ, result.load());
}

TEST_F(OswrapEventFlagTest, IdsNamesAndCodes)
{
    T_OSW_FLG_DEF def = {0, 0, 0, "EVENTFLAG1"};
    expectAutomaticIds([&](uint16_t* id) { return oswrap_AcreFlg(id, &def); }, 100, 50);
    uint16_t id = 0;
    uint32_t p = 0;
    // Explicit creation is refused at 50 and accepted at 49.
    EXPECT_EQ(OSW_E_PAR, oswrap_CreFlg(50, &def));
    EXPECT_EQ(OSW_E_OK, oswrap_CreFlg(49, &def));
    EXPECT_EQ(OSW_E_OBJ, oswrap_CreFlg(49, &def));
    // "EVENTFLAG2" is expected to find 49 although the flag was created as "EVENTFLAG1". A shorter
    // name such as "EVENT" finds nothing.
    EXPECT_EQ(OSW_E_OK, oswrap_VinqFlg(&id, "EVENTFLAG2"));
    EXPECT_EQ(49, id);
    EXPECT_EQ(OSW_E_NONAME, oswrap_VinqFlg(&id, "EVENT"));
    // Id 3 exists in range but was never created, so it gets OSW_E_OBJ. Ids 0 and 101 are out of
    // range and get OSW_E_PAR. The ISR variants report OSW_E_NOSPT for a valid id but still check
    // the id first.
    EXPECT_EQ(OSW_E_OBJ, oswrap_DelFlg(3));
    EXPECT_EQ(OSW_E_OBJ, oswrap_SetFlg(3, 1));
    EXPECT_EQ(OSW_E_OBJ, oswrap_ClrFlg(3, 1));
    EXPECT_EQ(OSW_E_OBJ, oswrap_TwaiFlg(&p, 3, 1, 1, 0));
    EXPECT_EQ(OSW_E_PAR, oswrap_TwaiFlg(&p, 101, 1, 1, 0));
    EXPECT_EQ(OSW_E_PAR, oswrap_SetFlg(0, 1));
    EXPECT_EQ(OSW_E_NOSPT, oswrap_SetFlgFromISR(3, 1));
    EXPECT_EQ(OSW_E_NOSPT, oswrap_ClrFlgFromISR(3, 1));
    EXPECT_EQ(OSW_E_PAR, oswrap_ClrFlgFromISR(0, 1));
    EXPECT_EQ(OSW_E_TMOUT, oswrap_PolFlg(&p, 3, 1, 1)) << "an empty slot has pattern 0";
}

} // namespace
