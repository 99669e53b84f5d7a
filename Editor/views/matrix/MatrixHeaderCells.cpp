/*
 * Shared helpers that give every matrix header cell the same look and bind header controls to the
 * memory. place sets a cell's geometry, background fill and colours, and optionally its font size.
 * bind attaches a control to one named memory item at column x.
 */
#include "MatrixHeaderCells.h"

#include <QWidget>

#include "AbstractController.h"
#include "AbstractMatrixModule.h"

namespace MatrixHeaderCells {

void place(QWidget* cell, const QRect& rect, const char* text, const char* window, bool font)
{
    cell->setGeometry(rect);
    cell->setAutoFillBackground(true);
    AbstractMatrixModule::setPallet(cell, QString::fromLatin1(text), QString::fromLatin1(window));
    if (font) {
        AbstractMatrixModule::setFontSize(cell);
    }
}

// The address column is set before the memory and the address name, so the control already has its
// x when it is bound.
void bind(AbstractController* control, IMemAPI* memory, const char* addressName, int x)
{
    control->setAddressX(x);
    control->setMemAPI(memory);
    control->setAddressName(QString::fromLatin1(addressName));
}

} // namespace MatrixHeaderCells
