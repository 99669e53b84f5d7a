// Answers the modal boxes and pop-up menus a test provokes. Answers are queued before the action that
// opens the box; each box or menu that appears takes the next answer and is recorded. A box or menu that
// appears with no answer queued is recorded as unexpected and closed, so a test fails instead of hanging.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalResponder : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString className; // "QMessageBox", "QMenu", ...
        QString title; // window title
        QString text; // message box text
        QStringList buttons; // message box button texts
        QStringList actions; // menu action texts, in order
        int checkedAction = -1; // index of the checked menu action, -1 for none
        QString defaultButton; // message box default button text
        bool expected = true;
    };
    using Answer = std::function<void(QWidget*)>;

    explicit ModalResponder(QObject* parent = nullptr);

    void answerMessageBox(QMessageBox::StandardButton button);
    // Chooses menu action index (-1 closes the menu without a choice).
    void chooseMenuAction(int index);
    void chooseMenuAction(const QString& text);
    // Any other answer: called with the modal widget or pop-up.
    void respond(Answer answer);

    const QList<Seen>& seen() const { return m_seen; }
    int unexpectedCount() const;
    int pendingAnswers() const { return m_answers.size(); }

private:
    void poll();
    Seen describe(QWidget* widget) const;

    QTimer m_timer;
    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QWidget* m_last = nullptr;
};
