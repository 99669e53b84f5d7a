// Rules of the monitor section: mirrors held by GPI, source selection and crosspoints, trims and output
// attenuations over matrix channels, talkback masks, dim for talkback and studio speaker auto-cut.
#include <gtest/gtest.h>

#include "SmdRelationFixture.h"

using reltest::RelationTest;

namespace {

class MonitorTest : public RelationTest
{
protected:
    // Main monitor sources of the given formats, then cue sources, through the format rules.
    void Sources(std::initializer_list<int> main, std::initializer_list<int> cue = {})
    {
        unsigned c = 0;
        for (int f : main) {
            ASSERT_GE(Set(3, f, c++), 0);
        }
        c = 0;
        for (int f : cue) {
            ASSERT_GE(Set(8, f, c++), 0);
        }
    }
};

} // namespace

TEST_F(MonitorTest, GpiHeldSwitchKeepsItsCopyAtTheSwitchValue)
{
    struct Case
    {
        int trig;
        unsigned written;
        int value;
        int expectSwitch, expectCopy;
        bool note;
    } cases[] = {
        {1, 35, 1, 1, 1, true}, // switch written while held: copy follows, with the note
        {1, 36, 1, 0, 0, true}, // copy written while held: set back to the switch
        {2, 35, 1, 1, 1, false}, // trigger type 2 does not hold: plain mirror
        {2, 36, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trig " << c.trig << " item " << c.written);
        SetUp();
        ASSERT_GE(Set(78, 0x00080000, 4), 0);
        ASSERT_GE(Set(77, c.trig, 4), 0);
        const int r = Set(c.written, c.value);
        EXPECT_GE(r, 0);
        EXPECT_EQ((r & 0x8001) == 0x8001, c.note);
        EXPECT_EQ(Get(35), c.expectSwitch);
        EXPECT_EQ(Get(36), c.expectCopy);
    }
}

TEST_F(MonitorTest, EveryMirrorPairFollowsEitherSide)
{
    const unsigned pairs[][2] = {{36, 35}, {44, 43}, {62, 61}, {65, 64},   {69, 68},
                                 {82, 81}, {84, 83}, {86, 85}, {191, 190}, {198, 197}};
    for (const auto& p : pairs) {
        const unsigned ch = reltest::Channels(p[0]) > 1 ? 3 : 0;
        const int flipped = 1 - Get(p[0], ch);
        ASSERT_GE(Set(p[0], flipped, ch), 0);
        EXPECT_EQ(Get(p[1], ch), flipped) << "copy " << p[0] << " -> switch";
        ASSERT_GE(Set(p[1], 1 - flipped, ch), 0);
        EXPECT_EQ(Get(p[0], ch), 1 - flipped) << "switch " << p[1] << " -> copy";
    }
}

TEST_F(MonitorTest, SelectingAMainSourceDeselectsTheOthersUnlessSummed)
{
    Sources({2, 2, 2, 2});
    for (int sum : {0, 1}) {
        SCOPED_TRACE(sum);
        ASSERT_GE(Set(197, sum), 0);
        ASSERT_GE(Set(0, 1, 0), 0);
        ASSERT_GE(Set(6, 1, 5), 0);
        EXPECT_EQ(Get(0, 0), 0) << "a cue source selection deselects main sources";
        ASSERT_GE(Set(0, 1, 0), 0);
        ASSERT_GE(Set(0, 1, 1), 0);
        EXPECT_EQ(Get(6, 5), 0);
        ASSERT_GE(Set(0, 1, 2), 0);
        EXPECT_EQ(Get(0, 0), sum);
        EXPECT_EQ(Get(0, 1), sum);
        EXPECT_EQ(Get(0, 2), 1);
        // Source 2 sits on inputs 4, 5 and feeds main outputs 0, 1 and the second pair.
        EXPECT_EQ(Get(18, 4, 0), 1);
        EXPECT_EQ(Get(18, 5, 1), 1);
        EXPECT_EQ(Get(18, 4, 32), 1);
        EXPECT_EQ(Get(18, 5, 33), 1);
        EXPECT_EQ(Get(18, 0, 0), sum) << "crosspoints of a deselected source are cleared";
        ASSERT_GE(Set(0, 0, 0), 0);
        ASSERT_GE(Set(0, 0, 1), 0);
        ASSERT_GE(Set(0, 0, 2), 0);
    }
}

TEST_F(MonitorTest, MonoSourceFeedsBothMainChannelsAndIsClearedOnDeselect)
{
    Sources({2, 2, 0, 1}); // source 3 is mono on input 4
    ASSERT_EQ(Get(23, 4), 4);
    ASSERT_GE(Set(0, 1, 3), 0);
    for (unsigned e : {0u, 1u, 32u, 33u}) {
        EXPECT_EQ(Get(18, 4, e), 1) << e;
    }
    ASSERT_GE(Set(0, 0, 3), 0);
    for (unsigned e : {0u, 1u, 32u, 33u}) {
        EXPECT_EQ(Get(18, 4, e), 0) << e;
    }
    // A source without inputs writes no crosspoint.
    const auto before = Image();
    ASSERT_GE(Set(0, 1, 6), 0);
    ASSERT_GE(Set(0, 0, 6), 0);
    auto after = Image();
    EXPECT_EQ(std::vector<unsigned char>(before.begin(), before.begin() + 376),
              std::vector<unsigned char>(after.begin(), after.begin() + 376));
}

TEST_F(MonitorTest, HeadphoneSelectionUsesThePairOfItsOwn)
{
    Sources({2, 2});
    ASSERT_GE(Set(15, 1, 2), 0);
    ASSERT_GE(Set(13, 1, 1), 0);
    EXPECT_EQ(Get(15, 2), 0);
    EXPECT_EQ(Get(18, 2, 34), 1);
    EXPECT_EQ(Get(18, 3, 35), 1);
    EXPECT_EQ(Get(18, 2, 0), 0) << "the main pair is not touched";
    ASSERT_GE(Set(13, 1, 0), 0);
    EXPECT_EQ(Get(13, 1), 0);
    EXPECT_EQ(Get(18, 2, 34), 0);
    ASSERT_GE(Set(15, 1, 4), 0);
    EXPECT_EQ(Get(13, 0), 0);
    EXPECT_EQ(Get(18, 0, 34), 0);
}

TEST_F(MonitorTest, TrimsSpreadOverTheInputsOfASource)
{
    Sources({2}, {0, 0, 2}); // cue source 2 on inputs 2, 3
    ASSERT_EQ(Get(23, 2), 11);
    ASSERT_GE(Set(16, -50, 3), 0);
    EXPECT_EQ(Get(16, 2), -50);
    EXPECT_EQ(Get(9, 2), -50);
    ASSERT_GE(Set(4, 30, 0), 0);
    EXPECT_EQ(Get(16, 0), 30);
    EXPECT_EQ(Get(16, 1), 30);
    ASSERT_GE(Set(9, 12, 2), 0);
    EXPECT_EQ(Get(16, 3), 12);
    ASSERT_GE(Set(16, 7, 20), 0); // an unallocated input: only itself
    EXPECT_EQ(Get(16, 20), 7);
}

TEST_F(MonitorTest, OutputAttenuationsSpreadOverTheOutputsOfACueOrStudioOutput)
{
    ASSERT_GE(Set(10, 2, 1), 0); // cue output 1 on outputs 2, 3
    ASSERT_GE(Set(11, 1, 0), 0); // studio speaker output 0 on output 4
    ASSERT_EQ(Get(25, 3), 3);
    ASSERT_EQ(Get(25, 4), 10);
    ASSERT_GE(Set(40, -20, 3), 0);
    EXPECT_EQ(Get(40, 2), -20);
    EXPECT_EQ(Get(60, 1), -20);
    ASSERT_GE(Set(63, 15, 0), 0);
    EXPECT_EQ(Get(40, 4), 15);
    ASSERT_GE(Set(40, 9, 0), 0); // the main output is not spread
    EXPECT_EQ(Get(40, 1), 0);
}

TEST_F(MonitorTest, TalkbackMaskMarksTheOutputsOfEachSend)
{
    ASSERT_GE(Set(10, 2, 0), 0); // cue output 0 on outputs 2, 3; unassigned from output 4
    ASSERT_GE(Set(70, 1, 3), 0);
    ASSERT_GE(Set(71, 2, 3), 0);
    ASSERT_GE(Set(72, 1, 3, 17), 0);
    ASSERT_GE(Set(72, 1, 3, 0), 0);
    ASSERT_GE(Set(69, 1, 3), 0);
    EXPECT_EQ(Get(48, 5), 0x28) << "send 17: the second unassigned output";
    EXPECT_EQ(Get(48, 2), 0x28);
    EXPECT_EQ(Get(48, 3), 0x28);
    EXPECT_EQ(Get(48, 4), 0);
    EXPECT_EQ(Get(38), 1) << "talkback dims through the default dim link";
    ASSERT_GE(Set(58, 0), 0);
    EXPECT_EQ(Get(38), 0);
    ASSERT_GE(Set(58, 1), 0);
    ASSERT_GE(Set(69, 0, 3), 0);
    EXPECT_EQ(Get(38), 0) << "every destination off";
    EXPECT_EQ(Get(48, 5), 0);
}

TEST_F(MonitorTest, StudioSpeakerAutoCutFollowsCoughSwitchesOfConfiguredChannels)
{
    ASSERT_GE(Set(82, 0, 2), 0); // cough off on channel 2 (default on)
    ASSERT_GE(Set(67, 1, 5, 2), 0);
    EXPECT_EQ(Get(66, 5), 0);
    ASSERT_GE(Set(84, 1, 2), 0); // cough force on
    EXPECT_EQ(Get(66, 5), 1);
    ASSERT_GE(Set(84, 0, 2), 0);
    EXPECT_EQ(Get(66, 5), 0);
    ASSERT_GE(Set(67, 1, 5, 0), 0); // channel 0 still has its default cough on
    EXPECT_EQ(Get(66, 5), 1);
}

TEST_F(MonitorTest, ChoosingACueSourceKeepsItSelectedAndClearsTheOtherCues)
{
    Sources({2, 2}, {2, 2, 2, 2});
    struct Case
    {
        unsigned item; // the cue selection written
        unsigned mainItem; // the main selection a chosen cue clears
        unsigned other; // the cue selection of the other pair, left alone
    } cases[] = {
        {6, 0, 15}, // main monitor cue
        {15, 13, 6}, // headphone cue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The main selection first: choosing it clears the cues itself.
        ASSERT_GE(Set(c.mainItem, 1, 1), 0);
        for (unsigned k : {1u, 6u}) {
            Poke(c.item, 1, k);
        }
        Poke(c.other, 1, 2);
        ASSERT_GE(Set(c.item, 1, 3), 0);
        EXPECT_EQ(Column(c.item, 0, 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
        EXPECT_EQ(Get(c.mainItem, 1), 0);
        EXPECT_EQ(Get(c.other, 2), 1);
        // Switching the chosen cue off clears the others as well and leaves it off.
        Poke(c.item, 1, 5);
        ASSERT_GE(Set(c.item, 0, 3), 0);
        EXPECT_EQ(Column(c.item, 0, 8), std::vector<int>(8, 0));
        Poke(c.other, 0, 2);
    }
}
