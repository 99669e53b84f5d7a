/*
 * A grid widget that shows patch points and edits them through VeskMemAPI. Pixel positions become
 * row-major cell indices of kPitchX by kPitchY pixels, and getAddressXY turns an index into the
 * (row, output) pair the memory API takes. Channel-strip rows at the bottom use separate on,
 * select and level addresses. lockRule decides per column whether a cell is fully locked (1) or
 * level-only (2). A right-drag selects from m_anchor to m_pointer, and a context menu then applies
 * a range through setMatrix. After each menu, an operation lock ignores presses for one timer
 * tick. Most state changes end in selectMatrixRange, which reports the range under the pointer to
 * the headers.
 */
#include "MatrixController.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>
#include <cstdlib>

#include "EditorWindow.h"
#include "MatrixAddress.h"
#include "MonMatrixTextEdit.h"

namespace {

constexpr int kVisibleRows = 32; // rows the monitor view's scroll area shows at once

} // namespace

MatrixController::MatrixController(const QPoint& position, int rows, int columns, QWidget* parent,
                                   EditorWindow* window, VeskMemAPI* api)
    : QWidget(parent)
    , m_onColor(QStringLiteral("#aa89be"))
    , m_lockedOnColor(QStringLiteral("#55455f"))
    , m_offColor(QStringLiteral("#333333"))
    , m_cueOnColor(QStringLiteral("#13b5b1"))
    , m_cueLockedOnColor(QStringLiteral("#13b5b1"))
    , m_cueOffColor(QStringLiteral("#023e40"))
    , m_cueLockedOffColor(QStringLiteral("#023e40"))
    , m_overlayColor(QStringLiteral("#332108"))
    , m_window(window)
    , m_api(api)
{
    // Clamping to at least one row and column keeps every later division and modulo by m_columns
    // defined.
    m_rows = std::max(rows, 1);
    m_columns = std::max(columns, 1);
    m_cells = m_rows * m_columns;
    move(position);
    // Each pitch includes a one-pixel gap that the last cell lacks. That is why getPointToMatrixNo
    // recovers the column count as (width()+1)/kPitchX.
    resize(m_columns * kPitchX - 1, m_rows * kPitchY - 1);
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, backgroundRole(), QBrush(QColor(QStringLiteral("#878888"))));
    }
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    QFont font = this->font();
    font.setPointSize(7);
    setFont(font);
    m_fs = m_api->getValue(MatrixAddress::DevFsInfo, 0, 0, nullptr);

    m_editor = new MonMatrixTextEdit(this, m_api);
    m_editor->hide();
    // Queued, so editFinish runs from the event loop after the emitter has returned rather than
    // inside its signal.
    connect(m_editor, &QLineEdit::editingFinished, this, &MatrixController::editFinish, Qt::QueuedConnection);
    if (m_window != nullptr) {
        // An interruption from the window ends a drag selection in progress.
        connect(m_window, &EditorWindow::interrupted, this, &MatrixController::cancelDragSelect);
    }
}

MatrixController::~MatrixController() = default;

void MatrixController::refreshView(int rows, int columns)
{
    m_rows = std::max(rows, 1);
    m_columns = std::max(columns, 1);
    m_cells = m_rows * m_columns;
    resize(m_columns * kPitchX - 1, m_rows * kPitchY - 1);
    m_fs = m_api->getValue(MatrixAddress::DevFsInfo, 0, 0, nullptr);
    // This is the only place m_stripRows is set, so strip handling follows the sample-rate info
    // read here.
    m_stripRows = m_fs < 4 ? 8 : 4;
    update();
    selectMatrixRange();
}

void MatrixController::setOnColor(const QColor& on, const QColor& lockedOn)
{
    m_onColor = on;
    m_lockedOnColor = lockedOn;
}

// Unlike refreshView, this leaves m_cells, the widget size and m_stripRows as they were.
void MatrixController::changeMatrixNums(int rows, int columns)
{
    m_rows = std::max(rows, 1);
    m_columns = std::max(columns, 1);
    update();
    selectMatrixRange();
}

// --- Model ---

