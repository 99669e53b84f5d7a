// Monitor matrix allocation: settings move with their source or output when a format changes, codes and
// assign-dim categories are recomputed, downmix levels set, and what the change invalidates is cleared.
#include <gtest/gtest.h>

#include <vector>

#include "SmdRelationFixture.h"

using reltest::RelationTest;

namespace {

class MatrixTest : public RelationTest
{
protected:
    // Tags matrix input j with patch ID 1 + j (IDs no rule clears) and output j with label letter 'A' + j.
    void TagAll()
    {
        for (unsigned j = 0; j < 32; ++j) {
            Poke(155, 1 + static_cast<int>(j), j);
            Poke(12, 'A' + static_cast<int>(j), j, 0);
        }
    }
    std::vector<int> InputTags() { return Column(155, 0, 32); }
    std::vector<int> OutputTags() { return Column(12, 0, 32, 0); }
    std::vector<int> Codes() { return Column(23, 0, 32); }
};

std::vector<int> Seq(int first, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(first + i);
    }
    return v;
}

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(MatrixTest, GrowingASourceMovesTheInputsBehindIt)
{
    ASSERT_GE(Set(3, 2, 0), 0);
    ASSERT_GE(Set(3, 6, 1), 0);
    ASSERT_GE(Set(8, 2, 0), 0);
    TagAll();
    ASSERT_GE(Set(3, 6, 0), 0);
    EXPECT_EQ(Codes(), Cat(Cat(std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 9, 9}, {}),
                           std::vector<int>(18, 0)));
    // Inputs 2..9 moved to 6..13, inputs 2..5 are new (patch 0), the last four were pushed out.
    EXPECT_EQ(InputTags(), Cat(Cat(Cat({1, 2}, {0, 0, 0, 0}), Seq(3, 26)), {}));
    // Six-channel downmix on the two further pairs.
    const int off = -1351;
    const int left[] = {0, off, -30, off, -60, off};
    const int right[] = {off, 0, -30, off, off, -60};
    for (unsigned m = 0; m < 6; ++m) {
        EXPECT_EQ(Get(17, m, 32), left[m]) << m;
        EXPECT_EQ(Get(17, m, 33), right[m]) << m;
        EXPECT_EQ(Get(17, m, 34), left[m]) << m;
        EXPECT_EQ(Get(17, m, 35), right[m]) << m;
    }
}

TEST_F(MatrixTest, ShrinkingASourceRemovesItsLastInputs)
{
    ASSERT_GE(Set(3, 2, 0), 0);
    ASSERT_GE(Set(3, 6, 1), 0);
    ASSERT_GE(Set(8, 2, 0), 0);
    TagAll();
    ASSERT_GE(Set(3, 2, 1), 0);
    EXPECT_EQ(InputTags(), Cat(Cat({1, 2, 3, 4}, Seq(9, 24)), {0, 0, 0, 0}));
    EXPECT_EQ(Get(23, 4), 9);
}

