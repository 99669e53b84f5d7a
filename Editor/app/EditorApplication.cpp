/*
 * Opens files the desktop asks to open: during user-type selection the dialog is forced to
 * administrator, otherwise the main window is restored and brought forward; the file is opened in
 * both cases.
 */
#include "EditorApplication.h"

#include <QFileOpenEvent>

#include "EditorWindow.h"
#include "SelectUserTypeDialog.h"

EditorWindow* EditorApplication::g_pEditorWindow = nullptr;
SelectUserTypeDialog* EditorApplication::g_pSelectUserTypeDialog = nullptr;

EditorApplication::EditorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool EditorApplication::event(QEvent* event)
{
    // Other events, and file-open events before main sets the window or after it clears it, go to
    // QApplication.
    if (event->type() != QEvent::FileOpen || g_pEditorWindow == nullptr) {
        return QApplication::event(event);
    }
    EditorWindow* window = g_pEditorWindow;
    if (window->isSelectingUserType() && g_pSelectUserTypeDialog != nullptr) {
        g_pSelectUserTypeDialog->forceAdministrator();
    } else {
        if (window->isMinimized()) {
            window->showNormal();
        }
        window->raise();
        window->activateWindow();
    }
    // fileOpen reports its own failures; the event is handled either way.
    window->fileOpen(static_cast<QFileOpenEvent*>(event)->file());
    return true;
}
