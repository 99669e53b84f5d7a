// The multi-line control's inline editor: Return commits, Alt+Return breaks the line, Shift+Return is
// swallowed, Escape cancels, losing the focus commits. With a validator, an edit that makes the text
// invalid is undone to the last accepted text, cursor and selections.
#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

class MultiLineTextEditController;

namespace MultiLineTextEditControllerPrivate {

class TextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextEdit(MultiLineTextEditController* control);

public slots:
    void textInspection();
    void updateTextCursor();
    void updateExtraSelections();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rememberCursor();

    MultiLineTextEditController* m_control;
    bool m_inspecting = false;
    QString m_lastText;
    QTextCursor m_lastCursor;
    // A QTextCursor follows later edits of its document, so the accepted anchor and position are kept as
    // numbers to put the cursor back where it was.
    int m_lastAnchor = 0;
    int m_lastPosition = 0;
    QList<QTextEdit::ExtraSelection> m_lastSelections;
};

} // namespace MultiLineTextEditControllerPrivate
