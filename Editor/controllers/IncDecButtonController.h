// A button that steps the value by one per press (up or down by its direction) and by wheel notches.
#pragma once

#include "ColorPushButtonController.h"

class IncDecButtonController : public ColorPushButtonController
{
    Q_OBJECT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)

public:
    enum Direction { Increment = 0, Decrement = 1 };
    Q_ENUM(Direction)

    explicit IncDecButtonController(QWidget* parent = nullptr);
    ~IncDecButtonController() override;

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction) { m_direction = direction; }
    bool isHighlighted() const override;

public slots:
    void buttonPress() override;
    void buttonRelease() override;
    void buttonToggle(bool on) override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    Direction m_direction = Increment;
    int m_wheelRemainder = 0;
};
