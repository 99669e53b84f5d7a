// Converted-data records: writer, reader, tolerance of other dictionaries and malformed input.
#include "SmdTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

using namespace smdtest;

namespace {

// Tests the converted-data record. GetCnvFileDataSize sizes it, GetCnvFileData writes it from a
// list of items (through the record helper), and RecallFileData applies it back (through recall).
// Some records are hand-built with RecordBuilder to imitate other dictionaries and malformed
// input. A record is an F_ list chunk followed by a D_ data chunk, each behind a 32-byte header
// with the tag at its start and the payload length from byte 28. The fixture zeroes g_hookRuns and
// registers countingHook with CsmdPlatform, so tests can count how often flags are raised.
int g_hookRuns = 0;
void countingHook()
{
    ++g_hookRuns;
}

class CsmdFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        api = makeEngine();
        g_hookRuns = 0;
        CsmdPlatform::RegistChangeHook(&countingHook);
    }
    // Unregisters so the hook does not run for later tests.
    void TearDown() override { CsmdPlatform::RegistChangeHook(nullptr); }

    // Copy of the whole image for before-and-after comparisons.
    Bytes image() const { return Bytes(smd_mixerImage, smd_mixerImage + SMD_MIXER_SIZE); }
    // Block bits that GetDetailFlg reports for a task.
    unsigned detail(unsigned short task)
    {
        unsigned blocks = 0;
        api->GetDetailFlg(task, &blocks);
        return blocks;
    }

    std::unique_ptr<CsmdApi> api;
};

// Writes random in-range values into every listed item, straight into the image.
void scramble(const T_FILE_ITEM* list, unsigned seed)
{
    // Fixed seed, so a failing round trip repeats identically.
    std::mt19937 rng(seed);
    for (const T_FILE_ITEM* row = list; row->type != SMD_FILE_END; ++row) {
        if (row->type != SMD_FILE_ITEM)
            continue;
        const T_SMD_ITEM* it = row->item;
        for (unsigned c = 0; c < channels(it->uid); ++c) {
            for (unsigned e = 0; e < elements(it->uid); ++e) {
                long long lo = it->minimum;
                long long hi = it->maximum;
                // A four-byte unsigned item keeps its bounds in signed fields. Reading them as
                // unsigned stops a maximum above INT_MAX from turning negative and inverting the
                // range.
                if (it->kind == SMD_KIND_UNSIGNED && it->size == 4) {
                    lo = static_cast<unsigned>(it->minimum);
                    hi = static_cast<unsigned>(it->maximum);
                }
                const long long v = std::uniform_int_distribution<long long>(lo, hi)(rng);
                unsigned char* p = smd_mixerImage + offsetOf(it->uid, c, e);
                // Stores the value low byte first, the layout the engine uses.
                for (unsigned b = 0; b < it->size; ++b)
                    p[b] = static_cast<unsigned char>(static_cast<unsigned long long>(v) >> (8 * b));
            }
        }
    }
}

} // namespace

TEST_F(CsmdFileTest, RecordLayout)
{
    const Bytes rec = record(*api, smd_FileItemSceneDefault, "default");
    // (x32) 48 49 (x8) 69 (x8) 82 84 86 114 115 (x1) 46: 4 markers, 9 one-value items, all uint8.
    const unsigned listBytes = 4 * 4 + 9 * 4;
    const unsigned dataBytes = 32 * 2 + 8 + 8 * 5 + 1;
    // Traced: the list is 16 + 36 = 52 bytes and the data 64 + 8 + 40 + 1 = 113 bytes. With both
    // 32-byte headers the record is 64 + 52 + 113 = 229 bytes.
    ASSERT_EQ(rec.size(), 64u + listBytes + dataBytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data())), "F_default");
    EXPECT_EQ(rec[16], 0);
    // Bytes 24 and 25 hold the format version, low byte first.
    EXPECT_EQ(rec[24] | rec[25] << 8, 10100);
    EXPECT_EQ(rec[28], listBytes);
    // A channel marker 0x80 0x01 with count 0x0020 (32 channels), then the four-byte entry for uid
    // 48.
    const Bytes firstEntries = {0x80, 0x01, 0x00, 0x20, 0x00, 48, 0x01, 0x01};
    EXPECT_TRUE(std::equal(firstEntries.begin(), firstEntries.end(), rec.begin() + 32));
    const unsigned char* d = rec.data() + 32 + listBytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d)), "D_default");
    EXPECT_EQ(d[28], dataBytes);

    // Array entries carry their element count; a 14-character name fills the tag without a zero.
    const Bytes snap = record(*api, smd_FileItemSnapshot, "abcdefghijklmnopq");
    // The tag field is 16 bytes, so only 14 name characters fit; recalling with the full name
    // still finds the chunk.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(snap.data()), 16), "F_abcdefghijklmn");
    // (x8) 19 20: uid 20 is an int16 array of 36.
    const Bytes arrayEntry = {0x00, 20, 0x40, 0x02, 0x00, 36};
    // Skips the four-byte channel marker and uid 19's four-byte entry. An array entry adds its
    // element count, 36 here, in two more bytes.
    EXPECT_TRUE(std::equal(arrayEntry.begin(), arrayEntry.end(), snap.begin() + 32 + 4 + 4));
    EXPECT_EQ(recall(*api, snap, "abcdefghijklmnopq"), 0);
}

