// Cost of the heaviest relation rules: a sampling-rate change to 176.4 kHz (item 177, 0 to 4) over a
// populated memory, and a main monitor source format change that shifts the matrix inputs behind it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CsmdApi.h"

namespace {

// Each benchmark builds its own engine over the mixer memory, and the unique_ptr deletes the
// engine when that benchmark returns.
std::unique_ptr<CsmdApi> MakeEngine()
{
    return std::unique_ptr<CsmdApi>(
        new CsmdApi(smd_GetMixerAdr(), smd_GetMixerAdr(), static_cast<unsigned>(smd_GetMixerSize()), 0));
}

// Looks the item up by uid in sup_mixer_smdItemTbl and narrows channel and index to unsigned
// short. A negative value wraps to unsigned. Populate ignores the returned status.
int Write(CsmdApi& api, unsigned uid, int value, unsigned channel = 0, unsigned index = 0)
{
    unsigned v = static_cast<unsigned>(value);
    return api.SetItemData(SMD_CHECK_CLIP, SMD_MODE_SELF, static_cast<unsigned short>(index), &v,
                           sup_mixer_smdItemTbl[uid], static_cast<unsigned short>(channel));
}

// A full studio: wide sources and outputs, speaker sets, talkback sends and every patch in use.
void Populate(CsmdApi& api)
{
    // The sampling rate starts at 0, so the timed write of 4 is the 0-to-4 change the header
    // describes.
    Write(api, 177, 0);
    const int main[] = {8, 6, 4, 2, 2, 2, 0, 1};
    for (unsigned s = 0; s < 8; ++s) {
        Write(api, 3, main[s], s);
        Write(api, 8, 2, s);
    }
    Write(api, 5, 12);
    for (unsigned k = 0; k < 4; ++k) {
        Write(api, 10, 2, k);
        Write(api, 11, 2, k);
        Write(api, 123, 8, k);
    }
    for (unsigned d = 0; d < 8; ++d) {
        Write(api, 69, 1, d);
        // Every third element is written: 0, 3, …, 45, which is 16 writes for each of the 8 values
        // of d.
        for (unsigned e = 0; e < 48; e += 3) {
            Write(api, 72, 1, d, e);
        }
    }
    const unsigned patches[] = {148, 150, 152, 154, 155, 157, 162, 165, 168};
    unsigned id = 1;
    for (unsigned uid : patches) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        // This starts at 1, and GetChNum fills in the item's own channel count.
        unsigned short channels = 1;
        api.GetChNum(item, &channels);
        // When SMD_ARRAY_BIT is set, the other bits of elementCount give the number of elements;
        // otherwise the item has a single element.
        const unsigned elements =
            (item->elementCount & SMD_ARRAY_BIT) ? (item->elementCount & ~SMD_ARRAY_BIT) : 1;
        for (unsigned c = 0; c < channels; ++c) {
            for (unsigned e = 0; e < elements; ++e) {
                Write(api, uid, static_cast<int>(id), c, e);
                // Patch ids cycle from 1 to 218: 217 becomes 218, and 218 wraps back to 1.
                id = id % 218 + 1;
            }
        }
    }
}

void BM_SampleRateChangeToQuad(benchmark::State& state)
{
    auto api = MakeEngine();
    Populate(*api);
    // This is a copy of the populated memory. It is restored untimed before each write, so every
    // iteration changes item 177 from 0 to 4 rather than rewriting an unchanged 4.
    const std::vector<unsigned char> populated(smd_GetMixerAdr(), smd_GetMixerAdr() + smd_GetMixerSize());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(smd_GetMixerAdr(), populated.data(), populated.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(Write(*api, 177, 4));
    }
}
BENCHMARK(BM_SampleRateChangeToQuad);

void BM_MainMonitorSourceFormatChange(benchmark::State& state)
{
    auto api = MakeEngine();
    Populate(*api);
    int format = 2;
    for (auto _ : state) {
        // The format of source 1 alternates between 2 and 6, so each write is a change. Nothing is
        // restored, so each rule runs over the memory the previous one left.
        benchmark::DoNotOptimize(Write(*api, 3, format, 1));
        format = format == 2 ? 6 : 2;
    }
}
BENCHMARK(BM_MainMonitorSourceFormatChange);

} // namespace
