// A tab-style selector: maximum while checked, minimum while unchecked, with an optional second caption
// line. It switches on the press, not the release.
#pragma once

#include <QRadioButton>

#include "AbstractController.h"

// Toggling writes the value through buttonToggle. updateValue only repaints and emits
// valueUpdated; it does not set the checked state.
class TabButtonController : public QRadioButton, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)
    Q_PROPERTY(QString text2 READ text2 WRITE setText2)
    Q_PROPERTY(int frameThick READ frameThick WRITE setFrameThick)

public:
    explicit TabButtonController(QWidget* parent = nullptr);
    ~TabButtonController() override;

    QString text2() const { return m_text2; }
    void setText2(const QString& text);
    int frameThick() const { return m_frameThick; }
    void setFrameThick(int thick);

public slots:
    void buttonToggle(bool on);
    void updateValue() override;

signals:
    void valueUpdated();
    // Internal signal that carries updateValue calls from other threads onto this object's thread
    // through a queued connection.
    void _updateValue();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawButton(QPainter* painter);

private:
    QString m_text2;
    // Inset in pixels of both captions from the contents rect, also passed to
    // ControllerPainting::drawFrame.
    int m_frameThick = 0;
};
