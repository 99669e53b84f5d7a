// Channel copy, paste and initialise, and the paste bracket they send online.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ChEdit.h"
#include "CompEdit.h"
#include "EqEdit.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"
#include "smd_item_table.h"

namespace {

using Call = RecordingDeviceModel::Call;

// Addresses that copy, paste and init all cover.
const std::vector<int> kCopyList = {87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
                                    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 116};
// Addresses that init resets but copy and paste leave alone. 113 is used later to show this.
const std::vector<int> kInitOnly = {80, 112, 113, 154};

int elements(int address)
{
    const T_SMD_ITEM* item = sup_mixer_smdItemTbl[address];
    // An array item counts its elements without SMD_ARRAY_BIT; a plain item counts as 1.
    return (item->elementCount & SMD_ARRAY_BIT) != 0 ? (item->elementCount & ~SMD_ARRAY_BIT) : 1;
}

using Channel = std::map<std::pair<int, int>, int>; // (address, y) -> value

class ChannelEdit : public ::testing::Test
{
protected:
    // Reads every element of each address into a map keyed by (address, y), so whole channels
    // compare with one ==.
    Channel read(const std::vector<int>& addresses, int ch) const
    {
        Channel values;
        for (int a : addresses) {
            for (int y = 0; y < elements(a); ++y) {
                values[{a, y}] = api.getValue(a, ch, y, nullptr);
            }
        }
        return values;
    }
    // Moves every element of the listed addresses of ch away from its current value.
    void change(const std::vector<int>& addresses, int ch)
    {
        for (int a : addresses) {
            for (int y = 0; y < elements(a); ++y) {
                const int now = api.getValue(a, ch, y, nullptr);
                const int max = api.getMaximumValue(a, ch, y, nullptr);
                const int min = api.getMinimumValue(a, ch, y, nullptr);
                // Choosing min when the value is already max gives a different value whenever the
                // range has more than one value.
                ASSERT_TRUE(api.setValue(a, ch, y, now == max ? min : max)) << a;
            }
        }
    }
    // The model calls of the last operation, checked to be bracketed by exactly one startPaste/endPaste pair.
    void expectOneBracket()
    {
        // Only calls since the last clearCalls are listed.
        const std::vector<Call> calls = model.calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.front().name, "startPaste");
        EXPECT_EQ(calls.back().name, "endPaste");
        // Together with the front and back checks, this means exactly one start before everything
        // and one end after it.
        EXPECT_EQ(model.calls("startPaste").size(), 1u);
        EXPECT_EQ(model.calls("endPaste").size(), 1u);
    }

    VeskMemAPI api;
    RecordingDeviceModel model;
};

TEST_F(ChannelEdit, CopyPasteMovesTheChannelSettingsOnly)
{
    ChEdit edit(&api);
    // No copy has been taken yet.
    EXPECT_FALSE(edit.canPaste());
    change(kCopyList, 2);
    change(kInitOnly, 2);
    // The name (79) is in neither list, so pasting to 5 must keep channel 5's own name.
    ASSERT_TRUE(api.setString(79, 2, 0, "Vocal"));
    const Channel source = read(kCopyList, 2);
    const Channel keep = read(kInitOnly, 5);
    const std::string name5 = api.getString(79, 5, 0, nullptr);
    // Channel 5 must differ beforehand, or the paste check below would prove nothing.
    ASSERT_NE(read(kCopyList, 5), source);

    api.connectDeviceModel(&model);
    model.clearCalls();
    EXPECT_TRUE(edit.copy(2));
    EXPECT_TRUE(model.calls().empty()); // copy only reads
    EXPECT_TRUE(edit.canPaste());
    EXPECT_TRUE(edit.paste(5));
    expectOneBracket();
    EXPECT_FALSE(model.calls("setValue").empty());

    EXPECT_EQ(read(kCopyList, 5), source);
    EXPECT_EQ(read(kInitOnly, 5), keep);
    EXPECT_EQ(api.getString(79, 5, 0, nullptr), name5);
    // One copy pastes to several channels; a refused copy keeps it.
    EXPECT_FALSE(edit.copy(8));
    EXPECT_FALSE(edit.copy(-1));
    EXPECT_TRUE(edit.paste(7));
    EXPECT_EQ(read(kCopyList, 7), source);
    api.disconnectDeviceModel();
}

TEST_F(ChannelEdit, PasteWithoutCopyOrChannelWritesNothing)
{
    ChEdit edit(&api);
    api.connectDeviceModel(&model);
    for (int ch : {0, 8}) {
        model.clearCalls();
        EXPECT_FALSE(edit.paste(ch));
        // A refused paste still sends an empty startPaste/endPaste pair.
        EXPECT_EQ(model.calls(), (std::vector<Call>{{"startPaste", {}, ""}, {"endPaste", {}, ""}}));
    }
    ASSERT_TRUE(edit.copy(1));
    for (int ch : {8, -1}) {
        model.clearCalls();
        EXPECT_FALSE(edit.paste(ch));
        EXPECT_EQ(model.calls(), (std::vector<Call>{{"startPaste", {}, ""}, {"endPaste", {}, ""}}));
    }
    api.disconnectDeviceModel();
}

