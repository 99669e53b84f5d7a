// GUI-thread time of the Speaker Matrix settings tab (shown, offscreen):
// - absorbing one full recall of the default record after every input was made an FIR LFE input with its
//   low-pass on: each changed channel type, process type, filter and cut-off rebinds that input's row (up to
//   five rebindings per row), and the repaints that follow run to the end. Goal: under 30 ms.
// - a right press in the filter column, which refreshes all 32 rows to grey the other filter parameter.
//   Goal: under 5 ms.
#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include "EditorWindow.h"
#include "PullDownButtonController.h"
#include "SceneManager.h"
#include "SpeakerMatrixSettingsTab.h"
#include "VeskMemAPI.h"

namespace {

QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_settings_speaker_matrix";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Every input away from the default record: LFE (126), FIR (129), low-pass (131), 120 Hz (133).
void perturb(VeskMemAPI& memory)
{
    for (int x = 0; x < 32; ++x) {
        memory.setValueCore(126, x, 0, 2);
        memory.setValueCore(129, x, 0, 1);
        memory.setValueCore(131, x, 0, 0);
        memory.setValueCore(133, x, 0, 1);
    }
}

void BM_SpeakerMatrixTabAbsorbsFullRecall(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    SceneManager* scenes = memory.getSceneManager();
    scenes->store(0); // the default record
    SpeakerMatrixSettingsTab tab(nullptr, nullptr, &memory);
    EditorWindow::setMemAPI(&tab, &memory);
    tab.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        perturb(memory);
        QApplication::processEvents();
        if (memory.getValue(126, 31, 0, nullptr) != 2) {
            state.SkipWithError("nothing to recall");
            break;
        }
        state.ResumeTiming();
        scenes->recall(0);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    if (memory.getValue(126, 31, 0, nullptr) != 0) {
        state.SkipWithError("the recall did not restore the channel types");
    }
}
BENCHMARK(BM_SpeakerMatrixTabAbsorbsFullRecall)->Unit(benchmark::kMillisecond);

void send(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(5, 5), target->mapToGlobal(QPoint(5, 5)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void BM_SpeakerMatrixTabFilterColumnPress(benchmark::State& state)
{
    application();
    VeskMemAPI memory;
    // Monitor and LFE inputs alternate, so the press greys every other filter.
    for (int x = 0; x < 32; ++x) {
        memory.setValue(126, x, 0, x % 2 ? 2 : 1);
        memory.setValue(130, x, 0, 0);
        memory.setValue(131, x, 0, 0);
    }
    SpeakerMatrixSettingsTab tab(nullptr, nullptr, &memory);
    EditorWindow::setMemAPI(&tab, &memory);
    tab.show();
    QApplication::processEvents();
    auto* start = tab.findChild<PullDownButtonController*>(QStringLiteral("m_pSpeakerMatrix1Filter"));
    for (auto _ : state) {
        send(start, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        state.PauseTiming();
        if (tab.selection().column() != 3) {
            state.SkipWithError("the press started no selection");
            break;
        }
        send(start, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpeakerMatrixTabFilterColumnPress)->Unit(benchmark::kMillisecond);

} // namespace
