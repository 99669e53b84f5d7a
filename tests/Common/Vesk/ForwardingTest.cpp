// Forwarding of edits to the connected device model, seen through the recording double.
#include <gtest/gtest.h>

#include "RecordingDeviceModel.h"
#include "RecordingValueObserver.h"
#include "VeskMemAPI.h"

namespace {

using Call = RecordingDeviceModel::Call;

// Builds the call one forwarded setValue is expected to produce. The text part is always empty.
Call set(int address, int x, int y, int value)
{
    return {"setValue", {address, x, y, value}, ""};
}

class Forwarding : public ::testing::Test
{
protected:
    // Calls made while connecting are cleared so that each test sees only its own traffic.
    void SetUp() override
    {
        api.connectDeviceModel(&model);
        model.clearCalls();
    }
    void TearDown() override { api.disconnectDeviceModel(); }

    // Filters to setValue calls only; texts and bracket calls are checked by name where needed.
    std::vector<Call> sent() const { return model.calls("setValue"); }

    VeskMemAPI api;
    RecordingDeviceModel model;
};

TEST_F(Forwarding, ConnectingSetsTheObserver)
{
    EXPECT_EQ(model.getObserver(), static_cast<ISCPDeviceModelObserver*>(&api));
    EXPECT_EQ(model.sceneManager(), api.getSceneManager());
    EXPECT_NE(model.sceneManager(), nullptr);
    EXPECT_EQ(api.getDeviceModel(), &model);
    // After connecting null, writes are still stored locally but nothing is sent.
    api.connectDeviceModel(nullptr);
    EXPECT_EQ(api.getDeviceModel(), nullptr);
    ASSERT_TRUE(api.setValue(113, 0, 0, 10));
    EXPECT_TRUE(sent().empty());
}

TEST_F(Forwarding, SingleCellsAreSentAsStored)
{
    ASSERT_TRUE(api.setValue(113, 3, 0, 191)); // interface index 191: stored 2
    ASSERT_TRUE(api.setValue(4, 1, 0, 999)); // clipped to 240
    ASSERT_TRUE(api.setValue(96, 2, 3, 136));
    ASSERT_TRUE(api.setValue(113, 3, 0, 191)); // unchanged: nothing sent
    // The values sent are the stored ones, not the arguments. A repeated write that leaves the
    // value unchanged sends nothing.
    EXPECT_EQ(sent(), (std::vector<Call>{set(113, 3, 0, 2), set(4, 1, 0, 240), set(96, 2, 3, 10000)}));
}

TEST_F(Forwarding, GroupedParametersAreSentWhole)
{
    // Whichever slot of the effect order is written, first and last included, the whole order goes.
    for (int slot : {2, 0, 4}) {
        model.clearCalls();
        // Picks a value that differs from the current one, so the write really changes something
        // and is sent.
        const int value = api.getValue(89, 5, slot, nullptr) == 4 ? 3 : 4;
        ASSERT_TRUE(api.setValue(89, 5, slot, value));
        std::vector<Call> expected;
        for (int y = 0; y < 5; ++y) {
            expected.push_back(set(89, 5, y, api.getValue(89, 5, y, nullptr)));
        }
        // The written slot carries the new value, and every other slot goes out with its current
        // value.
        EXPECT_EQ(expected[static_cast<std::size_t>(slot)], set(89, 5, slot, value));
        EXPECT_EQ(sent(), expected) << "slot " << slot;
    }

    model.clearCalls();
    // There are only five slots, so slot 5 is outside the order.
    EXPECT_FALSE(api.setValue(89, 5, 5, 1)); // beyond the array: refused, nothing sent
    EXPECT_TRUE(sent().empty());

    // This group is three entries, y 0 to 2, sent in order.
    ASSERT_TRUE(api.setValue(173, 7, 1, 12));
    EXPECT_EQ(sent(), (std::vector<Call>{set(173, 7, 0, api.getValue(173, 7, 0, nullptr)), set(173, 7, 1, 12),
                                         set(173, 7, 2, api.getValue(173, 7, 2, nullptr))}));

    model.clearCalls();
    ASSERT_TRUE(api.setValue(195, 3, 0, 7));
    std::vector<Call> library;
    for (int x = 0; x < 20; ++x) {
        library.push_back(set(195, x, 0, api.getValue(195, x, 0, nullptr)));
    }
    EXPECT_EQ(sent(), library);
    // All 20 x entries are sent. Entry 7 reads 3 afterwards, so writing entry 3 changed another
    // entry of the group as well.
    EXPECT_EQ(library[3], set(195, 3, 0, 7));
    EXPECT_EQ(library[7], set(195, 7, 0, 3));
}

TEST_F(Forwarding, OffWhileTerminatedButStillNotifies)
{
    RecordingValueObserver o;
    api.registerValueObserver(&o, 173, 2, 0);
    api.updateDeviceTerminate();
    ASSERT_TRUE(api.setValue(173, 2, 1, 40));
    ASSERT_TRUE(api.setString(79, 0, 0, "Gtr"));
    // While terminated, neither values nor texts are sent, but observers are still notified.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(model.calls("setString").empty());
    EXPECT_EQ(o.count(), 3u);
    EXPECT_EQ(model.calls("suspendReceive").size(), 1u);

    api.updateDeviceAll();
    EXPECT_EQ(model.calls("updateAll").size(), 1u);
    ASSERT_TRUE(api.setValue(173, 2, 1, 41));
    // After updateAll, forwarding resumes, and the grouped write sends all three of its entries.
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(Forwarding, CancelledBracketResumesWithoutPushing)
{
    api.updateDeviceTerminate();
    ASSERT_TRUE(api.setValue(113, 1, 0, 10));
    // Cancel sends resumeReceive but no updateAll. The edit made during the bracket is never
    // pushed.
    api.updateDeviceCancel();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(model.calls("updateAll").empty());
    EXPECT_EQ(model.calls("resumeReceive").size(), 1u);
    ASSERT_TRUE(api.setValue(113, 1, 0, 11));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Forwarding, FlagSurvivesReconnection)
{
    api.disconnectDeviceModel();
    api.updateDeviceTerminate(); // offline: only the flag
    api.connectDeviceModel(&model);
    EXPECT_TRUE(model.calls("suspendReceive").empty());
    ASSERT_TRUE(api.setValue(113, 1, 0, 10));
    EXPECT_TRUE(sent().empty());
    api.updateDeviceAll();
    ASSERT_TRUE(api.setValue(113, 1, 0, 11));
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(Forwarding, RelationRuleChangesAreNotSent)
{
    RecordingValueObserver mirror;
    api.registerValueObserver(&mirror, 62, 2, 0);
    const int on = api.getValue(61, 2, 0, nullptr);
    // Flips address 61 so the relation rule has something to copy.
    ASSERT_TRUE(api.setValue(61, 2, 0, on == 0 ? 1 : 0));
    EXPECT_EQ(api.getValue(62, 2, 0, nullptr), on == 0 ? 1 : 0); // the rule mirrored it
    EXPECT_EQ(mirror.count(), 1u); // and its observers heard of it
    // Only the cell that was written goes out; the copy the rule made at 62 is not sent.
    EXPECT_EQ(sent(), (std::vector<Call>{set(61, 2, 0, on == 0 ? 1 : 0)}));
}

TEST_F(Forwarding, InternalWritesAreNotSent)
{
    // setValueCore stores without forwarding. initSnapshotIndex returns 0 and sends nothing
    // either.
    ASSERT_TRUE(api.setValueCore(18, 1, 3, 1));
    EXPECT_EQ(api.getValue(18, 1, 3, nullptr), 1);
    ASSERT_EQ(api.initSnapshotIndex(), 0);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Forwarding, TextsAreSentAsText)
{
    ASSERT_TRUE(api.setString(79, 4, 0, "Bass"));
    ASSERT_TRUE(api.setString(79, 4, 0, "Bass")); // texts go out on every accepted call
    // An 18-character text is refused and is not sent.
    EXPECT_FALSE(api.setString(79, 4, 0, std::string(18, 'b')));
    EXPECT_EQ(model.calls("setString"),
              (std::vector<Call>{{"setString", {79, 4, 0}, "Bass"}, {"setString", {79, 4, 0}, "Bass"}}));
    EXPECT_TRUE(sent().empty());

    ASSERT_TRUE(api.setString(113, 0, 0, "-10")); // a numeric item written as text goes out as a value
    // The text "-10" is stored as -100 and goes out as a setValue, not a setString.
    EXPECT_EQ(sent(), (std::vector<Call>{set(113, 0, 0, -100)}));
}

TEST_F(Forwarding, FailedWritesAreNotSent)
{
    EXPECT_FALSE(api.setValue(113, 9, 0, 1));
    EXPECT_FALSE(api.setValue(300, 0, 0, 1));
    EXPECT_FALSE(api.setValue(200, 0, 0, 1));
    // Each of the three writes above is refused, and a refused write sends nothing.
    EXPECT_TRUE(sent().empty());
}

} // namespace
