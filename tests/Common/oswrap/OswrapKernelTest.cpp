// Start and stop of the layer, id spaces, look-ups by name and identity.
#include "OswrapTestSupport.h"

#include <string.h>
#include <thread>

namespace {

// Waits for ever on task-flag bits 0xE0000. It goes back into the wait on any result other than
// OSW_E_TERMINATE, so only a termination request ends the task.
int idleTask(intptr_t)
{
    uint32_t bits;
    while (oswrap_VtwaiTfl(&bits, 0xE0000, -1) != OSW_E_TERMINATE) { }
    return oswrap_ExtTsk();
}

} // namespace

// Without the fixture, this test drives start and stop itself. Exit before init and a second init
// are both refused, and the second init must leave existing objects untouched.
TEST(OswrapKernelLifecycleTest, InitAndExitAreRefusedOutOfTurn)
{
    EXPECT_EQ(OSW_E_OBJ, oswrap_exit());
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    uint16_t sem = 0;
    T_OSW_SEM_DEF def = {0, 0, 1, "KEEP"};
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&sem, &def));
    EXPECT_EQ(OSW_E_OBJ, oswrap_init());
    uint16_t found = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_VinqSem(&found, "KEEP")) << "second init must change nothing";
    EXPECT_EQ(sem, found);
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
    EXPECT_EQ(OSW_E_OBJ, oswrap_exit());
    // Started again, the tables are empty.
    ASSERT_EQ(OSW_E_OK, oswrap_init());
    EXPECT_EQ(OSW_E_NONAME, oswrap_VinqSem(&found, "KEEP"));
    EXPECT_EQ(OSW_E_OK, oswrap_exit());
}

// The layer is never started here, so each service reports OSW_E_OBJ.
TEST(OswrapKernelLifecycleTest, ServicesBeforeInitFailCleanly)
{
    uint16_t id = 0;
    T_OSW_SEM_DEF sem = {0, 0, 1, "S"};
    T_OSW_TASK_DEF task = taskDef(idleTask, "T");
    EXPECT_EQ(OSW_E_OBJ, oswrap_AcreSem(&id, &sem));
    EXPECT_EQ(OSW_E_OBJ, oswrap_AcreTsk(&id, &task));
    EXPECT_EQ(OSW_E_OBJ, oswrap_WaiSem(60));
    EXPECT_EQ(OSW_E_OBJ, oswrap_GetTskId(&id));
}

using OswrapKernelTest = OswrapTest;

TEST_F(OswrapKernelTest, AutomaticTaskIdsRunFrom50DownTo25)
{
    T_OSW_TASK_DEF def = taskDef(idleTask, "AUTO");
    expectAutomaticIds([&](uint16_t* id) { return oswrap_AcreTsk(id, &def); }, 50, 25);
    uint16_t id = 0;
    // A freed id is found again.
    ASSERT_EQ(OSW_E_OK, oswrap_DelTsk(37));
    ASSERT_EQ(OSW_E_OK, oswrap_AcreTsk(&id, &def));
    EXPECT_EQ(37, id);
}

