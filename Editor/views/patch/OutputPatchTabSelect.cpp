// The range selection of the output patch tab: a right-button press on an unlocked source button arms it,
// moves with the right button held follow the outputs of the same group, the release opens the range menu
// for the outputs between; a white frame outlines the range meanwhile, in two parts when a Dante range runs
// over both columns.
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "ColorPushButtonController.h"
#include "OutputPatchTab.h"

namespace {

// The outline of rows a..b of a run whose row `base` is reference (in tab coordinates): one pixel outside
// the buttons, on the gap the form leaves around each of them.
QRect frame(const QRect& reference, int a, int b, int base)
{
    const int pitch = OutputPatchTab::kRowPitch;
    const QPoint topLeft(reference.x() - 1, reference.y() + pitch * (a - base) - 1);
    const QPoint bottomRight(reference.x() + reference.width() - 1,
                             reference.y() + pitch * (b - base) + reference.height() - 1);
    return QRect(topLeft, bottomRight);
}

} // namespace

bool OutputPatchTab::locate(const QObject* button, int* group, int* row) const
{
    for (int g = DanteOut; g < GroupCount; ++g) {
        const QList<ColorPushButtonController*>& buttons = sources(g);
        for (int r = 0; r < buttons.size(); ++r) {
            if (buttons.at(r) == button) {
                *group = g;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

void OutputPatchTab::clearMultiSelect()
{
    m_multiSelectGroup = None;
    m_multiSelectStart = -1;
    m_multiSelectEnd = -1;
    update();
}

void OutputPatchTab::cancelMultiSelect()
{
    if (m_multiSelectGroup != None) {
        clearMultiSelect();
    }
}

bool OutputPatchTab::eventFilter(QObject* watched, QEvent* event)
{
    if (!qobject_cast<ColorPushButtonController*>(watched)) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && !(mouse->buttons() & Qt::LeftButton)) {
            return pressRight(watched);
        }
        // Any other press ends a selection and goes on to the button, so a left click still clicks.
        cancelMultiSelect();
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::RightButton)) {
            return false;
        }
        return moveRight(static_cast<QWidget*>(watched), mouse->localPos().toPoint());
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            return false;
        }
        return releaseRight();
    default:
        return false;
    }
}

bool OutputPatchTab::pressRight(QObject* watched)
{
    setFocus(Qt::OtherFocusReason);
    int group = None;
    int row = -1;
    if (!locate(watched, &group, &row) || isLocked(group, row)) {
        return false;
    }
    m_multiSelectGroup = group;
    m_multiSelectStart = row;
    m_multiSelectEnd = -1;
    update();
    return true;
}

bool OutputPatchTab::moveRight(QWidget* watched, const QPoint& position)
{
    // The pressed button receives every move while a mouse button is held.
    auto* under = qobject_cast<ColorPushButtonController*>(childAt(watched->mapTo(this, position)));
    const int row = under ? sources(m_multiSelectGroup).indexOf(under) : -1;
    if (m_multiSelectGroup == None) {
        return false;
    }
    if (row != m_multiSelectEnd) {
        m_multiSelectEnd = row;
        update();
    }
    return true;
}

bool OutputPatchTab::releaseRight()
{
    if (m_multiSelectGroup == None) {
        return false;
    }
    const int start = m_multiSelectStart;
    const int end = m_multiSelectEnd;
    if (start >= 0 && end >= 0 && end != start) {
        const int first = qMin(start, end);
        const int count = qAbs(end - start) + 1;
        ColorPushButtonController* button = sources(m_multiSelectGroup).value(first);
        // The menu's loop may delete the tab (with the window); the frame stays while the menu is open.
        QPointer<OutputPatchTab> alive(this);
        switch (m_multiSelectGroup) {
        case DanteOut:
            multiSelectDanteSource(this, first, count, button, m_pMemAPI);
            break;
        case AESEBUOut:
            multiSelectAES_EBUSource(this, first, count, button, m_pMemAPI);
            break;
        case AnalogOut:
            multiSelectAnalogSource(this, first, count, button, m_pMemAPI);
            break;
        default:
            break;
        }
        if (!alive) {
            return true;
        }
    }
    clearMultiSelect();
    return true;
}

QVector<QRect> OutputPatchTab::selectionFrames() const
{
    QVector<QRect> frames;
    const QList<ColorPushButtonController*>& buttons = sources(m_multiSelectGroup);
    if (m_multiSelectStart < 0 || m_multiSelectEnd < 0 || m_multiSelectStart == m_multiSelectEnd ||
        buttons.isEmpty()) {
        return frames;
    }
    const int first = qMin(m_multiSelectStart, m_multiSelectEnd);
    const int last = qMax(m_multiSelectStart, m_multiSelectEnd);
    // Every run's buttons lie at the form's pitch below its first button, across containers too.
    auto reference = [this, &buttons](int row) {
        QWidget* b = buttons.at(row);
        return QRect(b->mapTo(this, QPoint(0, 0)), b->size());
    };
    if (m_multiSelectGroup != DanteOut) {
        frames.append(frame(reference(0), first, last, 0));
        return frames;
    }
    if (first < kDanteRightColumn) {
        frames.append(frame(reference(0), first, qMin(last, kDanteRightColumn - 1), 0));
    }
    if (last >= kDanteRightColumn) {
        frames.append(
            frame(reference(kDanteRightColumn), qMax(first, kDanteRightColumn), last, kDanteRightColumn));
    }
    return frames;
}

void OutputPatchTab::paintEvent(QPaintEvent*)
{
    const QVector<QRect> frames = selectionFrames();
    if (frames.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(frames);
}
