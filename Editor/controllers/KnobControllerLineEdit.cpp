/*
 * Inline line editor that keeps a pointer to its knob; a bare Escape gives the focus back to the
 * knob and hides the editor without passing the key on.
 */
#include "KnobControllerLineEdit.h"

#include <QKeyEvent>

namespace KnobControllerPrivate {

LineEdit::LineEdit(QWidget* knob)
    : QLineEdit(knob)
    , m_knob(knob)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_knob->setFocus();
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace KnobControllerPrivate
