// Speaker sets: outputs move with their set when its format or processing changes, the owner codes are
// recomputed, the selection is cleared, and matrix input filters reset with their type or method.
#include <gtest/gtest.h>

#include <vector>

#include "SmdRelationFixture.h"

using reltest::RelationTest;

namespace {

// Every set is processed by default.
class SpeakerTest : public RelationTest
{
protected:
    void TagAll()
    {
        for (unsigned j = 0; j < 32; ++j) {
            Poke(137, 'a' + static_cast<int>(j), j, 0);
        }
        for (unsigned j = 0; j < 6; ++j) {
            Poke(125, 10 + static_cast<int>(j), j);
        }
    }
    std::vector<int> MatrixTags(unsigned end = 32) { return Column(137, 0, end, 0); }
};

} // namespace

TEST_F(SpeakerTest, GrowingASetMovesTheOutputsOfTheSetsBehindIt)
{
    ASSERT_GE(Set(123, 6, 0), 0);
    ASSERT_GE(Set(123, 2, 1), 0);
    TagAll();
    Poke(168, 181 + 6, 3); // Dante out 4 carries speaker matrix output 6
    Poke(138, -50, 6);
    ASSERT_GE(Set(123, 8, 0), 0);
    EXPECT_EQ(MatrixTags(10), (std::vector<int>{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 'g', 'h'}));
    EXPECT_EQ(Get(138, 8), -50);
    EXPECT_EQ(Get(138, 6), 0);
    EXPECT_EQ(Get(140, 6, 0), 800) << "new outputs take the per-band defaults";
    EXPECT_EQ(Get(168, 3), 181 + 8);
    EXPECT_EQ(Column(146, 0, 11), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 0}));
}

