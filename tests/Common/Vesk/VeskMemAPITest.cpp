// The read and write path of VeskMemAPI: conversion, text items, special addresses, the document flags.
#include <gtest/gtest.h>

#include <climits>

#include "AccessLock.h"
#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "RecordingValueObserver.h"
#include "VeskMemAPI.h"

namespace {

class MemApi : public ::testing::Test
{
protected:
    // A fresh VeskMemAPI for each test.
    VeskMemAPI api;
};

TEST_F(MemApi, InvalidAddressesAndCells)
{
    const struct
    {
        // Cells are rejected for a bad address (-1, 199, 201), a bad channel of 113 (8, -1,
        // 0x10000), a bad band of 96 (4, -1), a non-zero x for 34, and x 3 of pseudo-address 200.
        int address, x, y;
    } cells[] = {{-1, 0, 0},        {199, 0, 0}, {201, 0, 0}, {113, 8, 0}, {113, -1, 0},
                 {113, 0x10000, 0}, {96, 0, 4},  {96, 0, -1}, {34, 1, 0},  {200, 3, 0}};
    for (const auto& c : cells) {
        // ok starts true, so seeing false proves that getValue cleared it.
        bool ok = true;
        EXPECT_EQ(api.getValue(c.address, c.x, c.y, &ok), 0) << c.address << "," << c.x << "," << c.y;
        EXPECT_FALSE(ok) << c.address << "," << c.x << "," << c.y;
        EXPECT_FALSE(api.setValue(c.address, c.x, c.y, 1)) << c.address << "," << c.x << "," << c.y;
    }
    // A negative channel must not reach the engine as its "every channel" value.
    ASSERT_TRUE(api.setValue(112, 3, 0, 0));
    EXPECT_FALSE(api.setValue(112, -1, 0, 1));
    // 0xFFFF is rejected like -1.
    EXPECT_FALSE(api.setValue(112, 0xFFFF, 0, 1));
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(api.getValue(112, ch, 0, nullptr), ch == 3 ? 0 : 1) << ch;
    }
}

TEST_F(MemApi, ClipsAndReportsAcceptedWrites)
{
    // setValue returns true for every accepted write: a clipped write, one that changes nothing,
    // and INT_MIN, which clips to -240.
    EXPECT_TRUE(api.setValue(4, 0, 0, 1000)); // above the maximum: clipped, still accepted
    EXPECT_EQ(api.getValue(4, 0, 0, nullptr), 240);
    EXPECT_TRUE(api.setValue(4, 0, 0, 240)); // unchanged: still true
    EXPECT_TRUE(api.setValue(4, 0, 0, INT_MIN));
    EXPECT_EQ(api.getValue(4, 0, 0, nullptr), -240);
}

