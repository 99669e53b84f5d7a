// The crosspoint grid over the real memory with a recording processor: block commands from right drags
// against the independent reference over a 6 x 6 grid, the lock and level-only rules, the strip and send
// level menus, the level editor's endings, the lock after a menu and the columns at the high rates.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <set>

#include "EditorWindow.h"
#include "InputEvents.h"
#include "MatrixController.h"
#include "MatrixTestSupport.h"
#include "MonMatrixTextEdit.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

namespace {

using Cells = std::set<std::pair<int, int>>;
using InputEvents::move;
using InputEvents::press;
using InputEvents::release;

class MatrixControllerTest : public MatrixTest
{
protected:
    // A right drag from one cell to another, the release answered by the menu pick.
    void rightDrag(MatrixController* grid, QPoint from, QPoint to, const QString& choice,
                   MenuPick** seen = nullptr)
    {
        press(grid, from, Qt::RightButton);
        move(grid, to, Qt::RightButton);
        auto* pick = new MenuPick(choice);
        release(grid, to, Qt::RightButton);
        processEvents();
        if (seen != nullptr) {
            *seen = pick;
        } else {
            delete pick;
        }
    }
    Cells speakerCellsOn(int rows, int columns) const
    {
        Cells on;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (get("SpProcMtrxInPatch", r, c) != 0) {
                    on.insert({r, c});
                }
            }
        }
        return on;
    }
    // Main monitor outputs 0..1 locked, downmix and headphone columns level-only.
    void lockMainMonitor(MatrixController* grid)
    {
        set("MonMtrxMainMonSourceFormat", 0, 0, 2);
        grid->m_mainMonitorOuts = 2;
    }
};

TEST_F(MatrixControllerTest, RightDragsSendTheReferenceBlockCommands)
{
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/Editor/views/matrix/block_commands_6x6.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    MatrixController* grid = speakerGrid(6, 6);
    QTextStream in(&file);
    int pairs = 0;
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QStringLiteral(" | "));
        ASSERT_EQ(parts.size(), 4);
        const QStringList ends = parts[0].split(' ');
        const int anchor = ends[0].toInt();
        const int releaseCell = ends[1].toInt();
        auto ints = [](const QString& text) {
            std::vector<int> out;
            for (const QString& n : text.split(' ').mid(1)) {
                out.push_back(n.toInt());
            }
            return out;
        };
        const std::vector<int> quick = ints(parts[1]);
        const std::vector<int> on = ints(parts[3]);
        Cells expected;
        for (const QString& cell : parts[2].split(' ').mid(1)) {
            expected.insert({cell.section(',', 0, 0).toInt(), cell.section(',', 1, 1).toInt()});
        }
        const QPoint from = centre(anchor / 6, anchor % 6);
        const QPoint to = centre(releaseCell / 6, releaseCell % 6);
        const std::string where = parts[0].toStdString();

        // Every 97th pair goes through the block menu; the others call the menu's slots during the drag,
        // which spares the lock that follows each menu.
        const bool viaMenu = pairs % 97 == 0;
        auto drag = [&](const QString& choice) {
            if (viaMenu) {
                rightDrag(grid, from, to, choice);
                ASSERT_TRUE(waitFor([&] { return !grid->isOperationLocked(); }));
                return;
            }
            press(grid, from, Qt::RightButton);
            move(grid, to, Qt::RightButton);
            if (choice == QLatin1String("On")) {
                grid->allOn();
            } else {
                grid->quickAssign();
            }
            grid->cancelDragSelect();
        };
        m_memory->setMatrix(VeskMemAPI::MatrixType::Speaker, VeskMemAPI::MatrixSetType::Off, 0, 0, 5, 5);
        m_model->clearCalls();
        drag(QStringLiteral("Quick Assign"));
        ASSERT_EQ(matrixCalls(),
                  (std::vector<std::vector<int>>{{1, 0, quick[0], quick[1], quick[2], quick[3]}}))
            << where;
        EXPECT_EQ(speakerCellsOn(6, 6), expected) << where;

        m_model->clearCalls();
        drag(QStringLiteral("On"));
        ASSERT_EQ(matrixCalls(), (std::vector<std::vector<int>>{{1, 1, on[0], on[1], on[2], on[3]}}))
            << where;
        Cells block;
        for (int r = on[0]; r <= on[2]; ++r) {
            for (int c = on[1]; c <= on[3]; ++c) {
                block.insert({r, c});
            }
        }
        EXPECT_EQ(speakerCellsOn(6, 6), block) << where;
        ++pairs;
    }
    EXPECT_EQ(pairs, 36 * 35);
}

