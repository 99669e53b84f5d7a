// The GUI-thread time to drain the User Assignable tab's refreshes after one full synchronisation of the key
// items: the processor reports, on a device thread, every key's function code, label and colour (35 keys x
// 21 notices: 1 function, 17 label bytes, 3 colour bytes); the tab and its label editors relay each to the
// GUI thread, which then drains the queue. Only the drain is measured: with the tab hidden (the refreshes
// alone) and shown (the repaint of the page then follows in the same drain). Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <thread>

#include "EditorWindow.h"
#include "RecordingDeviceModel.h"
#include "UserAssignableSettingsTab.h"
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

void BM_DrainKeySynchronisation(benchmark::State& state)
{
    app();
    VeskMemAPI memory;
    RecordingDeviceModel model;
    memory.connectDeviceModel(&model);
    QWidget window;
    auto* tab = new UserAssignableSettingsTab(&window, nullptr, &memory);
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    if (state.range(0) != 0) {
        window.show();
    }
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        std::thread device([&model, round] {
            for (int k = 0; k < 35; ++k) {
                model.feedValue(171, k, 0, ((round + k) % 20 + 1) << 16);
                model.feedString(172, k, 0, "Key " + std::to_string(k) + " r" + std::to_string(round % 100));
                for (int y = 0; y < 3; ++y) {
                    model.feedValue(173, k, y, (round * 37 + k * 11 + y * 70) & 0xFF);
                }
            }
        });
        device.join();
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(tab);
    }
    memory.disconnectDeviceModel();
    delete tab;
}
// Argument 0: the tab hidden, the refreshes alone; 1: shown, with the repaint they cause.
BENCHMARK(BM_DrainKeySynchronisation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