// Covers every list, both format versions, and all-channel, channel 0 and channel 5. The reported
// size must equal the header, list and data lengths actually written, and nothing may be written
// past it. Only all-channel sizing is required to succeed.
TEST_F(CsmdFileTest, SizeMatchesWrittenLengthForEveryListAndMode)
{
    const T_FILE_ITEM* lists[] = {smd_FileItemAll,      smd_FileItemScene,           smd_FileItemSceneDefault,
                                  smd_FileItemSnapshot, smd_FileItemSnapshotForSync, smd_FileItemSetup};
    for (const T_FILE_ITEM* list : lists) {
        for (unsigned version : {10000u, 10100u}) {
            for (unsigned short channel : {0xFFFF, 0, 5}) {
                unsigned size = 0;
                const int status = api->GetCnvFileDataSize(&size, version, list, channel);
                if (channel == 0xFFFF) {
                    EXPECT_EQ(status, 0);
                }
                Bytes out(size + 16, 0xEE);
                api->GetCnvFileData(out.data(), reinterpret_cast<const signed char*>("x"), 0, version, list,
                                    channel);
                // The list length is read from two bytes and the data length from three, low byte
                // first.
                const unsigned listBytes = out[28] | out[29] << 8;
                const unsigned char* d = out.data() + 32 + listBytes;
                const unsigned dataBytes = d[28] | d[29] << 8 | d[30] << 16;
                EXPECT_EQ(64 + listBytes + dataBytes, size);
                EXPECT_EQ(out[size], 0xEE) << "writes nothing beyond the size";
            }
        }
    }
}

TEST_F(CsmdFileTest, AllListRoundTripRestoresScrambledImage)
{
    scramble(smd_model_GetAllData(), 1234);
    // Recall once into a fresh default image so that whatever the relation rules derive is in place;
    // that image must then survive its own record exactly.
    const Bytes first = record(*api, smd_model_GetAllData(), "default");
    api.reset();
    api = makeEngine();
    ASSERT_EQ(recall(*api, first, "default"), 0);
    const Bytes scrambled = image();
    const Bytes rec = record(*api, smd_model_GetAllData(), "default");
    unsigned size = 0;
    api->GetCnvFileDataSize(&size, 10100, smd_model_GetAllData(), 0xFFFF);
    // The written record's length matches the predicted size.
    EXPECT_EQ(rec.size(), size);

    api.reset();
    api = makeEngine();
    const Bytes defaults = image();
    // Guards against a scramble that equals the defaults, which would make the round trip prove
    // nothing.
    ASSERT_NE(defaults, scrambled);
    EXPECT_EQ(recall(*api, rec, "default"), 0);
    const Bytes back = image();
    unsigned differing = 0;
    for (unsigned i = 0; i < SMD_MIXER_SIZE; ++i)
        differing += back[i] != scrambled[i];
    EXPECT_EQ(differing, 0u);
    // Items 1 and 189 are not in the list and keep their values.
    EXPECT_EQ(value(*api, 189), 0);
}