int MatrixController::outputIndex(int column) const
{
    // With m_fs of 4 or more, column 20 maps to output 36 and column 10 stays 10.
    return column < 16 || m_fs < 4 ? column : column + 16;
}

int MatrixController::stripIndex(int row) const
{
    // Strip rows are the last m_stripRows rows. With 40 rows and 8 strip rows, row 35 is strip 3.
    return row - (m_rows - m_stripRows);
}

bool MatrixController::isChStrip(int index) const
{
    return isMonitor() && m_stripRows > 0 && index >= 0 && index >= (m_rows - m_stripRows) * m_columns;
}

// x receives the row; y receives the output after the column remap.
void MatrixController::getAddressXY(int index, int* x, int* y) const
{
    *x = index / m_columns;
    *y = outputIndex(index % m_columns);
}

int MatrixController::getPatch(int index) const
{
    if (index < 0 || index >= m_cells) {
        return 0;
    }
    int row = 0;
    int y = 0;
    getAddressXY(index, &row, &y);
    if (isChStrip(index)) {
        const int strip = stripIndex(row);
        // An unpatched strip cell reads 0. A patched one reads its select value plus one, so 1..3
        // match the Mono, L and R menu entries.
        if (m_api->getValue(m_stripOnAddress, strip, y, nullptr) == 0) {
            return 0;
        }
        return m_api->getValue(m_stripSelectAddress, strip, y, nullptr) + 1;
    }
    return m_api->getValue(m_onAddress, row, y, nullptr);
}

void MatrixController::setPatch(int index, int value)
{
    if (index < 0 || index >= m_cells || isLockPoint(index) != 0) {
        return;
    }
    int row = 0;
    int y = 0;
    getAddressXY(index, &row, &y);
    if (isChStrip(index)) {
        const int strip = stripIndex(row);
        // Value 0 only clears the on flag and keeps the stored selection. A value n sets on and
        // select n-1.
        m_api->setValue(m_stripOnAddress, strip, y, value != 0 ? 1 : 0);
        if (value != 0) {
            m_api->setValue(m_stripSelectAddress, strip, y, value - 1);
        }
        return;
    }
    m_api->setValue(m_onAddress, row, y, value);
}

// A first click on a strip cell toggles only its on flag, so the stored Mono/L/R choice survives.
void MatrixController::setFirstPatch(int index, int on)
{
    if (isChStrip(index)) {
        setChStripFirstPatch(index, on);
        return;
    }
    setPatch(index, on);
}

void MatrixController::setChStripFirstPatch(int index, int on)
{
    if (!isChStrip(index) || index >= m_cells || isLockPoint(index) != 0) {
        return;
    }
    int row = 0;
    int y = 0;
    getAddressXY(index, &row, &y);
    m_api->setValue(m_stripOnAddress, stripIndex(row), y, on);
}

MatrixController::LockRule MatrixController::lockRule() const
{
    LockRule rule;
    // Outside the monitor, no window or an administrator means no locks. Otherwise the formats of
    // the active sets are summed into leading locked columns.
    if (!isMonitor()) {
        if (m_window == nullptr || m_window->userType() == EditorWindow::Administrator) {
            return rule;
        }
        for (int set = 0; set < 4; ++set) {
            if (m_api->getValue(MatrixAddress::SpProcProcess, set, 0, nullptr) != 0) {
                rule.lockedColumns += m_api->getValue(MatrixAddress::SpProcFormat, set, 0, nullptr);
            }
        }
        return rule;
    }
    bool anyFormat = false;
    for (int x = 0; x < 8 && !anyFormat; ++x) {
        anyFormat = m_api->getValue(MatrixAddress::MonMtrxMainMonSourceFormat, x, 0, nullptr) != 0 ||
                    m_api->getValue(MatrixAddress::MonMtrxCueOutFormat, x, 0, nullptr) != 0;
    }
    // The monitor locks nothing until some main-monitor source or cue output format is set and
    // main-monitor outputs exist. Then those outputs lock fully, and columns from 32 (or 16)
    // become level-only.
    if (!anyFormat || m_mainMonitorOuts == 0) {
        return rule;
    }
    rule.lockedColumns = m_mainMonitorOuts;
    rule.levelOnlyFrom = m_fs < 4 ? 32 : 16;
    return rule;
}

