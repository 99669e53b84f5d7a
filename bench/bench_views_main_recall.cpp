// GUI-thread time for the main view (shown, offscreen) to absorb one full recall of the default record: the
// recall's notifications reach the strips, the selected-channel page, the centre and key sections, and the
// queued work and repaints that follow run to the end. Goal: under 50 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <string>

#include "MainView.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_main_recall";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

const char* const kChannelItems[] = {
    "ChProcInTrim",          "ChProcInPhase",       "ChProcInEffectOrder",   "ChProcInFilterHpfOn",
    "ChProcInFilterHpfFreq", "ChProcInFilterLpfOn", "ChProcInFilterLpfFreq", "ChProcInEqOn",
    "ChProcInEqCurveType",   "ChProcInEqFreq",      "ChProcInEqGain",        "ChProcInEqQPeak",
    "ChProcInEqQShelv",      "ChProcInEqQNotch",    "ChProcInEqType",        "ChProcInCompOn",
    "ChProcInCompThreshold", "ChProcInCompRatio",   "ChProcInCompAttack",    "ChProcInCompRelease",
    "ChProcInCompKnee",      "ChProcInCompInGain",  "ChProcInCompOutGain",   "ChProcInInsertOn",
    "ChProcInInsertTrim",    "ChProcInFaderOn",     "ChProcInFaderLevel",    "ChProcInOutputPan",
    "ChProcInOutputPfl",     "ChProcInOutputAfl"};

// Moves every channel-strip cell away from the stored record so that the recall changes (and notifies) it.
void perturb(VeskMemAPI& memory)
{
    for (const char* item : kChannelItems) {
        const int address = memory.getAddress(std::string("SMD_ITEM_UID_") + item);
        for (int ch = 0; ch < 8; ++ch) {
            for (int y = 0; y < 5; ++y) {
                bool ok = false;
                const int max = memory.getMaximumValue(address, ch, y, &ok);
                if (!ok) {
                    break;
                }
                const int now = memory.getValue(address, ch, y, nullptr);
                memory.setValue(address, ch, y, now == max ? now - 1 : now + 1);
            }
        }
    }
}

void BM_MainViewAbsorbsFullRecall(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    SceneManager* scenes = memory.getSceneManager();
    scenes->store(0); // the default record
    const int fader = memory.getAddress("SMD_ITEM_UID_ChProcInFaderLevel");
    const int stored = memory.getValue(fader, 7, 0, nullptr);
    MainView view(nullptr, &memory);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        perturb(memory);
        QApplication::processEvents();
        if (memory.getValue(fader, 7, 0, nullptr) == stored) {
            state.SkipWithError("nothing to recall");
            break;
        }
        state.ResumeTiming();
        scenes->recall(0);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    if (memory.getValue(fader, 7, 0, nullptr) != stored) {
        state.SkipWithError("the recall did not restore the record");
    }
}
BENCHMARK(BM_MainViewAbsorbsFullRecall)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
