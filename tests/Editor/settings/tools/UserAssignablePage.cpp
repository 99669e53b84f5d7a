// Shows the User Assignable tab over the real memory with the editor's fonts and plays a short session as a
// user would: a colour for key 1 from its colour button, a function and parameter for a few keys, a
// right-button drag down the colour buttons of keys 20 to 27 whose pop-up is left open; then writes a picture
// of the screen. Usage: UserAssignablePage out.png (under xvfb-run -a -s '-screen 0 1920x1080x24' env
// QT_QPA_PLATFORM=xcb).
#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>

#include "ColorPushButtonController.h"
#include "EditorWindow.h"
#include "PullDownButtonController.h"
#include "UserAssignableColorPopup.h"
#include "UserAssignableSettingsTab.h"
#include "VeskMemAPI.h"

namespace {

template <typename T> T* find(QWidget* root, const QString& name)
{
    return root->findChild<T*>(name);
}

void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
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
    // As a setup file or the processor would have left them.
    memory.setString(172, 0, 0, "Talk\nback");
    memory.setString(172, 1, 0, "<b>Dim</b>");
    memory.setString(172, 2, 0, "<img src=x>");
    memory.setString(172, 5, 0, "Spk A");
    memory.setValue(171, 5, 0, (6 << 16) | 0);
    memory.setValue(171, 8, 0, 1 << 16); // a custom function the lists do not offer
    const int greys[3] = {127, 128, 40};
    for (int k = 3; k < 6; ++k) {
        for (int y = 0; y < 3; ++y) {
            memory.setValue(173, k, y, greys[k - 3]);
        }
    }

    QWidget window;
    window.resize(1360, 663);
    auto* tab = new UserAssignableSettingsTab(&window, nullptr, &memory);
    EditorWindow::initializeWidget(&window);
    EditorWindow::setMemAPI(&window, &memory);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    // Key 1: a click on its colour button, then "Red" in the pop-up.
    QTest::mouseClick(find<ColorPushButtonController>(tab, "m_pUserAssignable1Color"), Qt::LeftButton);
    QApplication::processEvents();
    if (UserAssignableColorPopup* popup = tab->colorPalette()) {
        QTest::mouseClick(find<ColorPushButtonController>(popup, "m_pColor11Button"), Qt::LeftButton);
    }
    QApplication::processEvents();
    // Functions and parameters as the pull-down menus set them.
    find<PullDownButtonController>(tab, "m_pUserAssignable1Function")->setValue(6); // Talkback Destination
    find<PullDownButtonController>(tab, "m_pUserAssignable1Parameter")->setValue(2);
    find<PullDownButtonController>(tab, "m_pUserAssignable2Function")->setValue(11); // Oscillator Source
    find<PullDownButtonController>(tab, "m_pUserAssignable2Parameter")->setValue(3);
    find<PullDownButtonController>(tab, "m_pUserAssignable20Function")->setValue(17); // Snapshot Recall
    find<PullDownButtonController>(tab, "m_pUserAssignable20Parameter")->setValue(19);
    // Key 6 selected by a click on its row.
    QTest::mouseClick(find<QWidget>(tab, "m_pUserAssignable6"), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A run of colour buttons, keys 20 to 27, dragged with the right button; the pop-up stays open.
    auto* start = find<ColorPushButtonController>(tab, "m_pUserAssignable20Color");
    auto* end = find<ColorPushButtonController>(tab, "m_pUserAssignable27Color");
    mouse(start, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
    mouse(start, QEvent::MouseMove, end->mapTo(tab, QPoint(5, 5)) - start->mapTo(tab, QPoint(0, 0)),
          Qt::NoButton, Qt::RightButton);
    mouse(start, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
    QTest::qWait(300);

    std::printf("key 1 function code 0x%x, colour %d,%d,%d; key 9 code 0x%x; pop-up for keys %d..%d\n",
                memory.getValue(171, 0, 0, nullptr), memory.getValue(173, 0, 0, nullptr),
                memory.getValue(173, 0, 1, nullptr), memory.getValue(173, 0, 2, nullptr),
                memory.getValue(171, 8, 0, nullptr),
                tab->colorPalette() ? tab->colorPalette()->first() + 1 : 0,
                tab->colorPalette() ? tab->colorPalette()->last() + 1 : 0);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1640, 680);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