// Recording the start-up image and recalling it changes no value. So no detail bit and no dirty
// flag is raised on any item or channel.
TEST_F(CsmdFileTest, RecallOfEqualValuesMarksNothing)
{
    const Bytes rec = record(*api, smd_model_GetAllData(), "default");
    EXPECT_EQ(recall(*api, rec, "default"), 0);
    EXPECT_EQ(detail(1), 0u);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid)
        for (unsigned c = 0; c < channels(uid); ++c)
            ASSERT_EQ(api->GetDirtyFlg(1, c, item(uid)), 0) << uid;
}

// uid 113 gets 0, -1, ..., -7 over eight channels. Its channel 0 keeps the start-up 0, so only
// channels 1 to 7 become dirty. Task 1's detail bits end at 0x8, the block bit the no-lock test
// reports for uid 113.
TEST_F(CsmdFileTest, RecallRaisesFlagsOnceAfterTheWholeRecord)
{
    RecordBuilder b;
    b.channels(8).entry(113, 0, 2).entry(87, 0, 2);
    for (int c = 0; c < 8; ++c)
        b.value(-c, 2);
    for (int c = 0; c < 8; ++c)
        b.value(c, 2);
    EXPECT_EQ(recall(*api, b.build("scene"), "scene", 6), 0);
    EXPECT_EQ(g_hookRuns, 4) << "one flag raising: tasks 1, 2, 3 and 5";
    EXPECT_EQ(value(*api, 113, 7), -7);
    EXPECT_EQ(value(*api, 87, 7), 7);
    EXPECT_EQ(detail(1), 0x8u);
    EXPECT_EQ(api->GetDirtyFlg(1, 0, item(113)), 0) << "channel 0 held its value";
    EXPECT_EQ(api->GetDirtyFlg(1, 3, item(113)), 1);
    EXPECT_EQ(api->GetDirtyFlg(5, 3, item(87)), 1);
}

TEST_F(CsmdFileTest, SingleChannelRecord)
{
    ASSERT_EQ(write(*api, 113, -30, 3), 1);
    ASSERT_EQ(write(*api, 97, 44, 3, 2), 1);
    // Every item of the list has a channel 3.
    const T_FILE_ITEM strips[] = {{SMD_FILE_GROUP + 8, nullptr}, {SMD_FILE_ITEM, item(113)},
                                  {SMD_FILE_ITEM, item(97)},     {SMD_FILE_GROUP + 32, nullptr},
                                  {SMD_FILE_ITEM, item(17)},     {SMD_FILE_END, nullptr}};
    const Bytes rec = record(*api, strips, "snapshot", 3);
    // Traced: the list is 4 + 6 + 6 for uid 113 and the arrays 97 and 17. The data is 2 for one
    // int16 value, 4 * 2 for 97's four elements and 36 * 2 for 17's. Both headers add 64.
    EXPECT_EQ(rec.size(), 64u + 4 + 6 + 6 + 2 + 4 * 2 + 36 * 2);
    // No channel markers in a single-channel list.
    const unsigned listBytes = rec[28] | rec[29] << 8;
    // Scans the list two bytes at a time for the 0x80 0x01 channel marker.
    for (unsigned i = 32; i + 1 < 32 + listBytes; i += 2)
        ASSERT_FALSE(rec[i] == 0x80 && rec[i + 1] == 0x01) << i;
    api.reset();
    api = makeEngine();
    ASSERT_EQ(write(*api, 113, 9, 2), 1);
    // Recalled for channel 3 only, so the value written on channel 2 before it survives.
    EXPECT_EQ(recall(*api, rec, "snapshot", 6, 3), 0);
    EXPECT_EQ(value(*api, 113, 3), -30);
    EXPECT_EQ(value(*api, 97, 3, 2), 44);
    EXPECT_EQ(value(*api, 113, 2), 9);
}

