// Start-up image and block copies.
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace smdtest;

namespace {

// Checks what constructing an engine writes into smd_mixerImage and what GetBlockData copies out
// of it. Start-up values are pinned for labels, per-channel numbers and arrays. Every other value
// must equal its descriptor's defaultValue, every byte no value owns must be zero, and a second
// construction must reproduce the image. text gathers one channel's elements as characters so
// label items compare as strings. Block cases fill the image with a pattern and compare the copied
// bytes against an expected offset.
std::string text(CsmdApi& api, unsigned uid, unsigned channel)
{
    std::string out;
    for (unsigned e = 0; e < elements(uid); ++e)
        out.push_back(static_cast<char>(value(api, uid, channel, e)));
    return out;
}

} // namespace

TEST(CsmdExModel, StartUpValues)
{
    auto api = makeEngine();
    // Labels count from one: channel 0 reads CH 1 and channel 7 CH 8, zero-padded to all 17
    // elements. uid 172 likewise shows 35 on channel 34.
    EXPECT_EQ(text(*api, 79, 0), std::string("CH 1") + std::string(13, '\0'));
    EXPECT_EQ(text(*api, 79, 7), std::string("CH 8") + std::string(13, '\0'));
    EXPECT_EQ(text(*api, 172, 34), std::string("35") + std::string(15, '\0'));
    EXPECT_EQ(text(*api, 172, 0), std::string("01") + std::string(15, '\0'));
    EXPECT_EQ(value(*api, 173, 0, 0), 127);
    EXPECT_EQ(value(*api, 173, 0, 1), 219);
    EXPECT_EQ(value(*api, 173, 34, 2), 255);
    EXPECT_EQ(value(*api, 96, 7, 3), 63000);
    EXPECT_EQ(value(*api, 28), -1351);
    EXPECT_EQ(value(*api, 5), 2);
    EXPECT_EQ(value(*api, 177), 1);
    EXPECT_EQ(value(*api, 25, 1), 1);
    EXPECT_EQ(value(*api, 25, 2), 0);
    // uids 50 and 195 hold their own channel number.
    EXPECT_EQ(value(*api, 50, 31), 31);
    EXPECT_EQ(value(*api, 195, 19), 19);
    EXPECT_EQ(value(*api, 140, 3, 5), 100000);
}

TEST(CsmdExModel, EveryOtherValueIsItsDefaultAndGapsAreZero)
{
    // Start from garbage: construction must rewrite every byte.
    std::memset(smd_mixerImage, 0xA5, SMD_MIXER_SIZE);
    auto api = makeEngine();
    // These items have start-up values other than their default, so only their byte ownership is
    // checked.
    const std::set<unsigned> special = {25, 50, 79, 89, 96, 101, 140, 172, 173, 194, 195};
    // Marks every byte covered by some value; each byte left unmarked must be zero.
    std::vector<bool> owned(SMD_MIXER_SIZE, false);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        for (unsigned c = 0; c < channels(uid); ++c) {
            for (unsigned e = 0; e < elements(uid); ++e) {
                for (unsigned b = 0; b < item(uid)->size; ++b)
                    owned[offsetOf(uid, c, e) + b] = true;
                if (!special.count(uid)) {
                    ASSERT_EQ(value(*api, uid, c, e), item(uid)->defaultValue) << uid << "/" << c << "/" << e;
                }
            }
        }
    }
    for (unsigned i = 0; i < SMD_MIXER_SIZE; ++i) {
        if (!owned[i]) {
            ASSERT_EQ(smd_mixerImage[i], 0) << "gap byte " << i;
        }
    }
    // A second construction reproduces the image byte for byte.
    std::vector<unsigned char> first(smd_mixerImage, smd_mixerImage + SMD_MIXER_SIZE);
    // Changing a value before rebuilding shows that construction rewrites the image instead of
    // keeping it.
    ASSERT_EQ(write(*api, 113, 5, 2), 1);
    api.reset();
    api = makeEngine();
    EXPECT_EQ(std::memcmp(first.data(), smd_mixerImage, SMD_MIXER_SIZE), 0);
}

// selector holds a sub-block number in its high 16 bits and a record index in its low 16. For
// example, 0x0003003F picks record 63 of sub-block 3, expected at 14720 + 63 * 17.
struct BlockCase
{
    const char* name;
    unsigned block;
    unsigned size;
    unsigned selector;
    int status;
    unsigned first; // expected source offset when status is 0
};

class CsmdBlockData : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(CsmdBlockData, CopiesTheSelectedRegion)
{
    const BlockCase& c = GetParam();
    auto api = makeEngine();
    // Distinct bytes so that a shifted copy shows.
    for (unsigned i = 0; i < SMD_MIXER_SIZE; ++i)
        smd_mixerImage[i] = static_cast<unsigned char>(i * 7 + (i >> 8));
    // One spare sentinel byte catches writes past size.
    std::vector<unsigned char> out(c.size + 1, 0xCC);
    EXPECT_EQ(api->GetBlockData(c.block, c.size, out.data(), c.selector), c.status);
    if (c.status == 0) {
        EXPECT_EQ(std::memcmp(out.data(), smd_mixerImage + c.first, c.size), 0);
    } else {
        EXPECT_EQ(out[0], 0xCC) << "nothing copied";
    }
    EXPECT_EQ(out[c.size], 0xCC) << "nothing beyond size";
}

// WrongSize asks for 147 bytes of a 148-byte record and gets SMD_E_BIT. WholeImage ignores the
// selector and copies from offset 0. Record 64 of sub-block 3 (after 63 succeeds) and strip 8 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsmdBlockData,
    ::testing::Values(BlockCase{"StripRecord", 0x8, 148, 0x00010002, 0, 8248},
                      BlockCase{"WrongSize", 0x8, 147, 0x00010002, SMD_E_BIT, 0},
                      BlockCase{"UnknownBlock", 0x3, 148, 0, SMD_E_TYPE, 0},
                      BlockCase{"WholeImage", 0xFFFFFF, 18484, 0x12345678, 0, 0},
                      BlockCase{"WholeBlockForSub0", 0x10, 5172, 0, 0, 9140},
                      BlockCase{"WholeBlockForUnlistedSub", 0x4, 796, 0x00090000, 0, 7156},
                      BlockCase{"ChannelIgnoredOutsideRecords", 0x100, 2, 0x00020009, 0, 18356},
                      BlockCase{"LastDanteLabel", 0x20, 17, 0x0003003F, 0, 14720 + 63 * 17},
                      BlockCase{"DanteLabelBeyondGroup", 0x20, 17, 0x00030040, SMD_E_PARAM, 0},
                      BlockCase{"StripBeyondGroup", 0x8, 148, 0x00010008, SMD_E_PARAM, 0},
                      BlockCase{"GpiOutputRecord", 0x4, 8, 0x00080009, 0, 7744 + 9 * 8},
                      BlockCase{"SceneIndexBeyondGroup", 0x100, 1, 0x000A0014, SMD_E_PARAM, 0}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });
