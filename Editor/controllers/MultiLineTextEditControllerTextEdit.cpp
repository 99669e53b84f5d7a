/*
 * Gives the inline editor its key handling, commit on focus-out and validator rollback. Return,
 * Enter and Escape are intercepted on both press and release, and Alt+Return is replayed without
 * modifiers so the base editor inserts a line break. After each text change, textInspection asks
 * the control's validator: accepted text becomes the saved state, while Invalid text is replaced
 * by the saved text, cursor and selections. The cursor and selection slots keep that saved state
 * current between edits. m_inspecting stops them, and textInspection itself, from reacting to the
 * rollback's own changes.
 */
#include "MultiLineTextEditControllerTextEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "MultiLineTextEditController.h"

namespace MultiLineTextEditControllerPrivate {

namespace {

bool isReturn(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The modifiers without the keypad flag, which Enter on the keypad carries.
Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

TextEdit::TextEdit(MultiLineTextEditController* control)
    : QPlainTextEdit(control)
    , m_control(control)
    , m_lastText(toPlainText())
    , m_lastCursor(textCursor())
    , m_lastSelections(extraSelections())
{
    rememberCursor();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QPlainTextEdit::textChanged, this, &TextEdit::textInspection);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextEdit::updateTextCursor);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TextEdit::updateExtraSelections);
}

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReturn(event)) {
        const Qt::KeyboardModifiers mods = plainModifiers(event);
        // A plain Return or Enter commits through the control, which hides this editor.
        if (mods == Qt::NoModifier) {
            m_control->editFinish();
            return;
        }
        if (mods == Qt::AltModifier) {
            QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), event->isAutoRepeat(),
                            ushort(event->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            return;
        }
        // Shift+Return is dropped; other modifier combinations fall through to the base editor.
        if (mods == Qt::ShiftModifier) {
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape hides the editor without editFinish, so the typed text is discarded.
        hide();
        m_control->setFocus();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    // Releases that match the intercepted presses are swallowed too, and Alt+Return's release is
    // replayed without modifiers like its press.
    if (isReturn(event)) {
        const Qt::KeyboardModifiers mods = plainModifiers(event);
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
            return;
        }
        if (mods == Qt::AltModifier) {
            QKeyEvent plain(event->type(), event->key(), Qt::NoModifier, event->text(), event->isAutoRepeat(),
                            ushort(event->count()));
            QPlainTextEdit::keyReleaseEvent(&plain);
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    // Focus going to a popup, such as a context menu, keeps the edit open.
    if (event->reason() == Qt::PopupFocusReason) {
        return;
    }
    QPlainTextEdit::focusOutEvent(event);
    // When no widget holds the focus afterwards, the control takes it before the commit.
    if (!QApplication::focusWidget()) {
        m_control->setFocus();
    }
    m_control->editFinish();
}

void TextEdit::textInspection()
{
    QValidator* validator = m_control->validator();
    // The rollback's setPlainText emits textChanged again; this flag turns that nested call away.
    if (m_inspecting || !validator) {
        return;
    }
    m_inspecting = true;
    QString text = toPlainText();
    int position = 0;
    if (validator->validate(text, position) != QValidator::Invalid) {
        // Any result other than Invalid, Intermediate included, is accepted.
        m_lastText = toPlainText();
        rememberCursor();
        m_lastSelections = extraSelections();
    } else {
        setPlainText(m_lastText);
        QTextCursor cursor(document());
        // The saved numbers are clamped to the restored text's length. An anchor of 8 and a
        // position of 3 on a 5-character text select from 5 back to 3.
        cursor.setPosition(std::min(m_lastAnchor, m_lastText.size()));
        cursor.setPosition(std::min(m_lastPosition, m_lastText.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        m_lastCursor = cursor;
        setExtraSelections(m_lastSelections);
    }
    m_inspecting = false;
}

void TextEdit::updateTextCursor()
{
    // The cursor also moves during an edit, before the edit is inspected; only a move within the accepted
    // text may become the state an invalid edit returns to.
    if (!m_inspecting && toPlainText() == m_lastText) {
        rememberCursor();
    }
}

void TextEdit::rememberCursor()
{
    m_lastCursor = textCursor();
    m_lastAnchor = m_lastCursor.anchor();
    m_lastPosition = m_lastCursor.position();
}

void TextEdit::updateExtraSelections()
{
    // Selections changed by the rollback itself are not saved.
    if (!m_inspecting) {
        m_lastSelections = extraSelections();
    }
}

} // namespace MultiLineTextEditControllerPrivate
