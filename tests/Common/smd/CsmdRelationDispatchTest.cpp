// Relation dispatch, the shared rule operations and the recall post-process.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CsmdRelAccess.h"
#include "CsmdRelationTable.h"
#include "SmdRelationFixture.h"

using reltest::Changes;
using reltest::RelationTest;

namespace {

// Asks for the size first and then fills a buffer of exactly that size with every item on all
// channels. Failures are only reported, so the caller may get an empty or partial record.
std::vector<unsigned char> Record(CsmdApi& api, const char* name)
{
    unsigned size = 0;
    EXPECT_GE(api.GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_FileItemAll, 0xFFFF), 0);
    std::vector<unsigned char> out(size);
    EXPECT_GE(api.GetCnvFileData(out.data(), reinterpret_cast<const signed char*>(name), 0, CsmdApi::VERSION,
                                 smd_FileItemAll, 0xFFFF),
              0);
    return out;
}

// postFlags is passed through unchanged as the recall's last argument; the post-process tests give
// it 0, 1 or 2.
int Recall(CsmdApi& api, const std::vector<unsigned char>& data, const char* name, unsigned char postFlags)
{
    return api.RecallFileData(data.data(), static_cast<unsigned>(data.size()),
                              reinterpret_cast<const signed char*>(name), 6, 0xFFFF, 0, postFlags);
}

} // namespace

// Checks the relation table against the item dictionary: each row names an item that carries
// SMD_REL_ON_WRITE. Each such item other than uid 1 has at least one rule, and uid 1 has none.
TEST(CsmdRelationTable, RowsMatchTheRelationFlagsOfTheDictionary)
{
    unsigned rows = 0;
    std::vector<unsigned> rowsPerItem(SMD_ITEM_NUM, 0);
    // The table ends at the first row whose item pointer is null.
    for (const T_SMD_ITEM_RELATION* row = CsmdRelationTable; row->item != nullptr; ++row, ++rows) {
        ASSERT_NE(row->func, nullptr) << "row " << rows;
        EXPECT_NE(row->item->relationFlags & SMD_REL_ON_WRITE, 0u)
            << "row " << rows << " item " << row->item->uid;
        ++rowsPerItem[row->item->uid];
    }
    EXPECT_EQ(rows, SMD_ITEM_RELATION_ROWS);
    EXPECT_EQ(CsmdMaskRelationTable[0].mask, 0u);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const bool bearing = (sup_mixer_smdItemTbl[uid]->relationFlags & SMD_REL_ON_WRITE) != 0;
        if (bearing && uid != 1) {
            EXPECT_GT(rowsPerItem[uid], 0u) << "relation-bearing item " << uid << " has no rule";
        }
    }
    EXPECT_EQ(rowsPerItem[1], 0u);
    // Items with several rules, with the count the order requirements rely on.
    const unsigned multi[][2] = {{35, 2}, {36, 2}, {43, 2}, {44, 2},  {68, 3},  {69, 3}, {3, 3}, {8, 3},
                                 {5, 3},  {10, 3}, {11, 3}, {123, 3}, {124, 3}, {81, 2}, {84, 2}};
    // These per-item rule counts are exact, so adding or removing a rule for one of these items
    // fails here.
    for (const auto& m : multi) {
        EXPECT_EQ(rowsPerItem[m[0]], m[1]) << "item " << m[0];
    }
}

// Writing 1 to item 36 mirrors it into items 35 and 37, and each changed item is notified once on
// channel 0. Item 1 returns 1 with only its own notification, because no rule runs for it.
TEST_F(RelationTest, ForGuiWriteMirrorsAndNotifiesEveryChangedItemOnce)
{
    const int r = Set(36, 1);
    EXPECT_GT(r, 0);
    EXPECT_EQ(Get(35), 1);
    EXPECT_EQ(Get(37), 1);
    EXPECT_EQ(TakeChanges(), (Changes{{35, 0}, {36, 0}, {37, 0}}));

    EXPECT_EQ(Set(36, 1), 0) << "an equal value runs no rule";
    EXPECT_TRUE(TakeChanges().empty());

    EXPECT_EQ(Set(1, 1), 1) << "item 1 bears the flag but has no rule";
    EXPECT_EQ(TakeChanges(), (Changes{{1, 0}}));
}

