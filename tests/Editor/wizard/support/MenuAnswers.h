// Answers for the modal responder that work the wizard's menus and boxes as a user would.
#pragma once

#include <QStringList>

#include "ModalResponder.h"

// Chooses the entry shown as entry inside the sub-menu titled subMenu (top level when empty) by keyboard;
// records the texts of that (sub-)menu in texts when given. Closes the menu when the entry is missing.
ModalResponder::Answer choose(const QString& subMenu, const QString& entry, QStringList* texts = nullptr);
// Records the texts of the menu (or of its sub-menu subMenu) with their enabled ("+"/"-") and checked ("v")
// state, then closes it without a choice.
ModalResponder::Answer inspect(QStringList* texts, const QString& subMenu = QString());
// Records "<title>|<text>" of a message box and presses its Ok button.
ModalResponder::Answer okBox(QStringList* boxes);
