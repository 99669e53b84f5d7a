/*
 * Paints under the regular push button: the highlight fill and the pressed shadow are drawn first,
 * clipped to the inside of the frame, and the base paintEvent() then draws the button over them.
 * The shadow is a black silhouette of the button's own drawing plus bars along the top and left
 * edges, blurred and laid back at 40% opacity.
 */
#include "ColorPushButtonController.h"

#include <QPainter>

#include "ControllerPainting.h"

ColorPushButtonController::ColorPushButtonController(QWidget* parent)
    : PushButtonController(parent)
{
}

ColorPushButtonController::~ColorPushButtonController()
{
    detachFromMemory();
}

void ColorPushButtonController::paintEvent(QPaintEvent* event)
{
    const int f = frameThick();
    const QRect area = rect().adjusted(f, f, -f, -f);
    {
        QPainter painter(this);
        painter.setClipRect(area);
        if (isHighlighted()) {
            painter.fillRect(area,
                             palette().brush(ControllerPainting::colorGroup(this), QPalette::Highlight));
        }
        if (isDown()) {
            drawPressedShadow(&painter, area);
        }
    }
    PushButtonController::paintEvent(event);
}

void ColorPushButtonController::drawPressedShadow(QPainter* painter, const QRect& area)
{
    // An empty area would produce zero-sized images, so nothing is drawn.
    if (area.isEmpty()) {
        return;
    }
    // Black silhouette of everything the button draws.
    QImage silhouette(size(), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        drawButton(&p);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(silhouette.rect(), Qt::black);
    }
    // Bars along the top and left edge, then the silhouette offset by (5, 5).
    QImage canvas(area.width() + 10, area.height() + 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setBrush(Qt::black);
        p.drawRect(0, 0, area.width() + 10, 5);
        p.drawRect(0, 0, 5, area.height() + 10);
        p.drawImage(5, 5, silhouette);
    }
    const QImage blur = ControllerPainting::blurred(canvas, 2.5);
    QImage shadow(size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        // The crop starts at (4, 3), just inside the 5-pixel bars, so only their blurred inner
        // edge shows along the top and left, and the silhouette appears shifted right and down.
        p.drawImage(area, blur, QRect(4, 3, area.width(), area.height()));
    }
    painter->save();
    painter->setOpacity(0.4);
    painter->drawImage(area, shadow, area);
    painter->restore();
}
