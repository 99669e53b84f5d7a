// Shared helpers of the scene, snapshot and setup-file tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ISnapshotManager.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"
#include "VeskStream.h"
#include "smd_mixer.h"

namespace scenetest {

// Items used to tell documents apart: one in each record kind.
constexpr int kSceneItem = 26; // MonProcMainMonMonoAssignDim, Scene list, -120..0
constexpr int kSnapshotItem = 113; // ChProcInFaderLevel, Snapshot list, 8 channels
constexpr int kSetupItem = 33; // MonProcMainMonLaunchBehave, Setup list, 0..2

// The size starts at 0, so a failed getData that leaves it untouched yields an empty vector, with
// the failure recorded as non-fatal.
inline std::vector<unsigned char> bytesOf(VeskStream& stream)
{
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    EXPECT_TRUE(stream.getData(data, size));
    return std::vector<unsigned char>(data.get(), data.get() + size);
}

inline void fill(VeskStream& stream, const std::vector<unsigned char>& bytes)
{
    // ASSERT_TRUE returns only from this helper. A caller keeps running after a failed setData
    // unless it checks for a fatal failure.
    ASSERT_TRUE(stream.setData(bytes.data(), static_cast<unsigned>(bytes.size())));
}

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A copy of the mixer memory at the moment of the call, so later engine changes don't show in it.
inline std::vector<unsigned char> image()
{
    const unsigned char* p = smd_GetMixerAdr();
    return std::vector<unsigned char>(p, p + smd_GetMixerSize());
}

// Reads four bytes at offset `at` in host byte order. The caller must keep at + 4 within b.
inline std::uint32_t u32At(const std::vector<unsigned char>& b, size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Passes false as the last argument, which the four-argument getValue calls elsewhere leave to its
// default.
inline int raw(VeskMemAPI& api, int address, int x = 0, int y = 0)
{
    return api.getValue(address, x, y, nullptr, false);
}

inline void setRaw(VeskMemAPI& api, int address, int x, int value)
{
    ASSERT_TRUE(api.setValue(address, x, 0, value, false));
}

inline std::unique_ptr<ISnapshotManager> snapshots(VeskMemAPI& api)
{
    // The caller owns the returned interface, and it is deleted when the pointer goes out of
    // scope.
    return std::unique_ptr<ISnapshotManager>(api.getSceneIF()->getSnapshotIF());
}

// A document with every scene slot stored, snapshots in each, names and locks.
inline void buildRichDocument(VeskMemAPI& api, int snapshotsPerScene = 3)
{
    ISceneManager* scenes = api.getSceneIF();
    setRaw(api, kSetupItem, 0, 2);
    // Scene slot s stores the scene item as -s, so the 20 stored scenes hold 0 down to -19 and
    // differ from each other.
    for (int s = 0; s < 20; ++s) {
        setRaw(api, kSceneItem, 0, -s);
        {
            // This block ends the snapshot interface's lifetime before scenes->store(s) runs.
            auto snaps = snapshots(api);
            snaps->clear();
            for (int k = 0; k < snapshotsPerScene; ++k) {
                // Snapshot k of scene s writes -10 * (s + k) to channel k % 8. For example, scene
                // 2, snapshot 1 sets channel 1 to -30.
                setRaw(api, kSnapshotItem, k % 8, -10 * (s + k));
                ASSERT_TRUE(snaps->store(k));
                ASSERT_TRUE(snaps->rename(k, "S" + std::to_string(s) + " snap " + std::to_string(k)));
            }
            if (snapshotsPerScene > 1) {
                ASSERT_TRUE(snaps->lock(1, true));
            }
        }
        ASSERT_TRUE(scenes->store(s));
        ASSERT_TRUE(scenes->rename(s, "Scene name " + std::to_string(s)));
        // Scenes 0, 3, 6, 9, 12, 15 and 18 are locked: seven of the twenty.
        if (s % 3 == 0) {
            ASSERT_TRUE(scenes->lock(s, true));
        }
    }
    // -77 matches no stored scene, so the live state differs from every slot.
    setRaw(api, kSceneItem, 0, -77);
}

} // namespace scenetest
