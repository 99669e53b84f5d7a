// Synthetic input for widget tests, sent straight to the widget (no window system involved), with the
// held buttons and modifiers stated explicitly.
#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

namespace InputEvents {

void press(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void release(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A move with buttons held (Qt::NoButton for a hover).
void move(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton);
void doubleClick(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A vertical wheel turn of delta angle units at pos (default: the widget's centre).
void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           QPoint pos = QPoint(-1, -1));
void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace InputEvents
