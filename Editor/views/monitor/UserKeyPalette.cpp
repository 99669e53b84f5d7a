/*
 * Builds and checks the palettes of user-assignable keys. A Face holds six colours: coloured
 * derives them from a key's colour and grey gives the fixed grey look. apply writes a Face into
 * three colour groups for four roles, and shows tells whether a palette already holds exactly that
 * Face.
 */
#include "UserKeyPalette.h"

namespace UserKeyPalette {

const QColor kGrey(0x32, 0x3c, 0x44);

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
constexpr QPalette::ColorRole kRoles[] = {QPalette::Button, QPalette::ButtonText, QPalette::Highlight,
                                          QPalette::HighlightedText};

const QColor& colourOf(const Face& face, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    const bool disabled = group == QPalette::Disabled;
    switch (role) {
    case QPalette::Button:
        return face.button;
    case QPalette::ButtonText:
        return disabled ? face.disabledButtonText : face.buttonText;
    case QPalette::Highlight:
        return face.highlight;
    default:
        return disabled ? face.disabledHighlightedText : face.highlightedText;
    }
}

} // namespace

// A factor below 100 makes lighter darken: 40 keeps 40 % of the brightness.
QColor dim(const QColor& colour)
{
    return colour.lighter(40);
}

// Rebuilding from RGB drops any alpha. Text is white on colours with lightness below 128 and black
// otherwise. Unless undimmed, the first three entries are dimmed, while the last three keep full
// colour.
Face coloured(const QColor& colour, bool undimmed)
{
    const QColor c(colour.red(), colour.green(), colour.blue());
    const bool dark = c.lightness() < 128;
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor disabledText = dark ? QColor(Qt::lightGray) : QColor(Qt::darkGray);
    auto face = [undimmed](const QColor& x) { return undimmed ? x : dim(x); };
    return {face(c), face(text), face(disabledText), c, text, disabledText};
}

Face grey()
{
    const QColor black(Qt::black);
    return {kGrey, black, black, kGrey, black, black};
}

void apply(QPalette& palette, const Face& face)
{
    for (QPalette::ColorGroup group : kGroups) {
        for (QPalette::ColorRole role : kRoles) {
            palette.setColor(group, role, colourOf(face, group, role));
        }
    }
}

// True only when each of the four roles is explicitly set and holds, in every group, a solid brush
// of the Face's colour for that group.
bool shows(const QPalette& palette, const Face& face)
{
    for (QPalette::ColorRole role : kRoles) {
        // Qt 5 keeps one resolve bit per role.
        if (!(palette.resolve() & (1u << role))) {
            return false;
        }
        for (QPalette::ColorGroup group : kGroups) {
            const QBrush& brush = palette.brush(group, role);
            if (brush.style() != Qt::SolidPattern || brush.color() != colourOf(face, group, role)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace UserKeyPalette
