#include "MonMatrixTextEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <cerrno>
#include <cmath>
#include <cstdlib>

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

namespace {

// A number too large for a double would reach the memory as the largest level; a typing slip such as
// "1e400" must leave the level alone instead.
bool overflows(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    errno = 0;
    const double value = std::strtod(bytes.constData(), nullptr);
    return (errno == ERANGE && std::isinf(value)) || std::isinf(value);
}

} // namespace

void MonMatrixTextEdit::updateValue()
{
    const QString typed = text();
    const QString lower = typed.trimmed().toLower();
    if (lower != QLatin1String("-inf") && overflows(typed)) {
        return;
    }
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
