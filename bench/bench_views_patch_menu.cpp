// Building the largest routing menu (the output source menu, 211 entries at sample-rate index 0) with every
// port label empty, so every entry text is a default name. Goal: well under 20 ms per menu.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>

#include "IMemAPI.h"
#include "RoutingMenuBuilders.h"

namespace {

// A memory with nothing stored: every value 0, every label empty.
class EmptyMemory : public IMemAPI
{
public:
    // Every lookup by name fails with -1, and the value, string, range and observer members below
    // report failure or return 0 or an empty string, so the menu builder only ever sees unset
    // ports.
    std::string getAddressName(int) const override { return {}; }
    int getAddress(const std::string&) const override { return -1; }
    bool isString(int, int, int) const override { return false; }
    bool isReadOnly(int, int, int) const override { return false; }
    bool isDirty() const override { return false; }
    void clearDirty() override { }
    bool init() override { return true; }
    bool setValue(int, int, int, int) override { return false; }
    // The comma expression writes false through ok when a pointer is given and yields 0 in both
    // branches, so callers that check ok and callers that pass null both get 0.
    int getValue(int, int, int, bool* ok) const override { return ok ? (*ok = false, 0) : 0; }
    int getMinimumValue(int, int, int, bool*) const override { return 0; }
    int getMaximumValue(int, int, int, bool*) const override { return 0; }
    int getDefaultValue(int, int, int, bool*) const override { return 0; }
    bool setString(int, int, int, const std::string&) override { return false; }
    // An empty label for every port is what makes each entry fall back to its default name.
    std::string getString(int, int, int, bool*) const override { return {}; }
    std::string getDefaultString(int, int, int, bool*) const override { return {}; }
    bool registerValueObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
    bool unregisterValueObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
};

// The platform variable is set before the QApplication is constructed, because that is when Qt
// reads it; an existing setting is left alone. The statics give one application per process,
// shared by every run of the benchmark.
QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_patch_menu";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return &app;
}

void BM_BuildOutputSourceMenu(benchmark::State& state)
{
    application();
    EmptyMemory memory;
    size_t entries = 0;
    // The menu and action map are built new on each iteration, so their destruction at the end of
    // the iteration is timed together with the build.
    for (auto _ : state) {
        QMenu menu;
        RoutingActionMap actions;
        addRoutingMenu(&menu, &actions, RoutingMenu::OutputSource, 0, &memory, 60);
        // The action map holds one action per entry, so its size after the last iteration is the
        // entry count reported in the counter.
        entries = actions.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_BuildOutputSourceMenu)->Unit(benchmark::kMillisecond);

} // namespace