int MatrixController::lockOf(const LockRule& rule, int column)
{
    // Full locks are tested first. With 4 locked columns and level-only from 16, column 2 gives 1,
    // column 20 gives 2 and column 8 gives 0.
    if (column < rule.lockedColumns) {
        return 1;
    }
    if (rule.levelOnlyFrom >= 0 && column >= rule.levelOnlyFrom) {
        return 2;
    }
    return 0;
}

int MatrixController::isLockPoint(int index) const
{
    // An index of -1 is column -1: locked whenever the leading locked block is not empty.
    return lockOf(lockRule(), index < 0 ? -1 : index % m_columns);
}

int MatrixController::isCuePoint(int index) const
{
    // The result is a bit mask. Bit 1 marks columns 0 and 1 while a cue is active; bit 2 marks the
    // headphone pair at 34/35 (or 18/19).
    if (!isMonitor() || index < 0) {
        return 0;
    }
    const int column = index % m_columns;
    int mask = 0;
    if (m_cueActive && (column == 0 || column == 1)) {
        mask |= 1;
    }
    const int headphone = m_fs < 4 ? 34 : 18;
    if (m_hpCueActive && (column == headphone || column == headphone + 1)) {
        mask |= 2;
    }
    return mask;
}

// --- Geometry ---

int MatrixController::getPointToMatrixNo(const QPoint& point) const
{
    // Edges are exclusive, so a point on x 0, y 0, or the far borders maps to -1.
    if (point.x() <= 0 || point.x() >= width() || point.y() <= 0 || point.y() >= height()) {
        return -1;
    }
    // The column count comes from the widget width rather than m_columns. The two agree only while
    // the size matches the last resize.
    const int columns = (width() + 1) / kPitchX;
    return columns * (point.y() / kPitchY) + point.x() / kPitchX;
}

bool MatrixController::getPointToRect(const QPoint& point, QRect* rect) const
{
    const int index = getPointToMatrixNo(point);
    if (index < 0) {
        return false;
    }
    const int columns = (width() + 1) / kPitchX;
    *rect = QRect((index % columns) * kPitchX, (index / columns) * kPitchY, kCellWidth, kCellHeight);
    return true;
}

void MatrixController::getMatrixNoToQPoint(int index, QPoint* point, bool centre) const
{
    const int row = index / m_columns;
    const int column = index % m_columns;
    *point = centre ? QPoint(column * kPitchX + 13, row * kPitchY + 9)
                    : QPoint(column * kPitchX + 1, row * kPitchY + 1);
}

int MatrixController::getReleaseLines(int a, int b, int c, int d)
{
    // Returns the smaller of the two spans, the same rule multiSelect uses for its diagonal
    // length.
    return std::min(std::abs(b - a), std::abs(d - c));
}

void MatrixController::visibleBand(int* top, int* bottom) const
{
    *top = parentWidget() != nullptr ? std::abs(parentWidget()->y()) : 0;
    *bottom = m_rows * kPitchY - 1;
    if (m_rows > kVisibleRows) {
        *bottom = std::min(*bottom, *top + kVisibleRows * kPitchY);
    }
}

// Only the monitor view is clamped. A y above or below the visible band moves to its edge, and the
// return value tells whether it moved.
bool MatrixController::adjustReleasePoint(QPoint& point) const
{
    if (!isMonitor()) {
        return false;
    }
    int top = 0;
    int bottom = 0;
    visibleBand(&top, &bottom);
    if (point.y() < top) {
        point.setY(top);
        return true;
    }
    if (point.y() > bottom) {
        point.setY(bottom - 1);
        return true;
    }
    return false;
}

