/*
 * Builds and maintains the monitor matrix view. The constructor creates all 32 input rows, 8 strip
 * rows and 36 output columns once and attaches the crosspoint grid; from then on, refreshView only
 * shows, hides and moves them when the rate changes. Memory notifications arrive in updateValue,
 * which hops to the view's thread through a queued signal. Then, by address, it repaints the grid,
 * reloads output labels, retints the cue and headphone columns or rebuilds the layout. The
 * MatrixSelectionView overrides map the shared line selection onto the input rows and the scroll
 * area.
 */
#include "MonitorMatrixView.h"

#include <QScrollArea>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>

#include "EditorWindow.h"
#include "MatrixAddress.h"
#include "MatrixController.h"
#include "MatrixInWidget.h"
#include "MatrixOutWidget.h"
#include "MultiLineTextEditController.h"
#include "VeskMemAPI.h"
#include "ui_MonitorMatrixView.h"

namespace A = MatrixAddress;

namespace {

// Addresses used beside those of MatrixAddress in observed() and in the updateValue switch, where
// every case label must differ.
constexpr int MonMtrxMainMonSourceSourceLabel = 2;
constexpr int MonMtrxCueSourceLabel = 7;
constexpr int MonMtrxOutLabel = 12;
constexpr int MonMtrxSlsOutFormat = 11;

} // namespace

void NoWheelScroll::wheelEvent(QWheelEvent* event)
{
    // Accepting the event stops it from reaching the scroll area beneath.
    event->accept();
}

