// One step of a handle drag on the speaker EQ pop-up's graph: the move's two writes (frequency and gain
// texts through the real memory) and the repaint of the 394-point summed curve with its six handles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "SpeakerManagementEqualizerGraphWidget.h"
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

void BM_PopupGraphDragStep(benchmark::State& state)
{
    app();
    VeskMemAPI memory;
    // Six working bands: peaks, shelves and a notch.
    const char* freqs[6] = {"80.0", "250.0", "1.00k", "3.55k", "8.00k", "12.5k"};
    const int types[6] = {1, 0, 1, 0, 0, 1};
    for (int y = 0; y < 6; ++y) {
        memory.setValue(145, 0, y, types[y]);
        memory.setString(140, 0, y, freqs[y]);
        memory.setString(141, 0, y, y % 2 ? "-6.0" : "4.5");
    }
    SpeakerManagementEqualizerGraphWidget graph(nullptr, &memory, true, true, 10);
    graph.resize(807, 259);
    graph.show();
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    bool ok = false;
    const QPoint start = graph.handleCentre(2, &ok);
    QMouseEvent press(QEvent::MouseButtonPress, start, graph.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&graph, &press);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 40 pixels, so every step stores new values.
        const QPoint to = start + QPoint(step % 40, (step % 40) / 2);
        ++step;
        QMouseEvent move(QEvent::MouseMove, to, graph.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&graph, &move);
        image.fill(Qt::transparent);
        graph.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PopupGraphDragStep)->Unit(benchmark::kMillisecond);

} // namespace
