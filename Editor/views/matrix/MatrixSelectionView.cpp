/*
 * Implements the line selection and header bands that the matrix views share. Through the row
 * event filter, a right-button press on an input row, within the x span of its source button,
 * starts a selection at that line. Pointer moves then go through mouseMoveEvent and
 * moveSelectFrame, which place four one-pixel white bar widgets around the lines from the start to
 * the current one. A right release while the frame shows asks the subclass to open the range menu,
 * and the view's own release clears the state. The crosspoint grid's highlight reaches the two
 * MatrixBandArea overlays through selectIn and selectOut. createSelection must run before any
 * frame is drawn, because moveSelectFrame uses the bars without checking them.
 */
#include "MatrixSelectionView.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Distance between input rows: each row is 16 pixels tall with a one-pixel gap, so the last pixel
// of a line is kPitch * line + 15.
constexpr int kPitch = 17;
// Distance between output columns, which are 24 pixels wide, so a column band ends at kColumnPitch
// * last + 23.
constexpr int kColumnPitch = 25;
// Horizontal span, in row coordinates, that counts as a line's source button, both for pressing
// and for drawing the frame.
constexpr int kButtonLeft = 20;
constexpr int kButtonRight = 147;

} // namespace

MatrixBandArea::MatrixBandArea(QWidget* parent, const QRect& rect, bool rows)
    : QWidget(parent)
    , m_rows(rows)
{
    setGeometry(rect);
    // The band only shows what the grid highlights; clicks belong to the headers beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void MatrixBandArea::setBand(int first, int last, int level)
{
    m_first = first;
    m_last = last;
    m_level = level;
    // The values are stored even when the band is hidden, so first(), last() and level() report
    // the last request; a negative end or a level of zero or below hides the band.
    if (first < 0 || last < 0 || level <= 0) {
        hide();
        return;
    }
    // Raised so that the band is drawn over header widgets created after it.
    raise();
    show();
    update();
}

void MatrixBandArea::paintEvent(QPaintEvent*)
{
    if (m_first < 0 || m_last < 0) {
        return;
    }
    QPainter painter(this);
    // A QRect built from two corners includes both, so rows 2 to 4 give y 34 to 83, and columns 1
    // to 2 give x 25 to 73 over the full 160-pixel header height.
    const QRect band =
        m_rows ? QRect(QPoint(0, kPitch * m_first), QPoint(width() - 1, kPitch * m_last + 15))
               : QRect(QPoint(kColumnPitch * m_first, 0), QPoint(kColumnPitch * m_last + 23, 159));
    // The level is divided by four to give the alpha: a level of 200 paints white at alpha 50, and
    // levels 1 to 3 paint nothing even though the band is shown.
    painter.fillRect(band, QColor(255, 255, 255, m_level / 4));
}

MatrixSelectionView::MatrixSelectionView(EditorWindow* window, VeskMemAPI* api)
    : EditorView(window, api)
{
}

void MatrixSelectionView::createSelection(QWidget* barParent, MatrixBandArea* inArea, MatrixBandArea* outArea)
{
    m_pSelectInArea = inArea;
    m_pSelectOutArea = outArea;
    // Bars start empty and hidden; they live in the rows' parent so that moveSelectFrame can place
    // them in row coordinates.
    m_pSelectFrameTop = createBarWidget(barParent, QRect());
    m_pSelectFrameBottom = createBarWidget(barParent, QRect());
    m_pSelectFrameLeft = createBarWidget(barParent, QRect());
    m_pSelectFrameRight = createBarWidget(barParent, QRect());
}

QWidget* MatrixSelectionView::createBarWidget(QWidget* parent, const QRect& rect)
{
    auto* bar = new QWidget(parent);
    bar->setGeometry(rect);
    QPalette palette = bar->palette();
    // White in every colour group, so the frame looks the same when the window is inactive or the
    // bar is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, QBrush(Qt::white));
    }
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    bar->hide();
    return bar;
}

void MatrixSelectionView::installRowFilters()
{
    // All 32 rows get the filter whatever lineCount says, so lineRow must answer for 32 lines.
    for (int line = 0; line < 32; ++line) {
        lineRow(line)->installEventFilter(this);
    }
}

