// The range selection of the input patch tab: a right-button press on a source button arms it, moves with
// the right button held follow the rows of the same group, the release opens the range menu for the rows
// between; a white frame outlines the range meanwhile.
#include <QPainter>

#include "ColorPushButtonController.h"
#include "InputPatchTab.h"
#include "PatchAddress.h"
#include "PatchMemory.h"

void InputPatchTab::cancelMultiSelect()
{
    cancelRangeSelect();
}

bool InputPatchTab::eventFilter(QObject* watched, QEvent* event)
{
    return filterRangeEvent(watched, event);
}

bool InputPatchTab::pressRight(QObject* watched)
{
    setFocus(Qt::OtherFocusReason);
    int group = None;
    int row = -1;
    if (!locate(watched, &group, &row)) {
        return false;
    }
    if (group == SpeakerMatrixIn && !isAdministrator() &&
        readCell(m_pMemAPI, PatchAddress::SpProcMtrxInType, row) != 0) {
        return false;
    }
    if (group == AltSpeakerSend && row < directSpeakerCount() && !isAdministrator()) {
        return true;
    }
    startMultiSelect(group, row);
    return true;
}

bool InputPatchTab::canEndRange(int group, int row) const
{
    return group != AltSpeakerSend || row >= directSpeakerCount() || isAdministrator();
}

void InputPatchTab::openRangeMenu(int group, int first, int count, ColorPushButtonController* button)
{
    switch (group) {
    case MonitorMatrixIn:
        multiSelectMonitorSource(this, first, count, button, m_pMemAPI);
        break;
    case ChannelStripInA:
        multiSelectChannelStripSource(this, first, count, 0, button, m_pMemAPI);
        break;
    case ChannelStripInB:
        multiSelectChannelStripSource(this, first, count, 1, button, m_pMemAPI);
        break;
    case SpeakerMatrixIn:
        multiSelectSpeakerSource(this, first, count, button, m_pMemAPI, false, isAdministrator());
        break;
    case AltSpeakerSend:
        multiSelectSpeakerSource(this, first, count, button, m_pMemAPI, true, true);
        break;
    case TalkbackMicIn:
        multiSelectTbMicSource(this, first / 2, first % 2, count, button, m_pMemAPI);
        break;
    default:
        break;
    }
}

void InputPatchTab::paintEvent(QPaintEvent*)
{
    const int lo = qMin(m_multiSelectStart, m_multiSelectCurrent);
    const int hi = qMax(m_multiSelectStart, m_multiSelectCurrent);
    const QList<ColorPushButtonController*>& buttons = sources(m_multiSelectGroup);
    if (lo < 0 || lo == hi || buttons.isEmpty()) {
        return;
    }
    // Row 0 of every group lies on the tab itself; the rows below it follow at the form's pitch, inside
    // their containers too.
    const QRect first = buttons.first()->geometry();
    const QPoint topLeft(first.x() - 1, first.y() + kRowPitch * lo - 1);
    const QPoint bottomRight(first.x() + first.width() - 1, first.y() + kRowPitch * hi + first.height() - 1);
    if (topLeft.x() > bottomRight.x() || topLeft.y() > bottomRight.y()) {
        return;
    }
    // Stroked with a one-pixel pen, the outline runs in the gaps one pixel outside the selected buttons.
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(topLeft, bottomRight));
}