// An item without the chosen channel has no values in a single-channel record, so it is not listed either:
// the reader would take the next item's values for it.
TEST_F(CsmdFileTest, SingleChannelRecordListsOnlyItemsThatHaveTheChannel)
{
    ASSERT_EQ(write(*api, 113, -30, 3), 1);
    ASSERT_EQ(write(*api, 113, -40, 1), 1);
    ASSERT_EQ(write(*api, 73, 50, 1, 1), 1);
    // 34 has one channel, 73 two: neither has channel 3.
    const T_FILE_ITEM mixed[] = {{SMD_FILE_GROUP + 1, nullptr}, {SMD_FILE_ITEM, item(34)},
                                 {SMD_FILE_GROUP + 2, nullptr}, {SMD_FILE_ITEM, item(73)},
                                 {SMD_FILE_GROUP + 8, nullptr}, {SMD_FILE_ITEM, item(113)},
                                 {SMD_FILE_END, nullptr}};
    const struct
    {
        unsigned short channel;
        unsigned listBytes;
        unsigned dataBytes;
    } cases[] = {{3, 4, 2}, {1, 6 + 4, 2 * 2 + 2}, {0, 4 + 6 + 4, 2 + 2 * 2 + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        unsigned size = 0;
        EXPECT_EQ(api->GetCnvFileDataSize(&size, 10100, mixed, c.channel), 0)
            << "items without the channel are not read, so they fail nothing";
        EXPECT_EQ(size, 64u + c.listBytes + c.dataBytes);
        Bytes out(size);
        EXPECT_EQ(api->GetCnvFileData(out.data(), reinterpret_cast<const signed char*>("x"), 0, 10100, mixed,
                                      c.channel),
                  0);
    }

    const Bytes three = record(*api, mixed, "snapshot", 3);
    const Bytes one = record(*api, mixed, "snapshot", 1);
    api.reset();
    api = makeEngine();
    EXPECT_EQ(recall(*api, three, "snapshot", 6, 3), 0);
    EXPECT_EQ(value(*api, 113, 3), -30);
    EXPECT_EQ(value(*api, 34), -200) << "default kept";
    EXPECT_EQ(recall(*api, one, "snapshot", 6, 1), 0);
    EXPECT_EQ(value(*api, 73, 1, 1), 50);
    EXPECT_EQ(value(*api, 113, 1), -40);
}

// Chunks are found by tag wherever they lie, even after unrelated or empty chunks. An END_CHUNK
// tag ends the search. A missing data chunk, or a name with no chunks, gives SMD_E_NO_CHUNK.
TEST_F(CsmdFileTest, FindsChunksByTagAnywhere)
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-70, 2);
    const Bytes list = chunk("F_setup", b.list);
    const Bytes data = chunk("D_setup", b.data);
    const Bytes other = chunk("X_other", Bytes(5, 0x80));
    const Bytes empty = chunk("F_nothing", {});

    Bytes reordered = other;
    append(reordered, empty);
    append(reordered, data);
    append(reordered, list);
    EXPECT_EQ(recall(*api, reordered, "setup"), 0);
    EXPECT_EQ(value(*api, 34), -70);

    Bytes ended = chunk("END_CHUNK", {});
    append(ended, list);
    append(ended, data);
    EXPECT_EQ(recall(*api, ended, "setup"), SMD_E_NO_CHUNK);
    EXPECT_EQ(recall(*api, list, "setup"), SMD_E_NO_CHUNK);
    EXPECT_EQ(recall(*api, reordered, "scene"), SMD_E_NO_CHUNK);
    EXPECT_EQ(g_hookRuns, 4) << "only the successful recall raised flags";
}

// make builds the record; check inspects the image after it is recalled under the name scene.
struct ToleranceCase
{
    const char* name;
    RecordBuilder (*make)();
    int status;
    void (*check)(CsmdApi&);
};

// uid 250 has no item here, but its entry still states a size and four elements. Its 8 * 4 values
// are skipped, so uid 113 after it is read correctly.
RecordBuilder unknownArrayItem()
{
    RecordBuilder b;
    b.channels(8).entry(250, 1, 2, 4);
    for (int i = 0; i < 32; ++i)
        b.value(0x7777, 2);
    b.entry(113, 0, 2);
    for (int c = 0; c < 8; ++c)
        b.value(-100 - c, 2);
    return b;
}

// uid 88 is recorded as two-byte unsigned over eight channels; per the check, 300 and 65535 are
// both clipped to 1.
RecordBuilder widerValues()
{
    RecordBuilder b;
    b.channels(8)
        .entry(88, 1, 2)
        .value(300, 2)
        .value(1, 2)
        .value(0, 2)
        .value(65535, 2)
        .value(0, 2)
        .value(0, 2)
        .value(0, 2)
        .value(0, 2);
    return b;
}

