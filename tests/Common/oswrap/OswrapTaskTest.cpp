// Tasks and task flags: entry arguments, thread names, flag waits, the
// termination handshake and deletion.
#include "OswrapTestSupport.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using OswrapTaskTest = OswrapTest;

// Reads the calling task's id. When the caller is no task, the failed call is recorded by EXPECT
// and the initial 0 may be returned.
uint16_t ownId()
{
    uint16_t id = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_GetTskId(&id));
    return id;
}

// The flag pattern from RefTsk, narrowed to 32 bits for comparison with the test's masks.
uint32_t flagPattern(uint16_t id)
{
    T_OSW_TASK_REF ref = {};
    EXPECT_EQ(OSW_E_OK, oswrap_RefTsk(&ref, id));
    return (uint32_t)ref.flgptn;
}

uint64_t taskState(uint16_t id)
{
    T_OSW_TASK_REF ref = {};
    EXPECT_EQ(OSW_E_OK, oswrap_RefTsk(&ref, id));
    return ref.tskstat;
}

// The periodic task of the program: wait with a period until told to end.
int periodicTask(intptr_t arg)
{
    // arg is either 0 or the address of a counter owned by the test that started the task.
    auto* wakes = reinterpret_cast<std::atomic<int>*>(arg);
    uint32_t bits;
    // Each pass waits at most 20 ms for a bit of 0xE0000. Every return other than OSW_E_TERMINATE,
    // including time-outs, counts as one wake. That count shows the task keeps running its period.
    while (oswrap_VtwaiTfl(&bits, 0xE0000, 20) != OSW_E_TERMINATE) {
        if (wakes != nullptr)
            ++*wakes;
    }
    return oswrap_ExtTsk();
}

// The start code given to StaTsk reaches the entry when it is non-zero. A start code of 0 makes
// the entry receive the definition's exinf instead, here the address of owner.
TEST_F(OswrapTaskTest, EntryGetsStartCodeOrExtendedInformation)
{
    // Static because the entry lambda must not capture anything to convert to OSW_TASK_ENTRY.
    static std::atomic<intptr_t> seen{-1};
    auto entry = [](intptr_t arg) -> int {
        seen = arg;
        return oswrap_ExtTsk();
    };
    int owner = 0;
    T_OSW_TASK_DEF def = taskDef(entry, "ARG", reinterpret_cast<intptr_t>(&owner));
    uint16_t id = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_AcreTsk(&id, &def));

    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(id, 42));
    // The wait for dormancy guarantees that the entry has stored seen before it is read.
    ASSERT_TRUE(waitUntil([&] { return taskState(id) == OSW_TTS_DMT; }));
    EXPECT_EQ(42, seen.load());

    // A dormant task starts again without being deleted.
    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(id, 0));
    ASSERT_TRUE(waitUntil([&] { return taskState(id) == OSW_TTS_DMT; }));
    EXPECT_EQ(reinterpret_cast<intptr_t>(&owner), seen.load());
    stopTask(id);
}

// "SCPDeviceSocketSend" shows up as the thread name "SCPDevice". Requiring a count of exactly 1
// for each name also catches a task that started two threads.
TEST_F(OswrapTaskTest, ThreadsCarryTheFirstNineCharactersOfTheTaskName)
{
    uint16_t a = startTask(periodicTask, "SCPDeviceSocketSend", 0);
    uint16_t b = startTask(periodicTask, "VSOCK", 0);
    // StaTsk on a task that is already running is refused with OSW_E_OBJ.
    EXPECT_EQ(OSW_E_OBJ, oswrap_StaTsk(a, 0)) << "already running";
    bool named = waitUntil([] {
        auto names = threadNames();
        return std::count(names.begin(), names.end(), "SCPDevice") == 1 &&
               std::count(names.begin(), names.end(), "VSOCK") == 1;
    });
    EXPECT_TRUE(named);
    EXPECT_EQ(OSW_TTS_RUN, taskState(a));
    stopTask(a);
    stopTask(b);
    auto names = threadNames();
    EXPECT_EQ(0, std::count(names.begin(), names.end(), "SCPDevice")) << "the thread is gone";
}

// One row of the flag-wait table. result, bits and after are the values expected from the wait,
// and bits must be overwritten even when the expected value is 0.
struct FlagCase
{
    const char* what;
    uint32_t preset; // set on the own flag before waiting
    uint32_t mask;
    // 0 polls, a positive value is a limit in milliseconds, and -1 waits without a limit.
    int32_t tmout;
    OSW_ER result;
    uint32_t bits;
    uint32_t after; // pattern after the wait
};

