/*
 * Inline editor for the text edit control: a plain Escape returns focus to the control and hides
 * the editor, and input methods are turned off.
 */
#include "TextEditControllerLineEdit.h"

#include <QKeyEvent>

namespace TextEditControllerPrivate {

LineEdit::LineEdit(QWidget* control)
    : QLineEdit(control)
    , m_control(control)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_control->setFocus();
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace TextEditControllerPrivate