// Six elements are recorded for uid 97, which keeps four. The extra two are skipped, and uid 34
// after them still lands.
RecordBuilder moreElements()
{
    RecordBuilder b;
    b.channels(1).entry(97, 0, 2, 6);
    for (int e = 0; e < 6; ++e)
        b.value(10 + e, 2);
    b.entry(34, 0, 2).value(-33, 2);
    return b;
}

// Only two elements for uid 96, so elements 2 and 3 keep their start-up 35500 and 63000.
RecordBuilder fewerElements()
{
    RecordBuilder b;
    b.channels(1).entry(96, 1, 4, 2).value(300, 4).value(400, 4);
    return b;
}

// Surplus channels for uid 192 are skipped, and the later one-channel uid 34 still applies.
RecordBuilder moreChannels()
{
    RecordBuilder b;
    b.channels(8).entry(192, 1, 1);
    for (int c = 0; c < 8; ++c)
        b.value(1, 1);
    b.channels(1).entry(34, 0, 2).value(-44, 2);
    return b;
}

// uid 1's value is applied to 198, and uid 39's to 196, where 196's own later entry overwrites it
// with 20000. Items 1 and 39 keep their values.
RecordBuilder recallTargets()
{
    RecordBuilder b;
    b.channels(1).entry(1, 1, 1).value(1, 1).entry(39, 1, 2).value(4000, 2).entry(196, 1, 2).value(20000, 2);
    return b;
}

// uid 34 is recorded as unsigned while its item is signed, so it is skipped and 53 still applies.
RecordBuilder kindMismatch()
{
    RecordBuilder b;
    b.channels(1).entry(34, 1, 2).value(5, 2).entry(53, 0, 2).value(-60, 2);
    return b;
}

// Data bytes are written high byte first; the reader still gets -300 and 0x01020304.
RecordBuilder bigEndianValues()
{
    RecordBuilder b;
    b.bigEndianData = true;
    b.channels(1).entry(34, 0, 2).value(-300, 2).entry(189, 1, 4).value(0x01020304, 4);
    return b;
}

// Three of eight channel values plus one stray byte. Channels 0 to 2 are applied before
// SMD_E_FORMAT, and channel 3 keeps 0.
RecordBuilder shortData()
{
    RecordBuilder b;
    b.channels(8).entry(113, 0, 2);
    for (int c = 0; c < 3; ++c)
        b.value(-10 * (c + 1), 2);
    b.data.push_back(0x55); // half a value
    return b;
}

// A 0x80 prefix other than 0x01 stops the walk after uid 34, so 53 keeps -1351.
RecordBuilder badPrefix()
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-1, 2);
    b.list.push_back(0x80);
    b.list.push_back(0x02);
    b.entry(53, 0, 2).value(-2, 2);
    return b;
}

// A value size of 3 stops the walk after uid 34 in the same way.
RecordBuilder badSize()
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-1, 2).entry(53, 0, 3).value(-2, 3);
    return b;
}

RecordBuilder truncatedEntry()
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-1, 2);
    b.list.push_back(0);
    b.list.push_back(53);
    b.list.push_back(0); // kind without size
    return b;
}

// 0x80 0x05 is followed by 0x80 0x01 with count 2, and the later prefix decides. So channels 0 and
// 1 get 1 and channel 2 stays 0.
RecordBuilder lastPrefixWins()
{
    RecordBuilder b;
    b.list = {0x80, 0x05, 0x80, 0x01, 0x00, 0x02};
    b.entry(192, 1, 1).value(1, 1).value(1, 1);
    return b;
}

