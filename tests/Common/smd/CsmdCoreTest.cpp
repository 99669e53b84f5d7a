// Item read and write: address rules, range check, clipping, step, force and all-channel writes.
#include "CsmdLib.h"
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace smdtest;

namespace {

// Drives the item engine through CsmdApi and checks the bytes it leaves in smd_mixerImage. Each
// fixture test gets a fresh engine from makeEngine in SetUp. The parameterised write suite builds
// its own engine per case and may preset a value before the write under test. Writes go through
// SetItemData with a check word, an element index and a channel, where 0xFFFF addresses every
// channel. Results are read back with the support helpers value, offsetOf, channels and elements,
// covering range checks, clipping, steps, descriptor queries, flags, engine copies and the CsmdLib
// helpers.
class CsmdCoreTest : public ::testing::Test
{
protected:
    void SetUp() override { api = makeEngine(); }
    std::unique_ptr<CsmdApi> api;
};

// One write under test, with check as the check word: the cases show 1 permitting clipping, 2
// making the value a step added to the stored one, 3 both, and 0 refusing anything outside the
// range.
struct WriteCase
{
    const char* name;
    unsigned uid;
    unsigned channel;
    unsigned index;
    unsigned short check;
    bool preset;
    int presetValue;
    int value;
    // Expected return: 1 when the stored bytes changed, 0 when the write was accepted without a
    // change (as in Uint8AtMaxUnchanged), or an SMD_E_ code when refused.
    int status;
    int stored; // value afterwards
    int valueWord; // caller's word afterwards
};

// Worked case: Uint32StepBelowZeroClampsThenClips presets 800 on uid 91 channel 2 and steps by
// -1000. The sum clamps to 0, which is below the minimum 200, so clipping stores 200. INT_MIN read
// as unsigned is 0x80000000, one above the 2147483647 that the clipped uid 171 case stores.
// LabelIndexBeyondCount uses index 17 on a 17-element label, so the read falls back to element 0,
// which still holds the start-up 'C'.
const WriteCase kWrites[] = {
    {"Uint8ClipsToMax", 2, 0, 0, 1, false, 0, 300, 1, 255, 255},
    {"Uint8AtMaxUnchanged", 2, 0, 0, 1, true, 255, 300, 0, 255, 255},
    {"Uint8ClipsToMin", 2, 0, 0, 1, true, 5, -1, 1, 0, 0},
    {"Int16ClipsToMin", 113, 0, 0, 1, false, 0, -2000, 1, -1351, -1351},
    {"Int8ClipsToMax", 116, 0, 0, 1, false, 0, 100, 1, 63, 63},
    {"Uint8RefusedWithoutClip", 2, 0, 0, 0, false, 0, 300, SMD_E_PARAM, 0, 300},
    {"Int16RefusedWithoutClip", 113, 0, 0, 0, false, 0, -2000, SMD_E_PARAM, 0, -2000},
    {"Uint32AboveMaxRefused", 171, 0, 0, 0, false, 0, INT_MIN, SMD_E_OVER_MAX, 0, INT_MIN},
    {"Uint32AboveMaxClipped", 171, 0, 0, 1, false, 0, INT_MIN, 1, 2147483647, 2147483647},
    {"Uint32BelowMinRefused", 91, 0, 0, 0, false, 0, 100, SMD_E_UNDER_MIN, 800, 100},
    {"Uint32BelowMinClipped", 91, 0, 0, 1, false, 0, 100, 1, 200, 200},
    {"SignedStepAdds", 113, 1, 0, 3, true, 100, 15, 1, 115, 115},
    {"SignedStepClips", 113, 1, 0, 3, true, 100, 100, 1, 120, 120},
    {"SignedStepRefusedWithoutClip", 113, 1, 0, 2, true, 100, 100, SMD_E_PARAM, 100, 100},
    {"Uint32StepBelowZeroClampsThenClips", 91, 2, 0, 3, true, 800, -1000, 1, 200, 200},
    // Without clip the sum clamped to 0 is still below the minimum; the word reports the clamped sum.
    {"Uint32StepBelowZeroRefused", 91, 2, 0, 2, true, 800, -1000, SMD_E_UNDER_MIN, 800, 0},
    {"Uint32StepAdds", 91, 2, 0, 2, true, 800, 200, 1, 1000, 1000},
    {"NonArrayIgnoresIndex", 113, 3, 7, 1, false, 0, -10, 1, -10, -10},
    {"LabelIndexBeyondCount", 79, 0, 17, 1, false, 0, 65, SMD_E_PARAM, 'C', 65},
    {"ChannelBeyondGroup", 113, 8, 0, 1, false, 0, 5, SMD_E_PARAM, 0, 5},
    {"ChannelOnUngroupedItem", 177, 1, 0, 1, false, 0, 2, SMD_E_PARAM, 1, 2},
    {"AllChannelsOnUngroupedItem", 177, 0xFFFF, 0, 1, false, 0, 2, SMD_E_PARAM, 1, 2},
};

// Holds no state; each case builds its own engine inside the test body.
class CsmdCoreWrite : public ::testing::TestWithParam<WriteCase>
{
};

} // namespace

