/*
 * Binds a QPushButton to a parameter value. A momentary button writes the maximum while pressed
 * and the minimum on release, and a checkable one writes either of them as it toggles.
 * updateValue, queued to the button's thread when called from elsewhere, mirrors the stored value
 * into the checked state and repaints. Painting goes into a pixmap: a frame picked from a vertical
 * strip of images by the pressed, disabled and on states, then the caption in the caption rect,
 * then a border. With automatic tool tips on, the caption becomes the tool tip whenever it does
 * not fit.
 */
#include "PushButtonController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include "ControllerPainting.h"

PushButtonController::PushButtonController(QWidget* parent)
    : QPushButton(parent)
{
    // focusChange checks for this NoFocus policy before it releases a held button.
    setFocusPolicy(Qt::NoFocus);
    // With maximum 1, pressing or switching on writes 1.
    setMaximumValue(1);
    connect(this, &QPushButton::pressed, this, &PushButtonController::buttonPress);
    connect(this, &QPushButton::released, this, &PushButtonController::buttonRelease);
    connect(this, &QPushButton::toggled, this, &PushButtonController::buttonToggle);
    // Every focus change in the application is watched, not only this button's.
    connect(qApp, &QApplication::focusChanged, this, &PushButtonController::focusChange);
    connect(this, &PushButtonController::_updateValue, this, &PushButtonController::updateValue,
            Qt::QueuedConnection);
}

PushButtonController::~PushButtonController()
{
    detachFromMemory();
}

void PushButtonController::setTextAlignment(Qt::Alignment alignment)
{
    if (alignment != m_textAlignment) {
        m_textAlignment = alignment;
        update();
    }
}

void PushButtonController::setTextSingleLine(bool singleLine)
{
    if (singleLine != m_textSingleLine) {
        m_textSingleLine = singleLine;
        update();
    }
}

void PushButtonController::setTextLeftMargin(int margin)
{
    if (margin != m_textLeftMargin) {
        m_textLeftMargin = margin;
        update();
        if (m_autoToolTip) {
            updateToolTip();
        }
    }
}

void PushButtonController::setTextRightMargin(int margin)
{
    if (margin != m_textRightMargin) {
        m_textRightMargin = margin;
        update();
        if (m_autoToolTip) {
            updateToolTip();
        }
    }
}

void PushButtonController::setPixmaps(const QPixmap& pixmaps)
{
    m_pixmaps = pixmaps;
    update();
}

void PushButtonController::setFrameThick(int thick)
{
    if (thick != m_frameThick) {
        m_frameThick = thick;
        update();
        if (m_autoToolTip) {
            updateToolTip();
        }
    }
}

void PushButtonController::setAutoToolTip(bool on)
{
    if (on == m_autoToolTip) {
        return;
    }
    m_autoToolTip = on;
    if (on) {
        updateToolTip();
    } else {
        setToolTip(QString());
    }
}

void PushButtonController::buttonPress()
{
    if (!isCheckable()) {
        setValue(maximumValue());
    }
}

void PushButtonController::buttonRelease()
{
    if (!isCheckable()) {
        setValue(minimumValue());
    }
}

void PushButtonController::buttonToggle(bool on)
{
    // While updateValue sets the checked state to match the value, the resulting toggle must not
    // write the value back.
    if (m_showingValue) {
        return;
    }
    setValue(on ? maximumValue() : minimumValue());
}

void PushButtonController::focusChange()
{
    // A momentary button must not stay pressed when the interaction is cut off by a focus change.
    if (focusPolicy() == Qt::NoFocus && isDown()) {
        setDown(false);
        buttonRelease();
    }
}

