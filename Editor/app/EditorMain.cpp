#include "EditorMain.h"

#include <memory>

#include "EditorApplication.h"
#include "EditorStyle.h"
#include "EditorWindow.h"
#include "PreventAppNap.h"
#include "SCPDeviceManager.h"
#include "SelectUserTypeDialog.h"
#include "VeskMemAPI.h"
#include "oswrap.h"

namespace {

void trace(const EditorMainHooks* hooks, const char* step)
{
    if (hooks != nullptr && hooks->trace) {
        hooks->trace(step);
    }
}

} // namespace

int editorMain(int argc, char** argv, const EditorMainHooks* hooks)
{
    auto appNap = std::make_unique<PreventAppNap>();
    trace(hooks, "PreventAppNap");
    auto application = std::make_unique<EditorApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norval"));
    QCoreApplication::setApplicationName(QStringLiteral("Vesk Editor"));
    trace(hooks, "EditorApplication");
    oswrap_init();
    trace(hooks, "oswrap_init");
    QApplication::setStyle(new EditorStyle);
    trace(hooks, "EditorStyle");
    auto memAPI = std::make_unique<VeskMemAPI>();
    trace(hooks, "VeskMemAPI");
    auto deviceManager = std::make_unique<SCPDeviceManager>();
    trace(hooks, "SCPDeviceManager");
    const bool fileGiven = argc >= 2 && argv[1] != nullptr;
    auto window = std::make_unique<EditorWindow>(memAPI.get(), deviceManager.get());
    trace(hooks, "EditorWindow");

    int exitCode = 0;
    bool run = true;
    if (fileGiven) {
        window->setUserType(EditorWindow::Administrator);
        run = window->fileOpen(QString::fromLocal8Bit(argv[1]));
    }
    if (run) {
        EditorApplication::g_pEditorWindow = window.get();
        auto dialog = std::make_unique<SelectUserTypeDialog>(window.get(), fileGiven);
        EditorApplication::g_pSelectUserTypeDialog = dialog.get();
        dialog->show();
        trace(hooks, "SelectUserTypeDialog");
        if (hooks != nullptr && hooks->beforeExec) {
            hooks->beforeExec();
        }
        exitCode = QApplication::exec() != 0 ? 1 : 0;
        trace(hooks, "exec");
        EditorApplication::g_pSelectUserTypeDialog = nullptr;
        EditorApplication::g_pEditorWindow = nullptr;
        dialog.reset();
        trace(hooks, "~SelectUserTypeDialog");
    }

    // The window's destructor takes its observers off the memory API (and so off a connected device model).
    window.reset();
    trace(hooks, "~EditorWindow");
    // A processor may still be connected and notifying: the memory API lets go of its model before the device
    // list deletes the devices that own the models, so no report reaches a deleted model or window.
    memAPI->disconnectDeviceModel();
    deviceManager.reset();
    trace(hooks, "~SCPDeviceManager");
    memAPI.reset();
    trace(hooks, "~VeskMemAPI");
    oswrap_exit();
    trace(hooks, "oswrap_exit");
    application.reset();
    trace(hooks, "~EditorApplication");
    appNap.reset();
    trace(hooks, "~PreventAppNap");
    return exitCode;
}
