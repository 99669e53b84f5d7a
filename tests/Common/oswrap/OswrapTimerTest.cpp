// Millisecond timers on the monotonic count (driven by the test clock).
#include "OswrapTestSupport.h"

#include "oswrap_test.h"

namespace {

// Installs the offset clock for each test, so that advance moves the count the timers read and is
// reset to no offset afterwards.
class OswrapTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { FakeMsClock::install(); }
    void TearDown() override { FakeMsClock::uninstall(); }
};

// A 5000 ms one-shot is not expired at 0 or 4000 ms and expires at exactly 5000. It then stays in
// state 3 and still counts as active. Starting it again re-arms it. A duration of 0 expires on the
// first check.
TEST_F(OswrapTimerTest, OneshotExpiresAfterItsDurationAndStaysExpired)
{
    T_OSW_TIMER t = {};
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartOneshotTimerMs(&t, 5000));
    EXPECT_EQ(OSW_E_OK, oswrap_svcCheckOneshotTimerMs(&t));
    FakeMsClock::advance(4000);
    EXPECT_EQ(OSW_E_OK, oswrap_svcCheckOneshotTimerMs(&t));
    FakeMsClock::advance(1000);
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerMs(&t));
    EXPECT_EQ(3, t.state);
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerMs(&t));
    EXPECT_EQ(OSW_E_OK, oswrap_svcIsActiveTimerMs(&t));
    // A new start re-arms an expired timer.
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartOneshotTimerMs(&t, 100));
    EXPECT_EQ(OSW_E_OK, oswrap_svcCheckOneshotTimerMs(&t));

    T_OSW_TIMER zero = {};
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartOneshotTimerMs(&zero, 0));
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerMs(&zero));
}

// The check at a given count ignores the clock. Against the count start from before the timer,
// start + 99 is not expired and start + 100 is. Once expired, the timer stays expired even for an
// earlier count.
TEST_F(OswrapTimerTest, OneshotCheckedAtAGivenCountIgnoresTheClock)
{
    uint32_t start = 0;
    oswrap_Get1msCount(&start);
    T_OSW_TIMER t = {};
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartOneshotTimerMs(&t, 100));
    FakeMsClock::advance(1000); // run out by the clock, not by the counts given
    EXPECT_EQ(OSW_E_OK, oswrap_svcCheckOneshotTimerAtMs(&t, start + 99));
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerAtMs(&t, start + 100));
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerAtMs(&t, start + 99)); // stays expired
    EXPECT_EQ(OSW_E_PAR, oswrap_svcCheckOneshotTimerAtMs(nullptr, start));
}

