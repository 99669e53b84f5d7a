// The faces of a user-assignable key: its own colour (dimmed while unlit) with a text colour that reads on
// it, or the panel's grey look.
#pragma once

#include <QColor>
#include <QPalette>

namespace UserKeyPalette {

// The panel background, also the face of a key that is not in colour.
extern const QColor kGrey;

// The colours a key's face takes: Button and Highlight in every group, ButtonText and HighlightedText in
// the Active and Inactive groups with their own Disabled colours.
struct Face
{
    QColor button, buttonText, disabledButtonText;
    QColor highlight, highlightedText, disabledHighlightedText;
};

Face coloured(const QColor& colour, bool undimmed);
Face grey();
// Sets the face's roles on the palette, all other roles kept.
void apply(QPalette& palette, const Face& face);
// Whether the palette already holds the face as its own (not inherited) solid colours, so that applying
// it would change nothing.
bool shows(const QPalette& palette, const Face& face);
// The unlit shade: HSV value times 100 / 250, hue and saturation kept.
QColor dim(const QColor& colour);

} // namespace UserKeyPalette
