/*
 * Palette and font helpers for the matrix header widgets, plus their shared colour table. Every
 * palette helper goes through setRoles. setRoles copies the widget's current palette, sets each
 * listed role to a solid brush in the Active, Inactive and Disabled groups, and writes the palette
 * back. Roles that are not listed keep their previous values.
 */
#include "AbstractMatrixModule.h"

#include <QPalette>

// Entries follow the order given in the header. setButtonPallet uses entries 2 and 4, and
// setButtonPalletEx always adds entry 5 as the highlight.
const char* const g_matrixHeaderColorTable[7] = {"#333333", "#cccccc", "#ffffff", "#999999",
                                                 "#666666", "#019875", "#000000"};

namespace {

void setRoles(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles)
{
    QPalette palette = widget->palette();
    for (const auto& [role, colour] : roles) {
        // The same brush goes into all three groups, so focus loss or disabling does not change
        // the look.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setBrush(group, role, QBrush(colour));
        }
    }
    widget->setPalette(palette);
}

} // namespace

AbstractMatrixModule::AbstractMatrixModule(QWidget* parent, IMemAPI* memory)
    : QWidget(parent)
    , m_memory(memory)
    , m_parent(parent)
{
}

// Does nothing here. Subclasses override it to react to value changes.
void AbstractMatrixModule::updateValue(int, int, int) { }

void AbstractMatrixModule::setPallet(QWidget* widget, const QString& text, const QString& window)
{
    setRoles(widget, {{QPalette::WindowText, QColor(text)}, {QPalette::Window, QColor(window)}});
}

void AbstractMatrixModule::setButtonPallet(QWidget* widget)
{
    setButtonPalletEx(widget, QString::fromLatin1(g_matrixHeaderColorTable[2]),
                      QString::fromLatin1(g_matrixHeaderColorTable[4]));
}

void AbstractMatrixModule::setButtonPalletEx(QWidget* widget, const QString& buttonText,
                                             const QString& button)
{
    // Only the text and face colours come from the arguments. The highlight is always table entry
    // 5 with white highlighted text.
    setRoles(widget, {{QPalette::ButtonText, QColor(buttonText)},
                      {QPalette::Button, QColor(button)},
                      {QPalette::Highlight, QColor(g_matrixHeaderColorTable[5])},
                      {QPalette::HighlightedText, QColor(Qt::white)}});
}

void AbstractMatrixModule::setBackGroundButtonPallet(QWidget* widget, const QString& colour)
{
    setRoles(widget, {{QPalette::Button, QColor(colour)}});
}

void AbstractMatrixModule::setBackGroundPallet(QWidget* widget, const QString& colour)
{
    setRoles(widget, {{QPalette::Window, QColor(colour)}});
}

void AbstractMatrixModule::setFontSize(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(8);
    widget->setFont(font);
}
