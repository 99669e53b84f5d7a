/*
 * Draws a parameter's string inside left and right margins and lets a left double-click edit it in
 * a plain-text editor laid over the top-level window. editStart reparents the editor to the
 * window, places it over the control with placeTextEdit, loads the string and shows it. editFinish
 * hides the editor and writes the text back only when it differs. Moves, resizes and editHeight
 * changes re-place an open editor, and hiding the control commits it. updateValue repaints and
 * refreshes a tool tip that carries the full text only when the text does not fit; calls from
 * another thread are queued back through _updateValue.
 */
#include "MultiLineTextEditController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include "ControllerPainting.h"
#include "MultiLineTextEditControllerTextEdit.h"

MultiLineTextEditController::MultiLineTextEditController(QWidget* parent)
    : QWidget(parent)
    , m_textEdit(new MultiLineTextEditControllerPrivate::TextEdit(this))
{
    m_textEdit->hide();
    // Queued, so a _updateValue emitted by updateValue on another thread runs updateValue again in
    // this object's thread, where widget calls belong.
    connect(this, &MultiLineTextEditController::_updateValue, this, &MultiLineTextEditController::updateValue,
            Qt::QueuedConnection);
}

MultiLineTextEditController::~MultiLineTextEditController()
{
    detachFromMemory();
    // While editing, the editor may be a child of the window rather than of this control, so it is
    // deleted explicitly. The QPointer is null if the window has already deleted it, and deleting
    // null does nothing.
    delete m_textEdit.data();
}

QPlainTextEdit* MultiLineTextEditController::textEdit() const
{
    return m_textEdit.data();
}

bool MultiLineTextEditController::isEditing() const
{
    // A hidden editor, or one that has already been deleted, means not editing.
    return m_textEdit && !m_textEdit->isHidden();
}

void MultiLineTextEditController::setAlignment(Qt::Alignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        update();
    }
}

void MultiLineTextEditController::setSingleLine(bool singleLine)
{
    if (singleLine != m_singleLine) {
        m_singleLine = singleLine;
        update();
        updateToolTip();
    }
}

void MultiLineTextEditController::setLeftMargin(int margin)
{
    if (margin != m_leftMargin) {
        m_leftMargin = margin;
        update();
        updateToolTip();
    }
}

void MultiLineTextEditController::setRightMargin(int margin)
{
    if (margin != m_rightMargin) {
        m_rightMargin = margin;
        update();
        updateToolTip();
    }
}

void MultiLineTextEditController::setEditHeight(int height)
{
    if (height != m_editHeight) {
        m_editHeight = height;
        if (isEditing()) {
            placeTextEdit();
        }
    }
}

void MultiLineTextEditController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    update();
    updateToolTip();
    emit valueUpdated();
}

QRect MultiLineTextEditController::textRect() const
{
    // Only the horizontal extent shrinks: a 100-wide contents rect with margins 4 and 6 gives a
    // 90-wide text rect that starts 4 in.
    return contentsRect().adjusted(m_leftMargin, 0, -m_rightMargin, 0);
}

void MultiLineTextEditController::updateToolTip()
{
    // No tool tip is shown while the editor is open.
    if (isEditing()) {
        setToolTip(QString());
        return;
    }
    const QString text = string();
    const QRect r = textRect();
    const QFontMetrics metrics = fontMetrics();
    bool tooLong = false;
    // Single-line text is measured as one line. Otherwise each newline-separated line is measured
    // on its own and the heights are summed, so the text counts as too long if any line is wider
    // than the text rect or the lines together are taller than the contents rect.
    if (m_singleLine) {
        tooLong = metrics.boundingRect(QRect(), Qt::TextSingleLine, text).width() > r.width();
    } else {
        int totalHeight = 0;
        for (const QString& part : text.split(QLatin1Char('\n'))) {
            const QRect needed = metrics.boundingRect(QRect(), Qt::TextSingleLine, part);
            tooLong = tooLong || needed.width() > r.width();
            totalHeight += needed.height();
        }
        tooLong = tooLong || totalHeight > contentsRect().height();
    }
    setToolTip(tooLong ? ControllerPainting::plainToolTip(text) : QString());
}

void MultiLineTextEditController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // TextSingleLine draws newlines as spaces; otherwise words wrap at the text rect's width.
    const int flags = int(m_alignment) | (m_singleLine ? Qt::TextSingleLine : Qt::TextWordWrap);
    painter.drawText(textRect(), flags, string());
}

void MultiLineTextEditController::placeTextEdit()
{
    QWidget* top = window();
    // Without a separate top-level window there is nothing to overlay, so the editor is left where
    // it is.
    if (!top || top == this) {
        return;
    }
    // The editor starts at the control's top-left in window coordinates. It is as wide as the
    // control, and as tall as editHeight when that is positive, otherwise as tall as the control.
    QRect r(mapTo(top, QPoint(0, 0)), QSize(width(), m_editHeight > 0 ? m_editHeight : height()));
    // The rect is shifted, not shrunk, to stay inside the window. In a 300-wide window, a 120-wide
    // rect at x 250 has right 369, is over by 70 and moves to x 180. A rect larger than the window
    // ends with its left or top from the later right or bottom shift.
    if (r.left() < 0) {
        r.moveLeft(0);
    }
    if (r.top() < 0) {
        r.moveTop(0);
    }
    const int overRight = r.right() - (top->width() - 1);
    if (overRight > 0) {
        r.translate(-overRight, 0);
    }
    const int overBottom = r.bottom() - (top->height() - 1);
    if (overBottom > 0) {
        r.translate(0, -overBottom);
    }
    m_textEdit->setGeometry(r);
}

void MultiLineTextEditController::editStart()
{
    if (!m_textEdit || isEditing()) {
        return;
    }
    QWidget* top = window();
    // Once reparented to the window, the editor can reach past the control's bounds; raise() below
    // puts it above its siblings.
    if (top != this && m_textEdit->parentWidget() != top) {
        m_textEdit->setParent(top);
    }
    placeTextEdit();
    // The editor takes the window's palette and the control's font, and starts with the whole
    // current string selected.
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setPalette(top->palette());
    m_textEdit->setFont(font());
    m_textEdit->setPlainText(string());
    m_textEdit->selectAll();
    m_textEdit->raise();
    m_textEdit->show();
    m_textEdit->setFocus();
    updateToolTip();
}

void MultiLineTextEditController::editFinish()
{
    if (!isEditing()) {
        return;
    }
    // The focus returns to the control only if the editor held it, so it is not left on a hidden
    // widget.
    if (m_textEdit->hasFocus()) {
        setFocus();
    }
    m_textEdit->hide();
    const QString text = m_textEdit->toPlainText();
    // Comparing with the current string keeps a repeated finish, such as one reached through the
    // editor's focus-out, from writing the same text again.
    if (text != string()) {
        setString(text);
    }
    updateToolTip();
}

void MultiLineTextEditController::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        editStart();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void MultiLineTextEditController::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isEditing()) {
        placeTextEdit();
    }
}

void MultiLineTextEditController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isEditing()) {
        placeTextEdit();
    }
}

void MultiLineTextEditController::hideEvent(QHideEvent* event)
{
    // Hiding the control commits an open edit first, so the window-parented editor does not stay
    // over a control that is no longer visible.
    editFinish();
    QWidget::hideEvent(event);
}
