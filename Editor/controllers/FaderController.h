// The vertical channel fader: a fixed scale, a translucent level column and a two-bar handle. The travel
// runs in fixed pixels from y = 9 (maximum) to y = 206 (minimum) whatever the widget height.
#pragma once

#include <QWidget>

#include "AbstractController.h"

class FaderController : public QWidget, public AbstractController
{
    Q_OBJECT
    Q_PROPERTY(QString addressName READ addressName WRITE setAddressName)
    Q_PROPERTY(int addressX READ addressX WRITE setAddressX)
    Q_PROPERTY(int addressY READ addressY WRITE setAddressY)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int defaultValue READ defaultValue WRITE setDefaultValue)

public:
    static constexpr int kTravelTop = 9;
    static constexpr int kTravelBottom = 206;
    static constexpr int kTravelLength = 197;
    static constexpr int kHandleHalfHeight = 3;

    explicit FaderController(QWidget* parent = nullptr);
    ~FaderController() override;

    int getRangeValue() const;
    // The drag step for pointer position y, without the button or enabled test.
    void moveSlider(int y);
    // y of the value line for the current value.
    double valueLine() const;

public slots:
    void updateValue() override;

signals:
    void valueUpdated();
    void _updateValue();
    void clicked();
    void pressed();
    void released();
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int handleTop() const;
    // The value the handle shows: a processor value that is no table step shows at its nearest step.
    int shownValue() const;
    int valueAt(int lineY) const;

    bool m_dragging = false;
    int m_grabOffset = 0;
    int m_wheelRemainder = 0;
    int m_trackWidth = 0;
    int m_handleHalfHeight = kHandleHalfHeight;
    int m_travelLength = kTravelLength;
    int m_travelTop = kTravelTop;
    int m_travelBottom = kTravelBottom;
    int m_columnWidth = 0;
    int m_columnLeft = 0;
};
