/*
 * Builds the speaker matrix view. It holds 32 input row widgets, stacked at a 17-pixel pitch
 * beside a 32 by 32 MatrixController grid, plus output heads that it looks up in the form by
 * object name. The view observes the sample-rate index, each set's format and process switch, and
 * each line's in-patch and output label. updateValue, re-posted to the view's own thread through
 * the queued _updateValue, routes them to refreshView (16 or 32 lines), updateSpeakerMatrixOut
 * (set letters and names) or a grid repaint. The MatrixSelectionView overrides expose the rows and
 * their source buttons for range selection and open the multi-source menu for a range. Every
 * registration made in the constructor is undone in the destructor.
 */
#include "SpeakerMatrixView.h"

#include <QThread>

#include "EditorWindow.h"
#include "MatrixAddress.h"
#include "MatrixController.h"
#include "SpeakerMatrixInWidget.h"
#include "TextLabelController.h"
#include "VeskMemAPI.h"
#include "ui_SpeakerMatrixView.h"

namespace A = MatrixAddress;

namespace {

// Address of the speaker matrix output labels. It is observed once per output and matched in
// updateValue.
constexpr int SpProcMtrxOutLabel = 137;

} // namespace

SpeakerMatrixView::SpeakerMatrixView(EditorWindow* window, VeskMemAPI* memAPI)
    : MatrixSelectionView(window, memAPI)
    , m_pUi(new Ui_SpeakerMatrixView)
{
    m_pUi->setupUi(this);
    // Row i sits at y = 173 + 17 * i and is 16 pixels tall, leaving a one-pixel gap. Row 31 spans
    // 700..715, the last line of inArea below.
    for (int i = 0; i < 32; ++i) {
        m_inWidgets.append(
            new SpeakerMatrixInWidget(i, QRect(12, 173 + 17 * i, 426, 16), this, window, memAPI));
    }
    installRowFilters();
    // The grid starts at the right edge of the rows (12 + 426) and level with the first row.
    m_pMatrixController = new MatrixController(QPoint(439, 173), 32, 32, this, window, memAPI);
    m_pMatrixController->setMatrixType(1);
    m_pMatrixController->setOnAddress(A::SpProcMtrxInPatch);
    m_pMatrixController->setLevelAddress(0);
    m_pMatrixController->setRightButtonEnabled(true);
    m_pMatrixController->setCellMenuEnabled(true);
    // Must run before refreshView, which indexes the output lists this fills.
    setupSpeakerMatrixOut();
    auto* inArea = new MatrixBandArea(this, QRect(12, 173, 426, 543), true);
    auto* outArea = new MatrixBandArea(this, QRect(439, 12, 799, 160), false);
    connect(m_pMatrixController, &MatrixController::selectMatrixInRange, this, &SpeakerMatrixView::selectIn);
    connect(m_pMatrixController, &MatrixController::selectMatrixOutRange, this,
            &SpeakerMatrixView::selectOut);
    if (window != nullptr) {
        connect(window, &EditorWindow::interrupted, this, &SpeakerMatrixView::cancelMultiSelect);
    }
    // m_fsIndex starts at -1, so this first call applies the line count unless the stored rate
    // index is itself -1.
    refreshView();
    memAPI->registerValueObserver(this, A::DevFsInfo, 0, 0);
    for (int set = 0; set < 4; ++set) {
        memAPI->registerValueObserver(this, A::SpProcFormat, set, 0);
        memAPI->registerValueObserver(this, A::SpProcProcess, set, 0);
    }
    // Needed here because refreshView rewrites the heads only when the rate falls from a high
    // index to a low one, which cannot happen from the starting -1.
    updateSpeakerMatrixOut();
    connect(this, &SpeakerMatrixView::_updateValue, this, &SpeakerMatrixView::updateValue,
            Qt::QueuedConnection);
    setObserver(true);
    createSelection(this, inArea, outArea);
}

SpeakerMatrixView::~SpeakerMatrixView()
{
    // Undoes the constructor's registrations, including the per-line ones through setObserver.
    setObserver(false);
    for (int set = 0; set < 4; ++set) {
        memAPI()->unregisterValueObserver(this, A::SpProcFormat, set, 0);
        memAPI()->unregisterValueObserver(this, A::SpProcProcess, set, 0);
    }
    memAPI()->unregisterValueObserver(this, A::DevFsInfo, 0, 0);
    delete m_pUi;
}

void SpeakerMatrixView::setupSpeakerMatrixOut()
{
    for (int n = 1; n <= 32; ++n) {
        // Object names are numbered from 1, so list entry j holds the widgets named j + 1.
        m_outWidgets.append(findChild<QWidget*>(QStringLiteral("m_pSMatrixOut_%1").arg(n)));
        m_outNameLabels.append(findChild<TextLabelController*>(QStringLiteral("m_SMOutName_%1").arg(n)));
        m_outSpeakerLabels.append(
            findChild<TextLabelController*>(QStringLiteral("m_pSMOutSpeaker_%1").arg(n)));
    }
    for (int j = 16; j < 32; ++j) {
        HiddenSMatrixOut(m_outWidgets[j]);
    }
}

