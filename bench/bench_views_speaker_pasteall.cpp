// "Paste All" of the speaker management view over all 32 lines with the view shown: a right drag in the label
// column from line 0 to line 31, the menu's "Paste All" (832 writes through the real memory in one paste
// bracket: trim, delay and the four cells of six bands per line) and the repaint of the view that follows.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "EditorWindow.h"
#include "PasscodeStore.h"
#include "SpeakerManagementView.h"
#include "SpeakerOutSourceWidget.h"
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

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Right press on line 0's label, drag to line last, release; the menu's entry text is taken.
void rangeMenu(SpeakerManagementView& view, int last, const QString& text)
{
    QTimer::singleShot(0, [text] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) {
                if (a->text() == text) {
                    menu->close();
                    a->trigger();
                    return;
                }
            }
            menu->close();
        }
    });
    QWidget* row = view.outputRow(0);
    send(row, QEvent::MouseButtonPress, {100, 8}, Qt::RightButton, Qt::RightButton);
    if (last > 0) {
        QMouseEvent move(QEvent::MouseMove, QPoint(112, 56 + 17 * last + 8),
                         view.mapToGlobal(QPoint(112, 56 + 17 * last + 8)), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    }
    send(row, QEvent::MouseButtonRelease, {100, 8}, Qt::RightButton, Qt::NoButton);
}

void BM_SpeakerPasteAll32(benchmark::State& state)
{
    app();
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    SpeakerManagementView view(&window, &memory);
    window.show();
    view.show();
    view.raise();
    // Line 0: a trim, a delay and six working bands.
    memory.setValue(138, 0, 0, 35);
    memory.setValue(139, 0, 0, 120);
    for (int b = 0; b < 6; ++b) {
        memory.setValue(145, 0, b, b == 0 || b == 5 ? 1 : 0);
        memory.setValue(140, 0, b, 1000 + 3000 * b);
        memory.setValue(141, 0, b, 20 * b - 50);
    }
    send(view.outputRow(0), QEvent::MouseButtonPress, {100, 8}, Qt::LeftButton, Qt::LeftButton);
    send(view.outputRow(0), QEvent::MouseButtonRelease, {100, 8}, Qt::LeftButton, Qt::NoButton);
    rangeMenu(view, 0, QStringLiteral("Copy All"));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Every other cell back to other values, so that each paste changes all 31 target lines.
        for (int i = 1; i < 32; ++i) {
            memory.setValue(138, i, 0, -10);
            memory.setValue(139, i, 0, 7);
            for (int b = 0; b < 6; ++b) {
                memory.setValue(145, i, b, b == 0 || b == 5 ? 0 : 1);
                memory.setValue(140, i, b, 500);
                memory.setValue(141, i, b, 0);
            }
        }
        QApplication::processEvents();
        state.ResumeTiming();
        rangeMenu(view, 31, QStringLiteral("Paste All"));
        QApplication::processEvents();
        view.repaint();
    }
    if (memory.getValue(139, 31, 0, nullptr) != 120) {
        state.SkipWithError("the paste did not reach line 31");
    }
}
BENCHMARK(BM_SpeakerPasteAll32)->Unit(benchmark::kMillisecond);

} // namespace
