/*
 * Tests the scene library through ISceneManager on a VeskMemAPI. The Library fixture registers a
 * ListCounter as scene-list observer before each test and leaves no device model connected after
 * it. Offline, with no model connected, store, recall, paste, rename and remove change local
 * memory and the library. With a RecordingDeviceModel connected, store and recall only ask the
 * processor, while paste, rename, lock and remove act locally and then report to it. A refused
 * call must leave the library, the dirty flag and the observers untouched.
 */
#include "SceneManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "RecordingDeviceModel.h"
#include "Scene.h"
#include "SceneTestHelpers.h"
#include "SnapshotManager.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"

using namespace scenetest;

namespace {

const int kRecentScene = 174;
const int kSceneMap = 195;
const int kDownmixInterrupt = 46; // a Scene-default item: back to its start-up value on every recall

// Counts list-change notifications; implementing both observer interfaces lets one object watch
// either the scene list or a snapshot list.
struct ListCounter : ISceneListObserver, ISnapshotListObserver
{
    int count = 0;
    void onUpdateList() override { ++count; }
};

struct Library : ::testing::Test
{
    VeskMemAPI api;
    ISceneManager* scenes = api.getSceneIF();
    SceneManager* manager = api.getSceneManager();
    ListCounter list;

    void SetUp() override { ASSERT_TRUE(scenes->registerObserver(&list)); }
    void TearDown() override { api.connectDeviceModel(nullptr); }

    std::string nameOf(int n)
    {
        std::string name;
        int fs = 0;
        bool lock = false;
        // Gives "-" when getScene reports the slot empty, so tests can tell an empty slot from a
        // named one.
        return scenes->getScene(n, name, fs, lock) ? name : "-";
    }
};

} // namespace

TEST_F(Library, StoreNamesNewSlotsAndKeepsTheUsersName)
{
    ASSERT_TRUE(scenes->store(4));
    // A new slot is named from its index plus one: slot 4 becomes "Scene 5".
    EXPECT_EQ(nameOf(4), "Scene 5");
    // The store also makes slot 4 the recent scene, marks memory dirty and notifies the list
    // exactly once.
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), 4);
    EXPECT_TRUE(api.isDirty());
    EXPECT_EQ(list.count, 1);

    ASSERT_TRUE(scenes->rename(4, "A twenty char name!!"));
    EXPECT_EQ(nameOf(4), "A twenty char nam"); // cut to 17
    ASSERT_TRUE(scenes->store(4));
    EXPECT_EQ(nameOf(4), "A twenty char nam");
}

TEST_F(Library, RefusalsChangeNothing)
{
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(scenes->lock(0, true));
    // empty(1, 2) makes slot 1 a scene without data, which the recall case below must refuse.
    ASSERT_TRUE(scenes->empty(1, 2));
    api.clearDirty();
    list.count = 0;
    // Each call runs while the array is built, in order, so a refusal that changed anything would
    // show in the state checks after the loop.
    const struct
    {
        const char* what;
        bool result;
    } cases[] = {
        {"store into locked slot", scenes->store(0)}, {"remove locked", scenes->remove(0)},
        {"rename locked", scenes->rename(0, "x")},    {"paste with nothing copied", scenes->paste(2)},
        {"copy empty slot", scenes->copy(5)},         {"remove empty slot", scenes->remove(5)},
        {"recall empty slot", scenes->recall(5)},     {"recall scene without data", scenes->recall(1)},
        {"lock empty slot", scenes->lock(5, true)},   {"store index 20", scenes->store(20)},
        {"store index -1", scenes->store(-1)},        {"empty index 20", scenes->empty(20, 0)},
        {"rename index 25", scenes->rename(25, "x")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(nameOf(0), "Scene 1");
    EXPECT_EQ(nameOf(1), "Scene 2");
    EXPECT_EQ(manager->scenes().size(), 2u);
    // No refusal may mark memory dirty or notify the scene list.
    EXPECT_FALSE(api.isDirty());
    EXPECT_EQ(list.count, 0);
}

TEST_F(Library, RemoveResetsTheRecentNumberOnlyForThatScene)
{
    ASSERT_TRUE(scenes->store(2));
    ASSERT_TRUE(scenes->store(3));
    ASSERT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), 3);
    ASSERT_TRUE(scenes->remove(2));
    // Removing slot 2 leaves the recent number at 3; only removing the recent scene itself resets
    // it to -1.
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), 3);
    ASSERT_TRUE(scenes->remove(3));
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), -1);
}

TEST_F(Library, CopyPasteCarriesNameAndLockAndClearTakesLockedScenes)
{
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(scenes->lock(0, true));
    ASSERT_TRUE(scenes->copy(0));
    EXPECT_TRUE(scenes->canPaste());
    ASSERT_TRUE(scenes->paste(6));
    EXPECT_EQ(nameOf(6), "Scene 1");
    // The pasted copy keeps the source's lock, which is why a second paste into slot 6 is refused.
    EXPECT_TRUE(scenes->isLock(6));
    EXPECT_FALSE(scenes->paste(6)); // now locked

    // clear removes locked scenes too and empties the clipboard.
    ASSERT_TRUE(scenes->clear());
    EXPECT_TRUE(manager->scenes().empty());
    EXPECT_FALSE(scenes->canPaste());
}

