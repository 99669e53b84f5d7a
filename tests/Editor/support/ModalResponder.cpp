/*
 * Polls every 5 ms from a timer for the active pop-up or modal widget and hands each new one to
 * the next queued answer, or closes it when none is queued. Each appearance is first described and
 * recorded, so tests can check titles, texts, buttons and menu entries afterwards. The timer fires
 * only while an event loop runs, which includes the nested loop of a modal exec or menu, so
 * answers are given from inside that loop.
 */
#include "ModalResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

void triggerMenuAction(QMenu* menu, QAction* action)
{
    // A null action closes the menu without a choice; otherwise the action is made active and
    // Return is pressed, so the menu triggers it and closes as it would for a user.
    if (!action) {
        menu->close();
        return;
    }
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

void closeWidget(QWidget* widget)
{
    // Dialogs are rejected so that exec returns Rejected; other widgets are just closed.
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();
    } else {
        widget->close();
    }
}

} // namespace

ModalResponder::ModalResponder(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
    m_timer.start();
}

void ModalResponder::answerMessageBox(QMessageBox::StandardButton button)
{
    // If the widget is not a message box or has no such button, it is closed instead, so the
    // answer is used up either way.
    respond([button](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QAbstractButton* b = box ? box->button(button) : nullptr;
        if (b) {
            b->click();
        } else {
            closeWidget(widget);
        }
    });
}

void ModalResponder::chooseMenuAction(int index)
{
    respond([index](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu) {
            closeWidget(widget);
            return;
        }
        const QList<QAction*> actions = menu->actions();
        // Any index outside the action list, including -1, closes the menu without triggering
        // anything.
        triggerMenuAction(menu, index >= 0 && index < actions.size() ? actions.at(index) : nullptr);
    });
}

void ModalResponder::chooseMenuAction(const QString& text)
{
    respond([text](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu) {
            closeWidget(widget);
            return;
        }
        QAction* found = nullptr;
        // Takes the first action whose text matches exactly; with no match the menu is closed.
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                found = a;
                break;
            }
        }
        triggerMenuAction(menu, found);
    });
}

void ModalResponder::respond(Answer answer)
{
    m_answers.append(std::move(answer));
}

int ModalResponder::unexpectedCount() const
{
    int n = 0;
    for (const Seen& s : m_seen) {
        n += s.expected ? 0 : 1;
    }
    return n;
}

ModalResponder::Seen ModalResponder::describe(QWidget* widget) const
{
    Seen s;
    s.className = QString::fromLatin1(widget->metaObject()->className());
    s.title = widget->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        s.text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            s.buttons << b->text();
        }
        if (box->defaultButton()) {
            s.defaultButton = box->defaultButton()->text();
        }
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            s.actions << actions.at(i)->text();
            // If several actions are checked, the last one's index is kept.
            if (actions.at(i)->isChecked()) {
                s.checkedAction = i;
            }
        }
    }
    return s;
}

void ModalResponder::poll()
{
    // A pop-up is checked before the modal widget, so a menu opened from inside a dialog is
    // answered before the dialog.
    QWidget* widget = QApplication::activePopupWidget();
    if (!widget) {
        widget = QApplication::activeModalWidget();
    }
    if (!widget || !widget->isVisible() || widget == m_last) {
        return;
    }
    // One answer per appearance: the same widget is not answered twice while it closes.
    m_last = widget;
    QPointer<QWidget> guard(widget);
    Seen s = describe(widget);
    // With nothing queued, the widget is recorded as unexpected and closed so the test cannot hang
    // in its loop.
    if (m_answers.isEmpty()) {
        s.expected = false;
        m_seen.append(s);
        closeWidget(widget);
    } else {
        m_seen.append(s);
        Answer answer = m_answers.takeFirst();
        answer(widget);
    }
    // The answer may have deleted the widget; m_last is cleared so that a later widget at the same
    // address is not mistaken for this one.
    if (!guard) {
        m_last = nullptr;
    }
    // After the event loop has run, a widget that is hidden or gone clears m_last, so the same
    // widget opened again later is answered again.
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard || !guard->isVisible()) {
            m_last = nullptr;
        }
    });
}