TEST_P(CsmdCoreWrite, StoresWhatTheRangeCheckAllows)
{
    const WriteCase& c = GetParam();
    auto api = makeEngine();
    // The preset goes to the same channel and element, so step cases start from a known stored
    // value.
    if (c.preset) {
        ASSERT_GE(write(*api, c.uid, c.presetValue, c.channel, c.index), 0);
    }
    // word is both input and output. After the call it holds the value the engine used, clipped or
    // stepped. On a refused step it can hold the clamped sum rather than the caller's value.
    unsigned word = static_cast<unsigned>(c.value);
    EXPECT_EQ(api->SetItemData(c.check, 0, static_cast<unsigned short>(c.index), &word, item(c.uid),
                               static_cast<unsigned short>(c.channel)),
              c.status);
    EXPECT_EQ(static_cast<int>(word), c.valueWord);
    // An all-channel or out-of-range channel is read back at channel 0, and an out-of-range
    // element at element 0. For ChannelBeyondGroup, channel 8 on the eight-channel uid 113 reads
    // channel 0 and expects it still 0.
    const unsigned channel = c.channel == 0xFFFF || c.channel >= channels(c.uid) ? 0 : c.channel;
    const unsigned index = c.index >= elements(c.uid) ? 0 : c.index;
    EXPECT_EQ(value(*api, c.uid, channel, index), c.stored);
}

// Each case's name field becomes the test name suffix, so names must stay unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, CsmdCoreWrite, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             return std::string(info.param.name);
                         });

// Writing 100 to the int8 uid 116 clips to 63, stored as 0x3F. In int16, -1351 is 0xFAB9, stored
// low byte first as B9 FA. For uid 140, 123456 (0x01E240) is checked over its low three bytes.
TEST_F(CsmdCoreTest, StoresLittleEndianTwosComplement)
{
    ASSERT_EQ(write(*api, 116, 100, 2), 1);
    EXPECT_EQ(smd_mixerImage[offsetOf(116, 2, 0)], 0x3F);
    ASSERT_EQ(write(*api, 113, -1351, 1), 1);
    EXPECT_EQ(smd_mixerImage[offsetOf(113, 1, 0)], 0xB9);
    EXPECT_EQ(smd_mixerImage[offsetOf(113, 1, 0) + 1], 0xFA);
    ASSERT_EQ(write(*api, 140, 123456, 31, 5), 1);
    const unsigned at = offsetOf(140, 31, 5);
    EXPECT_EQ(smd_mixerImage[at] | smd_mixerImage[at + 1] << 8 | smd_mixerImage[at + 2] << 16, 123456);
    // Neighbours are untouched.
    EXPECT_EQ(value(*api, 140, 31, 4), 25000);
    EXPECT_EQ(value(*api, 140, 30, 5), 100000);
}

