// Save and load of a setup file holding a full library: 20 scenes with 20 snapshots each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ISnapshotManager.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"

namespace {

// Built once through a static lambda and never deleted, so the save and load benchmarks share one
// library.
VeskMemAPI& fullLibrary()
{
    static VeskMemAPI* api = [] {
        auto* created = new VeskMemAPI();
        ISceneManager* scenes = created->getSceneIF();
        for (int s = 0; s < 20; ++s) {
            {
                // The snapshot manager is scoped to this block, so it is deleted before the scene
                // is stored.
                std::unique_ptr<ISnapshotManager> snapshots(scenes->getSnapshotIF());
                snapshots->clear();
                for (int k = 0; k < 20; ++k) {
                    // The fader value is distinct for each snapshot: scene 2, snapshot 5 writes
                    // -45 on channel 5.
                    created->setValue(113, k % 8, 0, -(s * 20 + k), false);
                    snapshots->store(k);
                }
            }
            // Item 26 gets -s so that the 20 stored scenes differ from one another.
            created->setValue(26, 0, 0, -s, false);
            scenes->store(s);
            scenes->rename(s, "Scene " + std::to_string(s));
        }
        return created;
    }();
    return *api;
}

// Saves the library once and copies the bytes into a vector, giving the load benchmark a fixed
// file to read.
std::vector<unsigned char> savedFile(VeskMemAPI& api)
{
    VeskSerialize serialize(&api);
    VeskStream stream;
    serialize.save(stream);
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    // The buffer comes back owned by data, so it is copied into the vector before data frees it on
    // return.
    stream.getData(data, size);
    return std::vector<unsigned char>(data.get(), data.get() + size);
}

void BM_SaveFullLibrary(benchmark::State& state)
{
    VeskMemAPI& api = fullLibrary();
    VeskSerialize serialize(&api);
    size_t bytes = 0;
    for (auto _ : state) {
        VeskStream stream;
        if (!serialize.save(stream))
            state.SkipWithError("save failed");
        // Only the last iteration's size is kept, and it is used for the throughput figure.
        bytes = stream.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveFullLibrary)->Unit(benchmark::kMillisecond);

void BM_LoadFullLibrary(benchmark::State& state)
{
    VeskMemAPI& api = fullLibrary();
    // The file is saved from the same library that each load then writes back into.
    const std::vector<unsigned char> file = savedFile(api);
    VeskSerialize serialize(&api);
    for (auto _ : state) {
        VeskStream stream;
        stream.setData(file.data(), static_cast<unsigned>(file.size()));
        if (!serialize.load(stream))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_LoadFullLibrary)->Unit(benchmark::kMillisecond);

} // namespace
