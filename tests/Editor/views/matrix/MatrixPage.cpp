// Shows a monitor matrix grid with its row and column headers over the real memory, plays a short session on
// it (hover, a click, a block quick-assigned, a send level typed, a strip assigned) and saves a picture of
// the screen after each step as <prefix>-<n>.png (default prefix matrix-page). Meant to run under xvfb-run;
// not part of the test run.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "EditorImages.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "MatrixController.h"
#include "MatrixInWidget.h"
#include "MatrixOutWidget.h"
#include "MonMatrixTextEdit.h"
#include "PasscodeStore.h"
#include "SpeakerMatrixInWidget.h"
#include "VeskMemAPI.h"

namespace {

// The event carries the local position and the matching global one; `button` is the button that
// changed and `buttons` the state after the event. It is delivered synchronously, with no
// modifiers.
void send(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Cells sit on a 25 by 17 pixel pitch, so the centre of row 3, column 6 is (6*25+12, 3*17+8) =
// (162, 59) in grid coordinates.
QPoint centre(int row, int column)
{
    return QPoint(column * 25 + 12, row * 17 + 8);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new EditorStyle);
    EditorImages::initialize();
    PasscodeStore::setSessionOnly(true);
    // An optional first argument replaces the default file name prefix.
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("matrix-page");
    VeskMemAPI memory;
    EditorWindow window(&memory, nullptr);
    // Every item name gets the "SMD_ITEM_UID_" prefix before it is looked up in memory.
    auto address = [&](const char* name) { return memory.getAddress(std::string("SMD_ITEM_UID_") + name); };
    memory.setValue(address("MonMtrxMainMonSourceFormat"), 0, 0, 2);
    memory.setValue(address("MonMtrxMtrxInInPatch"), 0, 0, 1);
    memory.setValue(address("MonMtrxMtrxInInPatch"), 1, 0, 2);
    memory.setString(address("ChProcInName"), 0, 0, "Vocal");
    memory.setValue(address("SpProcMtrxInType"), 0, 0, 1);

    QWidget page;
    page.resize(1330, 560);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(46, 46, 46));
    page.setPalette(palette);
    page.setAutoFillBackground(true);

    // The 36 column headers are 24 pixels wide on a 25 pixel pitch from x 403, and 160 pixels
    // tall. Only the first 32 get their output label updated.
    for (int c = 0; c < 36; ++c) {
        auto* column = new MatrixOutWidget(c, QRect(403 + c * 25, 0, 24, 160), &page, &memory);
        if (c < 32) {
            column->updateOutputLabel();
        }
    }
    auto* area = new QScrollArea(&page);
    // The area starts just below the headers at y 161 and is 340 pixels high, room for 20 of the
    // 40 rows of 17 pixels, so the 680 pixel content scrolls. Its width of 1323 leaves 20 pixels
    // for the scroll bar.
    area->setGeometry(0, 161, 403 + 36 * 25 + 20, 17 * 20);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(403 + 36 * 25, 40 * 17);
    // Rows 0 and 1 are labelled Monitor 1 and 2; the other input rows get "---" with number 0.
    for (int i = 0; i < 32; ++i) {
        auto* row = new MatrixInWidget(i, QRect(0, i * 17, 402, 16), content, &memory);
        row->updateMonitorInTypeAndNo(i < 2 ? QStringLiteral("Monitor") : QStringLiteral("---"),
                                      i < 2 ? i + 1 : 0);
    }
    // The eight strip rows follow the inputs at grid rows 32 to 39, from y 544.
    for (int s = 0; s < 8; ++s) {
        new MatrixChStripWidget(s, QRect(0, (32 + s) * 17, 402, 16), content, &memory);
    }
    // The grid's 40 rows line up with the 32 input rows and 8 strip rows to its left, and its 36
    // columns line up with the headers above.
    auto* grid = new MatrixController(QPoint(403, 0), 40, 36, content, &window, &memory);
    grid->m_matrixType = 0;
    grid->m_onAddress = address("MonMtrxMatrxinOn");
    grid->m_levelAddress = address("MonMtrxMatrxinMixLevel");
    grid->m_stripOnAddress = address("MonMtrxStripMixOn");
    grid->m_stripLevelAddress = address("MonMtrxStripMixLevel");
    grid->m_stripSelectAddress = address("MonMtrxStripSelectLRMono");
    grid->setOnColor(QColor("#13b5b1"), QColor("#13b5b1"));
    grid->m_menusEnabled = true;
    grid->m_rightSelect = true;
    grid->m_mainMonitorOuts = 2;
    // Called after the addresses and flags above are in place.
    grid->refreshView(40, 36);
    area->setWidget(content);
    // These crosspoints are written only after the grid is built: (0,0), (1,1) and (0,33) are
    // switched on, and (1,1) gets a level of -60.
    memory.setValue(address("MonMtrxMatrxinOn"), 0, 0, 1);
    memory.setValue(address("MonMtrxMatrxinOn"), 1, 1, 1);
    memory.setValue(address("MonMtrxMatrxinOn"), 0, 33, 1);
    memory.setValue(address("MonMtrxMatrxinMixLevel"), 1, 1, -60);
    auto* speakerRow = new SpeakerMatrixInWidget(0, QRect(0, 520, 426, 16), &page, &window, &memory);
    Q_UNUSED(speakerRow);
    EditorWindow::initializeWidget(&page);
    page.move(0, 0);
    page.show();

