/*
 * Gives scroll bars inside the editor window a flat dark look with image arrows; every other
 * control, and bars elsewhere, fall through to the base style. subControlRect computes one layout,
 * fixed arrows at both ends and a groove between them split into pages and handle, which hit
 * testing and drawing both read and which pixelMetric matches. Arrow images load lazily into the
 * style's own pixmaps. The free functions walk widget trees to convert fonts, complete palettes
 * and release buttons, and hash passwords.
 */
#include "EditorStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QWidget>
#include <algorithm>

#include "ControllerPainting.h"
#include "EditorImages.h"

namespace {

// Arrows are 16 pixels along the bar and the groove starts at 17, so one pixel separates each
// arrow from the groove: on a 200-pixel bar the groove ends at 182, pixel 183 is empty and the add
// arrow starts at 184.
constexpr int kArrowLength = 16;
constexpr int kGrooveInset = 17;
constexpr int kMinimumSlider = 28;

const QColor kBackground(102, 102, 102);
const QColor kPressed(1, 152, 117);
const QColor kSlider(71, 71, 71);

const char* const kRegularFamily = "M+ 1c regular";
const char* const kMediumFamily = "M+ 1c medium";
const char* const kBoldFamily = "M+ 1c bold";
const char* const kFamily = "M+ 1c";

// The window whose scroll bars take the editor's look; matched by class name because the window is built
// in a layer above this one.
bool inEditorWindow(const QWidget* widget)
{
    const QWidget* top = widget->window();
    return top && top->inherits("EditorWindow");
}

} // namespace

// Registers the image resources first, since the arrows are loaded from resource paths and the
// style can be created before any other user of them.
EditorStyle::EditorStyle(QStyle* base)
    : QProxyStyle(base)
{
    EditorImages::initialize();
}

EditorStyle::~EditorStyle()
{
    delete m_horizontalSubLine;
    delete m_horizontalAddLine;
    delete m_verticalSubLine;
    delete m_verticalAddLine;
}

const QColor& EditorStyle::backgroundColor()
{
    return kBackground;
}

const QColor& EditorStyle::pressedColor()
{
    return kPressed;
}

const QColor& EditorStyle::sliderColor()
{
    return kSlider;
}

// True only for a scroll bar in the editor window whose option is a slider option; callers rely on
// this before their static_cast to QStyleOptionSlider.
bool EditorStyle::appliesTo(ComplexControl control, const QStyleOptionComplex* option,
                            const QWidget* widget) const
{
    if (control != CC_ScrollBar || !option || !widget || !inEditorWindow(widget)) {
        return false;
    }
    return option->version >= 1 && option->type == QStyleOption::SO_Slider;
}

