// The range selection of the input patch tab: a right-button press on a source button arms it, moves with
// the right button held follow the rows of the same group, the release opens the range menu for the rows
// between; a white frame outlines the range meanwhile.
#include <QMouseEvent>
#include <QPainter>

#include "ColorPushButtonController.h"
#include "InputPatchTab.h"
#include "PatchAddress.h"
#include "PatchMemory.h"

bool InputPatchTab::locate(const QObject* button, int* group, int* row) const
{
    for (int g = MonitorMatrixIn; g < GroupCount; ++g) {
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

void InputPatchTab::clearMultiSelect()
{
    m_multiSelectGroup = None;
    m_multiSelectStart = -1;
    m_multiSelectCurrent = -1;
    update();
}

void InputPatchTab::cancelMultiSelect()
{
    if (m_multiSelectGroup != None) {
        clearMultiSelect();
    }
}

bool InputPatchTab::eventFilter(QObject* watched, QEvent* event)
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
        return moveRight(static_cast<QWidget*>(watched), mouse->localPos());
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
    m_multiSelectGroup = group;
    m_multiSelectStart = row;
    m_multiSelectCurrent = -1;
    update();
    return true;
}

bool InputPatchTab::moveRight(QWidget* watched, const QPointF& position)
{
    if (m_multiSelectGroup == None) {
        return false;
    }
    QWidget* under = childAt(watched->mapTo(this, position.toPoint()));
    auto* button = qobject_cast<ColorPushButtonController*>(under);
    int row = button ? sources(m_multiSelectGroup).indexOf(button) : -1;
    // Protected sends end no range; protected speaker matrix inputs are skipped by the writer instead.
    if (m_multiSelectGroup == AltSpeakerSend && row >= 0 && row < directSpeakerCount() &&
        !isAdministrator()) {
        row = -1;
    }
    if (row != m_multiSelectCurrent) {
        m_multiSelectCurrent = row;
        update();
    }
    return true;
}

bool InputPatchTab::releaseRight()
{
    if (m_multiSelectGroup == None) {
        return false;
    }
    const int start = m_multiSelectStart;
    const int current = m_multiSelectCurrent;
    if (start >= 0 && current >= 0 && current != start) {
        const int first = qMin(start, current);
        const int count = qAbs(current - start) + 1;
        ColorPushButtonController* button = sources(m_multiSelectGroup).value(first);
        // The frame stays while the menu is open.
        switch (m_multiSelectGroup) {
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
    clearMultiSelect();
    return true;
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
