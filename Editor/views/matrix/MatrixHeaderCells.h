// Small builders shared by the matrix header widgets: every cell is placed, filled, coloured and sized the
// same way, and bound controls take the header's memory at once.
#pragma once

#include <QRect>
#include <QString>

class AbstractController;
class IMemAPI;
class QWidget;

namespace MatrixHeaderCells {

// Geometry, background fill, text-on-window colours and (when font) the header point size.
void place(QWidget* cell, const QRect& rect, const char* text, const char* window, bool font = true);
// Binds a control to (name, x) of the memory.
void bind(AbstractController* control, IMemAPI* memory, const char* addressName, int x);

} // namespace MatrixHeaderCells
