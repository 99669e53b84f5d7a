/*
 * A colour push button that highlights only while held down, changes the value by one per press in
 * its direction and by wheel steps, and does nothing on release or toggle.
 */
#include "IncDecButtonController.h"

#include <QWheelEvent>

#include "WheelSteps.h"

IncDecButtonController::IncDecButtonController(QWidget* parent)
    : ColorPushButtonController(parent)
{
}

IncDecButtonController::~IncDecButtonController()
{
    detachFromMemory();
}

bool IncDecButtonController::isHighlighted() const
{
    return isDown();
}

void IncDecButtonController::buttonPress()
{
    // A checkable button does not step.
    if (!isCheckable()) {
        setValue(value() + (m_direction == Increment ? 1 : -1));
    }
}

void IncDecButtonController::buttonRelease() { }

void IncDecButtonController::buttonToggle(bool) { }

void IncDecButtonController::wheelEvent(QWheelEvent* event)
{
    if (!isEnabled()) {
        // Ignored, the wheel event goes on to the parent.
        event->ignore();
        return;
    }
    const int steps = WheelSteps::take(m_wheelRemainder, event->angleDelta().y());
    setValue(value() + steps);
    event->accept();
}