QScrollArea* MatrixController::scrollArea() const
{
    QWidget* content = parentWidget();
    QWidget* viewport = content != nullptr ? content->parentWidget() : nullptr;
    // The scroll area is three parents up: content, then viewport, then the QScrollArea. The
    // result is null when the grid is not inside one.
    return viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

// --- Commands ---

void MatrixController::applyMatrix(VeskMemAPI::MatrixSetType set, int firstRow, int firstColumn, int lastRow,
                                   int lastColumn)
{
    m_api->setMatrix(static_cast<VeskMemAPI::MatrixType>(m_matrixType), set, firstRow, firstColumn, lastRow,
                     lastColumn);
}

bool MatrixController::blockCorners(int* lo, int* hi) const
{
    const int c = getPointToMatrixNo(m_pointer);
    // No block exists when the pointer's cell equals the anchor or when either end lies outside
    // the grid.
    if (c == m_anchor || c < 0 || c >= m_cells || m_anchor < 0 || m_anchor >= m_cells) {
        return false;
    }
    *lo = std::min(m_anchor, c);
    *hi = std::max(m_anchor, c);
    return true;
}

void MatrixController::multiSelect(const QPoint& point)
{
    if (isMonitor()) {
        int top = 0;
        int bottom = 0;
        visibleBand(&top, &bottom);
        // On the monitor, a pointer outside the visible band assigns nothing.
        if (point.y() < top || point.y() > bottom) {
            return;
        }
    }
    const int c = getPointToMatrixNo(point);
    if (c == m_anchor || c < 0 || c >= m_cells || m_anchor < 0 || m_anchor >= m_cells) {
        return;
    }
    const int lo = std::min(m_anchor, c);
    const int hi = std::max(m_anchor, c);
    const int r1 = lo / m_columns;
    const int c1 = lo % m_columns;
    const int r2 = hi / m_columns;
    const int c2 = hi % m_columns;
    // Quick Assign covers a line of cells. A single row or column gives a straight run. Otherwise
    // it is a diagonal of n+1 cells, where n is the smaller span. Example: anchor (2,3) and
    // pointer (5,7) give n = 3, from (2,3) to (5,7). The later branches start the diagonal from
    // the lower cell, stepping left or right to match the column order.
    const int n = std::min(r2 - r1, std::abs(c2 - c1));
    int a = r1;
    int b = c1;
    int d = r1;
    int e = c2;
    if (r1 == r2) {
        // one row: every column between the two cells
    } else if (c1 == c2) {
        d = r2;
        e = c1;
    } else if (c > m_anchor) {
        d = r1 + n;
    } else if (c2 > c1) {
        a = r2 - n;
        b = c2 - n;
        d = r2;
    } else {
        a = r2 - n;
        b = c2 + n;
        d = r2;
    }
    applyMatrix(VeskMemAPI::MatrixSetType::QuickAssign, a, b, d, e);
}

void MatrixController::all(bool on)
{
    // The pointer is clamped first, so a drag released beyond the scrolled edge uses the last
    // visible row.
    adjustReleasePoint(m_pointer);
    int lo = 0;
    int hi = 0;
    if (!blockCorners(&lo, &hi)) {
        return;
    }
    const int c1 = lo % m_columns;
    const int c2 = hi % m_columns;
    // On and Off fill the whole rectangle. Anchor (2,7) and pointer (5,3) cover rows 2..5 and
    // columns 3..7.
    applyMatrix(on ? VeskMemAPI::MatrixSetType::On : VeskMemAPI::MatrixSetType::Off, lo / m_columns,
                std::min(c1, c2), hi / m_columns, std::max(c1, c2));
}

void MatrixController::quickAssign()
{
    multiSelect(m_pointer);
}

void MatrixController::allOn()
{
    all(true);
}

void MatrixController::allOff()
{
    all(false);
}

void MatrixController::csMonoAssign()
{
    // Values 1..3 are the Mono, L and R encodings that getPatch returns for strip cells.
    if (m_anchor >= 0) {
        setPatch(m_anchor, 1);
    }
}

void MatrixController::csLAssign()
{
    if (m_anchor >= 0) {
        setPatch(m_anchor, 2);
    }
}

void MatrixController::csRAssign()
{
    if (m_anchor >= 0) {
        setPatch(m_anchor, 3);
    }
}

void MatrixController::editSendLevel()
{
    const int c = getPointToMatrixNo(m_pointer);
    // Level-only cells (lock 2) can still open the level editor; only full locks are refused.
    if (c < 0 || c >= m_cells || !isMonitor() || isLockPoint(c) == 1) {
        return;
    }
    if (getPatch(c) != 0) {
        int row = 0;
        int y = 0;
        getAddressXY(c, &row, &y);
        // The editor is placed over the cell. Strip cells edit the strip level address with the
        // strip number as x.
        m_editor->setGeometry((c % m_columns) * kPitchX, row * kPitchY, kCellWidth, kCellHeight);
        if (isChStrip(c)) {
            m_editor->setAddress(m_stripLevelAddress, stripIndex(row), y);
        } else {
            m_editor->setAddress(m_levelAddress, row, y);
        }
        m_editor->selectAll();
        m_editor->raise();
        m_editor->show();
        m_editor->setFocus();
        m_editing = true;
    }
    update();
    selectMatrixRange();
}

void MatrixController::editFinish()
{
    if (m_editor->isVisible()) {
        // A pop-up leaves the focus widget in place but ends the edit without committing it.
        const bool focused = m_editor->hasFocus() && QApplication::activePopupWidget() == nullptr;
        // Hidden before the focus comes back here, so the editor's own focus loss does not write again.
        m_editor->hide();
        if (focused) {
            m_editor->updateValue();
            setFocus();
        }
    }
    m_editing = false;
}

void MatrixController::cancelDragSelect()
{
    if (!m_dragging) {
        return;
    }
    killLocalTimer(&m_scrollTimer);
    m_dragging = false;
    m_rangeValid = false;
    m_outside = false;
    update();
    selectMatrixRange();
    m_anchor = -1;
}

// --- Interaction ---

void MatrixController::mousePressEvent(QMouseEvent* event)
{
    // Presses are ignored while the editor is open or during the lock tick after a menu.
    if (m_operationLock || m_editing) {
        return;
    }
    const QPoint pos = event->localPos().toPoint();
    const int i = getPointToMatrixNo(pos);
    // A press outside the grid gives index -1, which counts as locked whenever any leading column
    // is locked.
    const int lock = isLockPoint(i);
    if (lock != 0) {
        // A right press on a level-only cell still records the anchor, so its release can open the
        // Send Level menu.
        if (event->button() == Qt::RightButton && i >= 0 && lock == 2) {
            m_anchor = i;
            m_dragging = true;
        }
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (i < 0 || !m_rightSelect) {
            return;
        }
        m_anchor = i;
        m_dragging = true;
        m_pointer = m_lastPointer = pos;
        update();
        selectMatrixRange();
    } else if (event->button() == Qt::LeftButton) {
        m_pointer = m_lastPointer = pos;
        if (i >= 0) {
            m_anchor = i;
            // A left click toggles the cell: 0 becomes 1, and any patched value becomes 0.
            setFirstPatch(i, getPatch(i) == 0 ? 1 : 0);
        }
        update();
        selectMatrixRange();
    }
}

void MatrixController::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->localPos().toPoint();
    m_pointer = m_lastPointer = pos;
    if (m_dragging) {
        const int current = getPointToMatrixNo(pos);
        // A dragged range stays valid only while both its ends are unlocked.
        m_rangeValid = isLockPoint(m_anchor) == 0 && isLockPoint(current) == 0;
        if (QScrollArea* area = scrollArea()) {
            const int y = mapTo(area, pos).y();
            // The auto-scroll timer runs only while the pointer is above or below the scroll area.
            // It stops as soon as the pointer returns.
            if (y >= 0 && y < area->height()) {
                killLocalTimer(&m_scrollTimer);
            } else if (m_scrollTimer == 0) {
                m_scrollTimer = startTimer(kTimerMs, Qt::CoarseTimer);
            }
        }
    }
    if (!isMonitor()) {
        // The monitor view measures against the scroll viewport, so rows scrolled out of sight
        // count as outside. The left edge still uses the grid's own x.
        m_outside = pos.x() <= 0 || pos.x() >= width() || pos.y() <= 0 || pos.y() >= height();
    } else {
        QWidget* content = parentWidget();
        QWidget* viewport = content != nullptr ? content->parentWidget() : nullptr;
        if (viewport == nullptr) {
            m_outside = false;
        } else {
            const QPoint mapped = mapTo(viewport, pos);
            m_outside = pos.x() <= 0 || mapped.y() <= 0 || mapped.x() >= viewport->width() ||
                        mapped.y() >= viewport->height();
        }
    }
    update();
    selectMatrixRange();
}

