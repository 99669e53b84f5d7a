// Dirty bits, sub flags, events and the change hook; platform task table and model callback.
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

using namespace smdtest;

namespace {

// Counts hook runs per test; SetUp zeroes it so each expected count covers only that test's
// writes.
int g_hookRuns = 0;
// The hook takes no arguments, so consumingHook reaches the fixture's engine through this pointer,
// which SetUp refreshes for each new engine.
CsmdApi* g_consumer = nullptr;
unsigned g_seenBlocks = 0;
int g_seenDirty = 0;

void countingHook()
{
    ++g_hookRuns;
}

// Consumes task 1's flags the way the memory API does.
void consumingHook()
{
    // Runs inside the write; reading the flags here clears them, so after the write returns, the
    // fixture's detail() and GetDirtyFlg read 0.
    ++g_hookRuns;
    unsigned blocks = 0;
    g_consumer->GetDetailFlg(1, &blocks);
    g_seenBlocks |= blocks;
    // The dirty flag is read only when item 34's block is among the consumed blocks, so a write to
    // another block leaves g_seenDirty unchanged.
    if (blocks & item(34)->block)
        g_seenDirty += g_consumer->GetDirtyFlg(1, 0, item(34));
}

// Turns a negative value into the unsigned word that SetItemData takes; the conversion is modular,
// so -50 becomes 4294967246.
unsigned unsigned_(int v)
{
    return static_cast<unsigned>(v);
}

class CsmdModelTest : public ::testing::Test
{
protected:
    // The hook registration is global to CsmdPlatform rather than to the engine, so SetUp installs
    // the counting hook and TearDown removes it. This stops one test's hook from outliving its
    // engine.
    void SetUp() override
    {
        api = makeEngine();
        g_hookRuns = 0;
        g_seenBlocks = 0;
        g_seenDirty = 0;
        g_consumer = api.get();
        CsmdPlatform::RegistChangeHook(&countingHook);
    }
    void TearDown() override { CsmdPlatform::RegistChangeHook(nullptr); }

    // Writes one word to item 34, channel 0. It returns SetItemData's status: 1 for a change, 0
    // for an equal value, SMD_E_PARAM for a refused value. A check word of 5 instead of the
    // default 1 makes an equal value count as a change.
    int setItem34(int value, unsigned short mode, unsigned short check = 1)
    {
        unsigned word = unsigned_(value);
        return api->SetItemData(check, mode, 0, &word, item(34), 0);
    }
    unsigned detail(unsigned short task)
    {
        // Starts at 0xFFFF so that a call that never writes the word would show up. Each read
        // clears the task's block flags, which is why a second call returns 0.
        unsigned blocks = 0xFFFF;
        api->GetDetailFlg(task, &blocks);
        return blocks;
    }

    std::unique_ptr<CsmdApi> api;
};

} // namespace

TEST_F(CsmdModelTest, ConstructionMarksNothing)
{
    for (unsigned short task : {1, 2, 3, 5})
        EXPECT_EQ(detail(task), 0u);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid)
        for (unsigned ch = 0; ch < channels(uid); ++ch)
            ASSERT_EQ(api->GetDirtyFlg(1, ch, item(uid)), 0) << uid;
    EXPECT_EQ(g_hookRuns, 0);
}

// Item 34 starts at -200. Mode 2 marks only task 1, in block bit 0x2. The block flags and the
// dirty bit each read 1 once and then 0, and task 2 is never marked.
TEST_F(CsmdModelTest, OwnTaskWriteMarksOnceAndIsReadOnce)
{
    ASSERT_EQ(value(*api, 34), -200);
    EXPECT_EQ(setItem34(-100, 2), 1);
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_EQ(detail(1), 0x2u);
    EXPECT_EQ(detail(1), 0u);
    EXPECT_EQ(api->GetDirtyFlg(1, 0, item(34)), 1);
    EXPECT_EQ(api->GetDirtyFlg(1, 0, item(34)), 0);
    EXPECT_EQ(api->GetDirtyFlg(2, 0, item(34)), 0);
    EXPECT_EQ(detail(2), 0u);
}

TEST_F(CsmdModelTest, HookConsumesInsideTheWrite)
{
    CsmdPlatform::RegistChangeHook(&consumingHook);
    EXPECT_EQ(setItem34(-100, 2), 1);
    EXPECT_EQ(g_seenBlocks, 0x2u);
    EXPECT_EQ(g_seenDirty, 1);
    EXPECT_EQ(detail(1), 0u);
    EXPECT_EQ(api->GetDirtyFlg(1, 0, item(34)), 0);
}

// dirtyTasks is a mask of task numbers: 0x2C has bits 2, 3 and 5. hookRuns matches one run per
// marked task, so mode 4 gives 3 runs and mode 6 (0x2E) gives 4.
struct ModeCase
{
    unsigned short mode;
    int hookRuns;
    unsigned dirtyTasks; // bit n: task n's dirty bit set
};

class CsmdModelMode : public CsmdModelTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(CsmdModelMode, ModeWordChoosesTasks)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(setItem34(-100, c.mode), 1);
    EXPECT_EQ(g_hookRuns, c.hookRuns);
    EXPECT_EQ(value(*api, 34), -100);
    for (unsigned short task : {1, 2, 3, 5}) {
        const bool marked = (c.dirtyTasks >> task) & 1;
        EXPECT_EQ(detail(task), marked ? 0x2u : 0u) << task;
        EXPECT_EQ(api->GetDirtyFlg(task, 0, item(34)), marked ? 1 : 0) << task;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CsmdModelMode,
                         ::testing::Values(ModeCase{0, 0, 0}, ModeCase{2, 1, 0x2}, ModeCase{4, 3, 0x2C},
                                           ModeCase{6, 4, 0x2E}));

