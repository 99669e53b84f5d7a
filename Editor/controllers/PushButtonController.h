// A button drawn from an image strip: maximum while pressed (momentary) or checked, minimum otherwise.
// The strip holds three frames (normal, pressed, disabled) or six for a checkable button (the same three
// off, then on), stacked vertically.
#pragma once

#include <QPixmap>
#include <QPushButton>

#include "AbstractController.h"

class PushButtonController : public QPushButton, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(bool textSingleLine READ textSingleLine WRITE setTextSingleLine)
    Q_PROPERTY(int textLeftMargin READ textLeftMargin WRITE setTextLeftMargin)
    Q_PROPERTY(int textRightMargin READ textRightMargin WRITE setTextRightMargin)
    Q_PROPERTY(QPixmap pixmaps READ pixmaps WRITE setPixmaps)
    Q_PROPERTY(int frameThick READ frameThick WRITE setFrameThick)
    Q_PROPERTY(bool autoToolTip READ autoToolTip WRITE setAutoToolTip)

public:
    explicit PushButtonController(QWidget* parent = nullptr);
    ~PushButtonController() override;

    Qt::Alignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(Qt::Alignment alignment);
    bool textSingleLine() const { return m_textSingleLine; }
    void setTextSingleLine(bool singleLine);
    int textLeftMargin() const { return m_textLeftMargin; }
    void setTextLeftMargin(int margin);
    int textRightMargin() const { return m_textRightMargin; }
    void setTextRightMargin(int margin);
    QPixmap pixmaps() const { return m_pixmaps; }
    void setPixmaps(const QPixmap& pixmaps);
    int frameThick() const { return m_frameThick; }
    void setFrameThick(int thick);
    bool autoToolTip() const { return m_autoToolTip; }
    void setAutoToolTip(bool on);

public slots:
    virtual void buttonPress();
    virtual void buttonRelease();
    virtual void buttonToggle(bool on);
    virtual void focusChange();
    void updateValue() override;

public:
    virtual bool isHighlighted() const;
    // Sets the tooltip to the whole caption when it does not fit its rectangle, else clears it.
    void updateToolTip();

signals:
    void valueUpdated();
    void _updateValue();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void drawButton(QPainter* painter);
    QRect captionRect() const;
    int captionFlags() const;

private:
    Qt::Alignment m_textAlignment = Qt::AlignCenter;
    bool m_textSingleLine = false;
    int m_textLeftMargin = 0;
    int m_textRightMargin = 0;
    QPixmap m_pixmaps;
    int m_frameThick = 0;
    bool m_autoToolTip = true;
    QString m_paintedText;
    // Set while updateValue() shows the memory's value, so that the toggle it causes writes nothing back.
    bool m_showingValue = false;
};
