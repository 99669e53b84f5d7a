/*
 * Tests the snapshot library of the current scene. Storing names a slot and clears the snapshot
 * dirty flag. Comparing and recalling look only at snapshot items. Refused calls leave the library
 * and the dirty state as they were. With a device model connected, store and recall go through the
 * processor. The fixture keeps a raw manager taken from the scene manager, while the snapshots()
 * helper hands out an owned interface to the same library, so a store through one shows in the
 * other. The transfer test checks the record layout VeskSerialize produces: a crc32 of everything
 * after the first word, then the total size.
 */
#include "SnapshotManager.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "RecordingDeviceModel.h"
#include "Scene.h"
#include "SceneTestHelpers.h"
#include "Snapshot.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"

using namespace scenetest;

namespace {

// Item that reads the slot last stored or recalled, and -1 once the library holds no slot.
const int kRecentSnapshot = 175;

struct Snapshots : ::testing::Test
{
    VeskMemAPI api;
    // Kept as a raw pointer and never deleted here, unlike the owned interface the snapshots()
    // helper returns.
    SnapshotManager* manager = api.getSceneManager()->getCurrentScene()->getSnapshotIF();

    // Clears the api's device model pointer so it is not left pointing at a RecordingDeviceModel
    // that was a local of the test body.
    void TearDown() override { api.connectDeviceModel(nullptr); }

    std::string nameOf(int n)
    {
        std::string name;
        bool lock = false;
        // "-" stands for a slot getSnapshot reports as empty, so empty and named slots can be
        // checked with one string comparison.
        return manager->getSnapshot(n, name, lock) ? name : "-";
    }
};

} // namespace

TEST_F(Snapshots, StoreCreatesNamedSlotsAndKeepsNamesOnRestore)
{
    // The dirty flag is set first so the test can see the store clear it.
    api.setSnapshotDirtyFlag(true);
    ASSERT_TRUE(snapshots(api)->store(0));
    EXPECT_EQ(nameOf(0), "Snapshot 1");
    EXPECT_EQ(api.getValue(kRecentSnapshot, 0, 0, nullptr), 0);
    EXPECT_FALSE(api.isSnapshotDirty());
    ASSERT_TRUE(manager->rename(0, "Verse"));
    // A copy of the first stored bytes. The second store into the same slot must replace them
    // while keeping the renamed title.
    const std::vector<unsigned char> first = manager->snapshots().at(0)->data();

    setRaw(api, kSnapshotItem, 0, -500);
    EXPECT_TRUE(api.isSnapshotDirty());
    ASSERT_TRUE(manager->store(0));
    EXPECT_EQ(nameOf(0), "Verse");
    EXPECT_NE(manager->snapshots().at(0)->data(), first);
    EXPECT_EQ(manager->getNumOfSnapshot(), 1);
}

TEST_F(Snapshots, CompareCurrentFollowsOnlySnapshotItems)
{
    ASSERT_TRUE(manager->store(2));
    EXPECT_TRUE(manager->compareCurrent(2));
    setRaw(api, kSceneItem, 0, -60); // not a snapshot item
    EXPECT_TRUE(manager->compareCurrent(2));
    setRaw(api, kSnapshotItem, 5, -70);
    EXPECT_FALSE(manager->compareCurrent(2));
    EXPECT_FALSE(manager->compareCurrent(3)); // no snapshot there

    // Recalled from a record, the data carries its padding and still compares equal.
    setRaw(api, kSnapshotItem, 5, 0);
    VeskStream stream;
    ASSERT_TRUE(manager->snapshots().at(2)->save(stream, 2));
    Snapshot loaded;
    unsigned char index = 0;
    ASSERT_TRUE(loaded.load(stream, index));
    // The index byte saved with the record comes back as the slot number it was saved under, here
    // 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(loaded.size() % 4, 0u);
    EXPECT_GE(loaded.size(), manager->snapshots().at(2)->size());
    EXPECT_TRUE(loaded.compareCurrent(&api));
}

