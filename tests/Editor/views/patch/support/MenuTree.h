// Menu inspection for the routing menu tests: a text dump of a menu tree in the form of the checked-in
// reference (menu_trees.txt), and an answer for the modal responder that picks an entry inside a sub-menu.
#pragma once

#include <QStringList>

#include "ModalResponder.h"
#include "RoutingMenuBuilders.h"

class QMenu;

// One line per sub-menu ('menu "title" entries=n checkable=c checked=c') and per entry
// ('"text" id=n checkable=c checked=c', id from the action map, -1 when missing), entries of a sub-menu
// indented by two blanks. Entry texts are shown as displayed ("&&" as "&").
// Without an action map the " id=n" part is left out.
QStringList dumpMenu(const QMenu* menu, const RoutingActionMap* actions, int* leaves = nullptr);
// The checked-in reference dump of one section ("== <name> fs=<fs> ..."), without its header line.
QStringList referenceMenu(const QString& name, int fs, int* leaves);

// Picks the entry with the displayed text entry inside the sub-menu titled subMenu (or at top level when
// subMenu is empty), as a user would: open the sub-menu from its parent and press Return on the entry.
// When dump is given, the menu's tree is recorded there first.
ModalResponder::Answer chooseEntry(const QString& subMenu, const QString& entry, QStringList* dump = nullptr);
// Closes the menu without a choice (Escape).
ModalResponder::Answer dismissMenu(QStringList* dump = nullptr);
