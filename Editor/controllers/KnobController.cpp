/*
 * Draws an arc whose coloured share shows the value with the value text in the middle, and turns
 * drags, wheel steps and Ctrl-click into setValue() calls. Rotary drags add up the angle the
 * pointer sweeps around the centre; other operation types use rightward plus upward distance from
 * the press point. A double click opens a line edit reparented to the window and placed over the
 * knob; moves, resizes and hiding keep it in step, and its text is written through setString().
 * Refreshes from another thread are queued through _updateValue.
 */
#include "KnobController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ControllerPainting.h"
#include "KnobControllerLineEdit.h"
#include "WheelSteps.h"

namespace {
constexpr double kPi = 3.14159265358;
}

KnobController::KnobController(QWidget* parent)
    : QWidget(parent)
    , m_lineEdit(new KnobControllerPrivate::LineEdit(this))
{
    m_lineEdit->hide();
    m_lineEdit->setAlignment(Qt::AlignCenter);
    // Queued, so editFinish(), which hides the editor and moves focus, runs after the line edit
    // has finished emitting.
    connect(m_lineEdit.data(), &QLineEdit::editingFinished, this, &KnobController::editFinish,
            Qt::QueuedConnection);
    connect(this, &KnobController::_updateValue, this, &KnobController::updateValue, Qt::QueuedConnection);
    setFocusPolicy(Qt::WheelFocus);
    setMaximumValue(100);
}

KnobController::~KnobController()
{
    detachFromMemory();
    // While editing the editor belongs to the window; it must not outlive the knob it points to.
    delete m_lineEdit.data();
}

QLineEdit* KnobController::lineEdit() const
{
    return m_lineEdit.data();
}

bool KnobController::isEditing() const
{
    // The knob is editing while its editor exists and is visible.
    return m_lineEdit && !m_lineEdit->isHidden();
}

void KnobController::setRadius(int radius)
{
    if (radius != m_radius) {
        m_radius = radius;
        update();
    }
}

void KnobController::setThick(int thick)
{
    if (thick != m_thick) {
        m_thick = thick;
        update();
    }
}

void KnobController::setStartAngle(int angle)
{
    if (angle != m_startAngle) {
        m_startAngle = angle;
        update();
    }
}

void KnobController::setSpanAngle(int angle)
{
    if (angle != m_spanAngle) {
        m_spanAngle = angle;
        update();
    }
}

void KnobController::setAppearanceType(AppearanceType type)
{
    if (type != m_appearanceType) {
        m_appearanceType = type;
        update();
    }
}

void KnobController::setTextHeight(int height)
{
    if (height != m_textHeight) {
        m_textHeight = height;
        if (isEditing()) {
            placeLineEdit();
        }
        update();
    }
}

void KnobController::setSuffix(const QString& suffix)
{
    if (suffix != m_suffix) {
        m_suffix = suffix;
        update();
    }
}

void KnobController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    update();
    emit valueUpdated();
}

void KnobController::placeLineEdit()
{
    // The editor is as wide as the arc's outer edge, capped by the widget: radius 20, thick 6 and
    // width 60 give 46 pixels starting at x 7, and it is textHeight + 6 high, centred vertically.
    const int w = 2 * std::min(m_radius + m_thick / 2, width() / 2);
    const QPoint topLeft((width() - w) / 2, (height() - m_textHeight - 6) / 2);
    QWidget* top = window();
    // The editor's parent is the window, so the position is mapped into window coordinates.
    const QPoint at = top == this ? topLeft : mapTo(top, topLeft);
    m_lineEdit->setGeometry(at.x(), at.y(), w, m_textHeight + 6);
}

void KnobController::editStart()
{
    if (!m_lineEdit || isEditing()) {
        return;
    }
    QWidget* top = window();
    if (m_lineEdit->parentWidget() != top) {
        // The editor belongs to the window so it is not clipped by the knob's own small rectangle.
        m_lineEdit->setParent(top);
    }
    placeLineEdit();
    m_lineEdit->setPalette(top->palette());
    m_lineEdit->setFont(font());
    m_lineEdit->setText(string());
    // The current text starts fully selected so that typing replaces it.
    m_lineEdit->selectAll();
    m_lineEdit->raise();
    m_lineEdit->show();
    m_lineEdit->setFocus();
    // Repainted so the value text under the editor disappears; paintEvent() skips it while
    // editing.
    update();
}

void KnobController::editFinish()
{
    if (!isEditing()) {
        return;
    }
    // Focus returns to the knob before the editor hides, so hiding it does not pass focus to
    // another widget.
    if (m_lineEdit->hasFocus()) {
        setFocus();
    }
    m_lineEdit->hide();
    const QString text = m_lineEdit->text();
    // Unchanged text is not written, so opening and closing the editor leaves a bound cell alone.
    if (text != string()) {
        setString(text);
    }
    update();
}

void KnobController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Only plain Ctrl resets; Ctrl with another modifier starts a drag.
    if (event->modifiers() == Qt::ControlModifier) {
        setValue(defaultValue());
        return;
    }
    m_dragging = true;
    // Drags are measured from this snapshot of value and position, with the swept angle reset.
    m_pressValue = value();
    m_pressPosition = event->localPos().toPoint();
    m_lastPosition = m_pressPosition;
    m_accumulatedAngle = 0.0;
}

void KnobController::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = false;
}

void KnobController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    editStart();
}