TEST_F(ChannelEdit, InitRestoresStartUpValuesNameAndReleasesInsertSends)
{
    std::vector<int> initList = kCopyList;
    initList.insert(initList.end(), kInitOnly.begin(), kInitOnly.end());
    // Channel 0 is never changed, so its values serve as the start-up values for channel 3.
    const Channel startUp = read(initList, 0);
    const std::string name3 = api.getString(79, 3, 0, nullptr);
    ChEdit edit(&api);

    change(initList, 3);
    ASSERT_TRUE(api.setString(79, 3, 0, "Changed"));
    ASSERT_NE(read(initList, 3), startUp);
    // Insert send of channel 3 is menu ID 100; 101 is channel 4's.
    const std::vector<std::tuple<int, int, int>> patches = {{162, 1, 101}, {162, 2, 100}, {162, 5, 100},
                                                            {165, 0, 100}, {168, 7, 100}, {168, 9, 100}};
    // Every 100 written here points at channel 3's insert send. The 101 at (162, 1) points at
    // channel 4's.
    for (const auto& [address, x, value] : patches) {
        ASSERT_TRUE(api.setValue(address, x, 0, value));
    }

    api.connectDeviceModel(&model);
    model.clearCalls();
    EXPECT_TRUE(edit.init(3));
    expectOneBracket();
    // The one setString restores the channel name.
    EXPECT_EQ(model.calls("setString").size(), 1u);
    api.disconnectDeviceModel();

    EXPECT_EQ(read(initList, 3), startUp);
    EXPECT_EQ(api.getString(79, 3, 0, nullptr), name3);
    const std::vector<std::tuple<int, int, int>> after = {{162, 1, 101}, {162, 2, 0}, {162, 5, 100},
                                                          {165, 0, 0},   {168, 7, 0}, {168, 9, 100}};
    // Expected after init(3): (162, 2), (165, 0) and (168, 7) fall to 0. (162, 1) keeps 101, and
    // (162, 5) and (168, 9) keep 100.
    for (const auto& [address, x, value] : after) {
        EXPECT_EQ(api.getValue(address, x, 0, nullptr), value) << address << " " << x;
    }
    // Copy and paste still use the shorter list after init.
    ASSERT_TRUE(api.setValue(113, 1, 0, 7));
    ASSERT_TRUE(edit.copy(1));
    ASSERT_TRUE(edit.paste(6));
    // 113 is init-only, so pasting channel 1 onto 6 does not carry its 7.
    EXPECT_NE(api.getValue(113, 6, 0, nullptr), 7);
}

TEST_F(ChannelEdit, InitOfAChannelOutsideTheStripsChangesNothing)
{
    ChEdit edit(&api);
    // 105 = 97 + 8 and 96 = 97 - 1 are sources of their own, not insert sends.
    ASSERT_TRUE(api.setValue(162, 0, 0, 105));
    ASSERT_TRUE(api.setValue(168, 0, 0, 96));
    api.connectDeviceModel(&model);
    for (int ch : {8, -1}) {
        model.clearCalls();
        // Out-of-range init returns false and sends only the empty bracket. The two values set
        // above stay as they were.
        EXPECT_FALSE(edit.init(ch));
        EXPECT_EQ(model.calls(), (std::vector<Call>{{"startPaste", {}, ""}, {"endPaste", {}, ""}}));
    }
    api.disconnectDeviceModel();
    EXPECT_EQ(api.getValue(162, 0, 0, nullptr), 105);
    EXPECT_EQ(api.getValue(168, 0, 0, nullptr), 96);
}

TEST_F(ChannelEdit, EqAndCompressorEditsKeepToTheirLists)
{
    // Both lists lie inside kCopyList and do not overlap.
    const std::vector<int> eq = {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101};
    const std::vector<int> comp = {102, 103, 104, 105, 106, 107, 108, 109};
    EqEdit eqEdit(&api);
    CompEdit compEdit(&api);
    const Channel eqStart = read(eq, 0);
    const Channel compStart = read(comp, 0);
    change(eq, 1);
    change(comp, 1);
    const Channel eq1 = read(eq, 1);

    ASSERT_TRUE(eqEdit.copy(1));
    ASSERT_TRUE(eqEdit.paste(4));
    EXPECT_EQ(read(eq, 4), eq1);
    // Pasting EQ leaves channel 4's compressor at the start-up values read from channel 0.
    EXPECT_EQ(read(comp, 4), compStart);

    api.connectDeviceModel(&model);
    model.clearCalls();
    EXPECT_TRUE(compEdit.init(1));
    expectOneBracket();
    api.disconnectDeviceModel();
    EXPECT_EQ(read(comp, 1), compStart);
    // Resetting the compressor of channel 1 keeps its changed EQ.
    EXPECT_EQ(read(eq, 1), eq1);
    EXPECT_TRUE(eqEdit.init(4));
    EXPECT_EQ(read(eq, 4), eqStart);
}

} // namespace
