/*
 * Draws the bound string plus its suffix on a single line in the contents rect, either straight or
 * turned a quarter turn counter-clockwise. When both are empty, blank is shown in the Text colour
 * instead. Setters repaint only on a real change; those that change the text or the space for it
 * also refresh the tooltip. The tooltip holds the whole text when its single-line width exceeds
 * the room between the margins. updateValue runs on the object's thread and re-emits through a
 * queued connection when called from any other thread.
 */
#include "TextLabelController.h"

#include <QPainter>
#include <QThread>

#include "ControllerPainting.h"

TextLabelController::TextLabelController(QWidget* parent)
    : QWidget(parent)
{
    connect(this, &TextLabelController::_updateValue, this, &TextLabelController::updateValue,
            Qt::QueuedConnection);
}

TextLabelController::~TextLabelController()
{
    detachFromMemory();
}

void TextLabelController::setOrientation(Qt::Orientation orientation)
{
    if (orientation != m_orientation) {
        m_orientation = orientation;
        update();
    }
}

void TextLabelController::setAlignment(Qt::Alignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        update();
    }
}

void TextLabelController::setSuffix(const QString& suffix)
{
    if (suffix != m_suffix) {
        m_suffix = suffix;
        update();
        updateToolTip();
    }
}

void TextLabelController::setBlank(const QString& blank)
{
    if (blank != m_blank) {
        m_blank = blank;
        update();
    }
}

void TextLabelController::setLeftMargin(int margin)
{
    if (margin != m_leftMargin) {
        m_leftMargin = margin;
        update();
        updateToolTip();
    }
}

void TextLabelController::setRightMargin(int margin)
{
    if (margin != m_rightMargin) {
        m_rightMargin = margin;
        update();
        updateToolTip();
    }
}

bool TextLabelController::isEditing() const
{
    return false;
}

void TextLabelController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    update();
    updateToolTip();
    emit valueUpdated();
}

void TextLabelController::updateToolTip()
{
    // While a subclass reports that it is editing, no tooltip is shown.
    if (isEditing()) {
        setToolTip(QString());
        return;
    }
    const QString text = string() + m_suffix;
    const QRect cr = contentsRect();
    int available = 0;
    if (m_orientation == Qt::Horizontal) {
        available = cr.width() - m_leftMargin - m_rightMargin;
    } else if (m_orientation == Qt::Vertical) {
        // Vertical text runs along the height, so the margins are taken off the height.
        available = cr.height() - m_leftMargin - m_rightMargin;
    } else {
        setToolTip(QString());
        return;
    }
    const int needed = fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, text).width();
    setToolTip(needed > available ? ControllerPainting::plainToolTip(text) : QString());
}

void TextLabelController::paintEvent(QPaintEvent*)
{
    QString text = string() + m_suffix;
    QPainter painter(this);
    if (text.isEmpty()) {
        if (m_blank.isEmpty()) {
            return;
        }
        text = m_blank;
        // Only the placeholder sets the Text colour of the current colour group; real text keeps
        // the painter's initial pen.
        painter.setPen(palette().color(ControllerPainting::colorGroup(this), QPalette::Text));
    }
    const QRect cr = contentsRect();
    const int flags = int(m_alignment) | Qt::TextSingleLine;
    if (m_orientation == Qt::Horizontal) {
        painter.drawText(cr.adjusted(m_leftMargin, 0, -m_rightMargin, 0), flags, text);
    } else if (m_orientation == Qt::Vertical) {
        // Translating and then rotating by -90 maps a text point (x, y) to (y, height - x), so the
        // text reads from bottom to top.
        painter.translate(0, height());
        painter.rotate(-90);
        // Rotated system: x runs up from the bottom edge, y runs across the widget from its left edge.
        const QRect band(height() - 1 - cr.bottom() + m_leftMargin, cr.left(),
                         cr.height() - m_leftMargin - m_rightMargin, cr.width());
        // With no contents margins, cr.bottom() is height() - 1, so the band starts m_leftMargin
        // above the bottom edge and runs cr.height() minus both margins.
        painter.drawText(band, flags, text);
    }
}