MonitorMatrixView::MonitorMatrixView(EditorWindow* window, VeskMemAPI* memAPI)
    : MatrixSelectionView(window, memAPI)
    , m_pUi(new Ui_MonitorMatrixView)
{
    m_pUi->setupUi(this);
    QWidget* area = m_pUi->m_pScrollMatrixArea;
    area->resize(1305, 679);
    auto* noWheel = new NoWheelScroll(area);
    noWheel->setGeometry(353, 16, 49, 664);
    for (int i = 0; i < 32; ++i) {
        // Input rows are children of the scrolled area, 16 pixels tall on a 17-pixel pitch;
        // installRowFilters needs them in m_inWidgets first.
        m_inWidgets.append(new MatrixInWidget(i, QRect(0, 17 * i, 402, 16), area, memAPI));
    }
    installRowFilters();
    for (int k = 0; k < 8; ++k) {
        // Strip rows start below all 32 input rows; refreshView moves them up when fewer inputs
        // show.
        m_chStripWidgets.append(new MatrixChStripWidget(k, QRect(0, 17 * (32 + k), 402, 16), area, memAPI));
    }
    for (int j = 0; j < 36; ++j) {
        // Output columns belong to the view, not the scrolled area, so they stay put while the
        // rows scroll; they sit on a 25-pixel pitch.
        m_outWidgets.append(new MatrixOutWidget(j, QRect(415 + 25 * j, 12, 24, 160), this, memAPI));
    }
    // The grid holds 40 rows (32 inputs plus 8 strips) by 36 columns, set right beside the
    // 402-pixel-wide rows.
    m_pMatrixController = new MatrixController(QPoint(403, 0), 40, 36, area, window, memAPI);
    MatrixController* grid = m_pMatrixController;
    grid->setMatrixType(0);
    grid->setOnAddress(A::MonMtrxMatrxinOn);
    grid->setLevelAddress(A::MonMtrxMatrxinMixLevel);
    grid->setChStripOnAddress(A::MonMtrxStripMixOn);
    grid->setChStripLevelAddress(A::MonMtrxStripMixLevel);
    grid->setChStripSelectAddress(A::MonMtrxStripSelectLRMono);
    grid->setCellMenuEnabled(true);
    grid->setRightButtonEnabled(true);
    grid->setChStripRows(8);
    grid->setOnColor(QColor(QStringLiteral("#13b5b1")), QColor(QStringLiteral("#13b5b1")));
    auto* inArea = new MatrixBandArea(area, QRect(0, 0, 402, 679), true);
    // The column band spans 36 columns of 24 pixels on a 25-pixel pitch: 35 × 25 + 24 = 899.
    auto* outArea = new MatrixBandArea(this, QRect(415, 12, 899, 160), false);
    connect(grid, &MatrixController::selectMatrixInRange, this, &MonitorMatrixView::selectIn);
    connect(grid, &MatrixController::selectMatrixOutRange, this, &MonitorMatrixView::selectOut);
    // m_fsIndex starts at -1, so this first call lays the view out for the current rate and sizes
    // the grid.
    refreshView();
    // These two observers are registered apart from setObserver's list, and the destructor removes
    // them separately.
    memAPI->registerValueObserver(this, A::DevFsInfo, 0, 0);
    memAPI->registerValueObserver(this, A::MonMtrxMainMonOutFormat, 0, 0);
    for (int k = 0; k < 8; ++k) {
        m_monitorSourceLabelEdits.append(creatMultiEditController());
        m_monitorSourceTypeLabels.append(creatTextLabelController(QStringLiteral("Monitor")));
        m_monitorSourceNoLabels.append(creatNoLabel(k));
        m_cueSourceLabelEdits.append(creatMultiEditController());
        m_cueSourceTypeLabels.append(creatTextLabelController(QStringLiteral("Cue")));
        m_cueSourceNoLabels.append(creatNoLabel(k));
    }
    updateMonitorInTypeAndNo();
    // Called directly to load the main monitor channel count into the grid before any notification
    // arrives.
    updateValue(A::MonMtrxMainMonOutFormat, 0, 0);
    // updateValue re-emits notifications that come from another thread, and because the connection
    // is queued, they run again on the view's thread.
    connect(this, &MonitorMatrixView::_updateValue, this, &MonitorMatrixView::updateValue,
            Qt::QueuedConnection);
    setObserver(true);
    for (MatrixInWidget* row : m_inWidgets) {
        row->updateMonitorInTypeAndNo(QStringLiteral("---"), 0);
    }
    // valueUpdated names no editor, so each of the 8 monitor and 8 cue editors gets a slot of its
    // own, fixed to its index.
    void (MonitorMatrixView::*monitorSlots[])() = {
        &MonitorMatrixView::changedMonitorSourceLabel1, &MonitorMatrixView::changedMonitorSourceLabel2,
        &MonitorMatrixView::changedMonitorSourceLabel3, &MonitorMatrixView::changedMonitorSourceLabel4,
        &MonitorMatrixView::changedMonitorSourceLabel5, &MonitorMatrixView::changedMonitorSourceLabel6,
        &MonitorMatrixView::changedMonitorSourceLabel7, &MonitorMatrixView::changedMonitorSourceLabel8};
    void (MonitorMatrixView::*cueSlots[])() = {
        &MonitorMatrixView::changedCueSourceLabel1, &MonitorMatrixView::changedCueSourceLabel2,
        &MonitorMatrixView::changedCueSourceLabel3, &MonitorMatrixView::changedCueSourceLabel4,
        &MonitorMatrixView::changedCueSourceLabel5, &MonitorMatrixView::changedCueSourceLabel6,
        &MonitorMatrixView::changedCueSourceLabel7, &MonitorMatrixView::changedCueSourceLabel8};
    for (int k = 0; k < 8; ++k) {
        connect(m_monitorSourceLabelEdits[k], &MultiLineTextEditController::valueUpdated, this,
                monitorSlots[k]);
        connect(m_cueSourceLabelEdits[k], &MultiLineTextEditController::valueUpdated, this, cueSlots[k]);
    }
    if (window != nullptr) {
        // A window interruption clears any line selection in progress, including the frame and the
        // press state.
        connect(window, &EditorWindow::interrupted, this, &MonitorMatrixView::cancelMultiSelect);
    }
    createSelection(area, inArea, outArea);
}

MonitorMatrixView::~MonitorMatrixView()
{
    // Unregisters the same list that setObserver(true) registered, then the two observers added in
    // the constructor.
    setObserver(false);
    memAPI()->unregisterValueObserver(this, A::MonMtrxMainMonOutFormat, 0, 0);
    memAPI()->unregisterValueObserver(this, A::DevFsInfo, 0, 0);
    delete m_pUi;
}

