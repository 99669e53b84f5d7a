// Cost of one engine write and of building and recalling the all-parameter record.
#include "CsmdApi.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Function-local static, so the engine is built on first use and then shared by all three
// benchmarks here; later benchmarks run over whatever the earlier ones wrote into the mixer
// memory.
CsmdApi& engine()
{
    static CsmdApi api(smd_GetMixerAdr(), smd_GetMixerAdr(), SMD_MIXER_SIZE, 0);
    return api;
}

// The same name is used both when the record is built and when it is recalled.
const signed char* kName = reinterpret_cast<const signed char*>("default");

void BM_SetItemData(benchmark::State& state)
{
    CsmdApi& api = engine();
    int v = 0;
    for (auto _ : state) {
        // Alternate so that every write changes the value, marks and raises flags.
        unsigned word = static_cast<unsigned>((v ^= 1) ? -100 : -200);
        // The negative words wrap when cast to unsigned. The returned status is kept alive so the
        // call is not optimised away.
        benchmark::DoNotOptimize(api.SetItemData(1, 2, 0, &word, &itemChProcInFaderLevel, 3));
    }
}
BENCHMARK(BM_SetItemData);

void BM_GetCnvFileDataAll(benchmark::State& state)
{
    CsmdApi& api = engine();
    unsigned size = 0;
    // The size is asked with the same version, item set and mask as the builds below, so out is
    // sized for exactly that record.
    api.GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_model_GetAllData(), 0xFFFF);
    std::vector<unsigned char> out(size);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            api.GetCnvFileData(out.data(), kName, 0, CsmdApi::VERSION, smd_model_GetAllData(), 0xFFFF));
        // This makes the bytes written into out count as observable, so the build is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_GetCnvFileDataAll);

void BM_RecallFileDataAll(benchmark::State& state)
{
    CsmdApi& api = engine();
    unsigned size = 0;
    api.GetCnvFileDataSize(&size, CsmdApi::VERSION, smd_model_GetAllData(), 0xFFFF);
    std::vector<unsigned char> record(size);
    // The record is built once, before timing, and every iteration recalls those same bytes.
    api.GetCnvFileData(record.data(), kName, 0, CsmdApi::VERSION, smd_model_GetAllData(), 0xFFFF);
    for (auto _ : state)
        benchmark::DoNotOptimize(api.RecallFileData(record.data(), size, kName, 6, 0xFFFF, 0, 0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_RecallFileDataAll);

} // namespace
