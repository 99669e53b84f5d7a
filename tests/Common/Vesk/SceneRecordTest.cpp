/*
 * Tests the byte records VeskSerialize exchanges for scenes and snapshots, and the parameter sets
 * behind them. sceneRecord(n) reads the record of file n and putScene(n, bytes) writes one back,
 * file 0 being the current scene and files 1 to 20 library slots 0 to 19. A scene record starts
 * with a CRC-32 of everything after its first word, then the total size, then the scene's own part
 * sized by the word at offset 8, followed by snapshot records that each begin with their own size
 * and carry their index in byte 7. Writing checks sizes, slot index and file number and refuses
 * malformed input without changing the library.
 */
#include "Scene.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "SceneManager.h"
#include "SceneTestHelpers.h"
#include "Snapshot.h"
#include "SnapshotManager.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"

using namespace scenetest;

namespace {

// The record read for an unused library slot; written back to a library slot it deletes that slot.
const std::vector<unsigned char> kEmptySceneRecord = {0xf3, 0xf7, 0xf0, 0xe4, 0x08, 0x00, 0x00, 0x00};

struct SyncRecords : ::testing::Test
{
    VeskMemAPI api;
    VeskSerialize serialize{&api};
    SceneManager* scenes = api.getSceneManager();

    std::vector<unsigned char> sceneRecord(int n)
    {
        VeskStream stream;
        EXPECT_TRUE(serialize.getSceneData(n, stream));
        return bytesOf(stream);
    }

    bool putScene(int n, const std::vector<unsigned char>& bytes)
    {
        VeskStream stream;
        fill(stream, bytes);
        return serialize.setSceneData(n, stream);
    }
};

} // namespace

TEST_F(SyncRecords, EmptyLibrarySlotIsEightBytesAndDeletesTheSlot)
{
    EXPECT_EQ(sceneRecord(7), kEmptySceneRecord);
    ASSERT_TRUE(scenes->store(6));
    EXPECT_TRUE(putScene(7, kEmptySceneRecord));
    EXPECT_TRUE(scenes->scenes().empty());
    // Writing the empty record to a slot that is already empty still succeeds.
    EXPECT_TRUE(putScene(7, kEmptySceneRecord)); // already empty
    // An empty record can not stand for the current scene.
    EXPECT_FALSE(putScene(0, kEmptySceneRecord));
}

TEST_F(SyncRecords, LibrarySceneRecordLayoutAndSlotCheck)
{
    setRaw(api, kSnapshotItem, 0, -12);
    ASSERT_TRUE(scenes->getCurrentScene()->getSnapshotIF()->store(0));
    ASSERT_TRUE(scenes->getCurrentScene()->getSnapshotIF()->store(5));
    ASSERT_TRUE(scenes->store(2));
    ASSERT_TRUE(scenes->rename(2, "Chorus"));
    const std::vector<unsigned char> record = sceneRecord(3);

    // The CRC covers offset 4 to the end, so it includes the size word.
    EXPECT_EQ(u32At(record, 0), crc32(0, record.data() + 4, static_cast<uInt>(record.size() - 4)));
    EXPECT_EQ(u32At(record, 4), record.size());
    // The own part runs from offset 8 for the length stored there, and its end falls on a 4-byte
    // boundary.
    const size_t ownEnd = 8 + u32At(record, 8);
    EXPECT_EQ(ownEnd % 4, 0u);
    EXPECT_EQ(record[12], 1);
    EXPECT_EQ(record[13] | record[14] << 8, 1 << 13); // fs 1, not locked
    // Byte 15 holds the scene's memory index, 2 here, and byte 24 starts its NUL-terminated name.
    EXPECT_EQ(record[15], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 24)), "Chorus");
    // The current snapshot (255), then the stored snapshots in ascending memory index.
    size_t at = ownEnd;
    // A snapshot record's first word is its own size, so adding it steps to the next record; the
    // chain must end exactly at the record size.
    for (int index : {255, 0, 5}) {
        ASSERT_LT(at, record.size());
        EXPECT_EQ(record[at + 7], index);
        at += u32At(record, at);
    }
    EXPECT_EQ(at, record.size());

    // Received for "scene_4" (library scene 3, memory index 3) the index 2 is refused.
    EXPECT_FALSE(putScene(4, record));
    EXPECT_EQ(scenes->scenes().count(3), 0u);
    ASSERT_TRUE(scenes->remove(2));
    // With slot 2 removed, file 3 accepts the record and restores the name and the stored
    // snapshots 0 and 5; the current snapshot is not counted among them.
    EXPECT_TRUE(putScene(3, record));
    std::string name;
    int fs = 0;
    bool lock = false;
    ASSERT_TRUE(scenes->getScene(2, name, fs, lock));
    EXPECT_EQ(name, "Chorus");
    EXPECT_EQ(scenes->scenes().at(2)->getSnapshotIF()->getNumOfSnapshot(), 2);
}