TEST_F(MatrixControllerTest, OnAndOffWithTheReleaseLeftOfTheAnchorPassTheSmallerColumnFirst)
{
    MatrixController* grid = monitorGrid(40, 36);
    lockMainMonitor(grid);
    rightDrag(grid, centre(3, 8), centre(5, 4), QStringLiteral("On"));
    EXPECT_EQ(matrixCalls(), (std::vector<std::vector<int>>{{0, 1, 3, 4, 5, 8}}));
    for (int row = 2; row <= 6; ++row) {
        for (int column = 3; column <= 9; ++column) {
            const bool inside = row >= 3 && row <= 5 && column >= 4 && column <= 8;
            EXPECT_EQ(get("MonMtrxMatrxinOn", row, column), inside ? 1 : 0) << row << "," << column;
        }
    }
    ASSERT_TRUE(waitFor([&] { return !grid->isOperationLocked(); }));
    m_model->clearCalls();
    rightDrag(grid, centre(5, 8), centre(3, 4), QStringLiteral("Off"));
    EXPECT_EQ(matrixCalls(), (std::vector<std::vector<int>>{{0, 2, 3, 4, 5, 8}}));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 4, 6), 0);
}

TEST_F(MatrixControllerTest, LockedAndLevelOnlyCellsRefuseBlocksAndToggles)
{
    MatrixController* grid = monitorGrid(40, 36);
    lockMainMonitor(grid);
    set("MonMtrxMatrxinOn", 2, 33, 1);
    struct Case
    {
        const char* name;
        QPoint from, to;
    } cases[] = {
        {"from a main monitor column", centre(2, 1), centre(4, 6)},
        {"to a main monitor column", centre(2, 6), centre(4, 0)},
        {"from a downmix column", centre(2, 33), centre(4, 6)},
        {"to a headphone column", centre(2, 6), centre(4, 34)},
    };
    for (const Case& c : cases) {
        m_model->clearCalls();
        MenuPick* pick = nullptr;
        rightDrag(grid, c.from, c.to, QStringLiteral("On"), &pick);
        EXPECT_FALSE(pick->seen()) << c.name;
        delete pick;
        EXPECT_TRUE(matrixCalls().empty()) << c.name;
    }
    // Left presses on locked and level-only cells write nothing.
    m_model->clearCalls();
    press(grid, centre(5, 0));
    press(grid, centre(5, 32));
    EXPECT_TRUE(m_model->calls("setValue").empty());
    EXPECT_EQ(get("MonMtrxMatrxinOn", 5, 0), 0);
    EXPECT_EQ(get("MonMtrxMatrxinOn", 5, 32), 0);

    // A level-only cell that is on still offers its send level; one that is off offers nothing.
    MenuPick* on = nullptr;
    rightDrag(grid, centre(2, 33), centre(2, 33), QString(), &on);
    EXPECT_EQ(on->entries(), QStringList{QStringLiteral("Send Level")});
    delete on;
    ASSERT_TRUE(waitFor([&] { return !grid->isOperationLocked(); }));
    MenuPick* off = nullptr;
    rightDrag(grid, centre(2, 32), centre(2, 32), QString(), &off);
    EXPECT_FALSE(off->seen());
    delete off;
}

TEST_F(MatrixControllerTest, WithoutSourceOrCueFormatsNothingIsLocked)
{
    MatrixController* grid = monitorGrid(40, 36);
    grid->m_mainMonitorOuts = 2;
    for (int column : {0, 1, 32, 35}) {
        EXPECT_EQ(grid->isLockPoint(5 * 36 + column), 0) << column;
    }
    press(grid, centre(5, 35));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 5, 35), 1);
    set("MonMtrxCueOutFormat", 3, 0, 2);
    EXPECT_EQ(grid->isLockPoint(5 * 36 + 1), 1);
    EXPECT_EQ(grid->isLockPoint(5 * 36 + 32), 2);
    EXPECT_EQ(grid->isLockPoint(-1), 1);
}

TEST_F(MatrixControllerTest, LeftPressTogglesAndStripCellsKeepTheirFeed)
{
    MatrixController* grid = monitorGrid(40, 36);
    press(grid, centre(4, 7));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 4, 7), 1);
    release(grid, centre(4, 7));
    // A move with the button held writes nothing more.
    move(grid, centre(4, 8), Qt::LeftButton);
    EXPECT_EQ(get("MonMtrxMatrxinOn", 4, 8), 0);
    press(grid, centre(4, 7));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 4, 7), 0);
    release(grid, centre(4, 7));

    set("MonMtrxStripSelectLRMono", 1, 9, 2);
    press(grid, centre(33, 9)); // row 33 is strip 1
    EXPECT_EQ(get("MonMtrxStripMixOn", 1, 9), 1);
    EXPECT_EQ(get("MonMtrxStripSelectLRMono", 1, 9), 2);
    EXPECT_EQ(grid->getPatch(33 * 36 + 9), 3);
    // The pixel on the left and top edge lies on no cell; the last pixels before the far edges do.
    EXPECT_EQ(grid->getPointToMatrixNo(QPoint(0, 5)), -1);
    EXPECT_EQ(grid->getPointToMatrixNo(QPoint(5, 0)), -1);
    EXPECT_EQ(grid->getPointToMatrixNo(QPoint(grid->width() - 1, grid->height() - 1)), 40 * 36 - 1);
}

