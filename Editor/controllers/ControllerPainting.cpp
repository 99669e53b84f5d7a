/*
 * Stateless drawing helpers used by the controls: caption font, colour group, edge frame, image
 * blur and tool-tip escaping.
 */
#include "ControllerPainting.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

namespace ControllerPainting {

QFont captionFont(const QFont& font)
{
    // Built fresh from four attributes, so other settings of the widget font are not carried over;
    // any non-normal style, oblique included, becomes italic.
    QFont caption(font.family(), font.pointSize(), font.weight(), font.style() != QFont::StyleNormal);
    // pixelSize() is -1 for a font sized in points, so the pixel size is copied only when one was
    // set.
    if (font.pixelSize() > 0) {
        caption.setPixelSize(font.pixelSize());
    }
    return caption;
}

QPalette::ColorGroup colorGroup(const QWidget* widget)
{
    return widget->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

void drawFrame(QPainter* painter, const QWidget* widget, int thick)
{
    if (thick <= 0) {
        return;
    }
    const int w = widget->width();
    const int h = widget->height();
    const QColor base = widget->palette().color(colorGroup(widget), QPalette::Base);
    painter->fillRect(QRect(0, 0, w, thick), base);
    painter->fillRect(QRect(0, 0, thick, h), base);
    // The four bands overlap in the corners; each is thick pixels wide.
    painter->fillRect(QRect(0, h - thick, w, thick), base);
    painter->fillRect(QRect(w - thick, 0, thick, h), base);
}

QImage blurred(const QImage& image, qreal radius)
{
    // The blur effect acts on graphics items, so the image is rendered through a scene; the scene
    // owns the item and the item owns the effect, so both go with the scene on return.
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(image));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()),
                 QRectF(0, 0, image.width(), image.height()));
    return result;
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    // Escaping then wrapping in a paragraph makes Qt render rich text that shows the characters
    // literally, so "<b>x</b>" appears with its tags; white-space:pre keeps spaces and line
    // breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace ControllerPainting
