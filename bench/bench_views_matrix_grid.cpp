// One paint of the monitor matrix grid at its largest (40 x 36 cells) with every crosspoint on and a send
// level in each, the shading drawn, for an Advanced User. The grid repaints on every pointer move, so the
// goal is under 16 ms.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <string>

#include "EditorWindow.h"
#include "MatrixController.h"
#include "PasscodeStore.h"
#include "VeskMemAPI.h"

namespace {

// Selects the offscreen platform unless QT_QPA_PLATFORM is already set, and creates a single
// QApplication that is never deleted.
QApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_views_matrix_grid";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

void BM_MonitorGridPaint(benchmark::State& state)
{
    application();
    PasscodeStore::setSessionOnly(true);
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    window.setUserType(EditorWindow::AdvancedUser);
    // Memory addresses are looked up by item name with the SMD_ITEM_UID_ prefix.
    auto address = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    QWidget host;
    MatrixController grid(QPoint(0, 0), 40, 36, &host, &window, &memory);
    // The grid's addresses and matrix type are set directly on its fields, before refreshView uses
    // them.
    grid.m_matrixType = 0;
    grid.m_onAddress = address("MonMtrxMatrxinOn");
    grid.m_levelAddress = address("MonMtrxMatrxinMixLevel");
    grid.m_stripOnAddress = address("MonMtrxStripMixOn");
    grid.m_stripLevelAddress = address("MonMtrxStripMixLevel");
    grid.m_stripSelectAddress = address("MonMtrxStripSelectLRMono");
    grid.setOnColor(QColor("#13b5b1"), QColor("#13b5b1"));
    grid.refreshView(40, 36);
    // The main monitor source format is written to memory, and m_mainMonitorOuts is set by hand to
    // the matching 2.
    memory.setValue(address("MonMtrxMainMonSourceFormat"), 0, 0, 2);
    grid.m_mainMonitorOuts = 2;
    // Each of the 36 columns gets 32 input rows and 8 strip rows, which add up to the 40 rows the
    // grid was built with.
    for (int column = 0; column < 36; ++column) {
        for (int input = 0; input < 32; ++input) {
            memory.setValue(address("MonMtrxMatrxinOn"), input, column, 1);
            memory.setValue(address("MonMtrxMatrxinMixLevel"), input, column, -125);
        }
        for (int strip = 0; strip < 8; ++strip) {
            memory.setValue(address("MonMtrxStripMixOn"), strip, column, 1);
            // Strip selections cycle through 0, 1 and 2.
            memory.setValue(address("MonMtrxStripSelectLRMono"), strip, column, strip % 3);
            memory.setValue(address("MonMtrxStripMixLevel"), strip, column, -60);
        }
    }
    // One hover is sent before timing so the paint includes the shading; no further pointer events
    // are sent.
    QMouseEvent hover(QEvent::MouseMove, QPointF(300, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &hover);
    // A single image the size of the grid is reused by every render.
    QImage target(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // render paints the widget straight into the image, with no event loop involved.
        grid.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_MonitorGridPaint)->Unit(benchmark::kMillisecond);

} // namespace