bool MatrixSelectionView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a right press with the left button not held starts a selection, and only inside the
        // source button span; a press elsewhere on the row leaves the state alone.
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            for (int line = 0; line < 32; ++line) {
                if (watched != lineRow(line)) {
                    continue;
                }
                const int x = mouse->localPos().toPoint().x();
                if (x >= kButtonLeft && x <= kButtonRight) {
                    m_isLinePressed = true;
                    m_startLineNo = line;
                }
                break;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_isSelectFrameShown && mouse->button() == Qt::RightButton) {
            const int lo = std::min(m_startLineNo, m_endLineNo);
            const int hi = std::max(m_startLineNo, m_endLineNo);
            openRangeMenu(lo, hi - lo + 1, lineButton(lo));
        }
    }
    // The event is passed on, not consumed, so the row still handles its own press and release.
    return QWidget::eventFilter(watched, event);
}

void MatrixSelectionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_isLinePressed) {
        return;
    }
    // Leaving every line hides the frame but keeps the press, so coming back onto a line shows the
    // frame again.
    if (getLineNo(event) >= 0) {
        moveSelectFrame(event);
    } else {
        hideSelectFrame();
    }
}

void MatrixSelectionView::mouseReleaseEvent(QMouseEvent*)
{
    cancelMultiSelect();
}

void MatrixSelectionView::cancelMultiSelect()
{
    hideSelectFrame();
    m_startLineNo = -1;
    m_endLineNo = -1;
    m_isLinePressed = false;
}

int MatrixSelectionView::getLineNo(QMouseEvent* event) const
{
    QPoint pos;
    if (!toRowPlane(event->localPos().toPoint(), &pos)) {
        return -1;
    }
    // Only lineCount rows are searched, so rows hidden at the high rates are never hit.
    const int lines = lineCount();
    for (int line = 0; line < lines; ++line) {
        // Rows are 16 pixels tall on a 17-pixel pitch; extending each by one pixel downward lets
        // the gap below a row count for that row, so with rows at y 34 and 51, a pointer at y 50
        // hits the first.
        const QRect row = lineRow(line)->geometry().adjusted(0, 0, 0, 1);
        const int x = pos.x() - row.x();
        if (row.contains(pos) && x >= kButtonLeft && x <= kButtonRight) {
            return line;
        }
    }
    return -1;
}

void MatrixSelectionView::moveSelectFrame(QMouseEvent* event)
{
    if (!m_isLinePressed) {
        return;
    }
    const int line = getLineNo(event);
    // Staying on the start line is no range: the frame hides, so the right release then opens no
    // menu.
    if (line < 0 || line == m_startLineNo) {
        hideSelectFrame();
        return;
    }
    // The top bar stands for all four, which are always shown and hidden together.
    if (!m_pSelectFrameTop->isVisible()) {
        for (QWidget* bar :
             {m_pSelectFrameTop, m_pSelectFrameBottom, m_pSelectFrameLeft, m_pSelectFrameRight}) {
            bar->show();
            bar->raise();
        }
    }
    // The end is set only here, so the release uses the last line the frame reached.
    m_endLineNo = line;
    const int lo = std::min(m_startLineNo, line);
    const int hi = std::max(m_startLineNo, line);
    // Rows are laid out from the first one's place on a 17-pixel pitch.
    const QPoint origin = lineRow(0)->pos();
    const int left = origin.x() + kButtonLeft;
    const int right = origin.x() + kButtonRight;
    const int top = origin.y() + kPitch * lo;
    const int bottom = origin.y() + kPitch * hi + 15;
    m_pSelectFrameTop->setGeometry(QRect(QPoint(left, top), QPoint(right, top)));
    m_pSelectFrameBottom->setGeometry(QRect(QPoint(left, bottom), QPoint(right, bottom)));
    m_pSelectFrameLeft->setGeometry(QRect(QPoint(left, top), QPoint(left, bottom - 1)));
    m_pSelectFrameRight->setGeometry(QRect(QPoint(right, top), QPoint(right, bottom - 1)));
    m_isSelectFrameShown = true;
}

void MatrixSelectionView::hideSelectFrame()
{
    for (QWidget* bar : {m_pSelectFrameTop, m_pSelectFrameBottom, m_pSelectFrameLeft, m_pSelectFrameRight}) {
        // The bars are null until createSelection runs.
        if (bar != nullptr) {
            bar->hide();
        }
    }
    m_isSelectFrameShown = false;
}

void MatrixSelectionView::selectIn(int first, int last, int level)
{
    // Before createSelection the overlays are null and the grid's highlight is dropped.
    if (m_pSelectInArea != nullptr) {
        m_pSelectInArea->setBand(first, last, level);
    }
}

void MatrixSelectionView::selectOut(int first, int last, int level)
{
    if (m_pSelectOutArea != nullptr) {
        m_pSelectOutArea->setBand(first, last, level);
    }
}
