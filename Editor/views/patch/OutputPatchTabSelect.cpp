// The range selection of the output patch tab: a right-button press on an unlocked source button arms it,
// moves with the right button held follow the outputs of the same group, the release opens the range menu
// for the outputs between; a white frame outlines the range meanwhile, in two parts when a Dante range runs
// over both columns.
#include <QPainter>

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

void OutputPatchTab::cancelMultiSelect()
{
    cancelRangeSelect();
}

bool OutputPatchTab::eventFilter(QObject* watched, QEvent* event)
{
    return filterRangeEvent(watched, event);
}

bool OutputPatchTab::pressRight(QObject* watched)
{
    setFocus(Qt::OtherFocusReason);
    int group = None;
    int row = -1;
    if (!locate(watched, &group, &row) || isLocked(group, row)) {
        return false;
    }
    startMultiSelect(group, row);
    return true;
}

void OutputPatchTab::openRangeMenu(int group, int first, int count, ColorPushButtonController* button)
{
    switch (group) {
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
}

QVector<QRect> OutputPatchTab::selectionFrames() const
{
    QVector<QRect> frames;
    const QList<ColorPushButtonController*>& buttons = sources(m_multiSelectGroup);
    if (m_multiSelectStart < 0 || m_multiSelectCurrent < 0 || m_multiSelectStart == m_multiSelectCurrent ||
        buttons.isEmpty()) {
        return frames;
    }
    const int first = qMin(m_multiSelectStart, m_multiSelectCurrent);
    const int last = qMax(m_multiSelectStart, m_multiSelectCurrent);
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