TEST_F(RelationTest, FailingRuleWriteIsReportedWhileTheTriggeringValueStays)
{
    // GPI input 4 holds the dim; the switch holds a value outside its range, which the copy cannot take.
    ASSERT_GE(Set(78, 0x00080000, 4), 0);
    // Poke puts 5 into item 35, a value outside its range. When the rule for item 36 tries to copy
    // into item 35, that write fails.
    ASSERT_GE(Set(77, 1, 4), 0);
    Poke(35, 5);
    const int r = Set(36, 1);
    // A rule's failure surfaces as a negative result with the top bit set, but the write to item
    // 36 that triggered it is kept.
    EXPECT_LT(r, 0);
    EXPECT_EQ(static_cast<unsigned>(r) & 0x80000000u, 0x80000000u);
    EXPECT_EQ(Get(36), 1);
}

TEST_F(RelationTest, RecallRunsOnlyTheForGuiRulesAndThePostProcessCopiesTheRest)
{
    struct Case
    {
        int dim;
        int dimForGui;
        int expectDim;
        int expectForGui;
        int expectForRecall;
    } cases[] = {
        {0, 1, 1, 1, 1}, // the copy changed: mirrored into the switch during the recall
        {1, 0, 1, 0, 1}, // only the switch changed: no rule, the post-process copies it to 37
    };
    // SetUp runs again between taking the record and recalling it, so each recall lands in a fresh
    // engine, not in the state the record came from.
    for (const Case& c : cases) {
        SetUp();
        Poke(35, c.dim);
        Poke(36, c.dimForGui);
        const auto record = Record(*m_api, "t");
        SetUp();
        EXPECT_EQ(Recall(*m_api, record, "t", 0), 0);
        EXPECT_EQ(Get(35), c.expectDim);
        EXPECT_EQ(Get(36), c.expectForGui);
        EXPECT_EQ(Get(37), c.expectForRecall);
    }
}

TEST_F(RelationTest, PostProcessFollowsTheRecallBehaviour)
{
    struct Case
    {
        int behave;
        unsigned char flags;
        int level, levelForRecall, onForRecall;
        int expectLevel, expectLevelForRecall, expectOn;
    } cases[] = {
        {0, 1, -100, -200, 1, -200, -200, 0}, // level from its recall copy; on switch off
        {1, 1, -100, -200, 1, -1351, -1351, 1}, // level off; on switch from its recall copy
        {2, 1, -100, -200, 0, -100, -100, 1}, // level kept; on switch untouched
        {3, 1, -100, -200, 0, -200, -200, 0}, // level and on switch from their recall copies
        {1, 0, -100, -200, 0, -100, -100, 1}, // no flag: only the recall copies follow
        {1, 2, -100, -200, 0, -200, -200, 0}, // loading a setup: like behaviour 3
    };
    for (const Case& c : cases) {
        // Each case resets the engine, records it under name "s" and recalls it with the case's
        // flags. Items 43, 44 and 45 must all end at the same expected value.
        SCOPED_TRACE(testing::Message() << "behave " << c.behave << " flags " << int(c.flags));
        SetUp();
        Poke(32, c.behave);
        Poke(28, c.level);
        Poke(29, c.levelForRecall);
        Poke(45, c.onForRecall);
        const auto record = Record(*m_api, "s");
        EXPECT_EQ(Recall(*m_api, record, "s", c.flags), 0);
        EXPECT_EQ(Get(28), c.expectLevel);
        EXPECT_EQ(Get(29), c.expectLevelForRecall);
        EXPECT_EQ(Get(43), c.expectOn);
        EXPECT_EQ(Get(44), c.expectOn);
        EXPECT_EQ(Get(45), c.expectOn);
    }
}