TEST_F(SyncRecords, CurrentSceneRecordUsesTheSynchronisationSnapshotList)
{
    setRaw(api, kSceneItem, 0, -33);
    const std::vector<unsigned char> record = sceneRecord(0);
    // The current scene carries index 255 in byte 15, as the current snapshot does in its record.
    EXPECT_EQ(record[15], 255);
    const size_t ownEnd = 8 + u32At(record, 8);
    EXPECT_EQ(record[ownEnd + 7], 255);
    const unsigned syncSnapshot = u32At(record, ownEnd);
    ASSERT_TRUE(scenes->getCurrentScene()->getSnapshotIF()->store(0));
    EXPECT_GT(syncSnapshot, scenes->getCurrentScene()->getSnapshotIF()->snapshots().at(0)->size() + 48);

    // Received back, it becomes the current scene and is recalled.
    setRaw(api, kSceneItem, 0, 0);
    // Written as file 0, the record becomes the current scene and is recalled, bringing back -33.
    EXPECT_TRUE(putScene(0, record));
    EXPECT_EQ(raw(api, kSceneItem), -33);
}

TEST_F(SyncRecords, RecordSizeShorterThanTheScenePartGivesNoSnapshots)
{
    ASSERT_TRUE(scenes->getCurrentScene()->getSnapshotIF()->store(1));
    ASSERT_TRUE(scenes->store(0));
    std::vector<unsigned char> record = sceneRecord(1);
    const unsigned scenePart = 8 + u32At(record, 8);
    // The total size is set to the end of the scene part, leaving no bytes for snapshot records;
    // the record is still accepted and the scene gets no snapshots.
    std::memcpy(record.data() + 4, &scenePart, 4);
    ASSERT_TRUE(scenes->remove(0));
    EXPECT_TRUE(putScene(1, record));
    ASSERT_EQ(scenes->scenes().count(0), 1u);
    EXPECT_EQ(scenes->scenes().at(0)->getSnapshotIF()->getNumOfSnapshot(), 0);
}

TEST_F(SyncRecords, SnapshotCurrentIsBareOnWritingAndSkipsEightBytesOnReading)
{
    setRaw(api, kSnapshotItem, 6, -444);
    VeskStream out;
    ASSERT_TRUE(serialize.getSnapshotData(0, out));
    const std::vector<unsigned char> bare = bytesOf(out);
    EXPECT_EQ(u32At(bare, 0), bare.size()); // starts with the snapshot record's data size
    EXPECT_EQ(bare[7], 255);

    setRaw(api, kSnapshotItem, 6, 0);
    // Eight arbitrary leading bytes: setSnapshotData skips two words before the snapshot record,
    // while getSnapshotData writes the record with no prefix.
    std::vector<unsigned char> received = {1, 2, 3, 4, 5, 6, 7, 8};
    received.insert(received.end(), bare.begin(), bare.end());
    VeskStream in;
    fill(in, received);
    EXPECT_TRUE(serialize.setSnapshotData(0, in));
    EXPECT_EQ(raw(api, kSnapshotItem, 6), -444);

    fill(in, bare); // without the two words the record is misread
    EXPECT_FALSE(serialize.setSnapshotData(0, in));
}

TEST_F(SyncRecords, LockedCurrentSnapshotNeitherBlocksASceneStoreNorASave)
{
    VeskStream out;
    ASSERT_TRUE(serialize.getSnapshotData(0, out));
    std::vector<unsigned char> received = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<unsigned char> bare = bytesOf(out);
    received.insert(received.end(), bare.begin(), bare.end());
    // Offset by the eight-byte prefix, bit 0 of the record's byte 5 is the lock.
    received[8 + 5] |= 1; // lock flag
    VeskStream in;
    fill(in, received);
    ASSERT_TRUE(serialize.setSnapshotData(0, in));
    ASSERT_TRUE(scenes->getCurrentScene()->getCurrentSnapshot()->isLocked());
    ASSERT_FALSE(scenes->getCurrentScene()->isLocked());

    setRaw(api, kSnapshotItem, 6, -333);
    // A locked current snapshot does not lock the scene, so the store into slot 2 works and the
    // recall restores cell 6.
    EXPECT_TRUE(scenes->store(2));
    setRaw(api, kSnapshotItem, 6, 0);
    ASSERT_TRUE(scenes->recall(2));
    EXPECT_EQ(raw(api, kSnapshotItem, 6), -333);
    // The lock travels as it stands: in the stored scene, its record and the file.
    EXPECT_TRUE(scenes->scenes().at(2)->getCurrentSnapshot()->isLocked());
    const std::vector<unsigned char> record = sceneRecord(3);
    const size_t snapshot = 8 + u32At(record, 8);
    EXPECT_EQ(record[snapshot + 7], 255);
    EXPECT_EQ(record[snapshot + 5] & 1, 1);
    VeskStream file;
    EXPECT_TRUE(serialize.save(file));
}

