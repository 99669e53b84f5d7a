/*
 * Binds a radio button to a memory value. A left press clicks it at once, and the resulting toggle
 * writes the maximum or minimum through buttonToggle. updateValue repaints on the GUI thread,
 * reaching that thread through a queued self-connection when called from another one. Painting
 * goes through a transparent off-screen buffer holding one or two caption lines and the frame.
 */
#include "TabButtonController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include "ControllerPainting.h"

TabButtonController::TabButtonController(QWidget* parent)
    : QRadioButton(parent)
{
    // The button never takes keyboard focus, whether by Tab or by click.
    setFocusPolicy(Qt::NoFocus);
    // With maximum 1, checking writes 1 and unchecking writes the minimum, unless the property is
    // set otherwise.
    setMaximumValue(1);
    connect(this, &QRadioButton::toggled, this, &TabButtonController::buttonToggle);
    // Queued, so that emitting _updateValue from another thread runs updateValue later in this
    // object's thread.
    connect(this, &TabButtonController::_updateValue, this, &TabButtonController::updateValue,
            Qt::QueuedConnection);
}

TabButtonController::~TabButtonController()
{
    detachFromMemory();
}

void TabButtonController::setText2(const QString& text)
{
    if (text != m_text2) {
        m_text2 = text;
        update();
    }
}

void TabButtonController::setFrameThick(int thick)
{
    if (thick != m_frameThick) {
        m_frameThick = thick;
        update();
    }
}

void TabButtonController::buttonToggle(bool on)
{
    setValue(on ? maximumValue() : minimumValue());
}

void TabButtonController::updateValue()
{
    // On a foreign thread the widget is not touched; the call is re-emitted through the queued
    // connection instead.
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    update();
    emit valueUpdated();
}

void TabButtonController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // This acts on the press: click() toggles immediately, and accepting the event keeps
        // QRadioButton from also handling a press and release pair.
        click();
        event->accept();
        return;
    }
    QRadioButton::mousePressEvent(event);
}

void TabButtonController::changeEvent(QEvent* event)
{
    QRadioButton::changeEvent(event);
    // Caption colours come from ControllerPainting::colorGroup(this), so a change in the enabled
    // state needs a repaint.
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void TabButtonController::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    buffer.fill(Qt::transparent);
    {
        QPainter bufferPainter(&buffer);
        drawButton(&bufferPainter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, buffer);
}

void TabButtonController::drawButton(QPainter* painter)
{
    const QRect cr = contentsRect();
    const int f = m_frameThick;
    const int h = cr.height();
    const QPalette::ColorGroup group = ControllerPainting::colorGroup(this);
    painter->setFont(ControllerPainting::captionFont(font()));
    painter->setPen(palette().color(group, isChecked() ? QPalette::HighlightedText : QPalette::ButtonText));
    const int left = cr.left() + f;
    const int right = cr.right() - f;
    // With both captions, the first is centred horizontally in the top half and the second in the
    // bottom half. For example, h = 21 gives top rows up to top+9 and bottom rows from top+11.
    if (!text().isEmpty() && !m_text2.isEmpty()) {
        const QRect top(QPoint(left, cr.top() + f), QPoint(right, cr.top() + h / 2 - 1));
        const QRect bottom(QPoint(left, cr.top() + h - h / 2), QPoint(right, cr.bottom() - f));
        painter->drawText(top, Qt::AlignHCenter, text());
        painter->drawText(bottom, Qt::AlignCenter, m_text2);
    } else if (!text().isEmpty() || !m_text2.isEmpty()) {
        // With a single caption, whichever one is non-empty is centred in the contents rect, inset
        // by the frame thickness.
        painter->drawText(cr.adjusted(f, f, -f, -f), Qt::AlignCenter, text().isEmpty() ? m_text2 : text());
    }
    ControllerPainting::drawFrame(painter, this, f);
}