void PushButtonController::updateValue()
{
    if (QThread::currentThread() != thread()) {
        emit _updateValue();
        return;
    }
    if (isCheckable()) {
        // Any value other than the minimum counts as on; with range 0..1, a stored 2 still checks
        // the button.
        bool on = value() != minimumValue();
        if (on != isChecked()) {
            // Writing back what was read could overwrite a newer value that another thread stored meanwhile.
            m_showingValue = true;
            setChecked(on);
            m_showingValue = false;
        }
    }
    update();
    emit valueUpdated();
}

bool PushButtonController::isHighlighted() const
{
    if (isCheckable() ? isChecked() : isDown()) {
        return true;
    }
    // A value above the minimum also highlights the button when it is neither down nor checked.
    return value() != minimumValue();
}

QRect PushButtonController::captionRect() const
{
    // The contents are inset by the frame thickness on every side, then by the text margins
    // horizontally; contents of 80x24 with frame 2 and margins 3 and 5 give 68x20.
    QRect r = contentsRect().adjusted(m_frameThick, m_frameThick, -m_frameThick, -m_frameThick);
    return r.adjusted(m_textLeftMargin, 0, -m_textRightMargin, 0);
}

int PushButtonController::captionFlags() const
{
    return int(m_textAlignment) | (m_textSingleLine ? Qt::TextSingleLine : Qt::TextWordWrap);
}

void PushButtonController::updateToolTip()
{
    const QRect r = captionRect();
    const QRect needed = fontMetrics().boundingRect(r, captionFlags(), text());
    // The tool tip appears when the laid-out caption is wider or taller than the caption rect.
    setToolTip(needed.width() > r.width() || needed.height() > r.height() ? text() : QString());
}

void PushButtonController::mousePressEvent(QMouseEvent* event)
{
    // While the right button is held, QPushButton's handling is skipped so the button is not
    // pressed; QWidget's handler takes the event instead.
    if (event->buttons() & Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void PushButtonController::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void PushButtonController::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

void PushButtonController::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    if (m_autoToolTip) {
        updateToolTip();
    }
}

void PushButtonController::paintEvent(QPaintEvent*)
{
    QPixmap buffer(size());
    buffer.fill(Qt::transparent);
    {
        QPainter bufferPainter(&buffer);
        drawButton(&bufferPainter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, buffer);
    // A change of text reaches the tool tip only here, at the next paint after it.
    if (text() != m_paintedText) {
        m_paintedText = text();
        if (m_autoToolTip) {
            updateToolTip();
        }
    }
}

void PushButtonController::drawButton(QPainter* painter)
{
    if (!m_pixmaps.isNull()) {
        // The pixmap is a vertical strip of equal frames: 3 for a momentary button (normal,
        // pressed, disabled) and 6 for a checkable one, whose last 3 are the on versions.
        const int fh = m_pixmaps.height() / (isCheckable() ? 6 : 3);
        const int on = (isCheckable() && (isChecked() || value() != minimumValue())) ? 1 : 0;
        int index = 3 * on;
        // Pressed wins over disabled. A checkable button that is on and disabled uses index 2 + 3
        // = 5, the sixth frame; a momentary button with a value above the minimum uses the pressed
        // frame.
        if (isDown() || (!isCheckable() && isHighlighted())) {
            index = 1 + 3 * on;
        } else if (!isEnabled()) {
            index = 2 + 3 * on;
        }
        painter->drawPixmap(QRect(0, 0, width(), height()), m_pixmaps,
                            QRect(0, index * fh, m_pixmaps.width(), fh));
    }
    if (!text().isEmpty()) {
        const QPalette::ColorGroup group = ControllerPainting::colorGroup(this);
        painter->setFont(ControllerPainting::captionFont(font()));
        // A highlighted button draws its caption in HighlightedText, any other in ButtonText, from
        // the color group ControllerPainting::colorGroup picks.
        painter->setPen(
            palette().color(group, isHighlighted() ? QPalette::HighlightedText : QPalette::ButtonText));
        painter->drawText(captionRect(), captionFlags(), text());
    }
    ControllerPainting::drawFrame(painter, this, m_frameThick);
}