TEST_F(SyncRecords, MalformedRecordsAreRefusedWithoutChange)
{
    ASSERT_TRUE(scenes->store(0));
    const std::vector<unsigned char> good = sceneRecord(1);
    const size_t ownEnd = 8 + u32At(good, 8);
    const struct
    {
        const char* what;
        size_t at;
        unsigned value;
    } cases[] = {
        {"record size below 8", 4, 7},
        {"data size 48", 8, 48},
        {"data size past the end", 8, 0x7FFFFFF0},
        {"current snapshot data size past the end", ownEnd, 0x10000000},
        {"current snapshot without data", ownEnd, 48},
        {"index for another slot", 12, 0x05002001},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bad = good;
        std::memcpy(bad.data() + c.at, &c.value, 4);
        EXPECT_FALSE(putScene(1, bad)) << c.what;
        EXPECT_EQ(scenes->scenes().size(), 1u) << c.what;
    }
    // Cuts inside the header, inside the own part, inside the snapshot part and one byte short of
    // the end are all refused.
    for (size_t cut : {size_t(4), size_t(20), size_t(60), ownEnd + 10, good.size() - 1}) {
        EXPECT_FALSE(
            putScene(1, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(cut))))
            << cut;
    }
    // File numbers run from 0 to 20, so 21 and -1 are refused.
    EXPECT_FALSE(putScene(21, good));
    EXPECT_FALSE(putScene(-1, good));
}

TEST(RecordItemSets, MembershipFollowsTheItemLists)
{
    int setup = 0, scene = 0, snapshot = 0;
    // The range reaches one address below and two above the parameters, which must belong to no
    // set.
    for (int a = -1; a <= 200; ++a) {
        setup += VeskSerialize::isSetupParameter(a);
        scene += Scene::isParameter(a);
        snapshot += Snapshot::isParameter(a);
    }
    EXPECT_EQ(setup, 18);
    EXPECT_EQ(scene, 54);
    EXPECT_EQ(snapshot, 88);
    const struct
    {
        int address;
        bool setup, scene, snapshot;
    } cases[] = {
        {195, true, false, false}, {194, false, true, false},  {174, true, false, false},
        {175, false, true, false}, {113, false, false, true},  {177, false, true, false},
        {1, false, false, false},  {199, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VeskSerialize::isSetupParameter(c.address), c.setup) << c.address;
        EXPECT_EQ(Scene::isParameter(c.address), c.scene) << c.address;
        EXPECT_EQ(Snapshot::isParameter(c.address), c.snapshot) << c.address;
    }
}

TEST_F(SyncRecords, LibraryLoadReadsTheCurrentSceneAndTheLibraryAtOnce)
{
    setRaw(api, kSceneItem, 0, -21);
    ASSERT_TRUE(scenes->store(9));
    VeskStream out;
    // save writes the current scene and the library together, so one load brings back both.
    ASSERT_TRUE(scenes->save(out));
    const std::vector<unsigned char> bytes = bytesOf(out);
    ASSERT_TRUE(scenes->clear());
    setRaw(api, kSceneItem, 0, 0);
    VeskStream in;
    fill(in, bytes);
    ASSERT_TRUE(scenes->load(in));
    EXPECT_EQ(raw(api, kSceneItem), -21);
    EXPECT_EQ(scenes->scenes().count(9), 1u);

    // A bad current scene leaves the library and the memory alone.
    std::vector<unsigned char> bad = bytes;
    // The word at offset 8 becomes 4, damaging the current scene part; load refuses and leaves
    // slot 9 and the memory value -3 alone.
    bad[8] = 4;
    bad[9] = bad[10] = bad[11] = 0;
    setRaw(api, kSceneItem, 0, -3);
    fill(in, bad);
    EXPECT_FALSE(scenes->load(in));
    EXPECT_EQ(scenes->scenes().count(9), 1u);
    EXPECT_EQ(raw(api, kSceneItem), -3);
}