// All rows share t, in order: stopped, then free-running, re-based, stopped, one-shot and finally
// re-initialised. A one-shot start is refused on a free-running timer, and the reverse as well.
// Watching a stopped timer sets elapsed to 0. Init returns t to state 0.
TEST_F(OswrapTimerTest, StateRulesAndNullRecords)
{
    T_OSW_TIMER t = {};
    uint32_t elapsed = 99;
    struct Case
    {
        const char* what;
        OSW_ER result;
        OSW_ER expected;
    } cases[] = {
        {"check stopped", oswrap_svcCheckOneshotTimerMs(&t), OSW_E_OBJ},
        {"inactive", oswrap_svcIsActiveTimerMs(&t), OSW_E_OBJ},
        {"watch stopped", oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 10), OSW_E_OBJ},
        {"start free-running", oswrap_svcStartFreerunTimerMs(&t), OSW_E_OK},
        {"one-shot on free-running", oswrap_svcStartOneshotTimerMs(&t, 10), OSW_E_OBJ},
        {"check free-running", oswrap_svcCheckOneshotTimerMs(&t), OSW_E_OBJ},
        {"re-base free-running", oswrap_svcStartFreerunTimerMs(&t), OSW_E_OK},
        {"stop", oswrap_svcStopTimerMs(&t), OSW_E_OK},
        {"one-shot", oswrap_svcStartOneshotTimerMs(&t, 10), OSW_E_OK},
        {"free-running on one-shot", oswrap_svcStartFreerunTimerMs(&t), OSW_E_OBJ},
        {"init", oswrap_svcInitTimerMs(&t), OSW_E_OK},
        {"init null", oswrap_svcInitTimerMs(nullptr), OSW_E_PAR},
        {"start null", oswrap_svcStartOneshotTimerMs(nullptr, 1), OSW_E_PAR},
        {"check null", oswrap_svcCheckOneshotTimerMs(nullptr), OSW_E_PAR},
        {"free-running null", oswrap_svcStartFreerunTimerMs(nullptr), OSW_E_PAR},
        {"stop null", oswrap_svcStopTimerMs(nullptr), OSW_E_PAR},
        {"active null", oswrap_svcIsActiveTimerMs(nullptr), OSW_E_PAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
    EXPECT_EQ(0u, elapsed);
    elapsed = 99;
    // A null timer is refused and still writes 0 to elapsed.
    EXPECT_EQ(OSW_E_PAR, oswrap_svcWatchFreerunTimerMs(nullptr, &elapsed, 1));
    EXPECT_EQ(0u, elapsed);
    EXPECT_EQ(0, t.state);
}

// The watch reports the elapsed time; the upper bound 900 leaves room for real time passing. Once
// the limit of 1000 is reached it returns OSW_R_EXPIRED. A null elapsed is accepted, and the watch
// leaves the state at 1.
TEST_F(OswrapTimerTest, FreeRunningReportsElapsedAndKeepsRunning)
{
    T_OSW_TIMER t = {};
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartFreerunTimerMs(&t));
    FakeMsClock::advance(300);
    uint32_t elapsed = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 1000));
    EXPECT_GE(elapsed, 300u);
    EXPECT_LT(elapsed, 900u);
    FakeMsClock::advance(700);
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 1000));
    EXPECT_GE(elapsed, 1000u);
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcWatchFreerunTimerMs(&t, nullptr, 1000));
    EXPECT_EQ(1, t.state) << "the watch only compares";
}

// The timer starts about 50 ms before the 32-bit count wraps, so its end lies past 0. After 500 ms
// the count has wrapped but the timer is not expired. After 1100 ms it is expired.
TEST_F(OswrapTimerTest, OneshotSurvivesTheWrapOfTheCount)
{
    uint32_t now = 0;
    oswrap_Get1msCount(&now);
    // Move the count to just below 2^32.
    FakeMsClock::advance(0xFFFFFFFFu - now - 50);
    T_OSW_TIMER t = {};
    ASSERT_EQ(OSW_E_OK, oswrap_svcStartOneshotTimerMs(&t, 1000));
    FakeMsClock::advance(500); // wraps
    EXPECT_EQ(OSW_E_OK, oswrap_svcCheckOneshotTimerMs(&t));
    FakeMsClock::advance(600);
    EXPECT_EQ(OSW_R_EXPIRED, oswrap_svcCheckOneshotTimerMs(&t));
}

// Runs on the real clock, without the fixture or the offset clock. The 32-bit monotonic
// milliseconds are read after b, so the unsigned difference stays small. The microsecond part must
// stay below one second.
TEST(OswrapClockTest, CountIsMonotonicMilliseconds)
{
    uint32_t a = 0, b = 0, s = 0, us = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_Get1msCount(&a));
    EXPECT_EQ(OSW_E_OK, oswrap_WaiTsk(20));
    EXPECT_EQ(OSW_E_OK, oswrap_Get1msCount(&b));
    EXPECT_GE(b - a, 20u);
    EXPECT_LT(b - a, 5000u);
    struct timespec mono;
    clock_gettime(CLOCK_MONOTONIC, &mono);
    uint32_t expected = (uint32_t)((uint64_t)mono.tv_sec * 1000u + (uint64_t)mono.tv_nsec / 1000000u);
    EXPECT_LT(expected - b, 1000u) << "the count follows the monotonic clock, not the wall clock";
    EXPECT_EQ(OSW_E_OK, oswrap_Get1usCount(&s, &us));
    EXPECT_GT(s, 0u);
    EXPECT_LT(us, 1000000u);
}

} // namespace
