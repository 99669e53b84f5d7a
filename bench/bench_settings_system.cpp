// Building the System settings tab and binding it to the real parameter memory, as the main window does for
// it at start-up: the form (526 widgets, 242 address names), the window's font and palette pass over it and
// the binding pass (setupUi, initializeWidget, setMemAPI). Goal: under 40 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "EditorWindow.h"
#include "SystemSettingsTab.h"
#include "VeskMemAPI.h"

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication instance(argc, argv);
    return instance;
}

void BM_BuildAndBindSystemTab(benchmark::State& state)
{
    app();
    VeskMemAPI memory;
    for (auto _ : state) {
        QWidget window;
        auto* tab = new SystemSettingsTab(&window, nullptr, &memory);
        EditorWindow::initializeWidget(&window);
        EditorWindow::setMemAPI(&window, &memory);
        benchmark::DoNotOptimize(tab);
        state.PauseTiming();
        delete tab; // the controls withdraw their registrations outside the measured part
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndBindSystemTab)->Unit(benchmark::kMillisecond);

} // namespace
