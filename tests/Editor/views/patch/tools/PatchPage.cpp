// Shows the patch view in the main window over the real memory and tries it as a new user would: two monitor
// sources and a cue source labelling the monitor inputs, sources chosen from the routing menus, a range of
// monitor inputs dragged with the right button and patched from one menu, the rate switched to 192 kHz and
// back, then the output tab: outputs patched from their menus and by a right-button range over both Dante
// columns, labels and locks set as the system settings would, the rate switched to 96 kHz. Saves pictures of
// the screen: <out> (the input tab), drag-<out> (the range menu open over its frame), high-<out> (192 kHz),
// output-frames-<out> (the two frames of the output range before the release), output-drag-<out> (its menu
// open), output-<out> and output-high-<out> (96 kHz).
// Meant for xvfb-run with a 1920 x 1080 screen.
#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "ColorPushButtonController.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "InputPatchTab.h"
#include "OutputPatchTab.h"
#include "PasscodeStore.h"
#include "PatchView.h"
#include "TabButtonController.h"
#include "VeskMemAPI.h"
#include "ui_PatchView.h"

namespace {

// Answers the next pop-up menu: opens the sub-menu titled sub (none when empty) and takes the entry named
// entry; before that, during() runs while the menu is on screen.
void chooseNext(const QString& sub, const QString& entry, std::function<void()> during = {})
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, sub, entry, during] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        QMenu* target = menu;
        for (QAction* a : menu->actions()) {
            if (!sub.isEmpty() && a->menu() && a->menu()->title() == sub) {
                menu->setActiveAction(a);
                target = a->menu();
            }
        }
        QTest::qWait(150);
        if (during) {
            during();
        }
        for (QAction* a : target->actions()) {
            if (a->text() == entry) {
                target->setActiveAction(a);
                QTest::keyClick(target, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    timer->start(20);
}

void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void screen(const QString& file)
{
    QTest::qWait(200);
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    for (const char* face : {"/mplus-1c-regular.ttf", "/mplus-1c-medium.ttf", "/mplus-1c-bold.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR) + QLatin1String(face));
    }
    PasscodeStore::setSessionOnly(true);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("patch-view.png");
    VeskMemAPI memory;
    auto addr = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    EditorWindow window(&memory, nullptr);
    window.move(0, 0);
    window.show();
    window.setUserType(IEditorWindow::AdvancedUser);
    window.selectPatchView();
    auto* view = qobject_cast<PatchView*>(window.view(5));
    InputPatchTab* tab = view->inputPatchTab();

    // Monitor source 1 stereo, source 2 in 5.1, cue source 1 stereo; speaker input 3 is an LFE input and
    // speaker set A (two outputs) goes to the direct outputs: an Advanced User may not repatch those.
    memory.setValue(addr("MonMtrxMainMonSourceFormat"), 0, 0, 2);
    memory.setValue(addr("MonMtrxMainMonSourceFormat"), 1, 0, 6);
    memory.setValue(addr("MonMtrxCueSourceFormat"), 0, 0, 2);
    memory.setValue(addr("SpProcMtrxInType"), 2, 0, 2);
    memory.setValue(addr("SpProcProcess"), 0, 0, 0);
    memory.setValue(addr("SpProcFormat"), 0, 0, 2);
    QTest::qWait(300);

    // Sources chosen with a left click.
    chooseNext(QStringLiteral("Dante1-32"), QStringLiteral("Dante In 01"));
    QTest::mouseClick(tab->sources(InputPatchTab::MonitorMatrixIn).at(0), Qt::LeftButton);
    chooseNext(QStringLiteral("Analog"), QStringLiteral("Analog In 1"));
    QTest::mouseClick(tab->sources(InputPatchTab::ChannelStripInA).at(0), Qt::LeftButton);
    chooseNext(QStringLiteral("AES/EBU"), QStringLiteral("AES/EBU In 01"));
    QTest::mouseClick(tab->sources(InputPatchTab::TalkbackMicIn).at(0), Qt::LeftButton);

    // A range: monitor inputs 3 to 8 from Dante In 03 on, the menu pictured over the frame.
    QWidget* start = tab->sources(InputPatchTab::MonitorMatrixIn).at(2);
    chooseNext(QStringLiteral("Dante1-32"), QStringLiteral("Dante In 03"),
               [&] { screen(QStringLiteral("drag-") + out); });
    mouse(start, QEvent::MouseButtonPress, {64, 8}, Qt::RightButton, Qt::RightButton);
    for (int row = 3; row <= 7; ++row) {
        mouse(start, QEvent::MouseMove, {64, 8 + 17 * (row - 2)}, Qt::NoButton, Qt::RightButton);
    }
    mouse(start, QEvent::MouseButtonRelease, {64, 8 + 17 * 5}, Qt::RightButton, Qt::NoButton);
    for (int x = 0; x < 9; ++x) {
        std::printf("monitor matrix in %d: %s\n", x + 1,
                    qPrintable(tab->sources(InputPatchTab::MonitorMatrixIn).at(x)->text()));
    }
    screen(out);

    memory.setValue(addr("DevFsInfo"), 0, 0, 5);
    QTest::qWait(200);
    std::printf("at index %d: Monitor Matrix In 17 to 32 %s\n",
                memory.getValue(addr("DevFsInfo"), 0, 0, nullptr),
                tab->sources(InputPatchTab::MonitorMatrixIn).at(16)->isVisible() ? "shown" : "hidden");
    screen(QStringLiteral("high-") + out);
    memory.setValue(addr("DevFsInfo"), 0, 0, 1);

    QTest::mouseClick(view->form()->m_pOutputPatchButton, Qt::LeftButton);
    OutputPatchTab* outputs = view->outputPatchTab();
    auto setLabel = [&](const char* item, int x, const char* text) {
        memory.setString(addr(item), x, 0, text);
    };
    setLabel("OutPatchDanteDescript", 0, "Studio A L");
    setLabel("OutPatchDanteDescript", 1, "Studio A R");
    setLabel("OutPatchAnalogDescript", 0, "Cue amp");
    setLabel("OutPatchAesDescript", 0, "Recorder L");
    QTest::qWait(200);

    // Single outputs from their menus.
    chooseNext(QStringLiteral("Analog"), QStringLiteral("Analog In 1"));
    QTest::mouseClick(outputs->sources(OutputPatchTab::DanteOut).at(0), Qt::LeftButton);
    chooseNext(QStringLiteral("Analog"), QStringLiteral("Analog In 2"));
    QTest::mouseClick(outputs->sources(OutputPatchTab::DanteOut).at(1), Qt::LeftButton);
    chooseNext(QStringLiteral("Dante1-32"), QStringLiteral("Dante In 01"));
    QTest::mouseClick(outputs->sources(OutputPatchTab::AESEBUOut).at(0), Qt::LeftButton);
    chooseNext(QString(), QStringLiteral("Oscillator"));
    QTest::mouseClick(outputs->sources(OutputPatchTab::AnalogOut).at(0), Qt::LeftButton);

    // Locks, as the system settings set them: Dante Out 33 (inside the range below) and Analog Out 4.
    memory.setValue(addr("OutPatchDanteLock"), 32, 0, 1);
    memory.setValue(addr("OutPatchAnalogLock"), 3, 0, 1);
    QTest::qWait(200);

    // A range over both Dante columns: outputs 30 to 35 from AES/EBU In 01 on, the menu pictured over the
    // frames.
    QWidget* first = outputs->sources(OutputPatchTab::DanteOut).at(29);
    chooseNext(QStringLiteral("AES/EBU"), QStringLiteral("AES/EBU In 01"),
               [&] { screen(QStringLiteral("output-drag-") + out); });
    mouse(first, QEvent::MouseButtonPress, {64, 8}, Qt::RightButton, Qt::RightButton);
    for (int row = 30; row <= 34; ++row) {
        const QWidget* b = outputs->sources(OutputPatchTab::DanteOut).at(row);
        mouse(first, QEvent::MouseMove, first->mapFrom(outputs, b->mapTo(outputs, QPoint(64, 8))),
              Qt::NoButton, Qt::RightButton);
    }
    screen(QStringLiteral("output-frames-") + out);
    const QWidget* last = outputs->sources(OutputPatchTab::DanteOut).at(34);
    mouse(first, QEvent::MouseButtonRelease, first->mapFrom(outputs, last->mapTo(outputs, QPoint(64, 8))),
          Qt::RightButton, Qt::NoButton);
    for (int x : {0, 1, 28, 29, 30, 31, 32, 33, 34, 35}) {
        std::printf("dante out %d: %s%s\n", x + 1,
                    qPrintable(outputs->sources(OutputPatchTab::DanteOut).at(x)->text()),
                    outputs->sources(OutputPatchTab::DanteOut).at(x)->isEnabled() ? "" : " (locked)");
    }
    screen(QStringLiteral("output-") + out);

    memory.setValue(addr("DevFsInfo"), 0, 0, 3);
    QTest::qWait(200);
    std::printf("at index 3: Dante Out 17 to 32 %s, 33 to 64 %s\n",
                outputs->sources(OutputPatchTab::DanteOut).at(16)->isVisible() ? "shown" : "hidden",
                outputs->sources(OutputPatchTab::DanteOut).at(32)->isVisible() ? "shown" : "hidden");
    screen(QStringLiteral("output-high-") + out);
    memory.setValue(addr("DevFsInfo"), 0, 0, 1);
    QTest::mouseClick(view->form()->m_pInputPatchButton, Qt::LeftButton);
    std::printf(
        "pictures %s, drag-%s, high-%s, output-frames-%s, output-drag-%s, output-%s, output-high-%s\n",
        qPrintable(out), qPrintable(out), qPrintable(out), qPrintable(out), qPrintable(out), qPrintable(out),
        qPrintable(out));
    return 0;
}