QVector<QPair<int, int>> MonitorMatrixView::observed() const
{
    QVector<QPair<int, int>> pairs;
    // Three addresses over 32 indices plus ten over 8 give 176 pairs, all with y 0.
    for (int address : {A::MonMtrxMatrxinOn, A::MonMtrxMatrxinMixLevel, MonMtrxOutLabel}) {
        for (int x = 0; x < 32; ++x) {
            pairs.append({address, x});
        }
    }
    for (int address :
         {A::MonMtrxMainMonSourceFormat, A::MonMtrxCueSourceFormat, MonMtrxMainMonSourceSourceLabel,
          MonMtrxCueSourceLabel, A::MonMtrxCueOutFormat, MonMtrxSlsOutFormat, A::MonMtrxCueSourceSel,
          A::MonMtrxHpCueSourceSel, A::MonMtrxStripMixOn, A::MonMtrxStripMixLevel}) {
        for (int x = 0; x < 8; ++x) {
            pairs.append({address, x});
        }
    }
    return pairs;
}

void MonitorMatrixView::setObserver(bool on)
{
    for (const auto& [address, x] : observed()) {
        if (on) {
            memAPI()->registerValueObserver(this, address, x, 0);
        } else {
            memAPI()->unregisterValueObserver(this, address, x, 0);
        }
    }
}

void MonitorMatrixView::refreshView()
{
    const int fs = memAPI()->getValue(A::DevFsInfo, 0, 0, nullptr);
    // Nothing is rebuilt while the rate stays the same, so a repeated notification costs only one
    // read.
    if (fs == m_fsIndex) {
        return;
    }
    m_fsIndex = fs;
    const bool low = fs <= 3;
    const int n = low ? 32 : 16;
    const int columns = low ? 36 : 20;
    const int rows = low ? 40 : 20;
    // At a rate index of 3 or less this gives 1305 by 679, the constructor's size; above 3 it
    // gives 905 by 339, for 16 inputs, 4 strips and 20 columns.
    m_pUi->m_pScrollMatrixArea->resize(405 + 25 * columns, 17 * rows - 1);
    for (int i = 0; i < 32; ++i) {
        m_inWidgets[i]->setVisible(i < n);
        if (i < n) {
            // Only visible rows reload their source.
            m_inWidgets[i]->updateSource();
        }
    }
    for (int k = 0; k < 8; ++k) {
        // Strips 4 to 7 show only at a rate index of 3 or less; visible strips follow directly
        // under the last input, so strip 0 sits at y 272 when 16 inputs show.
        const bool shown = k < 4 || low;
        m_chStripWidgets[k]->setVisible(shown);
        if (shown) {
            m_chStripWidgets[k]->move(0, 17 * (n + k));
        }
    }
    for (int j = 0; j < 32; ++j) {
        m_outWidgets[j]->setVisible(j < n);
    }
    for (int j = 32; j < 36; ++j) {
        m_outWidgets[j]->setVisible(true);
        // The last four columns always show and are moved to follow the ordinary outputs: with 16
        // outputs, column 32 goes to x 815 and is numbered 17.
        m_outWidgets[j]->move(415 + 25 * (n + j - 32), 12);
        m_outWidgets[j]->setIndexLabel(n + j - 32);
    }
    m_pMatrixController->refreshView(rows, columns);
}

void MonitorMatrixView::refreshOutputLabel()
{
    const int n = memAPI()->getValue(A::DevFsInfo, 0, 0, nullptr) <= 3 ? 32 : 16;
    // Only the ordinary output columns take their label from memory; the last four keep the names
    // set when they were built.
    for (int j = 0; j < n; ++j) {
        m_outWidgets[j]->updateOutputLabel();
    }
}

void MonitorMatrixView::updateOutputLabelBackGroundColor()
{
    int cue = 0;
    int headphone = 0;
    // The loop stops once both a cue format and a headphone format are found non-zero; until then,
    // a later selected source's format replaces an earlier one. Both read the cue output format at
    // the selector's index.
    for (int i = 0; i < 8 && !(cue != 0 && headphone != 0); ++i) {
        if (memAPI()->getValue(A::MonMtrxCueSourceSel, i, 0, nullptr) != 0) {
            cue = memAPI()->getValue(A::MonMtrxCueOutFormat, i, 0, nullptr);
        }
        if (memAPI()->getValue(A::MonMtrxHpCueSourceSel, i, 0, nullptr) != 0) {
            headphone = memAPI()->getValue(A::MonMtrxCueOutFormat, i, 0, nullptr);
        }
    }
    const QString tint = QStringLiteral("#023e40");
    const QString normal = QStringLiteral("#000000");
    // Columns 0 and 1 take the cue tint and widgets 34 and 35 take the headphone tint, wherever
    // refreshView has placed them.
    for (int j : {0, 1}) {
        m_outWidgets[j]->setOutputLabelBackGroundColor(cue != 0 ? tint : normal);
    }
    for (int j : {34, 35}) {
        m_outWidgets[j]->setOutputLabelBackGroundColor(headphone != 0 ? tint : normal);
    }
}