void MatrixController::resetSelection()
{
    m_rangeValid = false;
    m_outside = false;
    m_dragging = false;
    m_anchor = -1;
    update();
    selectMatrixRange();
}

void MatrixController::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release other than a right release with right-select enabled just clears the selection.
    if (event->button() != Qt::RightButton || !m_rightSelect) {
        resetSelection();
        return;
    }
    killLocalTimer(&m_scrollTimer);
    const QPoint pos = event->localPos().toPoint();
    m_pointer = m_lastPointer = pos;
    const int g = getPointToMatrixNo(pos);
    const int k = isLockPoint(g);
    // A release on a locked cell cancels. On the monitor, a level-only cell passes only when it is
    // the cell where the press began.
    if ((!isMonitor() && k != 0) || (isMonitor() && (k == 1 || (k == 2 && g != m_anchor)))) {
        m_dragging = false;
        m_rangeValid = false;
        m_outside = false;
        update();
        selectMatrixRange();
        m_anchor = -1;
        return;
    }
    // Releasing on the press cell is a single-cell click, so it does not count as a range.
    if (g == m_anchor) {
        m_rangeValid = false;
    }
    const QPoint global = event->globalPos();
    // Only one menu opens per release. The range menu comes first, then the strip assignment menu,
    // then Send Level for a patched monitor cell.
    if (m_menusEnabled && m_rangeValid && !m_outside) {
        if (g >= 0) {
            auto* menu = new QMenu(this);
            menu->addAction(tr("Quick Assign"), this, &MatrixController::quickAssign);
            menu->addAction(tr("On"), this, &MatrixController::allOn);
            menu->addAction(tr("Off"), this, &MatrixController::allOff);
            execMenu(menu, global);
        }
    } else if (isChStrip(m_anchor) && !m_outside && isLockPoint(m_anchor) == 0) {
        const int current = getPatch(m_anchor);
        auto* menu = new QMenu(this);
        const QString names[] = {tr("Mono"), tr("L"), tr("R")};
        void (MatrixController::*handlers[])() = {&MatrixController::csMonoAssign,
                                                  &MatrixController::csLAssign, &MatrixController::csRAssign};
        for (int n = 0; n < 3; ++n) {
            QAction* action = menu->addAction(names[n], this, handlers[n]);
            // The entry matching the stored selection is checked. An unpatched strip cell shows no
            // check and no Send Level entry.
            if (current == n + 1) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
        if (current != 0) {
            menu->addSeparator();
            menu->addAction(tr("Send Level"), this, &MatrixController::editSendLevel);
        }
        execMenu(menu, global);
    } else if (m_menusEnabled && g == m_anchor && getPatch(g) != 0 && !m_outside && isMonitor()) {
        auto* menu = new QMenu(this);
        menu->addAction(tr("Send Level"), this, &MatrixController::editSendLevel);
        execMenu(menu, global);
    }
    resetSelection();
}

