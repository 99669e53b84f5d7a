/*
 * Exercises the scene library from two threads at once. The first test shows that a snapshot
 * interface obtained from getSceneIF()->getSnapshotIF() keeps api.setValue in another thread
 * waiting until the interface is deleted, while the thread holding it can still use it. The second
 * runs stores, snapshot stores, recalls and removes on this thread against record reads and writes
 * through VeskSerialize on a device thread. It passes when neither side fails or hangs and the
 * library can still be saved afterwards.
 */
#include "SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SceneTestHelpers.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"

using namespace scenetest;

TEST(SceneConcurrencyTest, SnapshotWrapperKeepsOtherThreadsOutUntilDeleted)
{
    VeskMemAPI api;
    std::unique_ptr<ISnapshotManager> wrapper(api.getSceneIF()->getSnapshotIF());
    std::atomic<bool> written{false};
    std::thread device([&] {
        api.setValue(kSnapshotItem, 0, 0, -90, false);
        written = true;
    });
    // The pause gives the device thread time to reach setValue; it must still be waiting for the
    // wrapper.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(written.load());
    ASSERT_TRUE(wrapper->store(0)); // the holder itself works on
    wrapper.reset();
    device.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(raw(api, kSnapshotItem), -90);
}

// The GUI thread edits the library while the device task writes and reads synchronisation records.
TEST(SceneConcurrencyTest, LibraryEditsAndSynchronisationRecordsInterleave)
{
    VeskMemAPI api;
    ISceneManager* scenes = api.getSceneIF();
    std::atomic<bool> stop{false};
    std::thread device([&] {
        VeskSerialize serialize(&api);
        int round = 0;
        while (!stop) {
            // File numbers 1 to 20 cover the library slots 0 to 19, file 0 being the current
            // scene, so every slot is read and written back in turn.
            const int n = 1 + round++ % 20;
            VeskStream out;
            ASSERT_TRUE(serialize.getSceneData(n, out));
            VeskStream in;
            fill(in, bytesOf(out));
            serialize.setSceneData(n, in); // may meet a slot reordered in between
            VeskStream snapshot;
            ASSERT_TRUE(serialize.getSnapshotData(n, snapshot));
        }
    });
    for (int i = 0; i < 200; ++i) {
        const int n = i % 20;
        setRaw(api, kSceneItem, 0, -(i % 100));
        ASSERT_TRUE(scenes->store(n));
        {
            std::unique_ptr<ISnapshotManager> snaps(scenes->getSnapshotIF());
            snaps->store(n);
        }
        if (i % 7 == 0)
            scenes->recall(n);
        if (i % 11 == 0)
            scenes->remove((n + 3) % 20);
    }
    stop = true;
    device.join();
    VeskSerialize serialize(&api);
    VeskStream file;
    EXPECT_TRUE(serialize.save(file));
}
