// The editor's whole start-up and shut-down: confirms the user-type dialog (Offline), which shows the main
// window, and ends at the next turn of the event loop. Prints the time of each step to standard error.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "EditorApplication.h"
#include "EditorMain.h"
#include "SelectUserTypeDialog.h"

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    EditorMainHooks hooks;
    hooks.trace = [&clock](const char* step) {
        std::fprintf(stderr, "%7.1f ms %s\n", clock.nsecsElapsed() / 1e6, step);
    };
    hooks.beforeExec = [] {
        QTimer::singleShot(0, [] {
            EditorApplication::g_pSelectUserTypeDialog->findChild<QPushButton*>("m_pOfflineButton")->click();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
    };
    return editorMain(argc, argv, &hooks);
}