// Query types map onto fields used elsewhere. Type 1 gives 2 for the int16 uid 113, type 3 its
// maximum 120 (as in SignedStepClips) and type 4 its minimum -1351 (as in Int16ClipsToMin). Type 6
// gives the channel count (64 for uid 161, as GetChNum reports) and type 7 the element count (17
// for the label uid 79).
TEST_F(CsmdCoreTest, DescriptorQueries)
{
    struct Query
    {
        unsigned short type;
        unsigned uid;
        unsigned expect;
    } queries[] = {{1, 113, 2},
                   {2, 113, 0},
                   {3, 113, 120},
                   {4, 113, static_cast<unsigned>(-1351)},
                   {5, 28, static_cast<unsigned>(-1351)},
                   {6, 177, 1},
                   {6, 161, 64},
                   {7, 79, 17},
                   {7, 80, 1}};
    for (const Query& q : queries) {
        // Starts at 0xDEAD so a query that returns 0 without writing out cannot pass.
        unsigned out = 0xDEAD;
        EXPECT_EQ(api->GetItemData(q.type, 0, &out, item(q.uid), 0), 0) << q.type << "/" << q.uid;
        EXPECT_EQ(out, q.expect) << q.type << "/" << q.uid;
    }
    unsigned out = 0;
    // Types 0 and 9 are refused with SMD_E_TYPE.
    EXPECT_EQ(api->GetItemData(9, 0, &out, item(113), 0), SMD_E_TYPE);
    EXPECT_EQ(api->GetItemData(0, 0, &out, item(113), 0), SMD_E_TYPE);
    // Address rules apply to descriptor queries too.
    EXPECT_EQ(api->GetItemData(1, 0, &out, item(113), 8), SMD_E_PARAM);
    // Unsigned values read zero-extended, signed ones sign-extended.
    ASSERT_EQ(write(*api, 2, 200), 1);
    // uid 2 is one-byte unsigned, so 200 reads back as 200 rather than -56; uid 4 starts at 0
    // before the signed write.
    EXPECT_EQ(value(*api, 2), 200);
    EXPECT_EQ(value(*api, 4), 0);
    ASSERT_EQ(write(*api, 4, -240), 1);
    EXPECT_EQ(value(*api, 4), -240);
}

// A descriptor is used only when its value lies wholly inside smd_mixerImage and its size is
// accepted. Null, a place at the image end, size 3 and a two-byte value starting on the last byte
// all give SMD_E_ITEM. An unknown group gives SMD_E_PARAM instead.
TEST_F(CsmdCoreTest, RefusesForeignDescriptors)
{
    unsigned word = 1;
    EXPECT_EQ(api->SetItemData(1, 0, 0, &word, nullptr, 0), SMD_E_ITEM);
    T_SMD_ITEM outside = *item(34);
    outside.place = smd_mixerImage + SMD_MIXER_SIZE;
    EXPECT_EQ(api->SetItemData(1, 0, 0, &word, &outside, 0), SMD_E_ITEM);
    EXPECT_EQ(api->GetItemData(8, 0, &word, &outside, 0), SMD_E_ITEM);
    T_SMD_ITEM badSize = *item(34);
    badSize.size = 3;
    EXPECT_EQ(api->SetItemData(1, 0, 0, &word, &badSize, 0), SMD_E_ITEM);
    // A value that would straddle the end of the image.
    T_SMD_ITEM straddle = *item(34);
    straddle.place = smd_mixerImage + SMD_MIXER_SIZE - 1;
    EXPECT_EQ(api->SetItemData(1, 0, 0, &word, &straddle, 0), SMD_E_ITEM);
    T_SMD_ITEM noGroup = *item(113);
    noGroup.group = 40;
    EXPECT_EQ(api->SetItemData(1, 0, 0, &word, &noGroup, 0), SMD_E_PARAM);
}

// An all-channel write of 0 to uid 112 is stored on each of its eight channels. It marks each
// channel for tasks 1, 2 and 3, but task 5 only on channel 0.
TEST_F(CsmdCoreTest, AllChannelWriteMarksFollowUpsWithoutTask5)
{
    unsigned word = 0;
    EXPECT_EQ(api->SetItemData(1, 6, 0, &word, item(112), 0xFFFF), 1);
    for (unsigned ch = 0; ch < 8; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(value(*api, 112, ch), 0);
        EXPECT_EQ(api->GetDirtyFlg(1, ch, item(112)), 1);
        EXPECT_EQ(api->GetDirtyFlg(2, ch, item(112)), 1);
        EXPECT_EQ(api->GetDirtyFlg(3, ch, item(112)), 1);
        EXPECT_EQ(api->GetDirtyFlg(5, ch, item(112)), ch == 0 ? 1 : 0);
    }
}

