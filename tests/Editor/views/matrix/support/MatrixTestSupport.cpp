/*
 * Builds the fixture the matrix tests share. SetUp creates the memory, an editor window on it and
 * a recording device model, connects the model and clears whatever calls that produced. The grid
 * builders put a MatrixController on a fresh host widget (dropping any earlier host), point it at
 * its item addresses and show it as the active window. The addr/get/set helpers reach items by
 * name with the "SMD_ITEM_UID_" prefix, and matrixCalls reads back what the model recorded.
 * MenuPick answers a pop-up through a zero-delay timer and keeps what it saw in state that it
 * shares with that timer.
 */
#include "MatrixTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "EditorWindow.h"
#include "MatrixController.h"
#include "PasscodeStore.h"
#include "RecordingDeviceModel.h"
#include "VeskMemAPI.h"

void MatrixTest::SetUp()
{
    GuiTest::SetUp();
    PasscodeStore::setSessionOnly(true);
    m_memory = std::make_unique<VeskMemAPI>();
    m_window = std::make_unique<EditorWindow>(m_memory.get(), nullptr);
    m_model = std::make_unique<RecordingDeviceModel>();
    m_memory->connectDeviceModel(m_model.get());
    // Events are run before the log is cleared, so calls queued while connecting are recorded and
    // then dropped, and every test starts with an empty call log.
    processEvents();
    m_model->clearCalls();
}

void MatrixTest::TearDown()
{
    // The host and the grid parented to it go first, while the window and memory the grid was
    // given still exist.
    m_host.reset();
    // Disconnected before the model is freed two lines later.
    m_memory->disconnectDeviceModel();
    m_window.reset();
    m_model.reset();
    m_memory.reset();
    GuiTest::TearDown();
}

int MatrixTest::addr(const char* name) const
{
    return m_memory->getAddress(std::string("SMD_ITEM_UID_") + name);
}

int MatrixTest::get(const char* name, int x, int y) const
{
    return m_memory->getValue(addr(name), x, y, nullptr);
}

void MatrixTest::set(const char* name, int x, int y, int value)
{
    m_memory->setValue(addr(name), x, y, value);
}

MatrixController* MatrixTest::speakerGrid(int rows, int columns)
{
    m_host = std::make_unique<QWidget>();
    // Each column takes 25 pixels and each row 17, plus a 40-pixel margin. For example, 4 rows and
    // 8 columns give 240 by 108.
    m_host->resize(columns * 25 + 40, rows * 17 + 40);
    // The host owns the grid, so the returned pointer stays valid only until the next builder call
    // or TearDown resets m_host.
    auto* grid =
        new MatrixController(QPoint(10, 10), rows, columns, m_host.get(), m_window.get(), m_memory.get());
    grid->m_matrixType = 1;
    grid->m_onAddress = addr("SpProcMtrxInPatch");
    grid->m_menusEnabled = true;
    grid->m_rightSelect = true;
    m_host->show();
    QApplication::setActiveWindow(m_host.get());
    processEvents();
    return grid;
}

MatrixController* MatrixTest::monitorGrid(int rows, int columns, int viewportHeight)
{
    m_host = std::make_unique<QWidget>();
    m_area = new QScrollArea(m_host.get());
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    // The content is one pixel shorter than rows*17. For example, 10 rows give a content height of
    // 169.
    content->resize(columns * 25 + 10, rows * 17 - 1);
    auto* grid = new MatrixController(QPoint(0, 0), rows, columns, content, m_window.get(), m_memory.get());
    m_area->setWidget(content);
    // A viewportHeight of zero or less makes the area tall enough for every row, so nothing
    // scrolls. A smaller positive height forces vertical scrolling.
    m_area->resize(columns * 25 + 30, viewportHeight > 0 ? viewportHeight : rows * 17 + 2);
    m_host->resize(m_area->size());
    grid->m_matrixType = 0;
    grid->m_onAddress = addr("MonMtrxMatrxinOn");
    grid->m_levelAddress = addr("MonMtrxMatrxinMixLevel");
    grid->m_stripOnAddress = addr("MonMtrxStripMixOn");
    grid->m_stripLevelAddress = addr("MonMtrxStripMixLevel");
    grid->m_stripSelectAddress = addr("MonMtrxStripSelectLRMono");
    grid->setOnColor(QColor(QStringLiteral("#13b5b1")), QColor(QStringLiteral("#13b5b1")));
    grid->m_menusEnabled = true;
    grid->m_rightSelect = true;
    // Called only after every address and colour above is set.
    grid->refreshView(rows, columns);
    m_host->show();
    QApplication::setActiveWindow(m_host.get());
    processEvents();
    return grid;
}

QPoint MatrixTest::centre(int row, int column)
{
    // Cells are 25 by 17 pixels and the point falls near a cell's middle. For example, row 2,
    // column 3 gives (87, 42).
    return QPoint(column * 25 + 12, row * 17 + 8);
}

std::vector<std::vector<int>> MatrixTest::matrixCalls() const
{
    std::vector<std::vector<int>> out;
    // Only setMatrix calls are kept, in the order the model received them.
    for (const auto& call : m_model->calls("setMatrix")) {
        out.push_back(call.ints);
    }
    return out;
}

// Held through a shared_ptr by both the MenuPick and the timer lambda, so it outlives whichever of
// them goes first.
struct MenuPick::State
{
    bool seen = false;
    QStringList entries;
    QString checked;
    QPoint position;
};

MenuPick::MenuPick(const QString& choice)
    : m_state(std::make_shared<State>())
{
    std::shared_ptr<State> state = m_state;
    // A zero-delay timer fires once an event loop runs. While QMenu::exec is running, that loop is
    // the menu's own, so the menu is then the active popup. If no popup is active when it fires,
    // nothing is recorded and seen stays false.
    QTimer::singleShot(0, [state, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        state->seen = true;
        state->position = menu->pos();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // If several actions are checked, the last one checked is the one kept.
            state->entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isChecked()) {
                state->checked = action->text();
            }
            // If several entries share the choice's text, the last one is chosen.
            if (!action->isSeparator() && action->text() == choice) {
                chosen = action;
            }
        }
        // No entry matched, which includes an empty choice, so the menu closes without triggering
        // anything.
        if (chosen == nullptr) {
            menu->close();
            return;
        }
        // The entry is made current and Return is pressed, so the action fires as it would from
        // the keyboard.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

MenuPick::~MenuPick() = default;

bool MenuPick::seen() const
{
    return m_state->seen;
}

QStringList MenuPick::entries() const
{
    return m_state->entries;
}

QString MenuPick::checked() const
{
    return m_state->checked;
}

QPoint MenuPick::position() const
{
    return m_state->position;
}
