/*
 * Turns a QMenu and its sub-menus, one level deep, into indented text lines, reads the matching
 * section of the checked-in reference file, and builds the two answers the modal responder uses.
 * chooseEntry and dismissMenu both dump the menu without an action map first, so their lines never
 * carry IDs; chooseEntry then opens the named sub-menu, makes the entry active and presses Return,
 * while dismissMenu presses Escape. The dumps and the reference must agree line by line, which is
 * why entry texts go through shown.
 */
#include "MenuTree.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTextStream>

namespace {

QString shown(QString text)
{
    // Only doubled ampersands are collapsed: "R&&B" becomes "R&B", while a single '&' is left as
    // it stands.
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

QString entryLine(const QAction* a, const RoutingActionMap* actions)
{
    QString id;
    if (actions) {
        // The map's keys are non-const action pointers, hence the cast for the lookup.
        const auto it = actions->find(const_cast<QAction*>(a));
        id = QStringLiteral(" id=%1").arg(it == actions->end() ? -1 : it->second);
    }
    return QStringLiteral("\"%1\"%2 checkable=%3 checked=%4")
        .arg(shown(a->text()), id)
        .arg(int(a->isCheckable()))
        .arg(int(a->isChecked()));
}

} // namespace

// Only one level of sub-menus is descended; leaves counts entries, top-level ones and those inside
// sub-menus alike, never the sub-menu lines themselves.
QStringList dumpMenu(const QMenu* menu, const RoutingActionMap* actions, int* leaves)
{
    QStringList lines;
    int count = 0;
    for (const QAction* a : menu->actions()) {
        if (const QMenu* sub = a->menu()) {
            // The sub-menu title is written as it is, without the "&&" collapsing applied to
            // entries.
            lines << QStringLiteral("menu \"%1\" entries=%2 checkable=%3 checked=%4")
                         .arg(sub->title())
                         .arg(sub->actions().size())
                         .arg(int(a->isCheckable()))
                         .arg(int(a->isChecked()));
            for (const QAction* e : sub->actions()) {
                lines << QStringLiteral("  ") + entryLine(e, actions);
                ++count;
            }
        } else {
            lines << entryLine(a, actions);
            ++count;
        }
    }
    if (leaves) {
        *leaves = count;
    }
    return lines;
}

QStringList referenceMenu(const QString& name, int fs, int* leaves)
{
    QFile file(QStringLiteral(VESK_TEST_DATA_DIR "/Editor/views/patch/menu_trees.txt"));
    QStringList lines;
    *leaves = -1;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return lines;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // The trailing blank in the header keeps "fs=1 " from also matching a section for "fs=10".
    const QString head = QStringLiteral("== %1 fs=%2 ").arg(name).arg(fs);
    bool inside = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("=="))) {
            // Any "==" line ends the current section, so lines are only collected up to the next
            // header.
            inside = line.startsWith(head);
            if (inside) {
                *leaves = line.section(QLatin1String("leaves="), 1).toInt();
            }
        } else if (inside) {
            lines << line;
        }
    }
    return lines;
}

ModalResponder::Answer chooseEntry(const QString& subMenu, const QString& entry, QStringList* dump)
{
    return [=](QWidget* widget) {
        auto* top = qobject_cast<QMenu*>(widget);
        // A modal that is not a menu is closed without a dump.
        if (!top) {
            widget->close();
            return;
        }
        if (dump) {
            *dump = dumpMenu(top, nullptr);
        }
        QMenu* target = top;
        if (!subMenu.isEmpty()) {
            target = nullptr;
            for (QAction* a : top->actions()) {
                // No break: when several sub-menus share a title, the last one is used.
                if (a->menu() && a->menu()->title() == subMenu) {
                    top->setActiveAction(a); // opens the sub-menu from its parent at once
                    target = a->menu();
                }
            }
        }
        QAction* found = nullptr;
        if (target) {
            for (QAction* a : target->actions()) {
                if (!a->menu() && shown(a->text()) == entry) {
                    found = a;
                }
            }
        }
        // A missing sub-menu or entry closes the whole menu rather than leaving it open.
        if (!found) {
            top->close();
            return;
        }
        // Return acts on the active action, so the entry must be made active first.
        target->setActiveAction(found);
        QTest::keyClick(target, Qt::Key_Return);
    };
}

ModalResponder::Answer dismissMenu(QStringList* dump)
{
    return [=](QWidget* widget) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && dump) {
            *dump = dumpMenu(menu, nullptr);
        }
        // Escape is sent even when the widget is not a menu.
        QTest::keyClick(widget, Qt::Key_Escape);
    };
}