// At element 3, channel 0 holds 10 and channel 31 holds -500. A step of 5 gives 15 on every
// channel, so the step is computed once from channel 0 and that result is copied. Element 2 stays
// 0.
TEST_F(CsmdCoreTest, AllChannelStepAppliesChannel0ResultEverywhere)
{
    // Every check word with the step bit, with and without clip and force: the step is added once.
    for (unsigned short check : {2, 3, 6, 7}) {
        // A fresh engine for each check word, so each run starts from the start-up image.
        api.reset();
        api = makeEngine();
        ASSERT_EQ(write(*api, 17, 10, 0, 3), 1);
        ASSERT_EQ(write(*api, 17, -500, 31, 3), 1);
        unsigned word = 5;
        EXPECT_GE(api->SetItemData(check, 0, 3, &word, item(17), 0xFFFF), 0) << check;
        EXPECT_EQ(word, 15u) << check;
        for (unsigned ch = 0; ch < 32; ++ch)
            EXPECT_EQ(value(*api, 17, ch, 3), 15) << "check " << check << " channel " << ch;
        EXPECT_EQ(value(*api, 17, 5, 2), 0);
    }
}

// On uids 161, 168 and 171 an all-channel write is refused before any channel is touched. The
// whole image still matches its copy, and task 1 gets no detail bits.
TEST_F(CsmdCoreTest, AllChannelWriteOnWideGroupIsRefusedWhole)
{
    for (unsigned uid : {168u, 161u, 171u}) {
        SCOPED_TRACE(uid);
        std::vector<unsigned char> before(smd_mixerImage, smd_mixerImage + SMD_MIXER_SIZE);
        unsigned word = 7;
        EXPECT_EQ(api->SetItemData(1, 6, 0, &word, item(uid), 0xFFFF), SMD_E_PARAM);
        EXPECT_EQ(std::memcmp(before.data(), smd_mixerImage, SMD_MIXER_SIZE), 0);
        unsigned blocks = 1;
        api->GetDetailFlg(1, &blocks);
        EXPECT_EQ(blocks, 0u);
    }
}

// Check word 0 forbids clipping and 500 exceeds uid 113's maximum 120, so the all-channel write
// fails and every channel keeps 0.
TEST_F(CsmdCoreTest, RefusedAllChannelWriteTouchesNoChannel)
{
    unsigned word = 500;
    EXPECT_EQ(api->SetItemData(0, 2, 0, &word, item(113), 0xFFFF), SMD_E_PARAM);
    for (unsigned ch = 0; ch < 8; ++ch)
        EXPECT_EQ(value(*api, 113, ch), 0);
}

// The no-lock variant returns task and block bits through its out parameters instead of raising
// them. A write to uid 113 channel 4 yields task bits 0x2E (bits 1, 2, 3 and 5, the tasks flagged
// elsewhere) and block bit 0x8. Task 1's detail flags stay 0 while the item's dirty flag is set.
TEST_F(CsmdCoreTest, NoLockVariantsCollectBitsAndRefuseAllChannels)
{
    CsmdCore* core = api->GetCore();
    unsigned word = 3;
    unsigned tasks = 99;
    unsigned blocks = 99;
    EXPECT_EQ(core->SetItemDataWithNoLock(1, 2, 0, &word, item(113), 0xFFFF, 0, &tasks, &blocks),
              SMD_E_PARAM);
    // A refused call leaves the task bits at 0 rather than the 99 passed in.
    EXPECT_EQ(tasks, 0u);
    EXPECT_EQ(core->SetItemDataWithNoLock(1, 2, 0, &word, item(113), 4, 0, &tasks, &blocks), 1);
    EXPECT_EQ(tasks, 0x2Eu);
    EXPECT_EQ(blocks, 0x8u);
    unsigned sub = 0;
    api->GetDetailFlg(1, &sub);
    EXPECT_EQ(sub, 0u) << "the caller raises the flags";
    EXPECT_EQ(api->GetDirtyFlg(1, 4, item(113)), 1);
    // The file variant ignores force.
    EXPECT_EQ(core->SetItemDataForFile(5, 2, 0, &word, item(113), 4, 0, &tasks, &blocks), 0);
    EXPECT_EQ(core->SetItemDataWithNoLock(5, 2, 0, &word, item(113), 4, 0, &tasks, &blocks), 1);
}