void KnobController::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging) {
        return;
    }
    const QPoint p = event->localPos().toPoint();
    const QPoint c(width() / 2, height() / 2);
    // The turn since the last move, brought into -pi..pi so that crossing the left side does not
    // jump: from 179 to -179 degrees gives +2 degrees, not -358. With y growing downward,
    // clockwise motion gives a positive turn.
    double turn = std::atan2(p.y() - c.y(), p.x() - c.x()) -
                  std::atan2(m_lastPosition.y() - c.y(), m_lastPosition.x() - c.x());
    while (turn < -kPi) {
        turn += 2 * kPi;
    }
    while (turn > kPi) {
        turn -= 2 * kPi;
    }
    m_accumulatedAngle += turn;
    if (isEnabled()) {
        const int minimum = minimumValue();
        const int range = maximumValue() - minimum;
        if (m_operationType == Rotary) {
            if (m_spanAngle != 0) {
                // The span is in sixteenths of a degree, as drawArc() takes it, converted to
                // radians: 4320 gives 1.5 pi, so with range 100 a sweep of 0.75 pi adds 50.
                const double span = m_spanAngle * kPi / 2880.0;
                setValue(m_pressValue +
                         static_cast<int>(std::trunc(range * m_accumulatedAngle / span + 0.5)));
            }
        } else {
            const int d = (p.x() - m_pressPosition.x()) + (m_pressPosition.y() - p.y());
            if (m_stepAmount > 0) {
                if (d != 0) {
                    // A press value off the step grid snaps first: minimum 0, step 10 and value 23
                    // give base 20 for upward or rightward drags and 30 for the other way; the
                    // snapped base is kept for later moves.
                    const int offset = (m_pressValue - minimum) % m_stepAmount;
                    if (offset != 0) {
                        const int below = minimum + (m_pressValue - minimum) - offset;
                        m_pressValue = d > 0 ? below : below + m_stepAmount;
                    }
                }
                setValue(m_pressValue + d * m_stepAmount);
            } else {
                // Smaller ranges need more pixels per step: range 100 gives 5, range 10 is capped
                // at 20, and range 1000 gives 1.
                const int pixelsPerStep = std::clamp(600 / (range + 1), 1, 20);
                setValue(m_pressValue + d / pixelsPerStep);
            }
        }
    }
    // Updated even when disabled, so the next turn is measured from this point.
    m_lastPosition = p;
}

void KnobController::wheelEvent(QWheelEvent* event)
{
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    const int steps = WheelSteps::take(m_wheelRemainder, event->angleDelta().y());
    setValue(value() + steps);
    event->accept();
}

void KnobController::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isEditing()) {
        placeLineEdit();
    }
}

void KnobController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isEditing()) {
        placeLineEdit();
    }
}

void KnobController::hideEvent(QHideEvent* event)
{
    // Hiding the knob commits any open edit first.
    editFinish();
    QWidget::hideEvent(event);
}

void KnobController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void KnobController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const QPalette::ColorGroup group = ControllerPainting::colorGroup(this);
    const int minimum = minimumValue();
    const int range = maximumValue() - minimum;
    // An empty range has no share to show: the whole arc is track.
    const int v = range == 0
                      ? 0
                      : static_cast<int>(std::trunc(double(m_spanAngle) * (value() - minimum) / range + 0.5));
    const QRect arc(w / 2 - m_radius, h / 2 - m_radius, 2 * m_radius, 2 * m_radius);
    QPen track(palette().color(group, QPalette::Base), m_thick, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    QPen valuePen(palette().color(group, QPalette::Highlight), m_thick, Qt::SolidLine, Qt::FlatCap,
                  Qt::BevelJoin);
    const int s = m_startAngle;
    const int span = m_spanAngle;
    auto drawArc = [&](const QPen& pen, int start, int length) {
        painter.setPen(pen);
        painter.drawArc(arc, start, length);
    };
    // In Pan mode the coloured arc runs between the midpoint of the span and the value's position;
    // within 48 sixteenths (3 degrees) of the midpoint a fixed 6-degree marker centred on it is
    // drawn instead.
    if (m_appearanceType == Pan) {
        const int half = span / 2;
        const int o = half - v;
        if (std::abs(o) <= 48) {
            drawArc(track, s, half - 48);
            drawArc(track, s + half + 48, half - 48);
            drawArc(valuePen, s + half - 48, 96);
        } else if (o > 48) {
            drawArc(track, s, half);
            drawArc(track, s + span - v, v);
            drawArc(valuePen, s + half, half - v);
        } else {
            drawArc(track, s, span - v);
            drawArc(track, s + half, half);
            drawArc(valuePen, s + span - v, v - half);
        }
    } else {
        // Otherwise the coloured share takes the last v sixteenths of the span and the track the
        // rest.
        drawArc(track, s, span - v);
        drawArc(valuePen, s + span - v, v);
    }
    // The value text is skipped while the editor covers it.
    if (!isEditing()) {
        painter.setPen(palette().color(group, QPalette::WindowText));
        painter.setFont(font());
        // With a suffix, the value sits just above the centre line and the suffix just below;
        // otherwise one line is centred.
        if (!m_suffix.isEmpty()) {
            painter.drawText(QRect(0, h / 2 - m_textHeight, w, m_textHeight), Qt::AlignCenter, string());
            painter.drawText(QRect(0, h / 2, w, m_textHeight), Qt::AlignCenter, m_suffix);
        } else {
            painter.drawText(QRect(0, (h - m_textHeight) / 2, w, m_textHeight), Qt::AlignCenter, string());
        }
    }
}