// A source that holds no inputs must not be located at the inputs of the source before it: shrinking a source
// that did not fit would take the last inputs of its neighbour. Settings stay with their owners.
TEST_F(MatrixTest, ShrinkingASourceWithoutInputsLeavesTheOthersAlone)
{
    ASSERT_GE(Set(3, 30, 0), 0);
    ASSERT_GE(Set(3, 8, 1), 0); // does not fit: no inputs, and no cue source gets inputs either
    ASSERT_GE(Set(8, 2, 0), 0);
    ASSERT_EQ(Get(23, 29), 1);
    ASSERT_EQ(Get(23, 30), 0);
    TagAll();
    const auto tags = InputTags();
    ASSERT_GE(Set(3, 4, 1), 0); // still does not fit
    EXPECT_EQ(InputTags(), tags);
    ASSERT_GE(Set(3, 2, 1), 0); // fits now at inputs 30, 31
    EXPECT_EQ(Column(155, 0, 30), Seq(1, 30)) << "source 0 keeps its inputs";
    EXPECT_EQ(Column(23, 28, 32), (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(MatrixTest, SourceThatDoesNotFitStopsTheAllocation)
{
    ASSERT_GE(Set(8, 2, 0), 0);
    ASSERT_GE(Set(3, 16, 0), 0);
    ASSERT_GE(Set(3, 10, 1), 0);
    ASSERT_GE(Set(3, 8, 2), 0); // 34 in total
    ASSERT_GE(Set(3, 1, 3), 0);
    EXPECT_EQ(Codes(), Cat(Cat(std::vector<int>(16, 1), std::vector<int>(10, 2)), std::vector<int>(6, 0)));
}

TEST_F(MatrixTest, AtTheHighestRatesAGrownSourceShiftsOnlyWithinSixteenInputs)
{
    ASSERT_GE(Set(3, 2, 0), 0);
    ASSERT_GE(Set(3, 2, 1), 0);
    Poke(177, 4);
    TagAll();
    ASSERT_GE(Set(3, 4, 0), 0);
    EXPECT_EQ(InputTags(), Cat(Cat(Cat({1, 2, 0, 0}, Seq(3, 12)), Seq(17, 16)), {}));
}

TEST_F(MatrixTest, OutputFormatsMoveOutputSettingsAndRenumberPatches)
{
    ASSERT_GE(Set(10, 2, 0), 0); // cue output 0 on outputs 2, 3
    ASSERT_GE(Set(11, 2, 0), 0); // studio speaker 0 on outputs 4, 5
    TagAll();
    Poke(168, 144 + 4, 10); // Dante out 11 carries matrix output 4
    Poke(162, 108 + 5, 1); // Analog out 2 carries meter output 5
    Poke(168, 144 + 3, 11);
    ASSERT_GE(Set(5, 4), 0); // main output grows by two
    EXPECT_EQ(Column(25, 0, 9), (std::vector<int>{1, 1, 1, 1, 2, 2, 10, 10, 0}));
    EXPECT_EQ(Column(12, 0, 8, 0), (std::vector<int>{'A', 'B', 0, 0, 'C', 'D', 'E', 'F'}));
    EXPECT_EQ(Get(168, 10), 144 + 6);
    EXPECT_EQ(Get(162, 1), 108 + 7);
    EXPECT_EQ(Get(168, 11), 144 + 5);
    EXPECT_EQ(Column(50, 0, 32), Seq(0, 32)) << "meter order back to identity";
}

TEST_F(MatrixTest, CueOutputSetToNothingResetsItsSwitchesAndSends)
{
    ASSERT_GE(Set(10, 2, 2), 0);
    ASSERT_GE(Set(60, -30, 2), 0);
    ASSERT_GE(Set(62, 0, 2), 0);
    for (unsigned d = 0; d < 8; ++d) {
        ASSERT_GE(Set(72, 1, d, 2), 0);
        ASSERT_GE(Set(72, 1, d, 3), 0);
    }
    ASSERT_GE(Set(10, 0, 2), 0);
    EXPECT_EQ(Get(60, 2), 0);
    EXPECT_EQ(Get(61, 2), 1);
    EXPECT_EQ(Get(62, 2), 1);
    for (unsigned d = 0; d < 8; ++d) {
        EXPECT_EQ(Get(72, d, 2), 0);
        EXPECT_EQ(Get(72, d, 3), 1) << "other sends stay";
    }
}

TEST_F(MatrixTest, AssignDimCategoriesFollowTheWidths)
{
    ASSERT_GE(Set(3, 1, 0), 0); // mono main source on input 0
    ASSERT_GE(Set(8, 2, 0), 0); // stereo cue source on inputs 1, 2
    ASSERT_GE(Set(10, 1, 0), 0); // mono cue output on output 2
    EXPECT_EQ(Get(24, 0, 0), 1);
    EXPECT_EQ(Get(24, 0, 1), 1);
    EXPECT_EQ(Get(24, 0, 2), 0);
    EXPECT_EQ(Get(24, 0, 32), 1);
    EXPECT_EQ(Get(24, 1, 2), 2);
    EXPECT_EQ(Get(24, 2, 2), 2);
    EXPECT_EQ(Get(24, 1, 0), 0);
    EXPECT_EQ(Get(24, 1, 34), 0);
}

TEST_F(MatrixTest, SourceSetToNothingLosesTrimAndLabelAndOthersGetTheirTrims)
{
    ASSERT_GE(Set(3, 2, 0), 0);
    ASSERT_GE(Set(3, 2, 1), 0);
    ASSERT_GE(Set(4, 40, 1), 0);
    ASSERT_GE(Set(4, 20, 0), 0);
    ASSERT_GE(Set(2, 'X', 0, 0), 0);
    ASSERT_GE(Set(0, 1, 0), 0);
    ASSERT_GE(Set(3, 0, 0), 0);
    EXPECT_EQ(Get(4, 0), 0);
    EXPECT_EQ(Get(2, 0, 0), 0);
    EXPECT_EQ(Get(0, 0), 0) << "every format change deselects the sources";
    EXPECT_EQ(Column(16, 0, 3), (std::vector<int>{40, 40, 0}));
}

TEST_F(MatrixTest, WritingTheSameFormatRunsNothing)
{
    ASSERT_GE(Set(3, 2, 0), 0);
    TakeChanges();
    EXPECT_EQ(Set(3, 2, 0), 0);
    EXPECT_TRUE(TakeChanges().empty());
}

TEST_F(MatrixTest, ShrinkingAnOutputWithoutChannelsLeavesTheMainOutputAlone)
{
    ASSERT_GE(Set(5, 31), 0);
    ASSERT_GE(Set(10, 2, 0), 0); // does not fit behind the main output
    ASSERT_EQ(Get(25, 31), 0);
    TagAll();
    const auto tags = OutputTags();
    ASSERT_GE(Set(10, 1, 0), 0); // fits now at output 31
    EXPECT_EQ(Column(12, 0, 31, 0), std::vector<int>(tags.begin(), tags.begin() + 31));
    EXPECT_EQ(Get(25, 31), 2);
}
