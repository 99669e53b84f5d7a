// The application object. Beyond QApplication it takes the desktop's requests to open a setup file.
#pragma once

#include <QApplication>

class EditorWindow;
class SelectUserTypeDialog;

class EditorApplication : public QApplication
{
    Q_OBJECT

public:
    EditorApplication(int& argc, char** argv);

    // Set by main before the event loop runs; used only while it runs.
    static EditorWindow* g_pEditorWindow;
    static SelectUserTypeDialog* g_pSelectUserTypeDialog;

    bool event(QEvent* event) override;
};
