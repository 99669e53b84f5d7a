/*
 * Maps values linearly onto fixed pixel rows, the maximum on kTravelTop and the minimum on
 * kTravelBottom, with valueLine() and valueAt() converting between them. A press on the handle
 * records where inside it the pointer grabbed, drags move the value line keeping that offset, and
 * a double click jumps to the pointer row and starts a drag. Ctrl-click restores the default and
 * the wheel steps from the shown value. Refreshes from another thread are queued back through
 * _updateValue.
 */
#include "FaderController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "VeskMemAPI.h"
#include "WheelSteps.h"

FaderController::FaderController(QWidget* parent)
    : QWidget(parent)
{
    connect(this, &FaderController::_updateValue, this, &FaderController::updateValue, Qt::QueuedConnection);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The local range starts at 0..255 with value 0.
    setValue(0);
    setMaximumValue(255);
}

FaderController::~FaderController()
{
    detachFromMemory();
}

int FaderController::getRangeValue() const
{
    return maximumValue() - minimumValue();
}

double FaderController::valueLine() const
{
    const int range = getRangeValue();
    // An empty range keeps the handle at the bottom of its travel.
    if (range == 0) {
        return kTravelBottom;
    }
    // With range 0..255 and value 128: 206 - 128 * 197 / 255 gives about 107.11.
    return kTravelBottom - double(shownValue() - minimumValue()) * kTravelLength / range;
}

int FaderController::shownValue() const
{
    // Only a VeskMemAPI offers nearest steps; other memories and unbound controls show value().
    if (const auto* vesk = isBound() ? dynamic_cast<const VeskMemAPI*>(memAPI()) : nullptr) {
        bool ok = false;
        const int nearest = vesk->getNearestValue(address(), addressX(), addressY(), &ok);
        if (ok) {
            return nearest;
        }
    }
    return value();
}

int FaderController::handleTop() const
{
    return static_cast<int>(std::trunc(valueLine() - kHandleHalfHeight));
}

int FaderController::valueAt(int lineY) const
{
    const int maximum = maximumValue();
    const int range = getRangeValue();
    // Inverse of valueLine(): row 107 in range 0..255 gives 255 - 98 * 255 / 197, about 128.15,
    // truncated to 128.
    return static_cast<int>(std::trunc(maximum - double(lineY - kTravelTop) * range / kTravelLength));
}

void FaderController::moveSlider(int y)
{
    // The pointer row is clamped so that the value line it implies stays within the travel.
    const int clipped = std::clamp(y, kTravelTop - m_grabOffset, kTravelBottom - m_grabOffset);
    setValue(valueAt(clipped + m_grabOffset));
}

void FaderController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    update();
    emit valueUpdated();
}

void FaderController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void FaderController::paintEvent(QPaintEvent*)
{
    const int w = width();
    m_trackWidth = w - 6;
    // The level column is a third of the inner width, centred: width 30 gives inner 24, column 8
    // starting at x 11.
    m_columnWidth = (w - 6) / 3;
    m_columnLeft = w / 2 - (w - 6) / 6;
    m_handleHalfHeight = kHandleHalfHeight;
    m_travelLength = kTravelLength;
    m_travelTop = kTravelTop;
    m_travelBottom = kTravelBottom;

    QPainter painter(this);
    // Eleven fixed scale rows; the third is drawn grey.
    static const int kScale[] = {9, 33, 59, 80, 100, 121, 141, 168, 182, 195, 206};
    for (int i = 0; i < 11; ++i) {
        QPen pen(i == 2 ? QColor(QStringLiteral("#5f5f5f")) : QColor(Qt::black), 1, Qt::SolidLine,
                 Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(1, kScale[i], w - 2, kScale[i]);
    }
    const int y0 = handleTop();
    // The translucent level column runs from just below the handle to the bottom of the travel and
    // is skipped when the handle sits at the bottom.
    if (y0 + 7 <= kTravelBottom) {
        painter.fillRect(QRect(m_columnLeft, y0 + 7, m_columnWidth, kTravelBottom - (y0 + 7) + 1),
                         QColor(125, 125, 125, 128));
    }
    // Two white bars three rows high with a gap row at y0 + 3, which lies on the value line.
    painter.fillRect(QRect(QPoint(3, y0), QPoint(w - 4, y0 + 2)), Qt::white);
    painter.fillRect(QRect(QPoint(3, y0 + 4), QPoint(w - 4, y0 + 6)), Qt::white);
}

void FaderController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    const QPoint p = event->localPos().toPoint();
    const int y0 = handleTop();
    // The hit box reaches six rows above the handle and spans 19 rows, wider than the seven-row
    // handle.
    const QRect hit(2, y0 - 6, width() - 6, 19);
    if (!hit.contains(p)) {
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        setValue(defaultValue());
        return;
    }
    m_grabOffset = static_cast<int>(std::trunc(valueLine())) - p.y();
    m_dragging = true;
}

void FaderController::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || !isEnabled()) {
        return;
    }
    moveSlider(event->localPos().toPoint().y());
}

void FaderController::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging || !isEnabled()) {
        return;
    }
    m_dragging = false;
    m_grabOffset = 0;
}

void FaderController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        return;
    }
    m_dragging = true;
    m_grabOffset = 0;
    // A zero offset puts the value line on the pointer; m_dragging lets the following moves
    // continue the drag.
    const int y = std::clamp(event->localPos().toPoint().y(), kTravelTop, kTravelBottom);
    setValue(valueAt(y));
}

void FaderController::wheelEvent(QWheelEvent* event)
{
    if (isEnabled() && rect().contains(event->position().toPoint())) {
        // m_wheelRemainder carries state between wheel events for WheelSteps::take().
        const int steps = WheelSteps::take(m_wheelRemainder, event->angleDelta().y());
        setValue(shownValue() + steps);
    }
    // Focus is taken and the event accepted even when disabled or outside, so the wheel is not
    // passed on to the parent.
    setFocus();
    event->accept();
}