const ToleranceCase kTolerance[] = {
    {"UnknownArrayItemSkipped", &unknownArrayItem, 0,
     [](CsmdApi& api) {
         for (unsigned c = 0; c < 8; ++c)
             EXPECT_EQ(value(api, 113, c), -100 - static_cast<int>(c));
     }},
    {"WiderValuesClipped", &widerValues, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 88, 0), 1);
         EXPECT_EQ(value(api, 88, 1), 1);
         EXPECT_EQ(value(api, 88, 3), 1);
     }},
    {"ExtraElementsIgnored", &moreElements, 0,
     [](CsmdApi& api) {
         for (unsigned e = 0; e < 4; ++e)
             EXPECT_EQ(value(api, 97, 0, e), 10 + static_cast<int>(e));
         EXPECT_EQ(value(api, 97, 1, 0), 0);
         EXPECT_EQ(value(api, 34), -33);
     }},
    {"MissingElementsKept", &fewerElements, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 96, 0, 0), 300);
         EXPECT_EQ(value(api, 96, 0, 1), 400);
         EXPECT_EQ(value(api, 96, 0, 2), 35500);
         EXPECT_EQ(value(api, 96, 0, 3), 63000);
     }},
    {"ExtraChannelsIgnored", &moreChannels, 0,
     [](CsmdApi& api) {
         for (unsigned c = 0; c < 4; ++c)
             EXPECT_EQ(value(api, 192, c), 1);
         EXPECT_EQ(value(api, 34), -44);
     }},
    {"RecallTargets", &recallTargets, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 198), 1);
         EXPECT_EQ(value(api, 1), 0);
         EXPECT_EQ(value(api, 196), 20000);
         EXPECT_EQ(value(api, 39), 0);
     }},
    {"KindMismatchSkipped", &kindMismatch, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 34), -200);
         EXPECT_EQ(value(api, 53), -60);
     }},
    {"BigEndianData", &bigEndianValues, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 34), -300);
         EXPECT_EQ(value(api, 189), 0x01020304);
     }},
    {"ShortDataStopsAfterAppliedValues", &shortData, SMD_E_FORMAT,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 113, 0), -10);
         EXPECT_EQ(value(api, 113, 2), -30);
         EXPECT_EQ(value(api, 113, 3), 0);
     }},
    {"PrefixOtherThanChannelsStops", &badPrefix, SMD_E_FORMAT,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 34), -1);
         EXPECT_EQ(value(api, 53), -1351);
     }},
    {"BadValueSizeStops", &badSize, SMD_E_FORMAT,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 34), -1);
         EXPECT_EQ(value(api, 53), -1351);
     }},
    {"TruncatedEntryStops", &truncatedEntry, SMD_E_FORMAT,
     [](CsmdApi& api) { EXPECT_EQ(value(api, 34), -1); }},
    {"SecondPrefixReplacesFirst", &lastPrefixWins, 0,
     [](CsmdApi& api) {
         EXPECT_EQ(value(api, 192, 1), 1);
         EXPECT_EQ(value(api, 192, 2), 0);
     }},
};

class CsmdFileTolerance : public ::testing::TestWithParam<ToleranceCase>
{
};

TEST_P(CsmdFileTolerance, AppliesWhatItCanAndReportsTheRest)
{
    const ToleranceCase& c = GetParam();
    auto api = makeEngine();
    g_hookRuns = 0;
    // Registered here because the parameterised suite has no fixture SetUp.
    CsmdPlatform::RegistChangeHook(&countingHook);
    EXPECT_EQ(recall(*api, c.make().build("scene"), "scene", 2), c.status);
    c.check(*api);
    EXPECT_EQ(g_hookRuns, 1) << "flags are raised also after a failed walk";
    CsmdPlatform::RegistChangeHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsmdFileTolerance, ::testing::ValuesIn(kTolerance),
                         [](const ::testing::TestParamInfo<ToleranceCase>& info) {
                             return std::string(info.param.name);
                         });

// Version 10000 entries carry only a uid, so size and kind come from the engine's own dictionary.
// uid 97's 8 * 4 values run from -16 to 15, and uid 1 lands in 198. The uid 199 stops the walk
// with SMD_E_BAD_UID before uid 34.
TEST_F(CsmdFileTest, UidOnlyListUsesOwnDictionary)
{
    RecordBuilder b;
    b.channels(8).uidOnly(97);
    for (int i = 0; i < 32; ++i)
        b.value(i - 16, 2);
    b.channels(1).uidOnly(1).value(1, 1).uidOnly(199).value(0, 1);
    b.channels(1).uidOnly(34).value(-1, 2);
    EXPECT_EQ(recall(*api, b.build("scene", 10000), "scene"), SMD_E_BAD_UID);
    EXPECT_EQ(value(*api, 97, 7, 3), 15);
    EXPECT_EQ(value(*api, 97, 0, 0), -16);
    EXPECT_EQ(value(*api, 198), 1);
    EXPECT_EQ(value(*api, 34), -200) << "nothing after the unknown uid";

    // An old-format record of our own writer reads back the same.
    ASSERT_EQ(write(*api, 113, -77, 6), 1);
    const Bytes old = record(*api, smd_FileItemSnapshot, "snapshot", 0xFFFF, 10000);
    api.reset();
    api = makeEngine();
    EXPECT_EQ(recall(*api, old, "snapshot"), 0);
    EXPECT_EQ(value(*api, 113, 6), -77);
}

