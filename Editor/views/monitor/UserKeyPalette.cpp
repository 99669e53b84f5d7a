#include "UserKeyPalette.h"

namespace UserKeyPalette {

const QColor kGrey(0x32, 0x3c, 0x44);

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

void setAll(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup group : kGroups) {
        palette.setColor(group, role, colour);
    }
}

} // namespace

QColor dim(const QColor& colour)
{
    return colour.lighter(40);
}

QPalette coloured(QPalette base, const QColor& colour, bool undimmed)
{
    const QColor c(colour.red(), colour.green(), colour.blue());
    const bool dark = c.lightness() < 128;
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor disabledText = dark ? QColor(Qt::lightGray) : QColor(Qt::darkGray);
    auto face = [undimmed](const QColor& x) { return undimmed ? x : dim(x); };

    setAll(base, QPalette::Button, face(c));
    setAll(base, QPalette::ButtonText, face(text));
    base.setColor(QPalette::Disabled, QPalette::ButtonText, face(disabledText));
    setAll(base, QPalette::Highlight, c);
    setAll(base, QPalette::HighlightedText, text);
    base.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return base;
}

QPalette grey(QPalette base)
{
    setAll(base, QPalette::Button, kGrey);
    setAll(base, QPalette::Highlight, kGrey);
    setAll(base, QPalette::ButtonText, Qt::black);
    setAll(base, QPalette::HighlightedText, Qt::black);
    return base;
}

} // namespace UserKeyPalette