// Each row runs on its own task because the flag belongs to the task that waits. In the row preset
// 0x5 with mask 0x1, bit 0 matches, the whole 0x5 is reported and the pattern ends at 0. In the
// row preset 0x10002, the wait returns OSW_E_TERMINATE with bits 0x2, because the bit 0x10000 is
// not reported.
TEST_F(OswrapTaskTest, FlagWaitsOnTheOwnFlag)
{
    const FlagCase cases[] = {
        {"poll, nothing set", 0x0, 0x1, 0, OSW_E_TMOUT, 0, 0x0},
        {"poll, bit outside mask stays", 0x4, 0x1, 0, OSW_E_TMOUT, 0, 0x4},
        {"time-out, bit outside mask stays", 0x4, 0x1, 30, OSW_E_TMOUT, 0, 0x4},
        {"bits outside mask reported and cleared", 0x5, 0x1, 0, OSW_E_OK, 0x5, 0x0},
        {"any bit of the mask (OR)", 0x40, 0xF0, -1, OSW_E_OK, 0x40, 0x0},
        {"termination with event bits", 0x10002, 0x1, 0, OSW_E_TERMINATE, 0x2, 0x0},
        {"termination alone, mask 0", 0x10000, 0x0, 50, OSW_E_TERMINATE, 0x0, 0x0},
    };
    for (const FlagCase& c : cases) {
        OSW_ER result = 0;
        // The odd start value proves that the wait wrote bits, even in rows that expect 0.
        uint32_t bits = 0xDEADBEEF;
        uint32_t after = 0;
        auto start = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration took{};
        TaskJob job;
        job.fn = [&] {
            uint16_t me = ownId();
            if (c.preset != 0) {
                EXPECT_EQ(OSW_E_OK, oswrap_VsetTfl(me, c.preset));
            }
            // The clock restarts after the preset, so took measures only the wait.
            start = std::chrono::steady_clock::now();
            result = oswrap_VtwaiTfl(&bits, c.mask, c.tmout);
            took = std::chrono::steady_clock::now() - start;
            after = flagPattern(me);
        };
        uint16_t id = startTask(runJob, "FLAG", reinterpret_cast<intptr_t>(&job));
        // job and the locals captured by fn must outlive the task's run. Waiting for done before
        // stopTask and before the next row makes sure they do.
        ASSERT_TRUE(waitUntil([&] { return job.done.load(); })) << c.what;
        stopTask(id);
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.bits, bits) << c.what;
        EXPECT_EQ(c.after, after) << c.what;
        // Only real time-outs are checked for lasting at least tmout. A poll may return at once.
        if (c.result == OSW_E_TMOUT && c.tmout > 0) {
            EXPECT_GE(took, std::chrono::milliseconds(c.tmout)) << c.what;
        }
    }
    uint32_t bits;
    EXPECT_EQ(OSW_E_PAR, oswrap_VtwaiTfl(nullptr, 1, 0));
    EXPECT_EQ(OSW_E_NOEXS, oswrap_VtwaiTfl(&bits, 1, 0)) << "the test thread is no task";
}

// A wait on mask 0x1 that is woken by bits outside the mask, or by a clear, goes back to sleep.
// VclrTfl keeps only the bits of its argument. Trace: set 0x2, keep 0x0 gives 0; set 0x6, keep 0x4
// gives 0x4; set 0x1 gives 0x5, and the wait returns 0x5.
TEST_F(OswrapTaskTest, ClearingWakesTheTaskWhichWaitsAgain)
{
    std::atomic<OSW_ER> result{1};
    std::atomic<uint32_t> bits{0};
    std::atomic<long> tid{0};
    TaskJob job;
    job.fn = [&] {
        uint32_t b = 0;
        tid = currentThreadId();
        result = oswrap_VtwaiTfl(&b, 0x1, -1);
        bits = b;
    };
    uint16_t id = startTask(runJob, "CLR", reinterpret_cast<intptr_t>(&job));
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    ASSERT_EQ(OSW_E_OK, oswrap_VsetTfl(id, 0x2)); // outside the mask: wakes, waits again
    ASSERT_EQ(OSW_E_OK, oswrap_VclrTfl(id, 0x0)); // clears every bit, wakes, waits again
    // The task must either sleep again or be done. A task that wrongly ended would make the next
    // check fail instead of hanging.
    ASSERT_TRUE(waitUntil([&] { return threadSleeps(tid.load()) || job.done.load(); }));
    EXPECT_FALSE(job.done.load());
    EXPECT_EQ(0u, flagPattern(id));
    ASSERT_EQ(OSW_E_OK, oswrap_VsetTfl(id, 0x6));
    ASSERT_EQ(OSW_E_OK, oswrap_VclrTfl(id, 0x4)); // keeps bit 2 only
    EXPECT_EQ(0x4u, flagPattern(id));
    ASSERT_EQ(OSW_E_OK, oswrap_VsetTfl(id, 0x1));
    ASSERT_TRUE(waitUntil([&] { return job.done.load(); }));
    EXPECT_EQ(OSW_E_OK, result.load());
    EXPECT_EQ(0x5u, bits.load()) << "bit 1 was cleared, bit 2 kept";
    stopTask(id);
}