// Writing uid 113 channel 3 sets bit 3 in task 1's first word. The read copies and clears it, and
// task 2 keeps its own copy. uid 161 channel 40 lands in the second word as bit 8, since 40 - 32 =
// 8.
TEST_F(CsmdCoreTest, ChannelChangeBitsPerBlockAssignTask)
{
    ASSERT_EQ(write(*api, 113, 1, 3), 1);
    ASSERT_EQ(write(*api, 161, 'A', 40, 0), 1);
    unsigned bits[2] = {};
    EXPECT_EQ(api->GetChChgAsgn(1, bits, item(113), 0), 0);
    EXPECT_EQ(bits[0], 1u << 3);
    EXPECT_EQ(api->GetChChgAsgn(1, bits, item(113), 0), 0);
    EXPECT_EQ(bits[0], 0u) << "copied and cleared";
    EXPECT_EQ(api->GetChChgAsgn(2, bits, nullptr, 16), 0);
    EXPECT_EQ(bits[0], 1u << 3) << "each task has its own array";
    EXPECT_EQ(api->GetChChgAsgn(5, bits, item(161), 0), 0);
    EXPECT_EQ(bits[0], 0u);
    EXPECT_EQ(bits[1], 1u << 8);
    // Task 3 on uid 113, the one-channel uid 34 and a null item with 35 are all refused with
    // SMD_E_PARAM.
    EXPECT_EQ(api->GetChChgAsgn(3, bits, item(113), 0), SMD_E_PARAM);
    EXPECT_EQ(api->GetChChgAsgn(1, bits, item(34), 0), SMD_E_PARAM);
    EXPECT_EQ(api->GetChChgAsgn(1, bits, nullptr, 35), SMD_E_PARAM);
}