void MatrixController::execMenu(QMenu* menu, const QPoint& globalPos)
{
    if (m_window != nullptr) {
        menu->setFont(m_window->menuFont());
    }
    // exec blocks until the menu closes. The guard deletes the menu only if it still exists.
    QPointer<QMenu> guard(menu);
    m_menuOpen = true;
    menu->exec(globalPos);
    // Starts the operation lock, so presses during the next timer tick after the menu closes are
    // ignored.
    onOperationLockTimer();
    delete guard.data();
    // (-1,-1) lies outside the grid, so the following report sends empty ranges.
    m_pointer = QPoint(-1, -1);
    resetSelection();
}

void MatrixController::onOperationLockTimer()
{
    m_menuOpen = false;
    // Killing first means a repeated call restarts the lock period instead of stacking a second
    // timer.
    killLocalTimer(&m_lockTimer);
    m_lockTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    m_operationLock = true;
}

void MatrixController::killLocalTimer(int* id)
{
    // An id of 0 means no timer. Resetting it lets later tests see that the timer has stopped.
    if (*id != 0) {
        killTimer(*id);
        *id = 0;
    }
}

void MatrixController::wheelEvent(QWheelEvent* event)
{
    // Neither a value nor the view moves under the grid.
    event->accept();
}

bool MatrixController::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter) {
        m_pointer = m_lastPointer;
    }
    // (0,0) lies on the excluded edge, so the report clears. This is skipped while a menu is open,
    // which keeps the highlight during the menu.
    if ((type == QEvent::Leave || type == QEvent::WindowDeactivate) && !m_menuOpen) {
        m_pointer = QPoint(0, 0);
        update();
        selectMatrixRange();
    }
    // Each enter or activation restarts the fade from 0, unless a fade is already running.
    if ((type == QEvent::Enter || type == QEvent::WindowActivate) && m_fadeTimer == 0) {
        m_fadeLevel = 0;
        m_fadeTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    }
    return QWidget::event(event);
}