void MonitorMatrixView::updateValue(int address, int x, int y)
{
    // When called from another thread, the work is handed to the queued _updateValue connection
    // and this call does nothing more.
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    case A::MonMtrxMainMonOutFormat:
        m_pMatrixController->setMainMonitorChannels(memAPI()->getValue(address, 0, 0, nullptr));
        m_pMatrixController->update();
        refreshOutputLabel();
        break;
    case MonMtrxOutLabel:
        // Only the first 32 columns have a stored output label; other indices are ignored.
        if (x >= 0 && x < 32) {
            m_outWidgets[x]->updateOutputLabel();
        }
        break;
    case A::DevFsInfo:
        // The selection is dropped before the layout changes, since its line numbers may point at
        // rows about to be hidden.
        cancelMultiSelect();
        refreshView();
        refreshOutputLabel();
        updateMonitorInTypeAndNo();
        updateOutputLabelBackGroundColor();
        break;
    case A::MonMtrxCueOutFormat:
    case MonMtrxSlsOutFormat:
        refreshOutputLabel();
        break;
    case A::MonMtrxMatrxinMixLevel:
    case A::MonMtrxMatrxinOn:
    case A::MonMtrxStripMixLevel:
    case A::MonMtrxStripMixOn:
        m_pMatrixController->update();
        break;
    case A::MonMtrxMainMonSourceFormat:
        updateMonitorInTypeAndNo();
        m_pMatrixController->update();
        break;
    case A::MonMtrxCueSourceFormat:
        updateMonitorInTypeAndNo();
        break;
    case MonMtrxMainMonSourceSourceLabel:
    case MonMtrxCueSourceLabel:
        updateMonitorSourceLabel(address, x);
        break;
    case A::MonMtrxCueSourceSel:
    case A::MonMtrxHpCueSourceSel: {
        // A selector counts as on if any of its 8 sources is non-zero; the search stops at the
        // first such source.
        bool any = false;
        for (int k = 0; k < 8 && !any; ++k) {
            any = memAPI()->getValue(address, k, 0, nullptr) != 0;
        }
        if (address == A::MonMtrxCueSourceSel) {
            m_pMatrixController->setCueSelected(any);
        } else {
            m_pMatrixController->setHeadphoneCueSelected(any);
        }
        m_pMatrixController->update();
        updateOutputLabelBackGroundColor();
        break;
    }
    default:
        break;
    }
}

QWidget* MonitorMatrixView::lineRow(int line) const
{
    return m_inWidgets.at(line);
}

QAbstractButton* MonitorMatrixView::lineButton(int line) const
{
    return m_inWidgets.at(line)->sourceButton();
}

int MonitorMatrixView::lineCount() const
{
    // Tests the same rate index as refreshView, so it matches the rows shown; before the first
    // layout m_fsIndex is -1, and this gives 32.
    return m_fsIndex > 3 ? 16 : 32;
}

bool MonitorMatrixView::toRowPlane(const QPoint& viewPos, QPoint* rowPos) const
{
    // A line scrolled out of sight cannot be hit: the pointer must be over the scroll area.
    if (!m_pUi->m_pScrollMatrix->geometry().contains(viewPos)) {
        return false;
    }
    *rowPos = m_pUi->m_pScrollMatrixArea->mapFrom(this, viewPos);
    return true;
}

void MonitorMatrixView::openRangeMenu(int lo, int count, QAbstractButton* button)
{
    // Hands the inclusive range and the anchor button to the shared menu helper, along with this
    // view's memory.
    multiSelectMonitorSource(this, lo, count, button, memAPI());
}