TEST_F(CsmdCoreTest, CountsAndNames)
{
    unsigned short count = 0;
    EXPECT_EQ(api->GetChNum(item(161), &count), 0);
    EXPECT_EQ(count, 64);
    EXPECT_EQ(api->GetChNum(item(177), &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(api->GetChNumn(26, count), 1);
    EXPECT_EQ(count, 35);
    EXPECT_EQ(api->GetChNumn(35, count), 0);
    EXPECT_EQ(count, 0);
    const signed char* name = nullptr;
    api->GetNameStr(item(0), &name);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "MonMtrxMainMonSourceGroupSourceSel");
}

// The second engine takes smd_mixerImage as its defaults and other as its working image, which
// construction overwrites from the defaults. Writes to the second engine stay out of the first.
// CopySmdApi copies the first engine's values over it, so uid 113 channel 2 returns to 0.
// _GetItemRealAdrs maps an address in smd_mixerImage to the same offset in the working image, or
// to null at the image end.
TEST_F(CsmdCoreTest, CopyAndRealAddress)
{
    std::vector<unsigned char> other(SMD_MIXER_SIZE, 0xEE);
    CsmdApi second(smd_mixerImage, other.data(), SMD_MIXER_SIZE, 0);
    EXPECT_EQ(std::memcmp(other.data(), smd_mixerImage, SMD_MIXER_SIZE), 0) << "both start from defaults";
    // The second engine reads and writes its own working image.
    unsigned word = 77;
    ASSERT_EQ(second.SetItemData(1, 0, 0, &word, item(113), 2), 1);
    EXPECT_EQ(value(*api, 113, 2), 0);
    EXPECT_EQ(value(second, 113, 2), 77);
    ASSERT_EQ(write(*api, 34, -5), 1);
    EXPECT_EQ(api->CopySmdApi(&second), 0);
    EXPECT_EQ(value(second, 34), -5);
    EXPECT_EQ(value(second, 113, 2), 0);
    CsmdCore* core = second.GetCore();
    EXPECT_EQ(core->_GetItemRealAdrs(smd_mixerImage + 10), other.data() + 10);
    EXPECT_EQ(core->_GetItemRealAdrs(smd_mixerImage + SMD_MIXER_SIZE), nullptr);
    unsigned chg[2] = {};
    EXPECT_EQ(core->_setChChgAsgn(64, 1, chg, 8), SMD_E_PARAM);
}

// StrNcmp and MemNcmp return a pointer to the first differing position, or null when the first n
// match. StrNcpy writes a terminator after the copied characters and returns the end pointer.
// MemCmpCpy with 0 copies and returns 0; with 1 it returns 0 for equal bytes and 1 once they
// differ.
TEST(CsmdLib, ByteAndTextHelpers)
{
    char a[] = "abc";
    char b[] = "abc";
    EXPECT_EQ(CsmdLib::StrNcmp(a, b, 1), a) << "n below 2 reports a difference";
    EXPECT_EQ(CsmdLib::StrNcmp(a, b, 3), nullptr);
    EXPECT_EQ(CsmdLib::StrNcmp(a, "abd", 8), a + 2);
    EXPECT_EQ(CsmdLib::StrNcmp("abcX", "abcY", 3), nullptr);
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    EXPECT_EQ(CsmdLib::StrNcpy(dst, "abcdef", 3), dst + 3);
    EXPECT_EQ(std::string(dst), "abc");
    EXPECT_EQ(CsmdLib::StrNcpy(dst, "ab", 5), dst + 2);
    EXPECT_EQ(CsmdLib::MemNcmp(a, b, 1), a);
    EXPECT_EQ(CsmdLib::MemNcmp(a, b, 3), nullptr);
    const char* s = "abcd";
    EXPECT_EQ(CsmdLib::MemNcmp(s, "abXd", 4), s + 3);
    unsigned char x[4] = {1, 2, 3, 4};
    const unsigned char y[4] = {1, 2, 9, 4};
    EXPECT_EQ(CsmdLib::MemCmpCpy(0, x, y, 4), 0);
    EXPECT_EQ(x[2], 9);
    EXPECT_EQ(CsmdLib::MemCmpCpy(1, x, y, 4), 0);
    x[0] = 0;
    EXPECT_EQ(CsmdLib::MemCmpCpy(1, x, y, 4), 1);
    EXPECT_EQ(CsmdLib::PrmClip(5, 10, 3), 3);
    EXPECT_EQ(CsmdLib::PrmClip(-5, -1, 3), -1);
    unsigned char bits[2] = {};
    // Bit 9 lands in byte 1 as 0x02 and the call returns 1; a second identical call changes
    // nothing and returns 0.
    EXPECT_EQ(CsmdLib::SetBitPtn(1, 1, 9, 2, bits), 1);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(CsmdLib::SetBitPtn(1, 1, 9, 2, bits), 0);
    EXPECT_EQ(CsmdLib::SetBitPtn(0, 0, 9, 2, bits), 1);
    EXPECT_EQ(CsmdLib::SetBitPtn(1, 2, 9, 2, bits), 1);
    EXPECT_EQ(bits[1], 0);
    unsigned char fill[3];
    // Only the low byte of 0x1AB is used, so every byte becomes 0xAB.
    EXPECT_EQ(CsmdLib::MemSet(fill, 0x1AB, 3), fill + 3);
    EXPECT_EQ(fill[2], 0xAB);
    unsigned char le[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Storing 0xFFFFFAB9 in two bytes keeps only B9 FA. The second call returns false because the
    // bytes already match.
    EXPECT_TRUE(CsmdLib::StoreLe(le, 0xFFFFFAB9u, 2));
    EXPECT_EQ(le[0], 0xB9);
    EXPECT_EQ(le[1], 0xFA);
    EXPECT_EQ(le[2], 0xEE) << "only size bytes";
    EXPECT_FALSE(CsmdLib::StoreLe(le, 0xFAB9u, 2)) << "equal bytes: no change";
    EXPECT_EQ(CsmdLib::LoadLe(le, 2), 0xFAB9u) << "zero-extended";
    EXPECT_EQ(CsmdLib::LoadLe(le, 4), 0xEEEEFAB9u);
}
