// One paint's curve work of the widest EQ graph: six sections on 394 grid points, then their sum.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "EqualizerGraphWidget.h"
#include "SectionCoef.h"

namespace {

// Selects the offscreen platform unless QT_QPA_PLATFORM is already set, then constructs a single
// static QApplication on first call.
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

void BM_CurvesAndMerge394x6(benchmark::State& state)
{
    app();
    EqualizerGraphWidget graph(nullptr, nullptr, 20, 20000, -20.0f, 20.0f);
    graph.setPoints(394);
    for (auto _ : state) {
        // The six calls cover six filter types, with the pass filters in EqPrecise mode and the
        // rest in EqAggressive.
        const QList<double> c1 = graph.getCurveList(48000, 80.0f, 1.0f, 0.707106f, EqHighPass, EqPrecise);
        const QList<double> c2 = graph.getCurveList(48000, 16000.0f, 1.0f, 0.707106f, EqLowPass, EqPrecise);
        const QList<double> c3 = graph.getCurveList(48000, 125.0f, 6.0f, 4.0f, EqLowShelf, EqAggressive);
        const QList<double> c4 = graph.getCurveList(48000, 355.0f, -4.5f, 1.4f, EqBell, EqAggressive);
        const QList<double> c5 =
            graph.getCurveList(48000, 3550.0f, -90.0f, 2.0f, EqNotchBandPass, EqAggressive);
        const QList<double> c6 = graph.getCurveList(48000, 6300.0f, 3.0f, 4.0f, EqHighShelf, EqAggressive);
        // The merge takes the addresses of the six lists and sums them over the graph's point
        // count.
        const QList<double> sum = graph.mergeCurveList(graph.points(), {&c1, &c2, &c3, &c4, &c5, &c6});
        // Consuming the last sum keeps all six curves and the merge from being optimised away.
        benchmark::DoNotOptimize(sum.constLast());
    }
}
BENCHMARK(BM_CurvesAndMerge394x6)->Unit(benchmark::kMicrosecond);

} // namespace
