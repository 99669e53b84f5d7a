/*
 * Adds inline editing to a text label. A left double-click moves a line editor into the top-level
 * window over the label, fills it with the current string and selects it all. The queued
 * editingFinished signal hides the editor and writes the text back only if it changed. While
 * editing, move and resize events reposition the editor, and hiding the label ends the edit. The
 * wheel adds whole notches times wheelStep to the value, or times one with Shift held.
 */
#include "TextEditController.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "TextEditControllerLineEdit.h"
#include "WheelSteps.h"

TextEditController::TextEditController(QWidget* parent)
    : TextLabelController(parent)
    , m_lineEdit(new TextEditControllerPrivate::LineEdit(this))
{
    m_lineEdit->hide();
    // Queued, so editFinish runs on a later pass of the event loop rather than inside the editor's
    // signal emission.
    connect(m_lineEdit.data(), &QLineEdit::editingFinished, this, &TextEditController::editFinish,
            Qt::QueuedConnection);
}

TextEditController::~TextEditController()
{
    detachFromMemory();
    // The guarded pointer is null if the window has already deleted the editor, and deleting null
    // does nothing.
    delete m_lineEdit.data();
}

QLineEdit* TextEditController::lineEdit() const
{
    return m_lineEdit.data();
}

bool TextEditController::isEditing() const
{
    return m_lineEdit && !m_lineEdit->isHidden();
}

void TextEditController::placeLineEdit()
{
    QWidget* top = window();
    const int w = width();
    const int h = height();
    if (orientation() == Qt::Horizontal) {
        m_lineEdit->setGeometry(QRect(top == this ? QPoint(0, 0) : mapTo(top, QPoint(0, 0)), QSize(w, h)));
    } else if (orientation() == Qt::Vertical) {
        // Vertical text is rotated, so the editor lies flat at h by w with its bottom on the
        // label's bottom. For example, a 20×100 label gives a 100×20 editor at (0, 80).
        const QPoint corner(0, h - w);
        m_lineEdit->setGeometry(QRect(top == this ? corner : mapTo(top, corner), QSize(h, w)));
    }
}

void TextEditController::editStart()
{
    if (!m_lineEdit || isEditing()) {
        return;
    }
    QWidget* top = window();
    if (m_lineEdit->parentWidget() != top) {
        // Reparented to the window so that a vertical label's flat editor is not clipped by the
        // label.
        m_lineEdit->setParent(top);
    }
    placeLineEdit();
    m_lineEdit->setAlignment(alignment());
    m_lineEdit->setPalette(top->palette());
    m_lineEdit->setFont(font());
    m_lineEdit->setText(string());
    m_lineEdit->selectAll();
    m_lineEdit->raise();
    m_lineEdit->show();
    m_lineEdit->setFocus();
    updateToolTip();
}

void TextEditController::editFinish()
{
    // Returns early when the editor is already hidden, for instance after Escape, so nothing is
    // written.
    if (!isEditing()) {
        return;
    }
    if (m_lineEdit->hasFocus()) {
        setFocus();
    }
    m_lineEdit->hide();
    const QString text = m_lineEdit->text();
    if (text != string()) {
        setString(text);
    }
    updateToolTip();
}

void TextEditController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        editStart();
        return;
    }
    TextLabelController::mouseDoubleClickEvent(event);
}

void TextEditController::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!isEnabled()) {
        return;
    }
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : m_wheelStep;
    // Partial notches carry over in m_wheelRemainder. For example, two 60-unit deltas give 0
    // notches and then 1.
    const int notches = WheelSteps::take(m_wheelRemainder, event->angleDelta().y());
    setValue(value() + notches * step);
}

void TextEditController::moveEvent(QMoveEvent* event)
{
    TextLabelController::moveEvent(event);
    if (isEditing()) {
        placeLineEdit();
    }
}

void TextEditController::resizeEvent(QResizeEvent* event)
{
    TextLabelController::resizeEvent(event);
    if (isEditing()) {
        placeLineEdit();
        updateToolTip();
    }
}

void TextEditController::hideEvent(QHideEvent* event)
{
    editFinish();
    TextLabelController::hideEvent(event);
}