// Works along the bar and swaps to x or y only at the end, so one calculation serves both
// orientations; a vertical bar 14 wide and 200 tall has along 200, across 14 and a groove of 200 -
// 34 = 166.
QRect EditorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const
{
    if (!appliesTo(control, option, widget)) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const auto* slider = static_cast<const QStyleOptionSlider*>(option);
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const int w = option->rect.width();
    const int h = option->rect.height();
    const int along = horizontal ? w : h;
    const int across = horizontal ? h : w;
    const int grooveLength = along - 2 * kGrooveInset;
    const unsigned range = unsigned(slider->maximum - slider->minimum);
    int sliderLength = grooveLength;
    // With no range the handle fills the groove; ranges above 2^30 - 1 skip the proportional size
    // and take the minimum handle.
    if (range != 0) {
        if (range > unsigned((1 << 30) - 1)) {
            sliderLength = kMinimumSlider;
        } else {
            const unsigned page = unsigned(slider->pageStep);
            // The handle gets the page's share of page plus range: page 10, range 100 and groove
            // 166 give 1660 / 110 = 15, raised to 28 by the next line.
            sliderLength = int(page * unsigned(grooveLength) / (page + range));
            sliderLength = std::max(sliderLength, kMinimumSlider);
        }
        // The minimum can exceed a short groove; this caps the handle at the groove length.
        sliderLength = std::min(sliderLength, grooveLength);
    }
    // Offset of the handle over the pixels it can travel: value 50 of 0..100 with 166 - 28 = 138
    // free pixels gives 69, so the sub page covers 17..85, the handle starts at 86 and the add
    // page is 166 - 69 - 28 = 69 long.
    const int position = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                                 grooveLength - sliderLength, slider->upsideDown);
    // (start along the bar, length along the bar); the bar's full thickness across.
    int start = 0;
    int length = 0;
    switch (subControl) {
    case SC_ScrollBarSubLine:
        start = 0;
        length = kArrowLength;
        break;
    case SC_ScrollBarAddLine:
        start = along - kArrowLength;
        length = kArrowLength;
        break;
    case SC_ScrollBarGroove:
        start = kGrooveInset;
        length = grooveLength;
        break;
    case SC_ScrollBarSubPage:
        start = kGrooveInset;
        length = position;
        break;
    case SC_ScrollBarSlider:
        start = kGrooveInset + position;
        length = sliderLength;
        break;
    case SC_ScrollBarAddPage:
        start = kGrooveInset + position + sliderLength;
        length = grooveLength - position - sliderLength;
        break;
    default:
        return QRect();
    }
    return horizontal ? QRect(start, 0, length, across) : QRect(0, start, across, length);
}