TEST_F(MemApi, PseudoAddressOfKeys)
{
    bool ok = false;
    // Pseudo-address 200 has the range 0..1 with ok set, while 199 yields 0 with ok false.
    EXPECT_EQ(api.getMaximumValue(200, 0, 0, &ok), 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(api.getMinimumValue(200, 0, 0, &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(api.getMaximumValue(199, 0, 0, &ok), 0);
    EXPECT_FALSE(ok);
    // x 4 of address 200 is refused because no key object exists for it.
    EXPECT_FALSE(api.setValue(200, 4, 0, 1)); // a key without a key object
    // Address 200 has no default: 0 with ok false.
    EXPECT_EQ(api.getDefaultValue(200, 0, 0, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(MemApi, TextItems)
{
    RecordingValueObserver o;
    api.registerValueObserver(&o, 79, 0, 0);
    EXPECT_TRUE(api.setString(79, 0, 0, "Vox"));
    EXPECT_EQ(api.getString(79, 0, 0, nullptr), "Vox");
    // Item 79 holds 17 elements per channel, and one setString notifies the observer once for each
    // of them.
    EXPECT_EQ(o.count(), 17u); // one notification, every element
    o.clear();
    EXPECT_TRUE(api.setString(79, 0, 0, "Vox")); // unchanged text still notifies
    EXPECT_EQ(o.count(), 17u);

    // Writing empty text zeroes all 17 elements and still reports ok.
    EXPECT_TRUE(api.setString(79, 0, 0, ""));
    bool ok = false;
    EXPECT_EQ(api.getString(79, 0, 0, &ok), "");
    EXPECT_TRUE(ok);
    for (int e = 0; e < 17; ++e) {
        EXPECT_EQ(api.getValue(79, 0, e, nullptr), 0) << e;
    }
    // Exactly 17 characters fill the item; an 18th is refused and the old text stays.
    const std::string full(17, 'x');
    EXPECT_TRUE(api.setString(79, 1, 0, full));
    EXPECT_EQ(api.getString(79, 1, 0, nullptr), full); // no terminator needed when the text fills the item
    EXPECT_FALSE(api.setString(79, 1, 0, full + "y"));
    EXPECT_EQ(api.getString(79, 1, 0, nullptr), full);
    // Item 188 holds at most 26 characters.
    EXPECT_TRUE(api.setString(188, 0, 0, std::string(26, 'n')));
    EXPECT_FALSE(api.setString(188, 0, 0, std::string(27, 'n')));

    // Text is bytes: characters 0x80-0xFF survive the round trip.
    const std::string bytes = "\xC3\xA9t\xFF\x80";
    EXPECT_TRUE(api.setString(161, 63, 0, bytes));
    EXPECT_EQ(api.getString(161, 63, 0, nullptr), bytes);
    // Element 3 is the byte 0xFF and reads back as 255, not as a negative char.
    EXPECT_EQ(api.getValue(161, 63, 3, nullptr), 0xFF);

    // Channel 8 of 79 is out of range: the write is refused and the read gives empty text with ok
    // false.
    EXPECT_FALSE(api.setString(79, 8, 0, "bad"));
    EXPECT_EQ(api.getString(79, 8, 0, &ok), "");
    EXPECT_FALSE(ok);
    // Pseudo-address 200 is no text item, so setString refuses it.
    EXPECT_FALSE(api.setString(200, 0, 0, "1"));
}

TEST_F(MemApi, NumericItemsAsText)
{
    const struct
    {
        // A text write to a numeric item: accepted is its return, stored is the raw engine value
        // afterwards, and shown is the text read back.
        int address, x, y;
        const char* text;
        bool accepted;
        int stored;
        const char* shown;
    } cases[] = {
        {113, 0, 0, "-6", true, -60, "-6.0"},
        {113, 0, 0, "-6.04", true, -60, "-6.0"}, // snapped to the nearest fader step
        {113, 0, 0, "-INF", true, -1351, "-oo"},
        {113, 0, 0, "loud", false, -1351, "-oo"}, // not a number: nothing written
        {96, 0, 1, "1.06k", true, 10600, "1.06k"},
        {96, 0, 1, "1.07k", true, 10600, "1.06k"}, // nearest table frequency
        {104, 0, 0, "inf:1", true, 65535, "oo:1"},
        {171 - 100, 0, 0, "1", true, 1, "1"}, // no formatter: decimal
        {116, 0, 0, "L70", true, -63, "L63"},
        {107, 0, 0, "soft4", true, 4, "Soft4"},
        {5, 0, 0, "12abc", true, 12, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(api.setString(c.address, c.x, c.y, c.text), c.accepted) << c.text;
        EXPECT_EQ(api.getValue(c.address, c.x, c.y, nullptr, false), c.stored) << c.text;
        EXPECT_EQ(api.getString(c.address, c.x, c.y, nullptr), c.shown) << c.text;
    }
    // getStringCore formats a given stored value without reading the cell: 120 on the fader gives
    // "12.0".
    EXPECT_EQ(api.getStringCore(113, 0, 0, 120), "12.0");
}

TEST_F(MemApi, DefaultStrings)
{
    const struct
    {
        int address, x;
        const char* text;
        bool ok;
    } cases[] = {
        {79, 7, "CH 8", true},
        {79, 0, "CH 1", true},
        {2, 3, "Src 4", true},
        {170, 63, "Dante Out 64", true},
        {164, 0, "Analog Out 1", true},
        {167, 15, "AES Out 16", true},
        {7, 0, "0", false},
        {161, 0, "0", false},
        {188, 0, "0", false},
        {113, 0, "0.0", true},
        {96, 0, "125.0", true},
        {104, 0, "1.00:1", true},
        {34, 0, "-20.0", true},
        {177, 0, "1", true},
        {199, 0, "0", false},
        {174, 0, "0", true},
    };
    for (const auto& c : cases) {
        // ok starts opposite to the expected flag, so the check proves getDefaultString set it
        // either way.
        bool ok = !c.ok;
        EXPECT_EQ(api.getDefaultString(c.address, c.x, 0, &ok), c.text) << c.address;
        EXPECT_EQ(ok, c.ok) << c.address;
        // A null ok pointer must give the same text.
        EXPECT_EQ(api.getDefaultString(c.address, c.x, 0, nullptr), c.text) << c.address;
    }
}

// Monitor matrix output labels name the bus the engine allocated each output to.
TEST_F(MemApi, MatrixOutputLabelsFollowTheAllocation)
{
    // Cue bus formats: 2 gives an L/R pair of outputs, 1 gives one mono output, and 0 gives none.
    const int cueFormats[8] = {2, 1, 0, 2, 0, 0, 0, 0};
    const int slsFormats[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    // Item 5 is set to 2 here, and outputs 0 and 1 are labelled "MainMonitorOut".
    ASSERT_TRUE(api.setValue(5, 0, 0, 2));
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(api.setValue(10, k, 0, cueFormats[k]));
        ASSERT_TRUE(api.setValue(11, k, 0, slsFormats[k]));
    }
    // Trace: 2 main outputs, Cue 1 pair, Cue 2 mono, Cue 3 none, Cue 4 pair and SLS 1 pair use 9
    // outputs, so x 9 is the first plain "Matrix Out 10".
    const char* expected[] = {"MainMonitorOut 1", "MainMonitorOut 2", "Cue 1 L", "Cue 1 R", "Cue 2 (Mono)",
                              "Cue 4 L",          "Cue 4 R",          "SLS 1 L", "SLS 1 R", "Matrix Out 10"};
    for (int x = 0; x < 10; ++x) {
        // Items 12 and 137 must give the same labels.
        EXPECT_EQ(api.getDefaultString(12, x, 0, nullptr), expected[x]) << x;
        EXPECT_EQ(api.getDefaultString(137, x, 0, nullptr), expected[x]) << x;
    }
    // Plain labels number from 1, so x 31 is "Matrix Out 32"; x 40 still gets a label.
    EXPECT_EQ(api.getDefaultString(12, 31, 0, nullptr), "Matrix Out 32");
    EXPECT_EQ(api.getDefaultString(12, 40, 0, nullptr), "Matrix Out 41");
}

TEST_F(MemApi, MatrixOutputLabelsWithoutCues)
{
    // With item 5 at 6, no cues and only SLS 3 mono, x 0..5 are main monitor outputs, x 6 is SLS 3
    // and x 7 is plain.
    ASSERT_TRUE(api.setValue(5, 0, 0, 6));
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(api.setValue(10, k, 0, 0));
        ASSERT_TRUE(api.setValue(11, k, 0, k == 2 ? 1 : 0));
    }
    EXPECT_EQ(api.getDefaultString(12, 5, 0, nullptr), "MainMonitorOut 6");
    EXPECT_EQ(api.getDefaultString(12, 6, 0, nullptr), "SLS 3 (Mono)");
    EXPECT_EQ(api.getDefaultString(12, 7, 0, nullptr), "Matrix Out 8");
}

TEST_F(MemApi, DocumentModifiedFlag)
{
    // Items in none of the scene, snapshot and setup lists never mark the document.
    const int untracked[] = {1,   28,  35,  36,  38,  39,  43,  44,  46,  48,  49,  61,  64,
                             66,  68,  69,  74,  81,  82,  83,  84,  85,  86,  114, 115, 119,
                             179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 197};
    int tracked = 0;
    // Every item 0..198 is checked; all but the 39 listed ones are document parameters.
    for (int uid = 0; uid <= 198; ++uid) {
        const bool expected =
            std::find(std::begin(untracked), std::end(untracked), uid) == std::end(untracked);
        EXPECT_EQ(VeskMemAPI::isDocumentParameter(uid), expected) << uid;
        tracked += expected ? 1 : 0;
    }
    EXPECT_EQ(tracked, 199 - 39);

    EXPECT_FALSE(api.isDirty());
    // Item 119 is untracked, so writing it leaves the flag clear.
    ASSERT_TRUE(api.setValue(119, 0, 0, 2));
    EXPECT_FALSE(api.isDirty());
    // A tracked change marks the document and the snapshot.
    ASSERT_TRUE(api.setValue(113, 0, 0, 100));
    EXPECT_TRUE(api.isDirty());
    EXPECT_TRUE(api.isSnapshotDirty());
    api.clearDirty();
    EXPECT_FALSE(api.isDirty());
    // Writing the value the cell already holds marks nothing.
    ASSERT_TRUE(api.setValue(113, 0, 0, 100)); // unchanged: nothing marked
    EXPECT_FALSE(api.isDirty());
    ASSERT_TRUE(api.setValue(32, 0, 0, 1)); // a setup item
    EXPECT_TRUE(api.isDirty());
}

TEST_F(MemApi, InitReturnsToANewDocument)
{
    RecordingValueObserver o;
    api.registerValueObserver(&o, 113, 2, 0);
    const std::string startName = api.getString(79, 2, 0, nullptr);
    ASSERT_TRUE(api.setValue(113, 2, 0, 10));
    ASSERT_TRUE(api.setString(79, 2, 0, "Kick"));
    o.clear();
    // init resets values and text to the new-document state and clears both flags.
    EXPECT_TRUE(api.init());
    EXPECT_FALSE(api.isDirty());
    EXPECT_FALSE(api.isSnapshotDirty());
    // The fader goes back to its default, 190.
    EXPECT_EQ(api.getValue(113, 2, 0, nullptr), 190);
    EXPECT_EQ(api.getString(79, 2, 0, nullptr), startName);
    // Only the fader cell changed under this observer, so the reset notifies it exactly once.
    EXPECT_EQ(o.count(), 1u); // the recall told the observers what changed
}

TEST_F(MemApi, LibraryIndexMapStaysAPermutation)
{
    RecordingValueObserver at3, at9;
    api.registerValueObserver(&at3, 195, 3, 0);
    api.registerValueObserver(&at9, 195, 9, 0);
    // Entries 3 and 9 are given the values 2 and 7 before the swap.
    ASSERT_TRUE(api.setValue(195, 3, 0, 2));
    ASSERT_TRUE(api.setValue(195, 9, 0, 7));
    at3.clear();
    at9.clear();
    // Entry 3 holds 2, entry 9 holds 7.
    ASSERT_TRUE(api.setValue(195, 3, 0, 7));
    EXPECT_EQ(api.getValue(195, 3, 0, nullptr), 7);
    EXPECT_EQ(api.getValue(195, 9, 0, nullptr), 2);
    EXPECT_EQ(at3.count(), 1u);
    EXPECT_EQ(at9.count(), 0u); // the partner changes silently
    std::vector<int> seen(20, 0);
    for (int x = 0; x < 20; ++x) {
        // Each value 0..19 must appear exactly once.
        ++seen[static_cast<std::size_t>(api.getValue(195, x, 0, nullptr))];
    }
    EXPECT_EQ(seen, std::vector<int>(20, 1));
    // An entry past the 20 and an item that is no library map both return INT_MIN.
    EXPECT_EQ(api.setSceneSnapshotLibraryIndex(195, 25, 3), INT_MIN);
    EXPECT_EQ(api.setSceneSnapshotLibraryIndex(113, 0, 3), INT_MIN);
    // An index beyond the library is clipped to the last one and swapped like any other.
    const int holder = [&] {
        for (int x = 0; x < 20; ++x) {
            if (api.getValue(195, x, 0, nullptr) == 19) {
                return x;
            }
        }
        return -1;
    }();
    // 25 is clipped to 19; the entry that held 19 receives entry 3's old 7.
    ASSERT_TRUE(api.setValue(195, 3, 0, 25));
    EXPECT_EQ(api.getValue(195, 3, 0, nullptr), 19);
    EXPECT_EQ(api.getValue(195, holder, 0, nullptr), 7);
}

// A format write that changes nothing must not delete the current scene's snapshots or the copied scene.
TEST_F(MemApi, FormatWritesClearTheLibraryOnlyWhenTheyChangeSomething)
{
    const struct
    {
        int address, x;
    } formats[] = {{3, 0}, {5, 0}, {8, 1}, {10, 2}, {11, 3}, {123, 0}, {124, 1}, {177, 0}};
    // For each format item: store scene 0, copy it, store one snapshot, then write the same value
    // and then a different one.
    for (const auto& f : formats) {
        ISceneManager* scenes = api.getSceneIF();
        ASSERT_TRUE(scenes->store(0));
        ASSERT_TRUE(scenes->copy(0));
        // unique_ptr deletes the snapshot manager that getSnapshotIF returns.
        std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->store(0);
        const int stored = api.getValue(f.address, f.x, 0, nullptr);
        ASSERT_TRUE(api.setValue(f.address, f.x, 0, stored));
        EXPECT_TRUE(scenes->canPaste()) << f.address;
        EXPECT_EQ(std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->getNumOfSnapshot(), 1)
            << f.address;

        // The changed value stays in range: one below at the maximum, otherwise one above.
        const int other = stored == api.getMaximumValue(f.address, f.x, 0, nullptr) ? stored - 1 : stored + 1;
        ASSERT_TRUE(api.setValue(f.address, f.x, 0, other));
        EXPECT_FALSE(scenes->canPaste()) << f.address;
        EXPECT_EQ(std::unique_ptr<ISnapshotManager>(scenes->getSnapshotIF())->getNumOfSnapshot(), 0)
            << f.address;
        // Restores the value; the next round stores a new scene, copy and snapshot before it
        // checks anything.
        api.setValue(f.address, f.x, 0, stored);
    }
}

} // namespace

namespace {

TEST(AccessLockDeath, NullEngineStopsTheProgram)
{
    // Building an AccessLock on a null engine must end the process through the assertion "pCsmdApi
    // != 0".
    EXPECT_DEATH({ AccessLock lock(nullptr); }, "pCsmdApi != 0");
}

} // namespace
