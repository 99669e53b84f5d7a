// Thread-heavy checks, also run under ThreadSanitizer: task churn, a task-flag
// storm without lost wakes, semaphore mutual exclusion, and stopping the
// layer while tasks still run.
#include "OswrapTestSupport.h"

#include "oswrap_test.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace {

using OswrapConcurrencyTest = OswrapTest;

// What an owner gives its task; freed by the owner right after the task ended.
struct Worker
{
    int ticks = 0;
    int lastWords = 0;
};

// The program's idiom. The worker is touched after the termination wait, as
// the frames of a real task do on their way out.
int workerTask(intptr_t arg)
{
    Worker* w = reinterpret_cast<Worker*>(arg);
    struct OnExit
    {
        Worker* w;
        ~OnExit() { w->lastWords = 1; }
    } onExit{w};
    uint32_t bits;
    while (oswrap_VtwaiTfl(&bits, 0xE0000, 1) != OSW_E_TERMINATE)
        ++w->ticks;
    w->lastWords = 2;
    return oswrap_ExtTsk();
}

TEST_F(OswrapConcurrencyTest, CreateStartTerminateDeleteChurn)
{
    const int kOwners = 4;
    const int kCyclesEach = 50; // 200 cycles in all
    std::atomic<int> cycles{0};
    std::vector<std::thread> owners;
    for (int o = 0; o < kOwners; ++o) {
        owners.emplace_back([&, o] {
            for (int i = 0; i < kCyclesEach; ++i) {
                auto* w = new Worker;
                T_OSW_TASK_DEF def = taskDef(workerTask, "CHURN", reinterpret_cast<intptr_t>(w));
                uint16_t id = 0;
                ASSERT_EQ(OSW_E_OK, oswrap_AcreTsk(&id, &def));
                ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(id, 0));
                if ((i + o) % 3 == 0)
                    oswrap_WaiTsk(1);
                OSW_ER r;
                do {
                    r = oswrap_TerTsk(id);
                } while (r < 0 && (r & 7) != 0);
                ASSERT_EQ(OSW_E_OK, r);
                ASSERT_EQ(OSW_E_OK, oswrap_DelTsk(id));
                // The task has really ended: its last frame has run.
                EXPECT_EQ(1, w->lastWords);
                delete w;
                ++cycles;
            }
        });
    }
    for (auto& t : owners)
        t.join();
    EXPECT_EQ(kOwners * kCyclesEach, cycles.load());
    auto names = threadNames();
    EXPECT_EQ(0, std::count(names.begin(), names.end(), "CHURN"));
}

struct Storm
{
    std::atomic<int> seen[4] = {};
    std::atomic<int> stray{0};
};

int stormReceiver(intptr_t arg)
{
    Storm* s = reinterpret_cast<Storm*>(arg);
    uint32_t bits;
    OSW_ER r;
    // Without a time-out: a lost wake leaves the senders waiting for ever.
    while ((r = oswrap_VtwaiTfl(&bits, 0xF, -1)) != OSW_E_TERMINATE) {
        if (r != OSW_E_OK)
            ++s->stray;
        for (int i = 0; i < 4; ++i)
            if (bits & (1u << i))
                ++s->seen[i];
        if (bits & ~0xFu)
            ++s->stray;
    }
    return oswrap_ExtTsk();
}

TEST_F(OswrapConcurrencyTest, FourThreadTaskFlagStormLosesNoWake)
{
    Storm storm;
    uint16_t id = startTask(stormReceiver, "STORM", reinterpret_cast<intptr_t>(&storm));
    const int kRounds = 300;
    std::atomic<bool> lost{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&, i] {
            for (int k = 1; k <= kRounds && !lost; ++k) {
                ASSERT_EQ(OSW_E_OK, oswrap_VsetTfl(id, 1u << i));
                // The next set only after this one was seen: every set must wake.
                if (!waitUntil([&] { return storm.seen[i].load() >= k; }, std::chrono::seconds(10)))
                    lost = true;
            }
        });
    }
    for (auto& t : senders)
        t.join();
    EXPECT_FALSE(lost.load());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kRounds, storm.seen[i].load()) << i;
    EXPECT_EQ(0, storm.stray.load());
    stopTask(id);
}

struct Counted
{
    uint16_t sem = 0;
    long count = 0; // guarded by sem only
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
};

int counterTask(intptr_t arg)
{
    Counted* c = reinterpret_cast<Counted*>(arg);
    for (int i = 0; i < 5000; ++i) {
        oswrap_WaiSem(c->sem);
        if (c->inside.fetch_add(1) != 0)
            ++c->overlaps;
        ++c->count;
        c->inside.fetch_sub(1);
        oswrap_SigSem(c->sem);
    }
    uint32_t bits;
    while (oswrap_VtwaiTfl(&bits, 0xE0000, -1) != OSW_E_TERMINATE) { }
    return oswrap_ExtTsk();
}

TEST_F(OswrapConcurrencyTest, SemaphoreGivesMutualExclusionWithAnExactCount)
{
    Counted c;
    T_OSW_SEM_DEF def = {0, 0, 1, "COUNTER"};
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&c.sem, &def));
    std::vector<uint16_t> tasks;
    for (int i = 0; i < 4; ++i)
        tasks.push_back(startTask(counterTask, "COUNT", reinterpret_cast<intptr_t>(&c)));
    // The test thread takes part as a non-task thread.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(OSW_E_OK, oswrap_WaiSem(c.sem));
        if (c.inside.fetch_add(1) != 0)
            ++c.overlaps;
        ++c.count;
        c.inside.fetch_sub(1);
        ASSERT_EQ(OSW_E_OK, oswrap_SigSem(c.sem));
    }
    for (uint16_t id : tasks)
        stopTask(id);
    ASSERT_EQ(OSW_E_OK, oswrap_WaiSem(c.sem));
    EXPECT_EQ(5 * 5000, c.count);
    ASSERT_EQ(OSW_E_OK, oswrap_SigSem(c.sem));
    EXPECT_EQ(0, c.overlaps.load());
    EXPECT_EQ(OSW_E_OK, oswrap_DelSem(c.sem));
}