// The option has to be a slider option for the override to apply, so a query without an option, or
// for a widget outside the editor window, gets the base style's metrics.
int EditorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const bool sliderOption = option && option->version >= 1 && option->type == QStyleOption::SO_Slider;
    if (sliderOption && widget && inEditorWindow(widget)) {
        if (metric == PM_ScrollBarExtent) {
            return 14;
        }
        if (metric == PM_ScrollBarSliderMin) {
            return kMinimumSlider;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// Only the arrows are resolved here; outside the editor window subControlRect returns the base
// layout, so these tests still match what the base style draws.
QStyle::SubControl EditorStyle::hitTestComplexControl(ComplexControl control,
                                                      const QStyleOptionComplex* option,
                                                      const QPoint& position, const QWidget* widget) const
{
    if (control == CC_ScrollBar && option) {
        if (subControlRect(control, option, SC_ScrollBarSubLine, widget).contains(position)) {
            return SC_ScrollBarSubLine;
        }
        if (subControlRect(control, option, SC_ScrollBarAddLine, widget).contains(position)) {
            return SC_ScrollBarAddLine;
        }
    }
    return QProxyStyle::hitTestComplexControl(control, option, position, widget);
}

// Paints arrows, then both page areas, then the handle, each only when its sub-control is
// requested and its rectangle is valid; save and restore keep the pen and hints set below from
// reaching the caller.
void EditorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    if (!painter || !appliesTo(control, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = static_cast<const QStyleOptionSlider*>(option);
    painter->save();
    painter->eraseRect(option->rect);
    // A bar with no range draws its arrows with the disabled face even when the widget is enabled.
    const bool enabled = widget->isEnabled() && slider->minimum < slider->maximum;
    const bool sunken = option->state & State_Sunken;

    for (SubControl line : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QRect r = subControlRect(control, option, line, widget);
        if (!(option->subControls & line) || !r.isValid()) {
            continue;
        }
        const bool pressed = option->activeSubControls == line && sunken;
        const QPixmap face = line == SC_ScrollBarSubLine
                                 ? getSubLinePixmap(r.size(), slider->orientation, enabled, pressed)
                                 : getAddLinePixmap(r.size(), slider->orientation, enabled, pressed);
        painter->fillRect(r, pressed ? kPressed : kBackground);
        if (pressed) {
            painter->drawPixmap(r.topLeft(), getShadowPixmap(face));
        }
        painter->drawPixmap(r.topLeft(), face);
    }
    for (SubControl page : {SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        const QRect r = subControlRect(control, option, page, widget);
        if ((option->subControls & page) && r.isValid()) {
            painter->fillRect(r, kBackground);
        }
    }
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if ((option->subControls & SC_ScrollBarSlider) && handle.isValid()) {
        painter->fillRect(handle, kBackground);
        // Fails only when the value equals both minimum and maximum, so a bar with no range shows
        // a plain handle without the rounded bar.
        if (slider->minimum < slider->sliderValue || slider->sliderValue < slider->maximum) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(kSlider, 6, Qt::SolidLine, Qt::RoundCap));
            if (slider->orientation == Qt::Horizontal) {
                // Lines run 7 pixels in from both ends at 7 across; with the 6-pixel pen and round
                // caps the stroke spans 4 to 10 across and stops 4 pixels from each end, inside
                // the 14-pixel bar.
                painter->drawLine(handle.x() + 7, handle.y() + 7, handle.right() + 1 - 7, handle.y() + 7);
            } else {
                painter->drawLine(handle.x() + 7, handle.y() + 7, handle.x() + 7, handle.bottom() + 1 - 7);
            }
        }
    }
    painter->restore();
}

// The image stacks three frames of equal height: normal on top, pressed in the middle, disabled at
// the bottom, and pressed wins over disabled. The frame is centred in a transparent pixmap of the
// button size, so a 12x12 frame in a 14x16 button lands at (1, 2); an image that fails to load
// leaves the face transparent. image refers to a member pointer, so each file is read once.
QPixmap EditorStyle::arrowFace(QPixmap*& image, const char* path, const QSize& size, bool enabled,
                               bool pressed) const
{
    if (!image) {
        image = new QPixmap(QString::fromLatin1(path));
    }
    QPixmap face(size);
    face.fill(Qt::transparent);
    if (!image->isNull()) {
        const int fw = image->width();
        const int fh = image->height() / 3;
        const int sourceY = pressed ? fh : (enabled ? 0 : 2 * fh);
        QPainter painter(&face);
        painter.drawPixmap(QPoint((size.width() - fw) / 2, (size.height() - fh) / 2), *image,
                           QRect(0, sourceY, fw, fh));
    }
    return face;
}

QPixmap EditorStyle::getSubLinePixmap(const QSize& size, Qt::Orientation orientation, bool enabled,
                                      bool pressed) const
{
    if (orientation == Qt::Horizontal) {
        return arrowFace(m_horizontalSubLine, ":/Editor/Images/scroll_horizontal_L.png", size, enabled,
                         pressed);
    }
    return arrowFace(m_verticalSubLine, ":/Editor/Images/scroll_vertical_up.png", size, enabled, pressed);
}

QPixmap EditorStyle::getAddLinePixmap(const QSize& size, Qt::Orientation orientation, bool enabled,
                                      bool pressed) const
{
    if (orientation == Qt::Horizontal) {
        return arrowFace(m_horizontalAddLine, ":/Editor/Images/scroll_horizontal_R.png", size, enabled,
                         pressed);
    }
    return arrowFace(m_verticalAddLine, ":/Editor/Images/scroll_vertical_down.png", size, enabled, pressed);
}

// Builds a face-sized shadow: a black silhouette of the face on a canvas padded by 10 pixels,
// blurred, then cropped back with an offset.
QPixmap EditorStyle::getShadowPixmap(const QPixmap& pixmap)
{
    const int w = pixmap.width();
    const int h = pixmap.height();
    QImage canvas(w + 10, h + 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Bands five pixels deep along the canvas's top and left edges; after the crop below they
        // darken the shadow's top two rows and left column.
        painter.drawRect(QRect(QPoint(0, 0), QPoint(w + 9, 4)));
        painter.drawRect(QRect(QPoint(0, 0), QPoint(4, h + 9)));
        painter.drawPixmap(5, 5, pixmap);
        // SourceIn keeps the alpha painted so far and replaces its colour with black, turning the
        // face into a silhouette.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(canvas.rect(), Qt::black);
    }
    const QImage blur = ControllerPainting::blurred(canvas, 2.5);
    QPixmap moved(w, h);
    moved.fill(Qt::transparent);
    {
        QPainter painter(&moved);
        // Crops at (4, 3) rather than the face's (5, 5): result pixel (x, y) comes from face pixel
        // (x - 1, y - 2), so the shadow falls one pixel right and two down.
        painter.drawImage(QPoint(0, 0), blur, QRect(4, 3, w, h));
    }
    QPixmap result(w, h);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setOpacity(0.4);
        painter.drawPixmap(0, 0, moved);
    }
    return result;
}

void initializeFontStyle(QWidget* widget, const QFontDatabase& database)
{
    // A top-level window ends the walk, so dialogs parented into the tree keep their fonts; the
    // two walkers below stop the same way.
    if (!widget || widget->isWindow()) {
        return;
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            initializeFontStyle(static_cast<QWidget*>(child), database);
        }
    }
    const QFont old = widget->font();
    const QString family = old.family();
    QString style;
    if (family == QLatin1String(kRegularFamily)) {
        style = QStringLiteral("Normal");
    } else if (family == QLatin1String(kMediumFamily)) {
        style = QStringLiteral("Medium");
    } else if (family == QLatin1String(kBoldFamily)) {
        style = QStringLiteral("Bold");
    } else {
        return;
    }
    QFont font = database.font(QLatin1String(kFamily), style, old.pointSize());
    font.setWeight(old.weight() > 57 ? QFont::Bold : QFont::Normal);
    widget->setFont(font);
}

