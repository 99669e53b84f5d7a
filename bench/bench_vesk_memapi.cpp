// The memory API's hot paths: a fader write with its observers, and a burst of processor-side updates.
#include <benchmark/benchmark.h>

#include <vector>

#include "IMemAPIValueObserver.h"
#include "VeskMemAPI.h"
// The test double of the device model (Vesk_testsupport), so the processor side runs the real reporting path.
#include "RecordingDeviceModel.h"

namespace {

class CountingObserver : public IMemAPIValueObserver
{
public:
    void updateValue(int, int, int) override { ++calls; }
    long calls = 0;
};

// Answers the reported value without recording, so the burst measures the memory API alone.
class ProcessorModel : public RecordingDeviceModel
{
public:
    int getValue(int, int, int, bool* ok) const override
    {
        *ok = true;
        return reported;
    }
    bool setValue(int, int, int, int) override { return true; }
    int reported = 0;
};

void FaderWriteWithObservers(benchmark::State& state)
{
    VeskMemAPI api;
    std::vector<CountingObserver> observers(static_cast<std::size_t>(state.range(0)));
    for (auto& o : observers) {
        api.registerValueObserver(&o, 113, 0, 0);
    }
    int v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(api.setValue(113, 0, 0, v));
        v = (v + 1) % 256; // every write changes the value, so every write notifies
    }
    state.counters["observer calls"] = static_cast<double>(observers.front().calls);
}
BENCHMARK(FaderWriteWithObservers)->Arg(1)->Arg(50);

void ProcessorBurst(benchmark::State& state)
{
    VeskMemAPI api;
    ProcessorModel model;
    api.connectDeviceModel(&model);
    CountingObserver o;
    for (int ch = 0; ch < 8; ++ch) {
        api.registerValueObserver(&o, 113, ch, 0);
    }
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            model.reported = -((round + i) % 1351);
            api.updateValue(&model, 113, i % 8, 0);
        }
        ++round;
    }
    api.disconnectDeviceModel();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ProcessorBurst);

} // namespace
