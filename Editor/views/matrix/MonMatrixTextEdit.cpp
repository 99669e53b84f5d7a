#include "MonMatrixTextEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "IMemAPI.h"

MonMatrixTextEdit::MonMatrixTextEdit(QWidget* parent, IMemAPI* memory)
    : QLineEdit(parent)
    , m_owner(parent)
    , m_memory(memory)
{
}

void MonMatrixTextEdit::setAddress(int address, int x, int y)
{
    m_address = address;
    m_x = x;
    m_y = y;
    setText(QString::fromLocal8Bit(m_memory->getString(address, x, y, nullptr).c_str()));
}

void MonMatrixTextEdit::updateValue()
{
    m_memory->setString(m_address, m_x, m_y, text().toUtf8().toStdString());
    if (m_owner != nullptr) {
        m_owner->update();
    }
}

void MonMatrixTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Hidden first, so the focus loss that follows writes nothing.
        setFocus(Qt::OtherFocusReason);
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MonMatrixTextEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason && isVisible()) {
        updateValue();
        hide();
    }
    QLineEdit::focusOutEvent(event);
}