int foreverTask(intptr_t)
{
    uint32_t bits;
    while (oswrap_VtwaiTfl(&bits, 0xE0000, -1) != OSW_E_TERMINATE) { }
    return oswrap_ExtTsk();
}

int checkingTask(intptr_t arg)
{
    Worker* w = reinterpret_cast<Worker*>(arg);
    while (oswrap_CheckReqTerminate() != OSW_E_OK) {
        ++w->ticks;
        oswrap_WaiTsk(1);
    }
    w->lastWords = 3;
    return oswrap_ExtTsk();
}

// The first task start of the process sets up the per-thread task mark that
// every task-flag wait of a non-task thread reads; the two must not race.
TEST_F(OswrapConcurrencyTest, FirstTaskStartDoesNotRaceANonTaskWait)
{
    // The waits come before and after the start without synchronising with the starter: relaxed flags order
    // them but make no happens-before edge, which would hide a race from ThreadSanitizer.
    std::atomic<bool> waited{false};
    std::atomic<bool> afterStart{false};
    std::atomic<bool> done{false};
    std::thread outsider([&] {
        uint32_t bits = 0;
        EXPECT_EQ(OSW_E_NOEXS, oswrap_VtwaiTfl(&bits, 0x1, OSW_TMO_POL));
        waited.store(true, std::memory_order_relaxed);
        EXPECT_TRUE(waitUntil([&] { return afterStart.load(std::memory_order_relaxed); }));
        EXPECT_EQ(OSW_E_NOEXS, oswrap_VtwaiTfl(&bits, 0x1, OSW_TMO_POL));
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return waited.load(std::memory_order_relaxed); }));
    Worker w;
    uint16_t id = startTask(workerTask, "FIRST", reinterpret_cast<intptr_t>(&w));
    stopTask(id);
    afterStart.store(true, std::memory_order_relaxed);
    outsider.join();
    EXPECT_TRUE(done.load());
}

TEST(OswrapConcurrencyExitTest, ExitEndsTasksThatStillRun)
{
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < 6; ++i) {
        workers.push_back(std::make_unique<Worker>());
        startTask(workerTask, "EXITW", reinterpret_cast<intptr_t>(workers.back().get()));
    }
    workers.push_back(std::make_unique<Worker>());
    startTask(checkingTask, "EXITC", reinterpret_cast<intptr_t>(workers.back().get()));
    T_OSW_TASK_DEF def = taskDef(foreverTask, "EXITF");
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(2, &def)); // explicit ids end last
    ASSERT_EQ(OSW_E_OK, oswrap_StaTsk(2, 0));
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(1, &def)); // created, never started
    // A non-task thread blocked on an event flag is released as well.
    T_OSW_FLG_DEF flgDef = {0, 0, 0, "EXITFLG"};
    uint16_t flg = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_AcreFlg(&flg, &flgDef));
    std::atomic<OSW_ER> flagWait{1};
    std::atomic<long> waiterTid{0};
    std::thread waiter([&] {
        uint32_t p;
        waiterTid = currentThreadId();
        flagWait = oswrap_WaiFlg(&p, flg, 0x1, OSW_TWF_ORW);
    });
    EXPECT_TRUE(waitUntil([&] { return waiterTid.load() != 0 && threadSleeps(waiterTid.load()); }));

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    waiter.join();
    EXPECT_EQ(OSW_E_OBJ, flagWait.load());

    // Every task thread has ended before exit returned.
    auto names = threadNames();
    for (const char* n : {"EXITW", "EXITC", "EXITF"})
        EXPECT_EQ(0, std::count(names.begin(), names.end(), n)) << n;
    for (size_t i = 0; i + 1 < workers.size(); ++i)
        EXPECT_EQ(1, workers[i]->lastWords);
    EXPECT_EQ(3, workers.back()->lastWords);
    EXPECT_EQ(OSW_E_OBJ, oswrap_exit());
    // And the layer starts again from empty tables.
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    uint16_t id = 0;
    EXPECT_EQ(OSW_E_NOEXS, oswrap_VinqTsk(&id, "EXITW"));
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

TEST(OswrapConcurrencyExitTest, ExitDoesNotHangOnATaskThatIgnoresTerminationNorFreesItsObjects)
{
    static std::atomic<bool> release{false};
    static std::atomic<OSW_ER> lastWait{0};
    static std::atomic<bool> ended{false};
    auto stubborn = [](intptr_t) -> int {
        while (!release.load())
            oswrap_WaiTsk(1);
        uint32_t bits;
        lastWait = oswrap_VtwaiTfl(&bits, 0xE0000, -1);
        ended = true;
        return oswrap_ExtTsk();
    };
    FakeMsClock::install();
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    startTask(stubborn, "STUCK", 0);
    std::atomic<bool> exited{false};
    std::thread clock([&] {
        // Let the 5000 ms of the handshake pass on the test clock.
        while (!exited.load()) {
            FakeMsClock::advance(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // The stop gives up in bounded time and leaves the layer up under the task.
    EXPECT_EQ(OSW_E_TMOUT, oswrap_exit());
    exited = true;
    clock.join();
    // The task is told to end when it asks, and then the layer stops.
    release = true;
    ASSERT_TRUE(waitUntil([] { return ended.load(); }));
    EXPECT_EQ(OSW_E_TERMINATE, lastWait.load());
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
    FakeMsClock::uninstall();
}

} // namespace
