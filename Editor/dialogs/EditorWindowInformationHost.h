// The main window as the device information view sees it.
#pragma once

#include "InformationViewHost.h"

class EditorWindow;

class EditorWindowInformationHost : public InformationViewHost
{
    Q_OBJECT

public:
    // Relays the window's user-type, online and Dante-lock signals; a child of parent.
    EditorWindowInformationHost(EditorWindow* window, QObject* parent);

    int userType() const override;
    bool isOnline() const override;
    bool danteLockStatus() const override;
    QString deviceMACAddress() const override;
    QString deviceVersion() const override;
    bool fileBackup() override;

private:
    EditorWindow* m_pWindow;
};