// Covers the in-patch and output-label addresses of all 32 lines. Unregistering goes in reverse
// order.
void SpeakerMatrixView::setObserver(bool on)
{
    for (int i = 0; i < 32; ++i) {
        if (on) {
            memAPI()->registerValueObserver(this, A::SpProcMtrxInPatch, i, 0);
            memAPI()->registerValueObserver(this, SpProcMtrxOutLabel, i, 0);
        } else {
            memAPI()->unregisterValueObserver(this, SpProcMtrxOutLabel, i, 0);
            memAPI()->unregisterValueObserver(this, A::SpProcMtrxInPatch, i, 0);
        }
    }
}

void SpeakerMatrixView::HiddenSMatrixOut(QWidget* head)
{
    // Hides only at rate indexes above 3, and only a head that is currently visible.
    if (m_fsIndex > 3 && head->isVisible()) {
        head->setHidden(true);
    }
}

void SpeakerMatrixView::updateMatrixController()
{
    m_pMatrixController->update();
}

void SpeakerMatrixView::refreshView()
{
    const int fs = memAPI()->getValue(A::DevFsInfo, 0, 0, nullptr);
    // A repeated notification with the same rate leaves the rows, heads and grid untouched.
    if (fs == m_fsIndex) {
        return;
    }
    const int old = m_fsIndex;
    m_fsIndex = fs;
    // Example: rate index 4 shows rows and heads 0..15, hides 16..31 and shrinks the grid to 16 by
    // 16. Only rows left visible have their source text refreshed.
    const int n = fs > 3 ? 16 : 32;
    for (int i = 0; i < 32; ++i) {
        const bool shown = i < n;
        m_inWidgets[i]->setVisible(shown);
        m_outWidgets[i]->setVisible(shown);
        m_outSpeakerLabels[i]->setVisible(shown);
        if (shown) {
            m_inWidgets[i]->updateSpSource();
        }
    }
    m_pMatrixController->refreshView(n, n);
    // When the rate drops from 4 or above to 3 or below, the heads become visible again and their
    // letters and names are rebuilt.
    if (old >= 4 && fs <= 3) {
        updateSpeakerMatrixOut();
    }
}

// Packs the outputs of sets A to D in order, skipping sets whose process switch is 0 or whose
// format count is not positive. Example: A on with 6, B off, C on with 4 gives heads 0..5 "A" and
// 6..9 "C", while 10..31 get an empty letter. Filling stops at 32 heads.
void SpeakerMatrixView::updateSpeakerMatrixOut()
{
    static const char* const kLetters[] = {"A", "B", "C", "D"};
    int next = 0;
    for (int set = 0; set < 4; ++set) {
        const int count = memAPI()->getValue(A::SpProcFormat, set, 0, nullptr);
        if (memAPI()->getValue(A::SpProcProcess, set, 0, nullptr) == 0 || count <= 0 || next > 31) {
            continue;
        }
        for (int k = 0; k < count && next < 32; ++k, ++next) {
            if (!m_outWidgets[next]->isVisible()) {
                m_outWidgets[next]->show();
            }
            m_outSpeakerLabels[next]->setString(QString::fromLatin1(kLetters[set]));
        }
    }
    for (int j = next; j < 32; ++j) {
        m_outSpeakerLabels[j]->setString(QString());
    }
    // Every head's name is rewritten, not only those of filled heads.
    for (int j = 0; j < 32; ++j) {
        m_outNameLabels[j]->setString(getSpMatrixOutLabel(j, memAPI(), false));
    }
}

void SpeakerMatrixView::updateValue(int address, int x, int y)
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue(address, x, y);
        return;
    }
    switch (address) {
    case A::DevFsInfo:
        // The selection is dropped before the line count can change, so no selected range refers
        // to rows that refreshView then hides.
        cancelMultiSelect();
        refreshView();
        break;
    case A::SpProcFormat:
    case A::SpProcProcess:
        updateSpeakerMatrixOut();
        break;
    case SpProcMtrxOutLabel:
        // Bounds the output index before it indexes the label list.
        if (x >= 0 && x < 32) {
            m_outNameLabels[x]->setString(getSpMatrixOutLabel(x, memAPI(), false));
        }
        break;
    case A::SpProcMtrxInPatch:
        m_pMatrixController->update();
        break;
    default:
        break;
    }
}

QWidget* SpeakerMatrixView::lineRow(int line) const
{
    return m_inWidgets.at(line);
}

QAbstractButton* SpeakerMatrixView::lineButton(int line) const
{
    return m_inWidgets.at(line)->sourceButton();
}

int SpeakerMatrixView::lineCount() const
{
    // Mirrors the line count used in refreshView: 16 above rate index 3, otherwise 32.
    return m_fsIndex > 3 ? 16 : 32;
}

// The rows are placed directly on the view, so the position passes through unchanged and the call
// always succeeds.
bool SpeakerMatrixView::toRowPlane(const QPoint& viewPos, QPoint* rowPos) const
{
    *rowPos = viewPos;
    return true;
}

void SpeakerMatrixView::openRangeMenu(int lo, int count, QAbstractButton* button)
{
    // With no window the menu is opened with Administrator rights, as in the row widgets.
    const bool administrator = window() == nullptr || window()->userType() == EditorWindow::Administrator;
    multiSelectSpeakerSource(this, lo, count, button, memAPI(), false, administrator);
}
