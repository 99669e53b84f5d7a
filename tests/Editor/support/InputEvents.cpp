/*
 * Builds Qt mouse, wheel and key events and delivers them synchronously with
 * QApplication::sendEvent, so the widget has handled each one before the call returns. Positions
 * are widget-local, and each global position is mapped from them through the widget.
 */
#include "InputEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace InputEvents {

namespace {

// buttons is the state after the event: press and double-click pass the button itself, release
// passes none and move passes what the caller holds.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void press(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button, modifiers);
}

void release(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

void move(QWidget* widget, QPoint pos, Qt::MouseButtons buttons)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons, Qt::NoModifier);
}

void doubleClick(QWidget* widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    sendMouse(widget, QEvent::MouseButtonDblClick, pos, button, button, modifiers);
}

void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers, QPoint pos)
{
    // (-1, -1) marks "use the centre", so that exact point cannot be requested; a 100x50 widget
    // gets (49, 24) because QRect's centre rounds down.
    if (pos == QPoint(-1, -1)) {
        pos = widget->rect().center();
    }
    // Only the vertical angle delta is set; the pixel delta is empty, there is no scroll phase and
    // the direction is not inverted.
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    // QTest::keyClick sends both the press and the release.
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

} // namespace InputEvents