TEST_F(RelationTest, PostProcessClearsASpeakerSelectionWithoutChannels)
{
    struct Case
    {
        int select;
        int format1;
        int expect;
    } cases[] = {{2, 0, 0}, {2, 4, 2}, {5, 4, 0}, {0, 0, 0}};
    // Poke's arguments here are item, value and channel, so format1 lands on channel 1 of item
    // 123. Item 119 must be cleared when the chosen selection is left with no channels: select 2
    // survives only with format 4, and select 5 is cleared even then.
    for (const Case& c : cases) {
        SetUp();
        Poke(119, c.select);
        Poke(123, c.format1, 1);
        const auto record = Record(*m_api, "p");
        EXPECT_GE(Recall(*m_api, record, "p", 0), 0);
        EXPECT_EQ(Get(119), c.expect) << "select " << c.select << " format " << c.format1;
    }
}

// Recalling the default record into the default image must notify nothing and leave every byte as
// it was.
TEST_F(RelationTest, DefaultRecordRecalledIntoTheDefaultImageNotifiesNothing)
{
    const auto before = Image();
    const auto record = Record(*m_api, "default");
    TakeChanges();
    EXPECT_EQ(Recall(*m_api, record, "default", 0), 0);
    EXPECT_TRUE(TakeChanges().empty());
    EXPECT_EQ(Image(), before);
}

// The shared operations over private tables, so that their marks can be read directly.
class RelAccessTest : public RelationTest
{
protected:
    // Gives each group private change-bit words (six per group), taken from m_bits. Groups with
    // more than 32 channels use 8 bytes of bits. It also gives each item one dirty word per
    // channel, so the tests read the marks directly instead of through the engine.
    void SetUp() override
    {
        RelationTest::SetUp();
        std::memcpy(m_groups, smd_StrAryTbl, sizeof(m_groups));
        for (unsigned g = 0; g < SMD_GROUP_NUM; ++g) {
            m_groups[g].chChgBits = m_bits[g];
            m_groups[g].chChgBytes = m_groups[g].channels > 32 ? 8 : 4;
        }
        for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
            m_dirtyRows[uid].assign(reltest::Channels(uid), 0);
            m_dirty[uid] = m_dirtyRows[uid].data();
        }
    }
    // Passes the private tables to RelSetItemValue, which ORs the tasks and blocks it touched into
    // m_tasks and m_blocks. With useDefault set, the item's default is written in place of value.
    // Bits in exclude are kept out of the item's dirty word.
    int Write(unsigned uid, unsigned channel, unsigned index, unsigned value, unsigned char useDefault = 0,
              unsigned exclude = 0)
    {
        return RelSetItemValue(sup_mixer_smdItemTbl[uid], static_cast<unsigned short>(channel),
                               static_cast<unsigned short>(index), value, exclude, m_dirty, m_groups, 3,
                               &m_tasks, &m_blocks, useDefault);
    }

    T_SMD_STRARY m_groups[SMD_GROUP_NUM + 1];
    unsigned m_bits[SMD_GROUP_NUM][6] = {};
    std::vector<unsigned> m_dirtyRows[SMD_ITEM_NUM];
    unsigned* m_dirty[SMD_ITEM_NUM];
    unsigned m_tasks = 0;
    unsigned m_blocks = 0;
};

TEST_F(RelAccessTest, ReadsRawValuesAndRefusesCellsOutsideTheItem)
{
    unsigned v = 0;
    EXPECT_EQ(RelGetItemValue(&itemMonProcMainMonOutLevel, 0, 0, &v, m_groups), 0);
    // Values are read as raw 16-bit words zero-extended: -1351 becomes 65536 - 1351 = 64185.
    EXPECT_EQ(v, 64185u) << "-1351 reads zero-extended";
    EXPECT_EQ(RelGetItemValue(nullptr, 0, 0, &v, m_groups), SMD_E_PARAM);
    EXPECT_EQ(RelGetItemValue(&itemMonProcMainMonOutLevel, 0, 0, &v, nullptr), SMD_E_PARAM);
    EXPECT_EQ(RelGetItemValue(&itemChProcInTrim, 8, 0, &v, m_groups), SMD_E_PARAM);
    EXPECT_EQ(RelGetItemValue(&itemChProcInName, 0, 17, &v, m_groups), SMD_E_PARAM);
    EXPECT_EQ(RelGetItemValue(&itemDevFsInfo, 1, 0, &v, m_groups), SMD_E_PARAM);
    // An item without elements ignores the index, as the core does: no neighbour is read.
    Poke(87, 12, 2);
    // Item 87 has no elements, so index 7 is ignored and channel 2's own value, 12, comes back.
    EXPECT_EQ(RelGetItemValue(&itemChProcInTrim, 2, 7, &v, m_groups), 0);
    EXPECT_EQ(v, 12u);
    EXPECT_EQ(Write(87, 8, 0, 1), SMD_E_PARAM);
    EXPECT_EQ(Write(72, 0, 48, 1), SMD_E_PARAM);
}