TEST_F(SpeakerTest, SwitchingASetToProcessedMovesItFromTheDirectOutputs)
{
    Poke(124, 0, 0);
    Poke(124, 0, 1);
    ASSERT_GE(Set(123, 2, 0), 0);
    ASSERT_GE(Set(123, 2, 1), 0);
    ASSERT_GE(Set(123, 4, 2), 0); // processed: matrix outputs 0..3
    TagAll();
    ASSERT_EQ(Column(147, 0, 6), (std::vector<int>{1, 1, 2, 2, 0, 0}));
    ASSERT_GE(Set(124, 1, 0), 0);
    EXPECT_EQ(Column(147, 0, 6), (std::vector<int>{2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Column(125, 0, 6), (std::vector<int>{12, 13, 14, 15, 0, 0}));
    EXPECT_EQ(Column(146, 0, 7), (std::vector<int>{1, 1, 3, 3, 3, 3, 0}));
    EXPECT_EQ(MatrixTags(6), (std::vector<int>{0, 0, 'a', 'b', 'c', 'd'}));
}

TEST_F(SpeakerTest, SetThatDoesNotFitOwnsNothingWhileLaterSetsStayAllocated)
{
    ASSERT_GE(Set(123, 20, 0), 0);
    ASSERT_GE(Set(123, 16, 1), 0);
    ASSERT_GE(Set(123, 4, 2), 0);
    std::vector<int> expect(32, 0);
    for (unsigned j = 0; j < 20; ++j) {
        expect[j] = 1;
    }
    for (unsigned j = 20; j < 24; ++j) {
        expect[j] = 3;
    }
    EXPECT_EQ(Column(146, 0, 32), expect);
}

// A set that fitted and is pushed out of the 32 outputs by an earlier set's growth is reset, as the
// processor allocates: it owns no output and its outputs' settings are not carried anywhere.
TEST_F(SpeakerTest, SetPushedOutOfTheBudgetByAnotherSetsGrowthIsReset)
{
    ASSERT_GE(Set(123, 16, 0), 0);
    ASSERT_GE(Set(123, 16, 1), 0); // outputs 16..31
    TagAll();
    Poke(168, 181 + 20, 3); // Dante out 4 carries set 1's output 20
    Poke(138, -50, 20);
    ASSERT_GE(Set(123, 20, 0), 0);
    std::vector<int> owners(32, 0);
    for (unsigned j = 0; j < 20; ++j) {
        owners[j] = 1;
    }
    EXPECT_EQ(Column(146, 0, 32), owners);
    std::vector<int> tags(32, 0);
    for (unsigned j = 0; j < 16; ++j) {
        tags[j] = 'a' + static_cast<int>(j);
    }
    EXPECT_EQ(MatrixTags(), tags);
    EXPECT_EQ(Get(138, 20), 0);
    EXPECT_EQ(Get(168, 3), 0);
    EXPECT_EQ(Get(123, 1), 16) << "the set keeps its format";
}

// Shifting by the formats of the written set alone goes wrong when a set that did not fit grows or shrinks,
// or an earlier set's change makes a later one fit: the outputs of sets the write did not touch would move
// onto other sets. Every set's outputs keep their settings.
TEST_F(SpeakerTest, SetsTheWriteDidNotTouchKeepTheirOutputSettings)
{
    ASSERT_GE(Set(123, 20, 0), 0);
    ASSERT_GE(Set(123, 16, 1), 0); // does not fit
    ASSERT_GE(Set(123, 4, 2), 0); // outputs 20..23
    TagAll();
    ASSERT_GE(Set(123, 14, 1), 0); // still does not fit: nothing moves
    EXPECT_EQ(MatrixTags(24)[20], 'u');
    EXPECT_EQ(MatrixTags(24)[23], 'x');
    ASSERT_GE(Set(123, 10, 0), 0); // set 1 fits now at 10..23, set 2 moves to 24..27
    EXPECT_EQ(Column(146, 0, 29), ([] {
                  std::vector<int> v(29, 0);
                  for (unsigned j = 0; j < 10; ++j)
                      v[j] = 1;
                  for (unsigned j = 10; j < 24; ++j)
                      v[j] = 2;
                  for (unsigned j = 24; j < 28; ++j)
                      v[j] = 3;
                  return v;
              })());
    EXPECT_EQ(MatrixTags(10), (std::vector<int>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}));
    EXPECT_EQ(Column(137, 24, 28, 0), (std::vector<int>{'u', 'v', 'w', 'x'}));
    EXPECT_EQ(Column(137, 10, 24, 0), std::vector<int>(14, 0)) << "set 1's new outputs start from defaults";
}

TEST_F(SpeakerTest, FormatWritesClearTheSelectionOnlyWhenChanged)
{
    ASSERT_GE(Set(123, 2, 0), 0);
    ASSERT_GE(Set(119, 1), 0);
    EXPECT_EQ(Set(123, 2, 0), 0);
    EXPECT_EQ(Get(119), 1);
    ASSERT_GE(Set(123, 3, 0), 0);
    EXPECT_EQ(Get(119), 0);
    ASSERT_GE(Set(119, 1), 0);
    ASSERT_GE(Set(124, 0, 0), 0);
    EXPECT_EQ(Get(119), 0);
}

TEST_F(SpeakerTest, MatrixInputFiltersResetWithTypeAndMethod)
{
    const unsigned filters[] = {128, 129, 130, 131, 133, 134, 135};
    ASSERT_GE(Set(126, 1, 3), 0);
    for (unsigned uid : filters) {
        Poke(uid, 1, 3);
    }
    Poke(132, 1);
    Poke(130, 1, 4);
    ASSERT_GE(Set(126, 0, 3), 0);
    for (unsigned uid : filters) {
        EXPECT_EQ(Get(uid, 3), sup_mixer_smdItemTbl[uid]->defaultValue) << uid;
    }
    EXPECT_EQ(Get(132), 1);
    EXPECT_EQ(Get(130, 4), 1);

    Poke(128, 1, 5);
    Poke(129, 1, 5);
    ASSERT_GE(Set(129, 0, 5), 0);
    EXPECT_EQ(Get(128, 5), 0);
}
