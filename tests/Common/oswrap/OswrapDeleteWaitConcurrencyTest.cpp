// Deleting an object while a thread waits on it: the waiter must come back
// with the deletion code at once, also when the descriptor numbers of the
// object's wake pipe are handed to new pipes before the waiter polls.
//
// Half of the rounds are a plain race between the wait and the deletion. In
// the other half a signal handler holds the waiter inside its wait (the
// interrupted poll is restarted afterwards) while the object is deleted and
// its numbers are reused, which opens the window every time.
#include "OswrapTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <signal.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

using OswrapDeleteWaitConcurrencyTest = OswrapTest;

const int kRounds = 24;
const int kReusePipes = 4;
const int kPauseSignal = SIGUSR1;

// Counts the handler's entries; lock-free, so the handler may touch it.
std::atomic<int> g_pauses{0};
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

void pauseHandler(int)
{
    g_pauses.fetch_add(1);
    struct timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

// One waiter: its thread, and the result of its wait once it has returned.
struct Waiter
{
    std::atomic<long> tid{0};
    std::atomic<pthread_t> thread{};
    std::atomic<bool> returned{false};
    std::atomic<OSW_ER> result{1};

    void enter()
    {
        thread = pthread_self();
        tid = currentThreadId();
    }
    void leave(OSW_ER r)
    {
        result = r;
        returned = true;
    }
};

// How to make, wait on and delete one kind of object.
struct Kind
{
    const char* name;
    OSW_ER deleted; // what the waiter gets when its object is deleted
    std::function<uint16_t()> create;
    std::function<void(uint16_t, Waiter&)> startWaiter; // the waiter runs on its own thread
    std::function<OSW_ER(uint16_t)> destroy;
};

void PrintTo(const Kind& kind, std::ostream* os)
{
    *os << kind.name;
}

int flagWaitTask(intptr_t arg)
{
    Waiter* w = reinterpret_cast<Waiter*>(arg);
    w->enter();
    uint32_t bits = 0;
    // Ignores termination requests until the wait itself says the task is gone.
    w->leave(oswrap_VtwaiTfl(&bits, 0x1, OSW_TMO_FEVR));
    return oswrap_ExtTsk();
}

Kind eventFlagKind()
{
    return {"event flag", OSW_E_OBJ,
            [] {
                T_OSW_FLG_DEF def = {0, 0, 0, "RACEFLG"};
                uint16_t id = 0;
                EXPECT_EQ(OSW_E_OK, oswrap_AcreFlg(&id, &def));
                return id;
            },
            [](uint16_t id, Waiter& w) {
                std::thread([id, &w] {
                    w.enter();
                    uint32_t pattern = 0;
                    w.leave(oswrap_WaiFlg(&pattern, id, 0x1, OSW_TWF_ORW));
                }).detach();
            },
            [](uint16_t id) { return oswrap_DelFlg(id); }};
}

Kind mailboxKind()
{
    return {"mailbox", OSW_E_NOEXS,
            [] {
                T_OSW_MBX_DEF def = {0, 0, "RACEMBX"};
                uint16_t id = 0;
                EXPECT_EQ(OSW_E_OK, oswrap_AcreMbx(&id, &def));
                return id;
            },
            [](uint16_t id, Waiter& w) {
                std::thread([id, &w] {
                    w.enter();
                    T_OSW_MSG* msg = nullptr;
                    w.leave(oswrap_RcvMsg(&msg, id));
                }).detach();
            },
            [](uint16_t id) { return oswrap_DelMbx(id); }};
}

Kind taskFlagKind()
{
    return {"task flag", OSW_E_TERMINATE,
            [] {
                T_OSW_TASK_DEF def = taskDef(flagWaitTask, "RACETSK");
                uint16_t id = 0;
                EXPECT_EQ(OSW_E_OK, oswrap_AcreTsk(&id, &def));
                return id;
            },
            [](uint16_t id, Waiter& w) {
                EXPECT_EQ(OSW_E_OK, oswrap_StaTsk(id, reinterpret_cast<intptr_t>(&w)));
            },
            [](uint16_t id) { return oswrap_DelTsk(id); }};
}

class DeleteWaitRace : public OswrapDeleteWaitConcurrencyTest, public ::testing::WithParamInterface<Kind>
{
protected:
    void SetUp() override
    {
        OswrapDeleteWaitConcurrencyTest::SetUp();
        struct sigaction sa = {};
        sa.sa_handler = pauseHandler;
        sigemptyset(&sa.sa_mask);
        ASSERT_EQ(0, sigaction(kPauseSignal, &sa, &previous_));
    }
    void TearDown() override
    {
        sigaction(kPauseSignal, &previous_, nullptr);
        OswrapDeleteWaitConcurrencyTest::TearDown();
    }
    struct sigaction previous_ = {};
};

TEST_P(DeleteWaitRace, WaiterReturnsTheDeletionCodeAtOnce)
{
    const Kind& kind = GetParam();
    int stuck = 0;
    for (int round = 0; round < kRounds; ++round) {
        Waiter w;
        const uint16_t id = kind.create();
        ASSERT_NE(0, id);
        kind.startWaiter(id, w);
        const bool paused = round % 2 == 0;
        if (paused) {
            ASSERT_TRUE(waitUntil([&] { return w.tid.load() != 0 && threadSleeps(w.tid.load()); }));
            const int pauses = g_pauses.load();
            ASSERT_EQ(0, pthread_kill(w.thread.load(), kPauseSignal));
            ASSERT_TRUE(waitUntil([&] { return g_pauses.load() != pauses; })); // the handler runs
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(round * 20));
        }
        EXPECT_EQ(OSW_E_OK, kind.destroy(id)) << kind.name << " round " << round;
        // The lowest free numbers go to new pipes: those of the deleted wake
        // pipe, if it was closed under the waiter.
        int reuse[kReusePipes][2];
        for (auto& p : reuse)
            ASSERT_EQ(0, pipe(p));
        // Watchdog: a waiter that polls a reused number sleeps for ever; one
        // byte into each new pipe sets it free so that the test ends.
        if (!waitUntil([&] { return w.returned.load(); }, std::chrono::seconds(3))) {
            ++stuck;
            const char byte = 1;
            for (auto& p : reuse)
                EXPECT_EQ(1, write(p[1], &byte, 1));
            ASSERT_TRUE(waitUntil([&] { return w.returned.load(); }, std::chrono::seconds(10)));
        }
        EXPECT_EQ(kind.deleted, w.result.load()) << kind.name << " round " << round;
        for (auto& p : reuse) {
            close(p[0]);
            close(p[1]);
        }
        // A detached waiter thread may still be on its way out; it touches w no more.
    }
    EXPECT_EQ(0, stuck) << kind.name << ": waiters that missed the deletion";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteWaitRace,
                         ::testing::Values(eventFlagKind(), mailboxKind(), taskFlagKind()),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n;
                         });

} // namespace