// Fonts already sized in pixels report a point size of -1 and are skipped, so a second pass does
// not scale twice; 9 pt gives 9 x 1.34 + 0.5 = 12.56, so 12 pixels.
void initializeFontSize(QWidget* widget)
{
    if (!widget || widget->isWindow()) {
        return;
    }
    QFont font = widget->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(int(font.pointSizeF() * 1.34 + 0.5));
        widget->setFont(font);
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            initializeFontSize(static_cast<QWidget*>(child));
        }
    }
}

// Each widget's completed palette is passed on as its children's parent palette, so a Disabled
// brush set on an ancestor reaches every descendant that sets none itself; the palette is applied
// once the children are done.
void initializePalette(QWidget* widget, const QPalette& parentPalette)
{
    if (!widget || widget->isWindow()) {
        return;
    }
    QPalette palette = widget->palette();
    for (int role = QPalette::WindowText; role <= QPalette::ToolTipBase; ++role) {
        const auto r = QPalette::ColorRole(role);
        if (!palette.isBrushSet(QPalette::Disabled, r)) {
            palette.setBrush(QPalette::Disabled, r, parentPalette.brush(QPalette::Disabled, r));
        }
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType()) {
            initializePalette(static_cast<QWidget*>(child), palette);
        }
    }
    widget->setPalette(palette);
}

// Events are posted at low priority rather than sent, so each release is handled after events
// already queued, and Qt owns each posted event. Only visible children are descended into, while
// widget itself is handled even when hidden.
void cancelPushButton(QWidget* widget)
{
    if (!widget) {
        return;
    }
    if (qobject_cast<QAbstractButton*>(widget) && widget->isEnabled()) {
        auto* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::postEvent(widget, release, Qt::LowEventPriority);
    }
    for (QObject* child : widget->children()) {
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isVisible()) {
            cancelPushButton(static_cast<QWidget*>(child));
        }
    }
}

// Each byte is widened as unsigned char so a byte such as 0xff prints as ff rather than a negative
// number; bytes 0x0a, 0xff, ... give "0a ff ...".
QString createPasswordHash(const QString& password)
{
    if (password.isEmpty()) {
        return QString();
    }
    const QByteArray digest = QCryptographicHash::hash(password.toLocal8Bit(), QCryptographicHash::Md5);
    QStringList pairs;
    for (char byte : digest) {
        pairs << QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
    }
    return pairs.join(QLatin1Char(' '));
}