TEST_F(CsmdFileTest, MalformedChunkHeadersAreNotFollowed)
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-70, 2);
    Bytes rec = b.build("setup");
    const Bytes before = image();
    // Payload size beyond the buffer, and the wrap-around size that would step back to the start.
    for (unsigned size : {0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFE0u, static_cast<unsigned>(rec.size())}) {
        Bytes bad = chunk("X", {});
        bad[28] = static_cast<unsigned char>(size);
        bad[29] = static_cast<unsigned char>(size >> 8);
        bad[30] = static_cast<unsigned char>(size >> 16);
        bad[31] = static_cast<unsigned char>(size >> 24);
        append(bad, rec);
        EXPECT_EQ(recall(*api, bad, "setup"), SMD_E_NO_CHUNK) << size;
    }
    // Every truncation of a valid record fails cleanly.
    for (size_t n = 0; n < rec.size(); ++n) {
        const int status =
            api->RecallFileData(rec.data(), static_cast<unsigned>(n),
                                reinterpret_cast<const signed char*>("setup"), 6, 0xFFFF, 0, 0);
        EXPECT_EQ(status, SMD_E_NO_CHUNK) << n;
    }
    // None of the failed recalls changed the image.
    EXPECT_EQ(before, image());
    EXPECT_EQ(
        api->RecallFileData(nullptr, 100, reinterpret_cast<const signed char*>("setup"), 6, 0xFFFF, 0, 0),
        SMD_E_NO_CHUNK);
}

// The list chunk header is written big-endian and the data chunk header little-endian; one record
// with both is accepted.
TEST_F(CsmdFileTest, BigEndianHeaderFields)
{
    RecordBuilder b;
    b.channels(1).entry(34, 0, 2).value(-90, 2);
    Bytes rec = chunk("F_setup", b.list, 10100, true);
    append(rec, chunk("D_setup", b.data, 10100, false));
    EXPECT_EQ(recall(*api, rec, "setup"), 0);
    EXPECT_EQ(value(*api, 34), -90);
}

namespace {

// Reads the whole file. A missing file gives an empty buffer, which fails the comparisons.
Bytes readFixture(const char* name)
{
    std::ifstream in(std::string(VESK_TEST_DATA_DIR "/smd/") + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Records stored in setup files must keep their bytes: the start-up record is pinned to a fixture.
TEST_F(CsmdFileTest, StartUpRecordsMatchStoredFixtures)
{
    const Bytes all = readFixture("default_all.rec");
    ASSERT_EQ(all.size(), 19174u);
    EXPECT_EQ(record(*api, smd_model_GetAllData(), "default"), all);
    EXPECT_EQ(record(*api, smd_FileItemSceneDefault, "default"), readFixture("scene_default.rec"));

    const Bytes defaults = image();
    // Scrambling and then recalling the fixture must bring back the start-up image, apart from
    // item 39. Item 39's two bytes are copied from the defaults before comparing.
    scramble(smd_model_GetAllData(), 99);
    const int scrambled39 = value(*api, 39);
    EXPECT_EQ(recall(*api, all, "default"), 0);
    // Item 39's values are recalled into item 196, so 39 keeps whatever it held.
    EXPECT_EQ(value(*api, 39), scrambled39);
    Bytes back = image();
    back[offsetOf(39, 0, 0)] = defaults[offsetOf(39, 0, 0)];
    back[offsetOf(39, 0, 0) + 1] = defaults[offsetOf(39, 0, 0) + 1];
    EXPECT_EQ(back, defaults);
}

TEST_F(CsmdFileTest, AllListNeverCarriesItems1And189)
{
    // The record is made before items 1 and 189 change, so recalling it must leave their new
    // values in place.
    const Bytes rec = record(*api, smd_model_GetAllData(), "default");
    ASSERT_EQ(write(*api, 1, 1), 1);
    ASSERT_EQ(write(*api, 189, 123456), 1);
    EXPECT_EQ(recall(*api, rec, "default"), 0);
    EXPECT_EQ(value(*api, 1), 1);
    EXPECT_EQ(value(*api, 189), 123456);
}
