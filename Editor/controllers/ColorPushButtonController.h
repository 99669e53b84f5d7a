// A push button filled with the palette's highlight colour while highlighted and given a soft inner shadow
// while pressed.
#pragma once

#include "PushButtonController.h"

class ColorPushButtonController : public PushButtonController
{
    Q_OBJECT

public:
    explicit ColorPushButtonController(QWidget* parent = nullptr);
    ~ColorPushButtonController() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawPressedShadow(QPainter* painter, const QRect& area);
};
