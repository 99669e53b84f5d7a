// The application style: scroll bars inside the main window in the editor's dark look with image arrows;
// everything else is the base style's. Also the tree walkers that give forms the application's fonts and
// complete their palettes, the release of stuck buttons and the password hash.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QFontDatabase;

class EditorStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over base (null: the platform's default style); the proxy owns base.
    explicit EditorStyle(QStyle* base = nullptr);
    ~EditorStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& position, const QWidget* widget = nullptr) const override;

    // The arrow button faces for a button of the given size.
    QPixmap getSubLinePixmap(const QSize& size, Qt::Orientation orientation, bool enabled,
                             bool pressed) const;
    QPixmap getAddLinePixmap(const QSize& size, Qt::Orientation orientation, bool enabled,
                             bool pressed) const;
    // The soft drop shadow drawn under a pressed arrow.
    static QPixmap getShadowPixmap(const QPixmap& pixmap);

    static const QColor& backgroundColor();
    static const QColor& pressedColor();
    static const QColor& sliderColor();

private:
    bool appliesTo(ComplexControl control, const QStyleOptionComplex* option, const QWidget* widget) const;
    QPixmap arrowFace(QPixmap*& image, const char* path, const QSize& size, bool enabled, bool pressed) const;

    // Loaded at first use and owned by the style.
    mutable QPixmap* m_horizontalSubLine = nullptr;
    mutable QPixmap* m_horizontalAddLine = nullptr;
    mutable QPixmap* m_verticalSubLine = nullptr;
    mutable QPixmap* m_verticalAddLine = nullptr;
};

// Form fonts "M+ 1c regular", "M+ 1c medium" and "M+ 1c bold" become the registered family "M+ 1c" with
// styles Normal, Medium and Bold. Nothing for a top-level window; recurses into children first.
void initializeFontStyle(QWidget* widget, const QFontDatabase& database);
// Point sizes become pixel sizes (x 1.34, rounded down after adding 0.5). Nothing for a top-level window.
void initializeFontSize(QWidget* widget);
// Disabled-group brushes the widget's palette does not set itself are taken from the parent palette.
void initializePalette(QWidget* widget, const QPalette& parentPalette);
// Posts a left-button release to every enabled button of the visible tree under widget.
void cancelPushButton(QWidget* widget);
// The MD5 digest of the password's local 8-bit bytes as 16 lower-case hex pairs joined by blanks; empty for
// an empty password.
QString createPasswordHash(const QString& password);