TEST_F(Snapshots, RecallRestoresSnapshotItemsAndTheRecentNumber)
{
    setRaw(api, kSnapshotItem, 1, -111);
    ASSERT_TRUE(manager->store(4));
    ASSERT_TRUE(manager->lock(4, true));
    setRaw(api, kSnapshotItem, 1, 0);
    setRaw(api, kSceneItem, 0, -9);
    ASSERT_TRUE(manager->recall(4)); // a lock does not stop a recall
    EXPECT_EQ(raw(api, kSnapshotItem, 1), -111);
    EXPECT_EQ(raw(api, kSceneItem), -9);
    EXPECT_EQ(api.getValue(kRecentSnapshot, 0, 0, nullptr), 4);

    ASSERT_TRUE(manager->lock(4, false));
    ASSERT_TRUE(manager->store(6));
    // After store(6) and remove(4) the recent number reads 6. Once slot 6 is removed too, no slot
    // is left and it reads -1.
    ASSERT_TRUE(manager->remove(4));
    EXPECT_EQ(api.getValue(kRecentSnapshot, 0, 0, nullptr), 6);
    ASSERT_TRUE(manager->remove(6));
    EXPECT_EQ(api.getValue(kRecentSnapshot, 0, 0, nullptr), -1);
}

TEST_F(Snapshots, RefusalsChangeNothing)
{
    ASSERT_TRUE(manager->store(0));
    ASSERT_TRUE(manager->lock(0, true));
    api.clearDirty();
    // The calls run while the array is built, in order, so every refusal happens before any check.
    // clearDirty beforehand lets isDirty show any change they made.
    const struct
    {
        const char* what;
        bool result;
    } cases[] = {
        {"store locked", manager->store(0)},         {"remove locked", manager->remove(0)},
        {"rename locked", manager->rename(0, "x")},  {"paste nothing copied", manager->paste(1)},
        {"recall empty slot", manager->recall(1)},   {"copy empty slot", manager->copy(1)},
        {"lock empty slot", manager->lock(1, true)}, {"store index 20", manager->store(20)},
        {"recall index -1", manager->recall(-1)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(manager->getNumOfSnapshot(), 1);
    EXPECT_EQ(nameOf(0), "Snapshot 1");
    EXPECT_FALSE(api.isDirty());

    // A pasted copy keeps the lock of its source, and clear() empties the library even though
    // slots 0 and 3 are locked.
    ASSERT_TRUE(manager->copy(0));
    ASSERT_TRUE(manager->paste(3));
    EXPECT_TRUE(manager->isLock(3));
    ASSERT_TRUE(manager->clear());
    EXPECT_EQ(manager->getNumOfSnapshot(), 0);
    EXPECT_FALSE(manager->canPaste());
}

TEST_F(Snapshots, OnlineStoreAsksTheProcessorAndRecallAlsoActsLocally)
{
    setRaw(api, kSnapshotItem, 3, -222);
    ASSERT_TRUE(manager->store(1));
    ASSERT_TRUE(manager->lock(1, true));
    setRaw(api, kSnapshotItem, 3, 0);
    // The model records each call by name. Once it is connected, the manager acts through the
    // processor.
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    model.clearCalls();

    EXPECT_FALSE(manager->store(1)); // locked: nothing sent
    EXPECT_TRUE(model.calls("storeSnapshot").empty());
    EXPECT_TRUE(manager->store(2));
    EXPECT_EQ(model.calls("storeSnapshot").size(), 1u);
    // An online store only asks the processor, so no local slot 2 appears.
    EXPECT_EQ(nameOf(2), "-");

    ASSERT_TRUE(manager->recall(1));
    EXPECT_EQ(model.calls("recallSnapshot"),
              (std::vector<RecordingDeviceModel::Call>{{"recallSnapshot", {1}, ""}}));
    EXPECT_EQ(raw(api, kSnapshotItem, 3), -222);
    EXPECT_EQ(api.getValue(kRecentSnapshot, 0, 0, nullptr), 1);

    // With the model refusing recalls, recall fails and the snapshot item keeps the 0 just written
    // instead of -222.
    RecordingDeviceModel::Answers refuse = model.answers();
    refuse.recallSnapshot = false;
    model.setAnswers(refuse);
    setRaw(api, kSnapshotItem, 3, 0);
    EXPECT_FALSE(manager->recall(1));
    EXPECT_EQ(raw(api, kSnapshotItem, 3), 0);

    model.clearCalls();
    ASSERT_TRUE(manager->lock(1, false));
    ASSERT_TRUE(manager->copy(1));
    ASSERT_TRUE(manager->paste(7));
    // The name is cut to its first 17 characters, "Twenty characters", as the expected
    // renameSnapshot call shows.
    ASSERT_TRUE(manager->rename(7, "Twenty characters!!!"));
    ASSERT_TRUE(manager->remove(7));
    std::vector<RecordingDeviceModel::Call> library;
    // Only calls whose name contains "Snapshot" are kept, so other traffic from the same
    // operations stays out of the comparison.
    for (const auto& call : model.calls()) {
        if (call.name.find("Snapshot") != std::string::npos)
            library.push_back(call);
    }
    // copy sends nothing, and paste and remove each send an updateSnapshot for slot 7.
    const std::vector<RecordingDeviceModel::Call> expected = {
        {"lockSnapshot", {1, 0}, ""},
        {"updateSnapshot", {7}, ""},
        {"renameSnapshot", {7}, "Twenty characters"},
        {"updateSnapshot", {7}, ""},
    };
    EXPECT_EQ(library, expected);
}

TEST_F(Snapshots, TransferRecordsOfLibrarySlots)
{
    VeskSerialize serialize(&api);
    // An empty slot: checksum of the size word, then 8.
    VeskStream empty;
    ASSERT_TRUE(serialize.getSnapshotData(4, empty));
    EXPECT_EQ(bytesOf(empty), (std::vector<unsigned char>{0xf3, 0xf7, 0xf0, 0xe4, 0x08, 0x00, 0x00, 0x00}));

    setRaw(api, kSnapshotItem, 0, -321);
    ASSERT_TRUE(manager->store(3));
    ASSERT_TRUE(manager->rename(3, "Bridge"));
    VeskStream full;
    ASSERT_TRUE(serialize.getSnapshotData(4, full));
    const std::vector<unsigned char> record = bytesOf(full);
    // Layout as checked: offset 0 holds the crc32 of the rest, offset 4 the total size, offset 8
    // the size of the snapshot record that follows, and byte 15 the slot index.
    EXPECT_EQ(u32At(record, 4), record.size());
    EXPECT_EQ(u32At(record, 0), crc32(0, record.data() + 4, static_cast<uInt>(record.size() - 4)));
    EXPECT_EQ(u32At(record, 8), record.size() - 8); // the snapshot record's own data size
    EXPECT_EQ(record[15], 3); // memory index

    // Size 8 deletes the slot, also when it is already empty; below 8 is refused.
    VeskStream in;
    fill(in, bytesOf(empty));
    EXPECT_TRUE(serialize.setSnapshotData(4, in));
    EXPECT_EQ(manager->getNumOfSnapshot(), 0);
    fill(in, bytesOf(empty));
    EXPECT_TRUE(serialize.setSnapshotData(4, in));
    std::vector<unsigned char> tooSmall = bytesOf(empty);
    // Byte 4 is the low byte of the size word, so 7 makes the record one byte short of the 8 bytes
    // that are required.
    tooSmall[4] = 7;
    fill(in, tooSmall);
    EXPECT_FALSE(serialize.setSnapshotData(4, in));

    // The record comes back into its slot; sent for another slot it is refused.
    fill(in, record);
    EXPECT_FALSE(serialize.setSnapshotData(5, in));
    EXPECT_EQ(manager->getNumOfSnapshot(), 0);
    fill(in, record);
    // Setting the dirty flag lets the test see that a successful set clears it, as a store does.
    api.setSnapshotDirtyFlag(true);
    EXPECT_TRUE(serialize.setSnapshotData(4, in));
    EXPECT_EQ(nameOf(3), "Bridge");
    EXPECT_FALSE(api.isSnapshotDirty());
}
