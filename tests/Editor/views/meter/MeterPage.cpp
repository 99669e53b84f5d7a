// Shows the meter section, offline on the editor's own memory, under the application style and fonts, for a
// person (or a script) to try: main monitor 4 channels, cue 1 stereo, studio speaker 1 mono, talkback on
// output 6. After the given seconds it saves a picture of the screen to the given file, prints the meter
// order, the solo/mute mode and the oscillator switches, and ends. Meant to run under xvfb-run.
// Usage: MeterPage [picture.png] [seconds]
#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "AbstractController.h"
#include "EditorImages.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "MeterSection.h"
#include "VeskMemAPI.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    for (const char* face : {"regular", "medium", "bold"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR "/mplus-1c-%1.ttf").arg(face));
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("meter-page.png");
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;

    VeskMemAPI memory;
    auto set = [&](const char* name, int x, int value) {
        memory.setValue(memory.getAddress(std::string("SMD_ITEM_UID_") + name), x, 0, value);
    };
    set("MonMtrxMainMonOutFormat", 0, 4);
    set("MonMtrxCueOutFormat", 0, 2);
    set("MonMtrxSlsOutFormat", 0, 1);
    set("MonProcMtrxOutTbInt", 5, 1);
    memory.setString(memory.getAddress("SMD_ITEM_UID_MonMtrxOutLabel"), 0, 0, "Left");
    memory.setString(memory.getAddress("SMD_ITEM_UID_MonMtrxOutLabel"), 1, 0, "Right");

    QWidget window;
    window.resize(MeterSection::kWidth, MeterSection::kHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    MeterSection section(&window, nullptr, &memory);
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    window.move(0, 0);
    window.show();

    QTimer::singleShot(seconds * 1000, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, window.width(), window.height()).save(out);
        const int order = memory.getAddress("SMD_ITEM_UID_MonProcMtrxOutMeterOrder");
        std::printf("order:");
        for (int p = 0; p < 4; ++p) {
            std::printf(" %d", memory.getValue(order, p, 0, nullptr));
        }
        std::printf(
            "\nsolo/mute mode: %d\noscillator on:",
            memory.getValue(memory.getAddress("SMD_ITEM_UID_MonProcMainMonSoloSwMode"), 0, 0, nullptr));
        const int osc = memory.getAddress("SMD_ITEM_UID_MonProcMtrxOutOscInt");
        for (int x = 0; x < 32; ++x) {
            if (memory.getValue(osc, x, 0, nullptr) != 0) {
                std::printf(" %d", x + 1);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
        QApplication::quit();
    });
    return app.exec();
}
