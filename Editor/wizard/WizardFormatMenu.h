// The format menu of a wizard row: the format names as entries, the current one ticked, the formats the
// row may not take disabled; opened modally under the button.
#pragma once

#include <QStringList>
#include <functional>

class QAbstractButton;

// The chosen entry's index, or -1 when the menu was closed without a choice.
int execFormatMenu(QAbstractButton* button, const QStringList& names, int current,
                   const std::function<bool(int)>& allowed = {});
