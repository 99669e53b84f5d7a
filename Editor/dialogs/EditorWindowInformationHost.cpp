/*
 * Adapts EditorWindow to the InformationViewHost interface: each query forwards straight to the
 * window, and the constructor passes three of the window's change signals on to the host's own
 * signals.
 */
#include "EditorWindowInformationHost.h"

#include "EditorWindow.h"

EditorWindowInformationHost::EditorWindowInformationHost(EditorWindow* window, QObject* parent)
    : InformationViewHost(parent)
    , m_pWindow(window)
{
    // These are signal-to-signal connections, so the host re-emits each window signal as its own.
    connect(window, &EditorWindow::userTypeChanged, this, &InformationViewHost::userTypeChanged);
    connect(window, &EditorWindow::onlineChanged, this, &InformationViewHost::onlineChanged);
    connect(window, &EditorWindow::danteLockChanged, this, &InformationViewHost::danteLockChanged);
}

int EditorWindowInformationHost::userType() const
{
    return m_pWindow->userType();
}

bool EditorWindowInformationHost::isOnline() const
{
    return m_pWindow->isOnline();
}

bool EditorWindowInformationHost::danteLockStatus() const
{
    return m_pWindow->danteLockStatus();
}

QString EditorWindowInformationHost::deviceMACAddress() const
{
    return m_pWindow->deviceMACAddress();
}

QString EditorWindowInformationHost::deviceVersion() const
{
    return m_pWindow->deviceVersion();
}

bool EditorWindowInformationHost::fileBackup()
{
    return m_pWindow->fileBackup();
}
