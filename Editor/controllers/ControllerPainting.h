// Drawing rules shared by the controls and the application style.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>

class QPainter;
class QWidget;

namespace ControllerPainting {

// The widget font's family, point size, weight and italic flag, with its pixel size when it has one.
QFont captionFont(const QFont& font);
// Disabled for a disabled widget, otherwise Active (never Inactive).
QPalette::ColorGroup colorGroup(const QWidget* widget);
// Four bands of width thick along the edges of a width x height area, in the palette's Base colour.
void drawFrame(QPainter* painter, const QWidget* widget, int thick);
// The image blurred with the given radius (performance hint), same size, transparent outside.
QImage blurred(const QImage& image, qreal radius);
// A tool tip that shows text as the characters it holds: Qt renders a tip that looks like markup as rich
// text, and labels come from the processor or a setup file.
QString plainToolTip(const QString& text);

} // namespace ControllerPainting