// Writing the current value -200 with mode 6 changes nothing and raises no hook. Check word 5
// forces the same value through as a change for task 1.
TEST_F(CsmdModelTest, UnchangedWriteRaisesNothingUnlessForced)
{
    EXPECT_EQ(setItem34(-200, 6), 0);
    EXPECT_EQ(g_hookRuns, 0);
    EXPECT_EQ(detail(1), 0u);
    EXPECT_EQ(setItem34(-200, 2, 5), 1);
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_EQ(detail(1), 0x2u);
    EXPECT_EQ(api->GetDirtyFlg(1, 0, item(34)), 1);
}

TEST_F(CsmdModelTest, RefusedWriteRaisesNothing)
{
    EXPECT_EQ(setItem34(100, 6, 0), SMD_E_PARAM);
    EXPECT_EQ(g_hookRuns, 0);
    EXPECT_EQ(detail(1), 0u);
}

// The list ends at uid 0xFFFF. The entry for item 113 on channel 0xFFFF is refused, so its
// negative status is ORed into the successful result 1. Even so, the hook runs only once for the
// whole list, and the three touched blocks 0x2, 0x8 and 0x1 are marked together.
TEST_F(CsmdModelTest, CollectedDataRaisesOnceForTheWholeList)
{
    const T_SMD_PRMINFO list[] = {{34, 0, unsigned_(-50), 0}, {113, 0, 10, 3},  {250, 0, 1, 0}, {1, 0, 1, 0},
                                  {113, 0, 5, 0xFFFF},        {0xFFFF, 0, 0, 0}};
    const int result = api->SetItemCollectedData(2, list, 0, 0, 0);
    EXPECT_LT(result, 0) << "the all-channel entry is refused and its status ORed in";
    EXPECT_EQ(result & 1, 1);
    EXPECT_EQ(g_hookRuns, 1);
    EXPECT_EQ(value(*api, 34), -50);
    EXPECT_EQ(value(*api, 113, 3), 10);
    EXPECT_EQ(value(*api, 198), 1) << "uid 1 lands in its recall target";
    EXPECT_EQ(value(*api, 1), 0);
    EXPECT_EQ(detail(1), 0x2u | 0x8u | 0x1u);
    EXPECT_EQ(api->SetItemCollectedData(2, nullptr, 0, 0, 0), SMD_E_ITEM);
}

// Task IDs 1, 2 and 5 map to table indices 0, 1 and 2. Task 3, which has no entry, returns 0xFFFF.
TEST_F(CsmdModelTest, TaskTableAndCallback)
{
    CsmdModel* model = api->GetCore()->GetModel();
    EXPECT_EQ(model->SearchBlkAsgnTskId(1), 0);
    EXPECT_EQ(model->SearchBlkAsgnTskId(2), 1);
    EXPECT_EQ(model->SearchBlkAsgnTskId(5), 2);
    EXPECT_EQ(model->SearchBlkAsgnTskId(3), 0xFFFF);
    EXPECT_EQ(model->GetBlkAsgnTskNum(), 3);
    EXPECT_EQ(api->GetVersion(), 10100u);

    auto callback = [](void*, unsigned, unsigned) -> unsigned { return 0; };
    EXPECT_EQ(api->RegistModelCallbackFunc(callback), 0);
    EXPECT_EQ(api->RegistModelCallbackFunc(nullptr), SMD_E_TYPE);
    EXPECT_EQ(model->GetModelCallback(), static_cast<T_SMD_MODEL_CALLBACK>(callback));

    // A task without a sub-flag row reads as 0; the platform leaves the caller's word alone.
    EXPECT_EQ(detail(7), 0u);
    unsigned word = 42;
    EXPECT_EQ(model->GetSubFlg(7, &word), 0);
    EXPECT_EQ(word, 42u);
    EXPECT_EQ(model->GetDirtyFlg(200, item(34), 0x2, 1), 0) << "a channel beyond the item reads as clean";
}

// Mode 4 with mask 0x2E reaches tasks 2, 3 and 5 but leaves task 1 clear, running the hook once
// per task. Mode 6 with an empty mask reaches no task.
TEST_F(CsmdModelTest, SetFlgTellsOnlyChosenTasks)
{
    CsmdCore* core = api->GetCore();
    EXPECT_EQ(core->SetFlg(4, 0x2E, 0x10, 0, 0), 0);
    EXPECT_EQ(g_hookRuns, 3);
    EXPECT_EQ(detail(1), 0u);
    EXPECT_EQ(detail(2), 0x10u);
    EXPECT_EQ(detail(3), 0x10u);
    EXPECT_EQ(detail(5), 0x10u);
    EXPECT_EQ(core->SetFlg(6, 0, 0x10, 0, 0), 0);
    EXPECT_EQ(g_hookRuns, 3) << "no tasks, no events";
}

// The same thread takes the lock twice and then writes. With a non-recursive lock, the write's own
// locking would block here.
TEST_F(CsmdModelTest, LockIsRecursive)
{
    EXPECT_EQ(api->MemoryAccessLock(), 0);
    EXPECT_EQ(api->MemoryAccessLock(), 0);
    EXPECT_EQ(setItem34(-10, 2), 1);
    EXPECT_EQ(api->MemoryAccessUnlock(), 0);
    EXPECT_EQ(api->MemoryAccessUnlock(), 0);
    EXPECT_EQ(value(*api, 34), -10);
}
