/*
 * Tracks child buttons in two stages: childEvent() records each new child in m_pending and queues
 * addChild(), which keeps it if it is a QAbstractButton and connects its toggled signal. While any
 * child is pending, updateValue() shows nothing, and the local maximum counts pending children
 * too. updateValue() shows the value by clicking the matching button; updateButton() writes the
 * checked button's index back unless that click came from updateValue().
 */
#include "ButtonGroupController.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QThread>

ButtonGroupController::ButtonGroupController(QWidget* parent)
    : QGroupBox(parent)
{
    connect(this, &ButtonGroupController::childAdded, this, &ButtonGroupController::addChild,
            Qt::QueuedConnection);
    // Queued so that a refresh requested from the memory's thread runs on the GUI thread.
    connect(this, &ButtonGroupController::_updateValue, this, &ButtonGroupController::updateValue,
            Qt::QueuedConnection);
}

ButtonGroupController::~ButtonGroupController()
{
    detachFromMemory();
    // Disconnected first so that no button signal reaches this object while the base destructors
    // delete the children.
    for (QAbstractButton* button : qAsConst(m_buttons)) {
        disconnect(button, nullptr, this, nullptr);
    }
    m_buttons.clear();
    m_pending.clear();
}

void ButtonGroupController::setLocalMaximum()
{
    // With minimum 0, two buttons and one pending child the local maximum becomes 3.
    setMaximumValue(minimumValue() + m_buttons.size() + m_pending.size());
}

void ButtonGroupController::childEvent(QChildEvent* event)
{
    if (event->added()) {
        m_pending.append(event->child());
        setLocalMaximum();
        emit childAdded(event->child());
    } else if (event->removed()) {
        QObject* child = event->child();
        if (m_pending.removeAll(child) > 0) {
            // Never examined: its queued addChild will find it gone. When it was the last one awaited,
            // the group refreshes now, as the last registration would have.
            if (m_pending.isEmpty()) {
                setLocalMaximum();
                updateValue();
            }
            return;
        }
        // The object is being destroyed; only its address is compared, never dereferenced as a button.
        auto* button = static_cast<QAbstractButton*>(nullptr);
        for (QAbstractButton* b : qAsConst(m_buttons)) {
            if (static_cast<QObject*>(b) == child) {
                button = b;
            }
        }
        if (button) {
            disconnect(button, &QAbstractButton::toggled, this, &ButtonGroupController::updateButton);
            m_buttons.removeAll(button);
            // A removed button shrinks the maximum by one; pending children are not counted here.
            setMaximumValue(minimumValue() + m_buttons.size());
        }
    }
}

void ButtonGroupController::addChild(QObject* child)
{
    // Fails for a child removed before its turn, which is then never examined.
    if (!m_pending.removeOne(child)) {
        return;
    }
    // A child that is not a button leaves m_pending without joining m_buttons, so it drops out of
    // the next maximum.
    if (auto* button = qobject_cast<QAbstractButton*>(child)) {
        m_buttons.append(button);
        connect(button, &QAbstractButton::toggled, this, &ButtonGroupController::updateButton);
    }
    if (m_pending.isEmpty()) {
        setLocalMaximum();
        updateValue();
    }
}

void ButtonGroupController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    if (!m_pending.isEmpty()) {
        return;
    }
    // With minimum 10 and value 12 the third button is clicked; an index outside the list changes
    // no button but still emits valueUpdated().
    const int index = value() - minimumValue();
    if (index >= 0 && index < m_buttons.size() && !m_buttons.at(index)->isChecked()) {
        // Writing back what was read could overwrite a newer value that another thread stored meanwhile.
        m_showingValue = true;
        m_buttons.at(index)->click();
        m_showingValue = false;
    }
    emit valueUpdated();
}

void ButtonGroupController::updateButton()
{
    if (m_showingValue) {
        return;
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked()) {
            // A checked button past the current range writes nothing.
            if (i <= maximumValue() - minimumValue()) {
                setValue(minimumValue() + i);
            }
            return;
        }
    }
}

void ButtonGroupController::paintEvent(QPaintEvent*) { }
