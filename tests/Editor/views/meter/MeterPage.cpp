// Shows the meter section, offline on the editor's own memory, under the application style and fonts, and
// tries it as a new user would: main monitor 4 channels, cue 1 stereo, studio speaker 1 mono, talkback on
// output 6. It solos main monitor 02 with its switch, turns the solo/mute mode to mute as the system settings
// would and mutes main monitor 03, switches the oscillator onto main monitor 01 and then onto Cue 1 - L with
// pink noise chosen as the source, and drags the first main monitor column between the third and the fourth.
// The drag runs through the section's own drag start; only Qt's drag loop, which needs a real pointer, is
// replaced by the move and drop events a pointer would bring. After each step it prints the meter order, the
// solo/mute mode and switches and the oscillator switches, and saves a picture of the section: 1-start,
// 2-solo, 3-mute, 4-oscillator, 5-pink-noise, 6-dragging (the indicator in the gap, the dragged column
// hidden) and 7-dropped, each followed by -<out>. Usage: MeterPage [picture.png] [seconds before the trial
// starts, for a person to look]. Meant for xvfb-run.
#include <QApplication>
#include <QDrag>
#include <QFontDatabase>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <functional>

#include "AbstractController.h"
#include "ColorPushButtonController.h"
#include "EditorImages.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "InputEvents.h"
#include "MeterSection.h"
#include "PushButtonController.h"
#include "VeskMemAPI.h"

namespace {

// The section with Qt's drag loop replaced by the pointer's path: into the section at the dragged column,
// across to the target gap, and the drop there.
class PageMeterSection : public MeterSection
{
public:
    using MeterSection::MeterSection;

    // Where the pointer picks the column up and where it lets go, in the section.
    int startX = 0;
    int targetX = 0;
    // Called while the pointer rests over the target, before the drop.
    std::function<void()> beforeDrop;

protected:
    void runDrag(QDrag* drag) override
    {
        m_running = drag;
        const int y = kColumnY + 40;
        QDragEnterEvent enter(QPoint(startX, y), Qt::MoveAction, drag->mimeData(), Qt::LeftButton,
                              Qt::NoModifier);
        dragEnterEvent(&enter);
        const int from = startX;
        for (int i = 1; i <= 8; ++i) {
            QDragMoveEvent move(QPoint(from + (targetX - from) * i / 8, y), Qt::MoveAction, drag->mimeData(),
                                Qt::LeftButton, Qt::NoModifier);
            dragMoveEvent(&move);
            QTest::qWait(30);
        }
        if (beforeDrop) {
            beforeDrop();
        }
        QDropEvent drop(QPoint(targetX, y), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        dropEvent(&drop);
        m_running = nullptr;
    }
    QObject* dragSource(const QDropEvent* event) const override
    {
        return m_running ? m_running->source() : MeterSection::dragSource(event);
    }

private:
    QPointer<QDrag> m_running;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    for (const char* face : {"regular", "medium", "bold"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR "/mplus-1c-%1.ttf").arg(face));
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("meter-page.png");
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;

    VeskMemAPI memory;
    auto addr = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    auto set = [&](const char* name, int x, int value) { memory.setValue(addr(name), x, 0, value); };
    set("MonMtrxMainMonOutFormat", 0, 4);
    set("MonMtrxCueOutFormat", 0, 2);
    set("MonMtrxSlsOutFormat", 0, 1);
    set("MonProcMtrxOutTbInt", 5, 1);
    memory.setString(addr("MonMtrxOutLabel"), 0, 0, "Left");
    memory.setString(addr("MonMtrxOutLabel"), 1, 0, "Right");

    QWidget window;
    window.resize(MeterSection::kWidth, MeterSection::kHeight);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    PageMeterSection section(&window, nullptr, &memory);
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    QTest::qWait(300 + seconds * 1000);

    auto picture = [&](const char* step) {
        QTest::qWait(200);
        const QString file = QLatin1String(step) + QLatin1Char('-') + out;
        QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, window.width(), window.height()).save(file);
        std::printf("picture %s\n", qPrintable(file));
    };
    auto report = [&](const char* step) {
        std::printf("-- %s\norder:", step);
        for (int p = 0; p < 4; ++p) {
            std::printf(" %d", memory.getValue(addr("MonProcMtrxOutMeterOrder"), p, 0, nullptr));
        }
        std::printf("\nsolo/mute mode: %d, switches on:",
                    memory.getValue(addr("MonProcMainMonSoloSwMode"), 0, 0, nullptr));
        for (int x = 0; x < MeterSection::kColumns; ++x) {
            if (memory.getValue(addr("MonProcMainMonSoloSwOn"), x, 0, nullptr) != 0) {
                std::printf(" %d", x + 1);
            }
        }
        std::printf("\noscillator on:");
        for (int x = 0; x < MeterSection::kColumns; ++x) {
            if (memory.getValue(addr("MonProcMtrxOutOscInt"), x, 0, nullptr) != 0) {
                std::printf(" %d", x + 1);
            }
        }
        std::printf(" (source %d)\n", memory.getValue(addr("MonProcOscSourceSel"), 0, 0, nullptr));
        std::fflush(stdout);
    };
    auto click = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QTest::qWait(100);
    };

    report("start");
    picture("1-start");

    click(section.soloMuteButtons()[1]);
    report("main monitor 02 soloed");
    picture("2-solo");

    set("MonProcMainMonSoloSwMode", 0, 1);
    click(section.soloMuteButtons()[2]);
    report("mute mode, main monitor 03 muted");
    picture("3-mute");

    click(section.oscillatorButtons()[0]);
    report("oscillator on main monitor 01");
    picture("4-oscillator");

    click(section.oscillatorButtons()[0]);
    set("MonProcOscSourceSel", 0, 5);
    click(section.oscillatorButtons()[4]);
    report("pink noise on Cue 1 - L");
    picture("5-pink-noise");

    // The first column picked up and carried to the gap between the third and the fourth.
    QWidget* column = section.monitorOutputs()[0];
    const QPoint grip(column->width() / 2, 60);
    section.startX = column->mapTo(&section, grip).x();
    section.targetX = MeterSection::kFirstX + MeterSection::kPitch * 3;
    section.beforeDrop = [&] { picture("6-dragging"); };
    InputEvents::press(column, grip);
    // One move past the drag distance starts the drag; the rest of the pointer's path is the drag loop's.
    InputEvents::move(column, grip + QPoint(4, 12));
    InputEvents::release(column, grip + QPoint(4, 12));
    report("first column dropped between the third and the fourth");
    picture("7-dropped");
    return 0;
}