// SlowUnwind's destructor sleeps 50 ms before it sets unwound. If TerTsk returned before the
// task's frames were destroyed, the check below would see false.
TEST_F(OswrapTaskTest, TerminationReportsTheEndOnlyAfterTheTaskUnwound)
{
    struct SlowUnwind
    {
        std::atomic<bool>* unwound;
        ~SlowUnwind()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            *unwound = true;
        }
    };
    static std::atomic<bool> unwound{false};
    static std::atomic<bool> guarded{false};
    auto entry = [](intptr_t) -> int {
        SlowUnwind guard{&unwound};
        guarded = true;
        uint32_t bits;
        while (oswrap_VtwaiTfl(&bits, 0xE0000, -1) != OSW_E_TERMINATE) { }
        return oswrap_ExtTsk();
    };
    uint16_t id = startTask(entry, "UNWIND", 0);
    ASSERT_TRUE(waitUntil([] { return guarded.load(); }));
    ASSERT_EQ(OSW_E_OK, oswrap_TerTsk(id));
    // Where pthread_exit unwinds C++ frames, the task's frames are gone by now.
    EXPECT_TRUE(unwound.load());
    EXPECT_EQ(OSW_TTS_DMT, taskState(id));
    // A dormant task cannot be terminated again (OSW_E_OBJ), but it can still be deleted.
    EXPECT_EQ(OSW_E_OBJ, oswrap_TerTsk(id)) << "dormant";
    EXPECT_EQ(OSW_E_OK, oswrap_DelTsk(id));
}

// A task that returns from its entry without ExtTsk still ends the termination handshake, and
// within 2 s. A task that has already ended on its own is dormant, so TerTsk gives OSW_E_OBJ.
TEST_F(OswrapTaskTest, ReturningFromTheEntryCountsAsEnded)
{
    auto quits = [](intptr_t) -> int {
        uint32_t bits;
        oswrap_VtwaiTfl(&bits, 0xE0000, -1);
        return 0; // no ExtTsk
    };
    uint16_t id = startTask(quits, "RETURN", 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OSW_E_OK, oswrap_TerTsk(id));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(OSW_E_OK, oswrap_DelTsk(id));

    // Ending on its own: dormant, and the owner's idiom finishes at once.
    auto returns = [](intptr_t) -> int { return 7; };
    id = startTask(returns, "RETURN", 0);
    ASSERT_TRUE(waitUntil([&] { return taskState(id) == OSW_TTS_DMT; }));
    EXPECT_EQ(OSW_E_OBJ, oswrap_TerTsk(id));
    EXPECT_EQ(OSW_E_OK, oswrap_DelTsk(id));
}

// Restarts in slot 3 must not see the earlier termination request. In the first half the task ends
// through CheckReqTerminate, and the termination bit must not remain in the pattern. In the second
// half the restarted task's first poll must time out rather than return OSW_E_TERMINATE.
TEST_F(OswrapTaskTest, RestartedTaskDoesNotInheritTheTermination)
{
    static std::atomic<OSW_ER> firstPoll{0};
    auto entry = [](intptr_t) -> int {
        // Ends through the request field without consuming the flag bit.
        while (oswrap_CheckReqTerminate() != OSW_E_OK)
            oswrap_WaiTsk(1);
        return oswrap_ExtTsk();
    };
    auto pollOnce = [](intptr_t) -> int {
        uint32_t bits;
        firstPoll = oswrap_VtwaiTfl(&bits, 0xE0000, 0);
        while (oswrap_VtwaiTfl(&bits, 0xE0000, -1) != OSW_E_TERMINATE) { }
        return oswrap_ExtTsk();
    };
    T_OSW_TASK_DEF def = taskDef(entry, "RESTART");
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(3, &def));
    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(3, 0));
    ASSERT_EQ(OSW_E_OK, oswrap_TerTsk(3));
    EXPECT_EQ(0u, flagPattern(3) & OSW_TFL_TERMINATE);
    ASSERT_EQ(OSW_E_OK, oswrap_DelTsk(3));

    // The same with a start of the dormant slot.
    def = taskDef(pollOnce, "RESTART");
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(3, &def));
    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(3, 0));
    // The first run must have written firstPoll before it is reset. Otherwise its write could be
    // taken for the poll of the restart.
    ASSERT_TRUE(waitUntil([] { return firstPoll.load() != 0; }));
    ASSERT_EQ(OSW_E_OK, oswrap_TerTsk(3));
    firstPoll = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(3, 0));
    ASSERT_TRUE(waitUntil([] { return firstPoll.load() != 0; }));
    EXPECT_EQ(OSW_E_TMOUT, firstPoll.load());
    stopTask(3);
}

