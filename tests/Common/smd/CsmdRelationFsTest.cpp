// Sampling-rate change: formats shrink into the remaining channels, vanished channels get their defaults,
// and no patch keeps a routing ID that no longer exists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CsmdRelAccess.h"
#include "SmdRelationFixture.h"

using reltest::RelationTest;

namespace {

// Every patch item and its lock (0 when it has none).
const unsigned kPatches[][2] = {{148, 149}, {150, 151}, {152, 153}, {154, 0},  {155, 156},
                                {157, 158}, {162, 163}, {165, 166}, {168, 169}};

// Patch cells are written raw with Poke, then the sampling rate (item 177) is changed through Set
// so that its rules run. The helpers count which routing IDs survive and check that no lock is
// left on an emptied patch.
class FsTest : public RelationTest
{
protected:
    // Fills every patch cell with routing ID first + n (cycling through [first, end)) and locks it.
    void FillPatches(unsigned first, unsigned end)
    {
        // n keeps counting across all patches, channels and elements. `first + n % (end - first)`
        // cycles the IDs, so FillPatches(25, 89) writes 25, 26, …, 88, 25, … and every ID in the
        // range appears.
        unsigned n = 0;
        for (const auto& p : kPatches) {
            for (unsigned c = 0; c < reltest::Channels(p[0]); ++c) {
                for (unsigned e = 0; e < reltest::Elements(p[0]); ++e) {
                    Poke(p[0], static_cast<int>(first + n++ % (end - first)), c, e);
                    if (p[1] != 0) {
                        Poke(p[1], 1, c, e);
                    }
                }
            }
        }
    }
    void ZeroPatches()
    {
        for (const auto& p : kPatches) {
            for (unsigned c = 0; c < reltest::Channels(p[0]); ++c) {
                for (unsigned e = 0; e < reltest::Elements(p[0]); ++e) {
                    Poke(p[0], 0, c, e);
                    if (p[1] != 0) {
                        Poke(p[1], 0, c, e);
                    }
                }
            }
        }
    }
    // Patch cells holding an ID in [first, end), and cells whose lock is set but whose patch is empty.
    unsigned CountIds(unsigned first, unsigned end)
    {
        unsigned count = 0;
        for (const auto& p : kPatches) {
            for (unsigned c = 0; c < reltest::Channels(p[0]); ++c) {
                for (unsigned e = 0; e < reltest::Elements(p[0]); ++e) {
                    const unsigned v = static_cast<unsigned>(Get(p[0], c, e));
                    count += v >= first && v < end ? 1 : 0;
                    // Any lock that is still set on a patch cell holding 0 is reported here,
                    // whatever range is being counted.
                    EXPECT_FALSE(p[1] != 0 && v == 0 && Get(p[1], c, e) != 0) << "lock kept on " << p[0];
                }
            }
        }
        return count;
    }
};

} // namespace

TEST_F(FsTest, SourcesBeyondSixteenChannelsAreReset)
{
    struct Case
    {
        std::vector<int> formats;
        std::vector<int> expect;
        unsigned firstReset; // first main source past the budget
    } cases[] = {
        {{8, 6, 2}, {8, 6, 2, 0, 0, 0, 0, 0}, 8},
        {{8, 6, 4, 0, 1}, {8, 6, 0, 0, 0, 0, 0, 0}, 2},
    };
    // Source formats are added up to a budget of 16 channels. In the first case 8 + 6 + 2 = 16
    // fits. In the second, 8 + 6 + 4 = 18 is over, so source 2 and everything after it is reset,
    // even source 4, whose single channel would still fit.
    for (const Case& c : cases) {
        SetUp();
        for (unsigned s = 0; s < c.formats.size(); ++s) {
            ASSERT_GE(Set(3, c.formats[s], s), 0);
        }
        ASSERT_GE(Set(8, 2, 0), 0);
        for (unsigned s = 0; s < 8; ++s) {
            ASSERT_GE(Set(4, 11, s), 0);
            ASSERT_GE(Set(2, 'L', s, 0), 0);
        }
        ASSERT_GE(Set(177, 4), 0);
        EXPECT_EQ(Column(3, 0, 8), c.expect);
        EXPECT_EQ(Get(8, 0), 0) << "the cue source comes after the budget";
        for (unsigned s = 0; s < 8; ++s) {
            // Sources once past the budget lose trim and label, also those that had no channels.
            const bool reset = s >= c.firstReset;
            EXPECT_EQ(Get(4, s), reset ? 0 : 11) << s;
            EXPECT_EQ(Get(2, s, 0), reset ? 0 : 'L') << s;
        }
    }
}