TEST_F(Library, OfflineRecallAppliesTheSceneAndItsCurrentSnapshot)
{
    ListCounter snapshotList;
    ASSERT_TRUE(manager->getCurrentScene()->getSnapshotIF()->registerObserver(&snapshotList));
    setRaw(api, kSceneItem, 0, -40);
    setRaw(api, kSnapshotItem, 2, -300);
    ASSERT_TRUE(scenes->store(1));
    ASSERT_TRUE(scenes->rename(1, "Live"));
    setRaw(api, kSceneItem, 0, -5);
    setRaw(api, kSnapshotItem, 2, 0);
    // Raising a Scene-default item lets the recall be seen to put it back to its start-up value 0.
    setRaw(api, kDownmixInterrupt, 0, 1);
    ASSERT_TRUE(scenes->copy(1));
    snapshotList.count = 0;

    // Recall restores the scene value and cell 2 of the stored current snapshot, resets the
    // default item, sets the recent number, empties the clipboard and takes the stored name.
    ASSERT_TRUE(scenes->recall(1));
    EXPECT_EQ(raw(api, kSceneItem), -40);
    EXPECT_EQ(raw(api, kSnapshotItem, 2), -300);
    EXPECT_EQ(raw(api, kDownmixInterrupt), 0);
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), 1);
    EXPECT_FALSE(scenes->canPaste());
    EXPECT_EQ(manager->getCurrentScene()->getName(), "Live");
    // The scene stored from the current one carried its snapshot-list observers back into the current scene.
    EXPECT_EQ(snapshotList.count, 1);
}

TEST_F(Library, ReorderingTheIndexMapReaddressesTheLibrary)
{
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(scenes->rename(0, "First"));
    list.count = 0;
    // Library index 0 now maps to memory index 7 and library index 7 to memory index 0.
    ASSERT_TRUE(api.setValue(kSceneMap, 0, 0, 7));
    EXPECT_GE(list.count, 1);
    EXPECT_EQ(nameOf(0), "-");
    EXPECT_EQ(nameOf(7), "First");
    // scenes() is keyed by memory index, which stays 0; only the library index that reaches it
    // changed.
    EXPECT_EQ(manager->scenes().count(0), 1u); // the scene never moved
}

TEST_F(Library, OnlineStoreAndRecallOnlyAskTheProcessor)
{
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(scenes->lock(0, true));
    ASSERT_TRUE(scenes->copy(0));
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    model.clearCalls();
    const std::vector<unsigned char> before = image();

    EXPECT_FALSE(scenes->store(0)); // locked: nothing sent
    EXPECT_TRUE(model.calls("storeScene").empty());
    EXPECT_TRUE(scenes->store(3));
    EXPECT_EQ(model.calls("storeScene"), (std::vector<RecordingDeviceModel::Call>{{"storeScene", {3}, ""}}));
    // The processor does the store, so no local slot appears.
    EXPECT_EQ(nameOf(3), "-");

    ASSERT_TRUE(scenes->recall(0));
    EXPECT_EQ(model.calls("recallScene").size(), 1u);
    EXPECT_FALSE(scenes->canPaste());
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), 0);
    // Nothing but the recent-scene number changed locally.
    std::vector<unsigned char> after = image();
    const size_t recentByte = 18320; // item 174
    // The recent-scene byte is copied back so the comparison covers every other byte of memory.
    after[recentByte] = before[recentByte];
    EXPECT_TRUE(after == before);

    // With the model answering false, recall and store return false as well.
    RecordingDeviceModel::Answers refuse = model.answers();
    refuse.recallScene = false;
    refuse.storeScene = false;
    model.setAnswers(refuse);
    EXPECT_FALSE(scenes->recall(0));
    EXPECT_FALSE(scenes->store(4));
}

TEST_F(Library, OnlineEditsActLocallyThenTellTheProcessor)
{
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(scenes->copy(0));
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    model.clearCalls();

    ASSERT_TRUE(scenes->paste(5));
    ASSERT_TRUE(scenes->rename(5, "Twenty characters!!!"));
    ASSERT_TRUE(scenes->lock(5, true));
    ASSERT_TRUE(scenes->lock(5, false));
    ASSERT_TRUE(scenes->remove(5));
    ASSERT_TRUE(scenes->clear());
    ASSERT_TRUE(scenes->empty(2, 1));
    std::vector<RecordingDeviceModel::Call> library;
    // Only calls whose name contains "Scene" are kept; other traffic the model records is ignored.
    for (const auto& call : model.calls()) {
        if (call.name.find("Scene") != std::string::npos)
            library.push_back(call);
    }
    // Paste and remove each report updateScene for slot 5, the rename sends the name cut to 17
    // characters, and lock sends 1 or 0; clear and empty add no call to this list.
    const std::vector<RecordingDeviceModel::Call> expected = {
        {"updateScene", {5}, ""},  {"renameScene", {5}, "Twenty characters"},
        {"lockScene", {5, 1}, ""}, {"lockScene", {5, 0}, ""},
        {"updateScene", {5}, ""},
    };
    EXPECT_EQ(library, expected);
    // empty(2, 1) names slot 2 as a new store would, "Scene 3".
    EXPECT_EQ(nameOf(2), "Scene 3");
}

