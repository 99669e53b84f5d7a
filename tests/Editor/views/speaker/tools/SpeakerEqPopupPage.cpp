// Opens the speaker EQ pop-up window over a dimming mask as the speaker management view does, tries it as a
// user would (drags two handles, turns the wheel over one, switches the output, drags the title bar) and
// saves a picture of the screen to the file given as argument (default speaker-eq-popup.png). Meant to run
// under xvfb-run with a 1920 x 1080 screen.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>

#include "EditorImages.h"
#include "EditorStyle.h"
#include "FakeSpeakerView.h"
#include "PullDownButtonController.h"
#include "SpeakerEqAddress.h"
#include "SpeakerManagementEqualizerGraphWidget.h"
#include "SpeakerManagementEqualizerPopup.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerManagementEqualizerPopup.h"

namespace {

void drag(QWidget* w, QPoint from, QPoint to)
{
    // The pointer's path is fixed on the screen, whatever the widget does meanwhile.
    const QPoint start = w->mapToGlobal(from);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i) {
        const QPoint global = start + (to - from) * i / 10;
        QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, w->mapFromGlobal(start + to - from));
}

void report(VeskMemAPI& m, int x)
{
    for (int y = 0; y < SpeakerEq::kBands; ++y) {
        const int type = m.getValue(SpeakerEq::Type, x, y, nullptr);
        const SpeakerEq::QCell q = SpeakerEq::qCell(y, type != 0);
        std::printf("  output %d band %d: type %d  %s Hz  %s dB  Q %s\n", x + 1, y + 1, type,
                    m.getString(SpeakerEq::Freq, x, y, nullptr).c_str(),
                    m.getString(SpeakerEq::Gain, x, y, nullptr).c_str(),
                    m.getString(q.address, x, q.y, nullptr).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("speaker-eq-popup.png");
    VeskMemAPI memory;
    // Output 3 as a speaker's correction: a low shelf, three peaks, a notch and a high shelf.
    const struct
    {
        int type;
        const char *freq, *gain;
    } bands[6] = {{1, "63.0", "4.0"},  {0, "180.0", "-5.0"}, {0, "1.00k", "3.0"},
                  {1, "3.15k", "0.0"}, {0, "6.30k", "-3.0"}, {1, "12.5k", "-4.5"}};
    for (int y = 0; y < 6; ++y) {
        memory.setValue(145, 2, y, bands[y].type);
        memory.setString(140, 2, y, bands[y].freq);
        memory.setString(141, 2, y, bands[y].gain);
    }
    memory.setString(137, 2, 0, "Centre");

    FakeSpeakerView view;
    QWidget mask;
    mask.setWindowFlags(Qt::FramelessWindowHint);
    mask.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QPalette dim = mask.palette();
    dim.setColor(QPalette::Window, QColor(20, 20, 20));
    mask.setPalette(dim);
    mask.setAutoFillBackground(true);
    mask.show();

    auto* popup = new SpeakerManagementEqualizerPopup(&mask, &view, &memory);
    popup->updateSpeakerMatrixOutputList();
    popup->selectNumber(0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    popup->move((screen.width() - popup->width()) / 2, (screen.height() - popup->height()) / 2);
    popup->show();
    popup->raise();
    popup->activateWindow();

    QTimer::singleShot(300, [&] {
        SpeakerManagementEqualizerGraphWidget* graph = popup->graph();
        bool ok = false;
        // Output 1: pull band 3 up and to the right, band 5 down; one wheel notch up on band 3.
        drag(graph, graph->handleCentre(3, &ok), graph->handleCentre(3, &ok) + QPoint(60, -70));
        drag(graph, graph->handleCentre(5, &ok), graph->handleCentre(5, &ok) + QPoint(-40, 50));
        const QPoint h3 = graph->handleCentre(3, &ok);
        QWheelEvent up(h3, graph->mapToGlobal(h3), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph, &up);
        std::printf("after the drags and the wheel:\n");
        report(memory, 0);
        // Switch to output 3 as picking its entry does, then drag its band 2 handle.
        popup->form()->m_pSpeakerMatrixOutputSelect->setValue(2);
        std::printf("selected output %d, selector shows \"%s\", view highlight requests %zu\n",
                    popup->selectedOutput() + 1,
                    popup->form()->m_pSpeakerMatrixOutputSelect->text().toUtf8().constData(),
                    view.highlighted.size());
        drag(graph, graph->handleCentre(2, &ok), graph->handleCentre(2, &ok) + QPoint(30, 25));
        report(memory, 2);
        // Drag the window by its title bar.
        const QPoint before = popup->pos();
        drag(popup->form()->m_pTitleBar, QPoint(400, 15), QPoint(480, 75));
        std::printf("window moved from (%d, %d) to (%d, %d)\n", before.x(), before.y(), popup->x(),
                    popup->y());
        // Hover a handle so that the picture shows where the pointer is.
        const QPoint hover = graph->handleCentre(4, &ok);
        QTest::mouseMove(graph, hover);
    });
    QTimer::singleShot(900, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(out);
        std::printf("saved %s\n", out.toUtf8().constData());
        app.quit();
    });
    return app.exec();
}