TEST_F(RelAccessTest, WriteChecksTheRangeWithoutClippingAndMarksOnlyChanges)
{
    const auto before = Image();
    // Out-of-range values are refused, not clipped. The image and the task mask stay untouched.
    EXPECT_EQ(Write(113, 1, 0, static_cast<unsigned>(-2000)), SMD_E_PARAM);
    EXPECT_EQ(Write(3, 0, 0, 33), SMD_E_PARAM);
    EXPECT_EQ(Write(171, 0, 0, 0x80000000u), SMD_E_PARAM);
    EXPECT_EQ(Image(), before);
    EXPECT_EQ(m_tasks, 0u);

    EXPECT_EQ(Write(113, 1, 0, static_cast<unsigned>(-1351)), 0);
    EXPECT_EQ(Get(113, 1), -1351);
    // Channel 1 of item 113 sets bit 1 (0x2) in the first three change-bit words of group 15. The
    // item's dirty word gets tasks 1, 2 and 3, and m_tasks gets 0x2E.
    EXPECT_EQ(m_dirty[113][1], 0x0Eu) << "tasks 1, 2 and 3; never task 5";
    EXPECT_EQ(m_tasks, 0x2Eu);
    EXPECT_EQ(m_blocks, 0x8u);
    EXPECT_EQ(m_bits[15][0], 0x2u);
    EXPECT_EQ(m_bits[15][1], 0x2u);
    EXPECT_EQ(m_bits[15][2], 0x2u);

    m_dirty[113][1] = 0;
    EXPECT_EQ(Write(113, 1, 0, static_cast<unsigned>(-1351)), 0);
    EXPECT_EQ(m_dirty[113][1], 0u) << "an equal value marks nothing";

    // Exclude 0x4 removes task 2 from the marks, so 0x0E becomes 0x0A. Channel 40 maps to bit 40 -
    // 32 = 8 of the second word, giving 0x100.
    EXPECT_EQ(Write(168, 40, 0, 7, 0, 0x4), 0);
    EXPECT_EQ(m_dirty[168][40], 0x0Au) << "excluded bits stay clear";
    EXPECT_EQ(m_bits[24][1], 0x100u) << "channel 40 lies in the second word";
}

TEST_F(RelAccessTest, DefaultsFollowThePerBandTables)
{
    struct Case
    {
        unsigned uid;
        unsigned index;
        int expect;
    } cases[] = {{89, 0, 1},       {89, 4, 5},    {96, 2, 35500}, {101, 3, 1}, {101, 1, 0},
                 {140, 5, 100000}, {140, 0, 800}, {28, 0, -1351}, {43, 0, 1}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(RelGetDefaultValue(sup_mixer_smdItemTbl[c.uid], &v, static_cast<unsigned short>(c.index)),
                  0);
        EXPECT_EQ(v, c.expect) << "item " << c.uid << " index " << c.index;
    }
    EXPECT_EQ(RelGetDefaultValue(nullptr, nullptr, 0), SMD_E_PARAM);
    // Element 2 of channel 3 of item 96 holds 200. A write with useDefault set replaces it with
    // the band default 35500 and ignores the value 0 passed in.
    Poke(96, 200, 3, 2);
    EXPECT_EQ(Write(96, 3, 2, 0, 1), 0);
    EXPECT_EQ(Get(96, 3, 2), 35500);
}
