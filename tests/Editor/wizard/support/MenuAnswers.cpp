/*
 * Builds ModalResponder answers that act on a popped-up menu or message box as a user would.
 * choose and inspect first resolve the target menu with findMenu, which returns the top menu for
 * an empty title or activates the sub-menu whose title matches. Entries are compared and recorded
 * through shown. choose presses Return on the matched entry; inspect, and choose when nothing
 * matches, close the widget instead.
 */
#include "MenuAnswers.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>

namespace {

QMenu* findMenu(QMenu* top, const QString& subMenu)
{
    if (subMenu.isEmpty()) {
        return top;
    }
    for (QAction* a : top->actions()) {
        if (a->menu() && a->menu()->title() == subMenu) {
            top->setActiveAction(a); // opens the sub-menu from its parent at once
            return a->menu();
        }
    }
    return nullptr;
}

QString shown(const QAction* a)
{
    // Turns each escaped "&&" into one "&", so "A && B" compares as "A & B"; single "&" mnemonic
    // markers stay in the text.
    return a->text().replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace

ModalResponder::Answer choose(const QString& subMenu, const QString& entry, QStringList* texts)
{
    return [=](QWidget* widget) {
        auto* top = qobject_cast<QMenu*>(widget);
        QMenu* target = top ? findMenu(top, subMenu) : nullptr;
        QAction* found = nullptr;
        if (target) {
            if (texts) {
                texts->clear();
            }
            for (QAction* a : target->actions()) {
                if (texts) {
                    *texts << shown(a);
                }
                // A later match overwrites an earlier one, so with duplicate texts the last entry
                // wins; actions that open sub-menus never match.
                found = !a->menu() && shown(a) == entry ? a : found;
            }
        }
        // This covers a widget that is not a menu, a missing sub-menu and a missing entry; in the
        // first two cases texts is left untouched.
        if (!found) {
            widget->close();
            return;
        }
        target->setActiveAction(found);
        // The entry is highlighted and then triggered by keyboard, so the menu handles it as a
        // real key press.
        QTest::keyClick(target, Qt::Key_Return);
    };
}

ModalResponder::Answer inspect(QStringList* texts, const QString& subMenu)
{
    return [=](QWidget* widget) {
        auto* top = qobject_cast<QMenu*>(widget);
        QMenu* target = top ? findMenu(top, subMenu) : nullptr;
        texts->clear();
        if (target) {
            for (QAction* a : target->actions()) {
                *texts << shown(a) + (a->isEnabled() ? "+" : "-") + (a->isChecked() ? "v" : "");
            }
        }
        widget->close();
    };
}

ModalResponder::Answer okBox(QStringList* boxes)
{
    return [=](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            *boxes << QStringLiteral("not a box");
            widget->close();
            return;
        }
        *boxes << box->windowTitle() + '|' + box->text();
        box->button(QMessageBox::Ok)->click();
    };
}
