// Building the output patch tab over the editor's memory and binding it as the main window does at start-up:
// the form's 461 widgets, 88 captions, the lock rule on every row, 177 registrations of the tab, then the
// memory handed to the 88 label controls (each resolves its name, registers and refreshes). The tab's
// destruction is left out of the timing. Goal: under 20 ms, as it is part of the start-up time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "OutputPatchTab.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_patch_outputtab";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return &app;
}

void BM_BuildAndBindOutputPatchTab(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    int labels = 0;
    for (auto _ : state) {
        auto tab = std::make_unique<OutputPatchTab>(nullptr, nullptr, &memory);
        const QList<TextLabelController*> controls = tab->findChildren<TextLabelController*>();
        for (TextLabelController* label : controls) {
            label->setMemAPI(&memory);
        }
        labels = controls.size();
        benchmark::DoNotOptimize(tab.get());
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
    state.counters["labels"] = labels;
}
BENCHMARK(BM_BuildAndBindOutputPatchTab)->Unit(benchmark::kMillisecond);

} // namespace
