// Shows the main window with the monitor matrix view and then the speaker matrix view over the real memory,
// plays a short session (crosspoints toggled, a block quick-assigned, a range of sources patched, a source
// renamed, the rate switched) and saves a picture of the screen after each step as <prefix>-<n>.png (default
// prefix matrix-views). Meant to run under xvfb-run; not part of the test run.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "EditorImages.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "MatrixController.h"
#include "MatrixInWidget.h"
#include "MonitorMatrixView.h"
#include "MultiLineTextEditController.h"
#include "PasscodeStore.h"
#include "SpeakerMatrixInWidget.h"
#include "SpeakerMatrixView.h"
#include "VeskMemAPI.h"

namespace {

void send(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QPoint cell(int row, int column)
{
    return QPoint(column * 25 + 12, row * 17 + 8);
}

// Picks the entry at the path of texts; an entry of a submenu by its position when the text is a number.
void answerMenu(std::function<void()> save, QStringList path)
{
    QTimer::singleShot(300, [save, path] {
        save();
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* chosen = nullptr;
        for (const QString& step : path) {
            if (menu == nullptr) {
                break;
            }
            chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text() == step) {
                    chosen = action;
                }
            }
            if (chosen != nullptr && chosen->menu() != nullptr) {
                menu = chosen->menu();
            }
        }
        if (chosen != nullptr && menu != nullptr) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        while (QApplication::activePopupWidget() != nullptr) {
            QApplication::activePopupWidget()->close();
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    PasscodeStore::setSessionOnly(true);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("matrix-views");
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    window.setUserType(EditorWindow::Administrator);
    auto address = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    memory.setValue(address("MonMtrxMainMonSourceFormat"), 0, 0, 2);
    memory.setValue(address("MonMtrxMainMonSourceFormat"), 1, 0, 6);
    memory.setValue(address("MonMtrxCueSourceFormat"), 0, 0, 2);
    memory.setValue(address("SpProcProcess"), 0, 0, 1);
    memory.setValue(address("SpProcFormat"), 0, 0, 6);
    memory.setValue(address("SpProcProcess"), 2, 0, 1);
    memory.setValue(address("SpProcFormat"), 2, 0, 2);
    window.move(0, 0);
    window.show();
    window.selectMonitorMatrixView();
    auto* monitor = window.findChild<MonitorMatrixView*>();
    auto* speaker = window.findChild<SpeakerMatrixView*>();
    MatrixController* grid = monitor->grid();

    int shot = 0;
    std::function<void()> save = [&] {
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, window.width(), window.height())
            .save(QStringLiteral("%1-%2.png").arg(prefix).arg(++shot));
    };
    std::vector<std::function<void()>> steps = {
        [&] { save(); },
        [&] { // crosspoints toggled
            for (int k = 0; k < 4; ++k) {
                send(grid, QEvent::MouseButtonPress, cell(k, k), Qt::LeftButton, Qt::LeftButton);
                send(grid, QEvent::MouseButtonRelease, cell(k, k), Qt::LeftButton, Qt::NoButton);
            }
        },
        [&] { // a block quick-assigned
            send(grid, QEvent::MouseButtonPress, cell(2, 6), Qt::RightButton, Qt::RightButton);
            send(grid, QEvent::MouseMove, cell(7, 12), Qt::NoButton, Qt::RightButton);
            answerMenu(save, {QStringLiteral("Quick Assign")});
            send(grid, QEvent::MouseButtonRelease, cell(7, 12), Qt::RightButton, Qt::NoButton);
        },
        [&] { // a range of sources patched: right drag over the source buttons of lines 1 to 4
            QWidget* row = monitor->inWidget(0);
            send(row, QEvent::MouseButtonPress, QPoint(60, 8), Qt::RightButton, Qt::RightButton);
            send(monitor, QEvent::MouseMove, QPoint(72, 173 + 17 * 3 + 8), Qt::NoButton, Qt::RightButton);
            save();
            answerMenu(save, {QStringLiteral("Oscillator")});
            send(row, QEvent::MouseButtonRelease, QPoint(60, 8), Qt::RightButton, Qt::NoButton);
        },
        [&] { // a source renamed
            MultiLineTextEditController* edit = monitor->sourceLabelEdit(true, 1);
            // What the inline editor commits when the user types a name and presses Return.
            edit->setString(QStringLiteral("Near Field"));
        },
        [&] { save(); },
        [&] { memory.setValue(address("DevFsInfo"), 0, 0, 4); },
        [&] { save(); },
        [&] { memory.setValue(address("DevFsInfo"), 0, 0, 1); },
        [&] { window.selectSpeakerMatrixView(); },
        [&] {
            MatrixController* speakerGrid = speaker->grid();
            for (int k = 0; k < 6; ++k) {
                send(speakerGrid, QEvent::MouseButtonPress, cell(k, k), Qt::LeftButton, Qt::LeftButton);
                send(speakerGrid, QEvent::MouseButtonRelease, cell(k, k), Qt::LeftButton, Qt::NoButton);
            }
            send(speakerGrid, QEvent::MouseMove, cell(3, 9), Qt::NoButton, Qt::NoButton);
        },
        [&] { save(); },
        [&] { app.quit(); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        QTimer::singleShot(1500 * static_cast<int>(i + 1), steps[i]);
    }
    return app.exec();
}