TEST_F(FsTest, OutputsBeyondSixteenChannelsAndTheirTalkbackSendsAreReset)
{
    // With item 5 at 12, the formats 2 and 2 take the total to 16. The third 2 would pass the
    // budget, so it becomes 0 and talkback channel 6 keeps only elements 0 and 1.
    ASSERT_GE(Set(5, 12), 0);
    ASSERT_GE(Set(10, 2, 0), 0);
    ASSERT_GE(Set(10, 2, 1), 0);
    ASSERT_GE(Set(10, 2, 2), 0);
    ASSERT_GE(Set(11, 1, 0), 0);
    for (unsigned e = 0; e < 48; ++e) {
        ASSERT_GE(Set(72, 1, 6, e), 0);
    }
    ASSERT_GE(Set(177, 5), 0);
    EXPECT_EQ(Get(5), 12);
    EXPECT_EQ(Column(10, 0, 3), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(Get(11, 0), 0);
    EXPECT_EQ(Column(72, 6, 7, 0)[0], 1);
    EXPECT_EQ(Get(72, 6, 1), 1);
    for (unsigned e = 2; e < 48; ++e) {
        EXPECT_EQ(Get(72, 6, e), 0) << e;
    }
}

TEST_F(FsTest, ProcessedSpeakerSetsBeyondSixteenChannelsAreReset)
{
    ASSERT_GE(Set(123, 10, 0), 0);
    ASSERT_GE(Set(124, 0, 1), 0);
    ASSERT_GE(Set(123, 6, 1), 0); // direct: not counted
    ASSERT_GE(Set(123, 6, 2), 0);
    ASSERT_GE(Set(123, 2, 3), 0);
    ASSERT_GE(Set(177, 4), 0);
    // Channel 1 is not counted, so 10 + 6 on channels 0 and 2 fills the budget and channel 3's
    // format 2 is reset.
    EXPECT_EQ(Column(123, 0, 4), (std::vector<int>{10, 6, 6, 0}));
    EXPECT_EQ(Get(146, 16), 0);
    EXPECT_EQ(Get(146, 15), 3);
}

TEST_F(FsTest, DoubleRateClearsOnlyTheUpperDantePorts)
{
    // Starting from rate 3 with every patch holding an ID from 25 to 88, the change to rate 2 must
    // empty IDs 57 to 88, keep some of 25 to 56, and clear the locks on channels 32 to 63 of item
    // 169.
    Poke(177, 3);
    FillPatches(25, 89);
    ASSERT_GE(Set(3, 20, 0), 0);
    const auto original = Image();
    ASSERT_GE(Set(177, 2), 0);
    EXPECT_EQ(CountIds(57, 89), 0u);
    EXPECT_GT(CountIds(25, 57), 0u);
    for (unsigned c = 32; c < 64; ++c) {
        EXPECT_EQ(Get(169, c), 0);
    }
    // Nothing but patches, locks and the rate itself changed: no format change, no reset.
    ZeroPatches();
    Poke(177, 3);
    const auto changed = Image();
    std::memcpy(smd_GetMixerAdr(), original.data(), original.size());
    ZeroPatches();
    EXPECT_TRUE(changed == Image());
}

TEST_F(FsTest, QuadRateResetsStripsFiveToEightAndClearsVanishedIds)
{
    // Rate 0 to 4: every ID range in `gone` must disappear from all patches while some IDs from 1
    // to 40 remain. Channels 4 to 7 go back to their defaults: trim 0, element 2 of item 96 back
    // to 35500, and effect order e + 1. Channels 0 to 3 keep their values.
    FillPatches(1, 219);
    for (unsigned c = 0; c < 8; ++c) {
        ASSERT_GE(Set(87, 30, c), 0);
        ASSERT_GE(Set(89, 0, c, 0), 0);
        ASSERT_GE(Set(96, 500, c, 2), 0);
    }
    Poke(177, 0);
    ASSERT_GE(Set(177, 4), 0);
    const struct
    {
        unsigned first, end;
    } gone[] = {{41, 89}, {93, 97}, {101, 105}, {124, 140}, {160, 176}, {197, 213}};
    for (const auto& g : gone) {
        EXPECT_EQ(CountIds(g.first, g.end), 0u) << g.first;
    }
    EXPECT_GT(CountIds(1, 41), 0u);
    for (unsigned c = 0; c < 8; ++c) {
        EXPECT_EQ(Get(87, c), c < 4 ? 30 : 0) << c;
        EXPECT_EQ(Get(96, c, 2), c < 4 ? 500 : 35500) << c;
        for (unsigned e = 0; e < 5; ++e) {
            // Strips 5..8 get the whole default effect order back.
            EXPECT_EQ(Get(89, c, e), c < 4 && e == 0 ? 0 : static_cast<int>(e) + 1) << c << "," << e;
        }
    }
    const char* names[] = {"CH 5", "CH 6", "CH 7", "CH 8"};
    for (unsigned m = 0; m < 4; ++m) {
        for (unsigned e = 0; e < 17; ++e) {
            // Item 79's channels 4 to 7 get a four-character default, from "CH 5" to "CH 8", and
            // every element after the fourth is 0.
            EXPECT_EQ(Get(79, 4 + m, e), e < 4 ? names[m][e] : 0);
        }
    }
}

TEST_F(FsTest, LoweringTheRateOrWritingTheSameRateChangesNothingElse)
{
    ASSERT_GE(Set(177, 5), 0);
    FillPatches(1, 219);
    ASSERT_GE(Set(87, 30, 6), 0);
    const auto before = Image();
    TakeChanges();
    // Writing the current rate again returns 0 and notifies nothing. Lowering it from 5 to 1 may
    // change only the byte at image offset 18356, and it leaves no override active.
    EXPECT_EQ(Set(177, 5), 0);
    EXPECT_TRUE(TakeChanges().empty());
    ASSERT_GE(Set(177, 1), 0);
    auto after = Image();
    after[18356] = before[18356];
    EXPECT_EQ(after, before);
    EXPECT_FALSE(RelFsOverride.active);
}

TEST_F(FsTest, ForcedWriteOfTheSameQuadRateFitsTheFormatsAsWellAsResetting)
{
    // The rate is already poked to fs, so a forced write of the same rate must still fit the
    // formats. Item 5 drops from 20 to 2, and the second format of 10 drops to 0. The image must
    // then match the one reached by a real change from rate 0.
    for (unsigned fs : {4u, 5u}) {
        Poke(177, 0);
        ASSERT_GE(Set(5, 20), 0);
        ASSERT_GE(Set(3, 10, 0), 0);
        ASSERT_GE(Set(3, 10, 1), 0);
        Poke(177, static_cast<int>(fs));
        unsigned value = fs;
        ASSERT_GE(
            m_api->SetItemData(SMD_CHECK_CLIP | SMD_CHECK_FORCE, SMD_MODE_SELF, 0, &value, &itemDevFsInfo, 0),
            0);
        EXPECT_EQ(Get(5), 2) << fs;
        EXPECT_EQ(Column(3, 0, 2), (std::vector<int>{10, 0})) << fs;
        // The same state reached by a real rate change.
        const auto forced = Image();
        Poke(177, 0);
        ASSERT_GE(Set(5, 20), 0);
        ASSERT_GE(Set(3, 10, 0), 0);
        ASSERT_GE(Set(3, 10, 1), 0);
        ASSERT_GE(Set(177, static_cast<int>(fs)), 0);
        EXPECT_TRUE(Image() == forced) << fs;
    }
}

TEST_F(FsTest, AFailingRateChangeStopsButLeavesNoOverrideBehind)
{
    ASSERT_GE(Set(3, 8, 0), 0);
    ASSERT_GE(Set(3, 6, 1), 0);
    ASSERT_GE(Set(3, 4, 2), 0);
    // Formats 8 + 6 + 4 pass 16, so the rate change first resets the third format. It then fails
    // on the out-of-range trim on source 1 and returns a negative result. The new rate and the
    // reset format stay, and RelFsOverride is not left active.
    Poke(4, 500, 1); // a trim outside its range cannot be spread over the source's inputs
    const int r = Set(177, 4);
    EXPECT_LT(r, 0);
    EXPECT_EQ(Get(177), 4);
    EXPECT_EQ(Get(3, 2), 0) << "what was written before the failure stays";
    EXPECT_FALSE(RelFsOverride.active);
}