TEST_F(MatrixControllerTest, StripMenuOffersTheFeedAndTheLevelOnlyWhileOn)
{
    MatrixController* grid = monitorGrid(40, 36);
    MenuPick* offPick = nullptr;
    rightDrag(grid, centre(32, 3), centre(32, 3), QStringLiteral("L"), &offPick);
    EXPECT_EQ(offPick->entries(), (QStringList{"Mono", "L", "R"}));
    EXPECT_TRUE(offPick->checked().isEmpty());
    delete offPick;
    EXPECT_EQ(get("MonMtrxStripMixOn", 0, 3), 1);
    EXPECT_EQ(get("MonMtrxStripSelectLRMono", 0, 3), 1);
    ASSERT_TRUE(waitFor([&] { return !grid->isOperationLocked(); }));

    MenuPick* onPick = nullptr;
    rightDrag(grid, centre(32, 3), centre(32, 3), QStringLiteral("R"), &onPick);
    EXPECT_EQ(onPick->entries(), (QStringList{"Mono", "L", "R", "-", "Send Level"}));
    EXPECT_EQ(onPick->checked(), QStringLiteral("L"));
    delete onPick;
    EXPECT_EQ(get("MonMtrxStripSelectLRMono", 0, 3), 2);
}

TEST_F(MatrixControllerTest, ClicksWithinTheLockAfterAMenuAreIgnored)
{
    MatrixController* grid = monitorGrid(40, 36);
    // No event is processed between the menu's end and the next press, so the lock's timer cannot run out
    // in between however slow the machine is.
    press(grid, centre(1, 4), Qt::RightButton);
    move(grid, centre(3, 6), Qt::RightButton);
    MenuPick pick(QStringLiteral("On"));
    release(grid, centre(3, 6), Qt::RightButton);
    ASSERT_TRUE(pick.seen());
    EXPECT_EQ(get("MonMtrxMatrxinOn", 1, 4), 1);
    ASSERT_TRUE(grid->isOperationLocked());
    press(grid, centre(1, 4));
    release(grid, centre(1, 4));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 1, 4), 1);
    ASSERT_TRUE(waitFor([&] { return !grid->isOperationLocked(); }));
    press(grid, centre(1, 4));
    EXPECT_EQ(get("MonMtrxMatrxinOn", 1, 4), 0);
}

TEST_F(MatrixControllerTest, AtTheHighRatesTheLastFourColumnsAddressTheDownmixAndHeadphones)
{
    set("DevFsInfo", 0, 0, 4);
    MatrixController* grid = monitorGrid(20, 20);
    EXPECT_EQ(grid->m_stripRows, 4);
    EXPECT_EQ(grid->size(), QSize(20 * 25 - 1, 20 * 17 - 1));
    for (int column = 15; column < 20; ++column) {
        const int output = column < 16 ? column : column + 16;
        press(grid, centre(0, column));
        release(grid, centre(0, column));
        EXPECT_EQ(get("MonMtrxMatrxinOn", 0, output), 1) << column;
        press(grid, centre(19, column)); // the last row is strip 3
        release(grid, centre(19, column));
        EXPECT_EQ(get("MonMtrxStripMixOn", 3, output), 1) << column;
    }
    lockMainMonitor(grid);
    EXPECT_EQ(grid->isLockPoint(16), 2);
    EXPECT_EQ(grid->isLockPoint(15), 0);
}

TEST_F(MatrixControllerTest, InterruptionEndsADragWithoutAMenu)
{
    MatrixController* grid = monitorGrid(40, 36);
    QSignalSpy rows(grid, &MatrixController::selectMatrixInRange);
    press(grid, centre(2, 4), Qt::RightButton);
    move(grid, centre(5, 6), Qt::RightButton);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().at(0).toInt(), 2);
    EXPECT_EQ(rows.last().at(1).toInt(), 5);
    emit m_window->interrupted();
    EXPECT_FALSE(grid->isDragging());
    MenuPick pick(QStringLiteral("On"));
    release(grid, centre(5, 6), Qt::RightButton);
    processEvents();
    EXPECT_FALSE(pick.seen());
    EXPECT_TRUE(matrixCalls().empty());
}