// Every change of the library is heard once by the scene-list observers, offline and online alike; a lock
// change is not heard.
TEST_F(Library, ObserversHearEveryLibraryChangeOnceExceptALock)
{
    RecordingDeviceModel model;
    // Each pass starts offline from an empty library with slot 0 made and copied, connecting the
    // model only for the online pass, so both passes run the same sequence from the same state.
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        api.connectDeviceModel(nullptr);
        ASSERT_TRUE(scenes->clear());
        ASSERT_TRUE(scenes->empty(0, 0));
        ASSERT_TRUE(scenes->copy(0));
        if (online)
            api.connectDeviceModel(&model);
        const struct
        {
            const char* what;
            std::function<bool()> run;
            int heard;
        } cases[] = {
            {"paste 3", [&] { return scenes->paste(3); }, 1},
            {"paste 3 again over it", [&] { return scenes->paste(3); }, 1},
            {"rename 3", [&] { return scenes->rename(3, "Desk"); }, 1},
            {"lock 3", [&] { return scenes->lock(3, true); }, 0},
            {"unlock 3", [&] { return scenes->lock(3, false); }, 0},
            {"remove 3", [&] { return scenes->remove(3); }, 1},
            {"empty 5", [&] { return scenes->empty(5, 1); }, 1},
            {"remove 5", [&] { return scenes->remove(5); }, 1},
            {"clear", [&] { return scenes->clear(); }, 1},
        };
        for (const auto& c : cases) {
            list.count = 0;
            EXPECT_TRUE(c.run()) << c.what;
            EXPECT_EQ(list.count, c.heard) << c.what;
        }
    }
}

TEST_F(Library, RecallWhoseScenePartFailsKeepsItsSnapshotPartAndTheCurrentScene)
{
    setRaw(api, kSnapshotItem, 4, -404);
    setRaw(api, kSceneItem, 0, -44);
    ASSERT_TRUE(scenes->store(8));
    // Receive the scene back with its scene data unreadable (no data chunk of that name).
    VeskSerialize serialize(&api);
    VeskStream out;
    // File number 9 is library slot 8.
    ASSERT_TRUE(serialize.getSceneData(9, out));
    std::vector<unsigned char> record = bytesOf(out);
    // The search starts at byte 56 and alters only the first occurrence of the tag, leaving the
    // snapshot records after it readable.
    for (size_t i = 56; i + 7 <= record.size(); ++i) {
        if (std::memcmp(record.data() + i, "D_scene", 7) == 0) {
            record[i + 6] = 'X';
            break;
        }
    }
    VeskStream in;
    fill(in, record);
    ASSERT_TRUE(serialize.setSceneData(9, in));
    // The rename succeeding shows the altered record was accepted as slot 8.
    ASSERT_TRUE(scenes->rename(8, "Broken"));

    setRaw(api, kSnapshotItem, 4, 0);
    setRaw(api, kSceneItem, 0, 0);
    // Setting the current number to -1 first lets the check below show that the failed recall did
    // not set it.
    scenes->setCurrentSceneNumber(-1);
    EXPECT_FALSE(scenes->recall(8));
    // The snapshot part of the recall is applied even though the scene part fails, while the scene
    // value, current name and recent number stay as they were.
    EXPECT_EQ(raw(api, kSnapshotItem, 4), -404); // the snapshot part stays applied
    EXPECT_EQ(raw(api, kSceneItem), 0);
    EXPECT_EQ(manager->getCurrentScene()->getName(), "");
    EXPECT_EQ(api.getValue(kRecentScene, 0, 0, nullptr), -1);
}

TEST_F(Library, RecalledSceneKeepsTodaysSnapshotListObserversNotThoseOfItsStoreTime)
{
    ListCounter gone;
    ListCounter later;
    ASSERT_TRUE(snapshots(api)->registerObserver(&gone));
    ASSERT_TRUE(scenes->store(0));
    ASSERT_TRUE(snapshots(api)->unregisterObserver(&gone)); // its view was closed
    ASSERT_TRUE(snapshots(api)->registerObserver(&later));
    ASSERT_TRUE(scenes->recall(0));
    gone.count = 0;
    later.count = 0;
    // clear on the current snapshot list notifies only the observers registered at the moment of
    // the recall.
    ASSERT_TRUE(snapshots(api)->clear());
    EXPECT_EQ(gone.count, 0);
    EXPECT_EQ(later.count, 1);
}
