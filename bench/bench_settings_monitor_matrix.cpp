// GUI-thread time for the Monitor Matrix settings tab (shown, offscreen) to absorb one full recall of the
// default record: every format notice rebuilds the monitor source and main monitor lists and shows the
// stored value, and the repaints that follow run to the end. Goal: under 20 ms.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "MonitorMatrixSettingsTab.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_settings_monitor_matrix";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Moves every format cell away from the stored record, without deleting anything, so that the recall
// changes (and notifies) each of them.
void perturb(VeskMemAPI& memory)
{
    for (int address : {3, 8, 10, 11}) {
        for (int x = 0; x < 8; ++x) {
            memory.setValueCore(address, x, 0, memory.getValue(address, x, 0, nullptr) == 1 ? 0 : 1);
        }
    }
    memory.setValueCore(5, 0, 0, memory.getValue(5, 0, 0, nullptr) == 3 ? 2 : 3);
}

void BM_MonitorMatrixTabAbsorbsFullRecall(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    SceneManager* scenes = memory.getSceneManager();
    scenes->store(0); // the default record
    const int stored = memory.getValue(5, 0, 0, nullptr);
    MonitorMatrixSettingsTab tab(nullptr, nullptr, &memory);
    tab.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        perturb(memory);
        QApplication::processEvents();
        if (memory.getValue(5, 0, 0, nullptr) == stored) {
            state.SkipWithError("nothing to recall");
            break;
        }
        state.ResumeTiming();
        scenes->recall(0);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    if (memory.getValue(5, 0, 0, nullptr) != stored) {
        state.SkipWithError("the recall did not restore the formats");
    }
}
BENCHMARK(BM_MonitorMatrixTabAbsorbsFullRecall)->Unit(benchmark::kMillisecond);

} // namespace
