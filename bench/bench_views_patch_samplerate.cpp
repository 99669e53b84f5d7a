// A sample-rate change on the shown input patch tab: the four blocks of upper rows hidden or shown and all 90
// source captions named again, painted before the next change. Every patch cell holds Dante In 40, whose
// name depends on the rate. Goal: under 20 ms per change.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "IMemAPI.h"
#include "InputPatchTab.h"

namespace {

constexpr int kDevFsInfo = 177;
constexpr int kDanteIn40 = 64;
const int kPatchAddresses[] = {148, 150, 152, 155, 157};

// Patch cells hold one ID, the rate is settable, labels are empty; the tab is its one observer.
class RateMemory : public IMemAPI
{
public:
    int fs = 1;
    IMemAPIValueObserver* observer = nullptr;

    std::string getAddressName(int) const override { return {}; }
    int getAddress(const std::string&) const override { return -1; }
    bool isString(int, int, int) const override { return false; }
    bool isReadOnly(int, int, int) const override { return false; }
    bool isDirty() const override { return false; }
    void clearDirty() override { }
    bool init() override { return true; }
    bool setValue(int, int, int, int) override { return false; }
    int getValue(int address, int, int, bool* ok) const override
    {
        if (ok) {
            *ok = true;
        }
        if (address == kDevFsInfo) {
            return fs;
        }
        for (int a : kPatchAddresses) {
            if (a == address) {
                return kDanteIn40;
            }
        }
        return 0;
    }
    int getMinimumValue(int, int, int, bool*) const override { return 0; }
    int getMaximumValue(int, int, int, bool*) const override { return 255; }
    int getDefaultValue(int, int, int, bool*) const override { return 0; }
    bool setString(int, int, int, const std::string&) override { return false; }
    std::string getString(int, int, int, bool*) const override { return {}; }
    std::string getDefaultString(int, int, int, bool*) const override { return {}; }
    bool registerValueObserver(IMemAPIValueObserver* o, int, int, int) override
    {
        observer = o;
        return true;
    }
    bool unregisterValueObserver(IMemAPIValueObserver*, int, int, int) override { return true; }
};

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_patch_samplerate";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return &app;
}

void BM_SampleRateChange(benchmark::State& state)
{
    application();
    RateMemory memory;
    InputPatchTab tab(nullptr, nullptr, &memory);
    tab.show();
    QApplication::processEvents();
    for (auto _ : state) {
        memory.fs = memory.fs == 1 ? 4 : 1;
        memory.observer->updateValue(kDevFsInfo, 0, 0);
        tab.repaint(); // the tab and the rows it shows, as the next frame draws them
    }
    state.counters["captions"] = 90;
}
BENCHMARK(BM_SampleRateChange)->Unit(benchmark::kMillisecond);

} // namespace
