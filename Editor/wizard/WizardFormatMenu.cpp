/*
 * Builds a one-shot menu of the names under the button, ticks entry current and disables the
 * entries that allowed rejects. When allowed is empty, every entry is enabled. The function
 * returns the index stored in the picked action.
 */
#include "WizardFormatMenu.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

int execFormatMenu(QAbstractButton* button, const QStringList& names, int current,
                   const std::function<bool(int)>& allowed)
{
    QPointer<QMenu> menu = new QMenu(button);
    menu->setFont(button->font());
    for (int i = 0; i < names.size(); ++i) {
        QAction* action = menu->addAction(names.at(i));
        action->setData(i);
        if (i == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(!allowed || allowed(i));
    }
    // The button (and the menu with it) may go while the menu is open.
    QAction* chosen = menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    // Returns -1 when no entry was picked or the menu was destroyed during exec.
    const int index = menu && chosen ? chosen->data().toInt() : -1;
    delete menu.data();
    return index;
}
