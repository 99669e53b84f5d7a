// Shows the Speaker Matrix tab over the real memory with the editor's fonts and sets it up as a user would:
// a right-button drag makes inputs 1 to 6 Monitor inputs, menus choose LFE, FIR, HPF, LPF and 120Hz on single
// inputs, the allocation gets a few formats; then a filter drag is left running (frame and greyed LFE rows)
// and a picture of the tab is written.
// Usage: SpeakerMatrixPage out.png (under xvfb-run with a screen larger than 1360 x 663).
#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

#include "EditorWindow.h"
#include "PullDownButtonController.h"
#include "SpeakerMatrixSettingsTab.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerMatrixSettingsTab.h"

namespace {

// Picks entry index of the next pop-up menu once it is open.
void chooseInNextMenu(int index)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, index] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        menu->setActiveAction(menu->actions().at(index));
        QTest::keyClick(menu, Qt::Key_Return);
        timer->deleteLater();
    });
    timer->start(20);
}

void choose(PullDownButtonController* control, int index)
{
    chooseInNextMenu(index);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QApplication::processEvents();
}

void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void rightDrag(QWidget* tab, QWidget* from, QWidget* to)
{
    send(from, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    send(from, QEvent::MouseMove, from->mapFrom(tab, to->mapTo(tab, QPoint(5, 5))), Qt::NoButton,
         Qt::RightButton);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    for (const char* face : {"/mplus-1c-regular.ttf", "/mplus-1c-medium.ttf", "/mplus-1c-bold.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral(VESK_EDITOR_FONT_DIR) + QLatin1String(face));
    }
    VeskMemAPI memory;
    for (int x = 0; x < 8; ++x) {
        memory.setValue(157, x, 0, 1 + x); // sources patched by the processor
    }
    SpeakerMatrixSettingsTab tab(nullptr, nullptr, &memory);
    EditorWindow::initializeWidget(&tab);
    EditorWindow::setMemAPI(&tab, &memory);
    tab.show();
    if (!QTest::qWaitForWindowExposed(&tab)) {
        std::fprintf(stderr, "the tab was never shown\n");
        return 1;
    }
    const Ui_SpeakerMatrixSettingsTab* ui = tab.ui();

    chooseInNextMenu(1); // "Monitor" on inputs 1 to 6
    rightDrag(&tab, ui->m_pSpeakerMatrix1ChannelType, ui->m_pSpeakerMatrix6ChannelType);
    send(ui->m_pSpeakerMatrix1ChannelType, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    QApplication::processEvents();
    choose(ui->m_pSpeakerMatrix7ChannelType, 2); // LFE
    choose(ui->m_pSpeakerMatrix8ChannelType, 2);
    choose(ui->m_pSpeakerMatrix2ProcessType, 1); // FIR
    QTest::mouseClick(ui->m_pSpeakerMatrix2ChangeToIIRButton, Qt::LeftButton);
    choose(ui->m_pSpeakerMatrix1Filter, 0); // HPF
    choose(ui->m_pSpeakerMatrix3Filter, 1); // LPF
    choose(ui->m_pSpeakerMatrix7Filter, 0); // LPF of an LFE input
    choose(ui->m_pSpeakerMatrix8Filter, 0);
    choose(ui->m_pSpeakerMatrix8CutOff, 1); // 120Hz
    choose(ui->m_pSpeakerAllocationSpeakerAFormat, 6);
    choose(ui->m_pSpeakerAllocationSpeakerBFormat, 2);
    QTest::mouseClick(ui->m_pSpeakerAllocationSpeakerCMatrixButton, Qt::LeftButton); // C fed directly

    // A filter drag from input 1 down to input 8, left running.
    rightDrag(&tab, ui->m_pSpeakerMatrix1Filter, ui->m_pSpeakerMatrix8Filter);

    std::printf("types 1-8:");
    for (int x = 0; x < 8; ++x) {
        std::printf(" %d", memory.getValue(126, x, 0, nullptr));
    }
    std::printf("; FIR 2: %d, change to IIR 2: %d; set formats %d %d, C process %d\n",
                memory.getValue(129, 1, 0, nullptr), memory.getValue(128, 1, 0, nullptr),
                memory.getValue(123, 0, 0, nullptr), memory.getValue(123, 1, 0, nullptr),
                memory.getValue(124, 2, 0, nullptr));
    return tab.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