class LevelEditorTest : public MatrixControllerTest
{
protected:
    // Opens the send-level editor on input 3, output 5 (switched on, level -10.0 dB) as its menu entry does.
    // (The entry itself is not used here: the offscreen platform deactivates the window under a closing
    // pop-up, which a real window system does not.)
    MatrixController* openEditor()
    {
        MatrixController* grid = monitorGrid(40, 36);
        set("MonMtrxMatrxinOn", 3, 5, 1);
        set("MonMtrxMatrxinMixLevel", 3, 5, -100);
        m_model->clearCalls();
        move(grid, centre(3, 5), Qt::NoButton);
        grid->editSendLevel();
        processEvents();
        return grid;
    }
    int levelWrites() const
    {
        int n = 0;
        for (const auto& call : m_model->calls("setValue")) {
            n += call.ints.at(0) == addr("MonMtrxMatrxinMixLevel") ? 1 : 0;
        }
        return n;
    }
    // Runs a pop-up and closes it from inside its loop. Its window is given the tool-tip type, which the
    // offscreen platform does not activate, so the main window stays active around it as under a real
    // window system (offscreen otherwise deactivates it when the pop-up closes).
    static void runPopUp(QMenu* menu)
    {
        menu->winId();
        menu->windowHandle()->setFlags(Qt::ToolTip);
        // What the pop-up's opening queued runs while it is open, as it would while the user looks at it.
        QTimer::singleShot(0, menu, [menu] {
            QCoreApplication::sendPostedEvents();
            menu->close();
        });
        menu->exec(QPoint(2, 2));
    }
    static void key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

TEST_F(LevelEditorTest, EachEndingWritesAtMostOnce)
{
    struct Case
    {
        const char* name;
        std::function<void(MatrixController*, MonMatrixTextEdit*)> end;
        int writes;
        bool visibleAfter;
    } cases[] = {
        {"Escape", [](MatrixController*, MonMatrixTextEdit* e) { key(e, Qt::Key_Escape); }, 0, false},
        {"Return", [](MatrixController*, MonMatrixTextEdit* e) { key(e, Qt::Key_Return); }, 1, false},
        {"focus to another widget", [](MatrixController* g, MonMatrixTextEdit*) { g->setFocus(); }, 1, false},
        {"its own context menu",
         [](MatrixController*, MonMatrixTextEdit* e) {
             QMenu* menu = e->createStandardContextMenu();
             runPopUp(menu);
             delete menu;
         },
         0, true},
        {"another pop-up",
         [](MatrixController* g, MonMatrixTextEdit*) {
             QMenu menu(g);
             menu.addAction(QStringLiteral("x"));
             runPopUp(&menu);
         },
         0, false},
    };
    for (const Case& c : cases) {
        MatrixController* grid = openEditor();
        MonMatrixTextEdit* editor = grid->levelEditor();
        ASSERT_TRUE(editor->isVisible()) << c.name;
        EXPECT_EQ(editor->geometry(), QRect(5 * 25, 3 * 17, 24, 16)) << c.name;
        ASSERT_TRUE(editor->hasFocus()) << c.name;
        EXPECT_EQ(editor->text(), QStringLiteral("-10.0")) << c.name;
        EXPECT_TRUE(grid->isEditing()) << c.name;
        editor->setText(QStringLiteral("-6.5"));
        c.end(grid, editor);
        processEvents();
        EXPECT_EQ(levelWrites(), c.writes) << c.name;
        EXPECT_EQ(get("MonMtrxMatrxinMixLevel", 3, 5), c.writes != 0 ? -65 : -100) << c.name;
        EXPECT_EQ(editor->isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(grid->isEditing(), c.visibleAfter) << c.name;
        // While the editor is open a press on the grid only ends the edit.
        if (c.visibleAfter) {
            press(grid, centre(8, 8));
            EXPECT_EQ(get("MonMtrxMatrxinOn", 8, 8), 0) << c.name;
        }
        m_host.reset();
        processEvents();
    }
}

TEST_F(LevelEditorTest, TextsTheFormatterRefusesLeaveTheLevel)
{
    for (const char* typed : {"abc", "1e400", "nan", ""}) {
        MatrixController* grid = openEditor();
        ASSERT_TRUE(grid->levelEditor()->isVisible()) << typed;
        grid->levelEditor()->setText(QString::fromLatin1(typed));
        key(grid->levelEditor(), Qt::Key_Return);
        processEvents();
        EXPECT_EQ(get("MonMtrxMatrxinMixLevel", 3, 5), -100) << typed;
        EXPECT_FALSE(grid->levelEditor()->isVisible()) << typed;
        m_host.reset();
        processEvents();
    }
}

} // namespace