TEST_F(OswrapKernelTest, TaskCallsCheckIdsAndArguments)
{
    T_OSW_TASK_DEF def = taskDef(idleTask, "T");
    T_OSW_TASK_DEF noEntry = taskDef(nullptr, "T");
    uint16_t id = 0;
    struct Case
    {
        const char* what;
        OSW_ER result;
        OSW_ER expected;
    } cases[] = {
        {"CreTsk 0", oswrap_CreTsk(0, &def), OSW_E_PAR},
        {"CreTsk 25", oswrap_CreTsk(25, &def), OSW_E_PAR},
        {"CreTsk null def", oswrap_CreTsk(3, nullptr), OSW_E_PAR},
        {"CreTsk null entry", oswrap_CreTsk(3, &noEntry), OSW_E_PAR},
        {"CreTsk 1", oswrap_CreTsk(1, &def), OSW_E_OK},
        {"CreTsk 24", oswrap_CreTsk(24, &def), OSW_E_OK},
        {"CreTsk 24 again", oswrap_CreTsk(24, &def), OSW_E_OBJ},
        {"AcreTsk null id", oswrap_AcreTsk(nullptr, &def), OSW_E_PAR},
        {"AcreTsk null def", oswrap_AcreTsk(&id, nullptr), OSW_E_PAR},
        {"StaTsk 51", oswrap_StaTsk(51, 0), OSW_E_PAR},
        {"StaTsk uncreated", oswrap_StaTsk(2, 0), OSW_E_NOEXS},
        {"TerTsk 0", oswrap_TerTsk(0), OSW_E_PAR},
        {"TerTsk uncreated", oswrap_TerTsk(2), OSW_E_NOEXS},
        {"TerTsk dormant", oswrap_TerTsk(1), OSW_E_OBJ},
        {"DelTsk 51", oswrap_DelTsk(51), OSW_E_PAR},
        {"DelTsk uncreated", oswrap_DelTsk(2), OSW_E_NOEXS},
        {"SusTsk 0", oswrap_SusTsk(0), OSW_E_PAR},
        {"SusTsk uncreated", oswrap_SusTsk(2), OSW_E_NOEXS},
        {"SusTsk created", oswrap_SusTsk(1), OSW_E_NOSPT},
        {"RsmTsk created", oswrap_RsmTsk(1), OSW_E_NOSPT},
        {"RsmTskFromISR created", oswrap_RsmTskFromISR(1), OSW_E_NOSPT},
        {"VsetTfl 0", oswrap_VsetTfl(0, 1), OSW_E_PAR},
        {"VsetTfl uncreated", oswrap_VsetTfl(2, 1), OSW_E_NOEXS},
        {"VclrTfl uncreated", oswrap_VclrTfl(2, 1), OSW_E_NOEXS},
        {"GetTskId null", oswrap_GetTskId(nullptr), OSW_E_PAR},
        {"VinqTsk null", oswrap_VinqTsk(nullptr, "T"), OSW_E_PAR},
        {"os_start", oswrap_os_start(), OSW_E_NOSPT},
        {"VsysClk", oswrap_VsysClk(), OSW_E_NOSPT},
        {"RefSys", oswrap_RefSys(), OSW_E_NOSPT},
        {"RotRdq", oswrap_RotRdq(), OSW_E_OK},
        {"yield", oswrap_yield(), OSW_E_OK},
        {"WaiTsk 0", oswrap_WaiTsk(0), OSW_E_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
    // Clock conversions are expected to pass the value through unchanged: 1234 in, 1234 out.
    EXPECT_EQ(1234, oswrap_CnvSysClk(1234));
    EXPECT_EQ(1234, oswrap_CnvSysClkToMsec(1234));
}

TEST_F(OswrapKernelTest, NamesKeepNineCharactersAndLookUpFindsLowestId)
{
    T_OSW_TASK_DEF a = taskDef(idleTask, "SCPDeviceSocketSend");
    T_OSW_TASK_DEF b = taskDef(idleTask, "SCPDeviceIdle");
    T_OSW_TASK_DEF c = taskDef(idleTask, "VSOCK");
    // "SCPDeviceSocketSend" and "SCPDeviceIdle" share their first nine characters, "SCPDevice".
    // Only those nine are compared, so both tasks match the same look-ups.
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(7, &a));
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(5, &b));
    ASSERT_EQ(OSW_E_OK, oswrap_CreTsk(9, &c));
    struct Case
    {
        const char* name;
        OSW_ER result;
        uint16_t id;
    } cases[] = {
        {"SCPDeviceManagerIdle", OSW_E_OK, 5}, // same first nine characters: lower id
        {"SCPDevice", OSW_E_OK, 5},
        {"SCPDevic", OSW_E_NOEXS, 0},
        {"VSOCK", OSW_E_OK, 9},
        {"VSOCKX", OSW_E_NOEXS, 0},
        {"", OSW_E_NOEXS, 0},
    };
    for (const Case& k : cases) {
        uint16_t id = 0;
        EXPECT_EQ(k.result, oswrap_VinqTsk(&id, k.name)) << k.name;
        if (k.result == OSW_E_OK) {
            EXPECT_EQ(k.id, id) << k.name;
        }
    }

    char name[16];
    // Filling the buffer with 'x' means EXPECT_STREQ passes only if RefTsk wrote the nine
    // characters and a terminator.
    memset(name, 'x', sizeof name);
    T_OSW_TASK_REF ref = {};
    ref.name = name;
    ASSERT_EQ(OSW_E_OK, oswrap_RefTsk(&ref, 7));
    EXPECT_STREQ("SCPDevice", name);
    // A task that was created but never started reports the dormant state, its entry function and
    // a 4096-byte stack.
    EXPECT_EQ(OSW_TTS_DMT, ref.tskstat);
    EXPECT_EQ(&idleTask, ref.task);
    EXPECT_EQ(4096u, ref.stksz);

    ref.name = reinterpret_cast<char*>(-1);
    EXPECT_EQ(OSW_E_OK, oswrap_RefTsk(&ref, 9)) << "an all-ones name pointer is not written";

    // The 0x5A fill shows that a lookup of a missing task clears the name pointer and the state.
    memset(&ref, 0x5A, sizeof ref);
    EXPECT_EQ(OSW_E_NOEXS, oswrap_RefTsk(&ref, 8));
    EXPECT_EQ(nullptr, ref.name);
    EXPECT_EQ(0u, ref.tskstat);
    EXPECT_EQ(OSW_E_PAR, oswrap_RefTsk(&ref, 51));
    EXPECT_EQ(OSW_E_PAR, oswrap_RefTsk(nullptr, 7));
}

