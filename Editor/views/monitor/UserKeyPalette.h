// The faces of a user-assignable key: its own colour (dimmed while unlit) with a text colour that reads on
// it, or the panel's grey look.
#pragma once

#include <QColor>
#include <QPalette>

namespace UserKeyPalette {

// The panel background, also the face of a key that is not in colour.
extern const QColor kGrey;

// Button, ButtonText, Highlight and HighlightedText of a key in colour, set on a copy of base.
QPalette coloured(QPalette base, const QColor& colour, bool undimmed);
QPalette grey(QPalette base);
// The unlit shade: HSV value times 100 / 250, hue and saturation kept.
QColor dim(const QColor& colour);

} // namespace UserKeyPalette