// Before any request CheckReqTerminate returns OSW_E_OBJ, and after TerTsk it returns OSW_E_OK.
// The task polls every millisecond through WaiTsk(1).
TEST_F(OswrapTaskTest, CheckReqTerminateFollowsTheRequest)
{
    static std::atomic<OSW_ER> before{0};
    auto entry = [](intptr_t) -> int {
        before = oswrap_CheckReqTerminate();
        while (oswrap_CheckReqTerminate() != OSW_E_OK)
            oswrap_WaiTsk(1);
        return oswrap_ExtTsk();
    };
    uint16_t id = startTask(entry, "CHECK", 0);
    ASSERT_TRUE(waitUntil([] { return before.load() != 0; }));
    EXPECT_EQ(OSW_E_OBJ, before.load());
    EXPECT_EQ(OSW_E_OK, oswrap_TerTsk(id));
    EXPECT_EQ(OSW_E_OK, oswrap_DelTsk(id));
}

// With the offset clock, TerTsk gives up after 5000 clock milliseconds. At 30 real ms it still
// waits, and at 4990 clock ms it is still short. The last 10 reach 5000 and give OSW_E_TMOUT while
// the task keeps running.
TEST_F(OswrapTaskTest, TerminationTimesOutAfter5000ClockMilliseconds)
{
    static std::atomic<bool> release{false};
    auto stubborn = [](intptr_t) -> int {
        while (!release.load())
            oswrap_WaiTsk(1);
        return oswrap_ExtTsk();
    };
    FakeMsClock::install();
    uint16_t id = startTask(stubborn, "STUBBORN", 0);
    std::atomic<OSW_ER> result{0};
    std::thread owner([&] { result = oswrap_TerTsk(id); });
    // The request in the task's pattern: the termination wait and its timer have begun.
    EXPECT_TRUE(waitUntil([&] { return (flagPattern(id) & OSW_TFL_TERMINATE) != 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // too early for the wait to end
    EXPECT_EQ(0, result.load()) << "still waiting";
    FakeMsClock::advance(4990);
    // Gives the waiting owner time to see the count at 4990, where it must not give up yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FakeMsClock::advance(10);
    owner.join();
    EXPECT_EQ(OSW_E_TMOUT, result.load());
    EXPECT_EQ(OSW_TTS_RUN, taskState(id)) << "a task that does not end keeps running";
    release = true;
    stopTask(id);
    FakeMsClock::uninstall();
}

// DelTsk on a running task requests termination: the flag wait returns OSW_E_TERMINATE and
// CheckReqTerminate returns OK. DelTsk then waits for the task to end. The freed slot gets the
// same automatic id, and periodicTask there must wake at least twice, so no leftover request ends
// it.
TEST_F(OswrapTaskTest, DeletingARunningTaskTellsItToEndAndWaitsForIt)
{
    static std::atomic<OSW_ER> waitResult{0};
    static std::atomic<OSW_ER> checkResult{0};
    static std::atomic<bool> ended{false};
    auto entry = [](intptr_t) -> int {
        uint32_t bits;
        waitResult = oswrap_VtwaiTfl(&bits, 0xE0000, -1);
        checkResult = oswrap_CheckReqTerminate();
        ended = true;
        return oswrap_ExtTsk();
    };
    uint16_t id = startTask(entry, "ORPHAN", 0);
    ASSERT_EQ(OSW_E_OK, oswrap_DelTsk(id));
    EXPECT_TRUE(ended.load()) << "the task ended before the deletion returned";
    EXPECT_EQ(OSW_E_NOEXS, oswrap_TerTsk(id));
    EXPECT_EQ(OSW_E_TERMINATE, waitResult.load());
    EXPECT_EQ(OSW_E_OK, checkResult.load());
    // The slot is free again and a new task there is not disturbed by the old thread.
    std::atomic<int> wakes{0};
    uint16_t again = startTask(periodicTask, "NEW", reinterpret_cast<intptr_t>(&wakes));
    EXPECT_EQ(id, again);
    ASSERT_TRUE(waitUntil([&] { return wakes.load() >= 2; }));
    stopTask(again);
}

// A task that ends only 6000 clock milliseconds after being told, and uses a
// semaphore on its way out: neither a deletion nor the stop of the layer may
// return (and free what it uses) before it has ended.
TEST_F(OswrapTaskTest, DeletionAndStopWaitForATaskThatEndsLate)
{
    static std::atomic<bool> told{false};
    static std::atomic<bool> ended{false};
    static std::atomic<OSW_ER> signalResult{0};
    static std::atomic<uint16_t> semId{0};
    auto slow = [](intptr_t) -> int {
        uint32_t bits;
        // A 1 ms limit keeps the loop polling until the termination arrives.
        while (oswrap_VtwaiTfl(&bits, 0xE0000, 1) != OSW_E_TERMINATE) { }
        T_OSW_TIMER timer = {};
        // The 6000 ms count starts on the offset clock only after the request. told is set after
        // the timer is armed, so drive only starts advancing once the count runs.
        oswrap_svcStartOneshotTimerMs(&timer, 6000);
        told = true;
        while (oswrap_svcCheckOneshotTimerMs(&timer) != OSW_R_EXPIRED)
            oswrap_WaiTsk(1);
        // A semaphore freed by a deletion or stop that returned too early would make these calls
        // fail, and signalResult records which one.
        const OSW_ER taken = oswrap_WaiSem(semId.load());
        signalResult = taken != OSW_E_OK ? taken : oswrap_SigSem(semId.load());
        ended = true;
        return oswrap_ExtTsk();
    };
    // Advances the clock in steps while stop() runs, until it has returned.
    auto drive = [](const std::function<OSW_ER()>& stop) {
        told = false;
        ended = false;
        signalResult = 0;
        std::atomic<bool> returned{false};
        std::atomic<bool> endedAtReturn{false};
        std::atomic<OSW_ER> result{0};
        std::thread owner([&] {
            result = stop();
            endedAtReturn = ended.load();
            returned = true;
        });
        EXPECT_TRUE(waitUntil([] { return told.load(); }));
        for (int step = 0; step < 400 && !returned.load(); ++step) {
            FakeMsClock::advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        owner.join();
        EXPECT_TRUE(endedAtReturn.load()) << "returned while the task still ran";
        EXPECT_EQ(OSW_E_OK, signalResult.load());
        return result.load();
    };
    FakeMsClock::install();
    const T_OSW_SEM_DEF semDef = {0, 0, 1, "LATE"};
    uint16_t sem = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&sem, &semDef));
    semId = sem;

    uint16_t id = startTask(slow, "SLOW", 0);
    // The owner gives up after one termination that timed out, and deletes.
    EXPECT_EQ(OSW_E_OK, drive([id] {
                  // TerTsk must time out after 5000 clock ms, since the task needs 6000. DelTsk
                  // then has to wait for the rest.
                  EXPECT_EQ(OSW_E_TMOUT, oswrap_TerTsk(id));
                  return oswrap_DelTsk(id);
              }));
    EXPECT_EQ(OSW_E_NOEXS, oswrap_TerTsk(id));

    startTask(slow, "SLOW", 0);
    // oswrap_exit must also wait for the running task to end before it frees the semaphore.
    EXPECT_EQ(OSW_E_OK, drive([] { return oswrap_exit(); }));
    FakeMsClock::uninstall();
    ASSERT_EQ(OSW_E_OK, oswrap_init()); // for the fixture's stop
}

// A task that does not end even while its deletion waits is not deleted.
TEST_F(OswrapTaskTest, DeletingATaskThatDoesNotEndIsRefused)
{
    static std::atomic<bool> release{false};
    auto stubborn = [](intptr_t) -> int {
        while (!release.load())
            oswrap_WaiTsk(1);
        return oswrap_ExtTsk();
    };
    FakeMsClock::install();
    uint16_t id = startTask(stubborn, "STUBBORN", 0);
    std::atomic<OSW_ER> result{0};
    std::thread owner([&] { result = oswrap_DelTsk(id); });
    // The clock is advanced until DelTsk has returned or 400 steps (20000 clock ms) have passed.
    for (int step = 0; step < 400 && result.load() == 0; ++step) {
        FakeMsClock::advance(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    owner.join();
    EXPECT_EQ(OSW_E_TMOUT, result.load());
    EXPECT_EQ(OSW_TTS_RUN, taskState(id)) << "still created and running";
    release = true;
    stopTask(id);
    FakeMsClock::uninstall();
}

} // namespace