TEST_F(OswrapKernelTest, ForeignThreadsKeepStableDistinctIds)
{
    uint16_t first = 0;
    uint16_t again = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_GetTskId(&first));
    ASSERT_EQ(OSW_E_OK, oswrap_GetTskId(&again));
    EXPECT_EQ(first, again);
    // Threads that are not tasks get ids from 0x8000 to 0x8063. The same thread gets the same id
    // every time.
    EXPECT_GE(first, 0x8000);
    EXPECT_LE(first, 0x8063);

    uint16_t other = 0;
    std::thread([&] { oswrap_GetTskId(&other); }).join();
    EXPECT_NE(first, other);
    EXPECT_GE(other, 0x8000);

    // Non-task threads: no task services of their own.
    uint32_t bits = 1;
    EXPECT_EQ(OSW_E_NOEXS, oswrap_ExtTsk()) << "the thread goes on";
    // These calls need a task of their own, so a non-task thread gets OSW_E_NOEXS. ExtTsk returns
    // instead of ending the thread.
    EXPECT_EQ(OSW_E_NOEXS, oswrap_VtwaiTfl(&bits, 1, 0));
    EXPECT_EQ(OSW_E_NOEXS, oswrap_CheckReqTerminate());
}

TEST_F(OswrapKernelTest, FullForeignTableGivesIdZero)
{
    uint16_t mine = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_GetTskId(&mine));
    // Fill the table with threads that stay alive, so that no handle is reused.
    std::vector<std::thread> threads;
    std::atomic<bool> release{false};
    std::atomic<int> claimed{0};
    std::atomic<int> refused{0};
    // This thread already holds a record, so OSW_FOREIGN_MAX more threads overflow the table by at
    // least one. A refused thread gets OSW_R_NOID with id 0, and OSW_E_NOTSKID from
    // CheckReqTerminate.
    for (int i = 0; i < OSW_FOREIGN_MAX; ++i) {
        threads.emplace_back([&] {
            uint16_t id = 0xFFFF;
            OSW_ER r = oswrap_GetTskId(&id);
            if (r == OSW_R_NOID && id == 0) {
                EXPECT_EQ(OSW_E_NOTSKID, oswrap_CheckReqTerminate());
                refused++;
            } else if (r == OSW_E_OK) {
                claimed++;
            }
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    // A thread that got any other result counts in neither total, so this wait would then fail.
    ASSERT_TRUE(waitUntil([&] { return claimed + refused == OSW_FOREIGN_MAX; }));
    EXPECT_GE(refused.load(), 1) << "this thread holds a record already";
    EXPECT_LE(claimed.load(), OSW_FOREIGN_MAX - 1);
    uint16_t again = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_GetTskId(&again));
    EXPECT_EQ(mine, again) << "an own record is found in a full table";
    release = true;
    for (auto& t : threads)
        t.join();
}
