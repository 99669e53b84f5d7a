// GUI-thread time for the monitor matrix view (shown, offscreen) to absorb one full recall of the default
// record: the recall's notifications of the crosspoints, levels, trims, patches and source labels reach the
// view, its rows and columns, and the queued work and repaints that follow run to the end. Goal: under 50 ms.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

#include "MonitorMatrixView.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_matrix_recall";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

struct Item
{
    const char* name;
    int xs, ys;
};

const Item kItems[] = {
    {"MonMtrxMatrxinOn", 32, 36},    {"MonMtrxMatrxinMixLevel", 32, 36}, {"MonMtrxStripMixOn", 8, 36},
    {"MonMtrxStripMixLevel", 8, 36}, {"MonMtrxMatrxinTrim", 32, 1},      {"MonMtrxStripTrim", 8, 1},
    {"MonMtrxMtrxInInPatch", 32, 1}, {"MonProcMainMonChAtt", 32, 1},
};

// Moves every matrix cell away from the stored record so that the recall changes (and notifies) it.
void perturb(VeskMemAPI& memory)
{
    for (const Item& item : kItems) {
        const int address = memory.getAddress(std::string("SMD_ITEM_UID_") + item.name);
        for (int x = 0; x < item.xs; ++x) {
            for (int y = 0; y < item.ys; ++y) {
                bool ok = false;
                const int max = memory.getMaximumValue(address, x, y, &ok);
                if (!ok) {
                    break;
                }
                const int now = memory.getValue(address, x, y, nullptr);
                memory.setValue(address, x, y, now == max ? now - 1 : now + 1);
            }
        }
    }
}

void BM_MonitorMatrixViewAbsorbsFullRecall(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    SceneManager* scenes = memory.getSceneManager();
    scenes->store(0); // the default record
    const int on = memory.getAddress("SMD_ITEM_UID_MonMtrxMatrxinOn");
    const int stored = memory.getValue(on, 3, 4, nullptr);
    MonitorMatrixView view(nullptr, &memory);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        perturb(memory);
        QApplication::processEvents();
        if (memory.getValue(on, 3, 4, nullptr) == stored) {
            state.SkipWithError("nothing to recall");
            break;
        }
        state.ResumeTiming();
        scenes->recall(0);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    if (memory.getValue(on, 3, 4, nullptr) != stored) {
        state.SkipWithError("the recall did not restore the record");
    }
}
BENCHMARK(BM_MonitorMatrixViewAbsorbsFullRecall)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