    int shot = 0;
    // The grab covers the page's area of the screen, which works because the page sits at (0,0).
    // The counter is pre-incremented, so the first file ends in -1.png.
    auto save = [&] {
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, page.width(), page.height())
            .save(QStringLiteral("%1-%2.png").arg(prefix).arg(++shot));
    };
    // Call this just before the release that opens the menu. The timer then fires 300 ms later,
    // saves a picture with the menu up, picks the action whose text matches exactly and confirms
    // it with Return. If nothing matches, the menu is closed. If no popup is open, only the
    // picture is taken.
    auto answerMenu = [&](const QString& choice) {
        QTimer::singleShot(300, [&app, &save, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            save();
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == choice) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
            Q_UNUSED(app);
        });
    };
    std::vector<std::function<void()>> steps = {
        [&] { save(); },
        [&] { // hover: the pointer's row and column stay lit
            // Enter is sent before the move, so the grid sees the pointer arrive first.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(grid, &enter);
            send(grid, QEvent::MouseMove, centre(3, 6), Qt::NoButton, Qt::NoButton);
        },
        [&] { save(); },
        [&] { // a click switches a crosspoint on
            send(grid, QEvent::MouseButtonPress, centre(3, 6), Qt::LeftButton, Qt::LeftButton);
            send(grid, QEvent::MouseButtonRelease, centre(3, 6), Qt::LeftButton, Qt::NoButton);
        },
        [&] { save(); },
        [&] { // a block dragged with the right button and quick-assigned
            // A right drag from (4,3) to (9,8) marks rows 4 to 9 and columns 3 to 8.
            send(grid, QEvent::MouseButtonPress, centre(4, 3), Qt::RightButton, Qt::RightButton);
            send(grid, QEvent::MouseMove, centre(9, 8), Qt::NoButton, Qt::RightButton);
            answerMenu(QStringLiteral("Quick Assign"));
            send(grid, QEvent::MouseButtonRelease, centre(9, 8), Qt::RightButton, Qt::NoButton);
        },
        [&] { save(); },
        [&] { // the send level of an on crosspoint, typed into the cell
            // This is cell (3,6), which the left click switched on two steps earlier.
            send(grid, QEvent::MouseButtonPress, centre(3, 6), Qt::RightButton, Qt::RightButton);
            answerMenu(QStringLiteral("Send Level"));
            send(grid, QEvent::MouseButtonRelease, centre(3, 6), Qt::RightButton, Qt::NoButton);
        },
        [&] {
            // The picture is taken after the text is set and before Return, so it shows the typed
            // value.
            grid->levelEditor()->setText(QStringLiteral("-12.5"));
            save();
            QTest::keyClick(grid->levelEditor(), Qt::Key_Return);
        },
        [&] { // a channel strip fed from its left side
            // Row 32 is the first strip row.
            send(grid, QEvent::MouseButtonPress, centre(32, 10), Qt::RightButton, Qt::RightButton);
            answerMenu(QStringLiteral("L"));
            send(grid, QEvent::MouseButtonRelease, centre(32, 10), Qt::RightButton, Qt::NoButton);
        },
        [&] {
            // The view scrolls to the bottom so the strip rows are shown. The move then updates
            // the hover at the new position.
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            send(grid, QEvent::MouseMove, centre(32, 10), Qt::NoButton, Qt::NoButton);
        },
        [&] { save(); },
        [&] { app.quit(); },
    };
    // Every step is queued from the start, 700 ms apart, with step i firing at 700*(i+1) ms. That
    // gap leaves room for a menu timer's 300 ms. The last step quits the event loop.
    for (size_t i = 0; i < steps.size(); ++i) {
        QTimer::singleShot(700 * static_cast<int>(i + 1), steps[i]);
    }
    return app.exec();
}