void MatrixController::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_fadeTimer) {
        // Each tick raises the fade by kFadeStep until kFadeMax, then the timer stops.
        m_fadeLevel = std::min(m_fadeLevel + kFadeStep, kFadeMax);
        update();
        selectMatrixRange();
        if (m_fadeLevel >= kFadeMax) {
            killLocalTimer(&m_fadeTimer);
        }
    } else if (id == m_scrollTimer) {
        // The scroll timer is restarted after each tick only while the pointer stays beyond the
        // area. Each tick scrolls by one single step.
        killLocalTimer(&m_scrollTimer);
        QScrollArea* area = scrollArea();
        QScrollBar* bar = area != nullptr ? area->verticalScrollBar() : nullptr;
        if (bar == nullptr) {
            return;
        }
        const int y = mapTo(area, m_pointer).y();
        if (y < 0) {
            bar->setValue(bar->value() - bar->singleStep());
        } else if (y >= area->height()) {
            bar->setValue(bar->value() + bar->singleStep());
        } else {
            return;
        }
        m_scrollTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    } else if (id == m_lockTimer) {
        killLocalTimer(&m_lockTimer);
        m_operationLock = false;
    } else {
        QWidget::timerEvent(event);
    }
}

// --- Range report ---

void MatrixController::selectMatrixRange()
{
    // -1 marks no range. While dragging a valid range, rows and columns span from the anchor to
    // the pointer. Otherwise both ends are the single cell under the pointer.
    int f = -1;
    int l = -1;
    int fo = -1;
    int lo = -1;
    const QPoint p = m_pointer;
    const bool inside = p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height();
    if (!m_outside && inside) {
        const int current = getPointToMatrixNo(p);
        if (m_dragging && m_rangeValid && current != m_anchor && m_anchor >= 0) {
            // Rows and columns come from pixels and the widget width, the same way
            // getPointToMatrixNo computes them.
            const int columns = (width() + 1) / kPitchX;
            const int ar = m_anchor / columns;
            const int ac = m_anchor % columns;
            const int pr = p.y() / kPitchY;
            const int pc = p.x() / kPitchX;
            f = std::min(ar, pr);
            l = std::max(ar, pr);
            fo = std::min(ac, pc);
            lo = std::max(ac, pc);
        } else {
            f = l = p.y() / kPitchY;
            fo = lo = p.x() / kPitchX;
        }
    }
    // The fade is scaled to 0..255, with kFadeMax giving 255.
    const int level = m_fadeLevel * 255 / kFadeMax;
    const bool levelChanged = m_fadeLevel != m_lastLevel;
    // Each range is emitted only when it changes or when the fade level has moved since the last
    // report.
    if (f != m_inFirst || l != m_inLast || levelChanged) {
        m_inFirst = f;
        m_inLast = l;
        emit selectMatrixInRange(f, l, level);
    }
    if (fo != m_outFirst || lo != m_outLast || levelChanged) {
        m_outFirst = fo;
        m_outLast = lo;
        emit selectMatrixOutRange(fo, lo, level);
    }
    m_lastLevel = m_fadeLevel;
}
