// A scripted main window for the device information view: state set by the test, changes announced with
// the window's signals.
#pragma once

#include "InformationViewHost.h"

class FakeInformationHost : public InformationViewHost
{
public:
    int type = Administrator;
    bool online = false;
    bool lock = false;
    QString mac = QStringLiteral("00:A0:DE:12:34:56");
    QString version = QStringLiteral("1.0.0");
    bool backupResult = true;
    int backups = 0;

    int userType() const override { return type; }
    bool isOnline() const override { return online; }
    bool danteLockStatus() const override { return lock; }
    QString deviceMACAddress() const override { return mac; }
    QString deviceVersion() const override { return version; }
    bool fileBackup() override
    {
        ++backups;
        return backupResult;
    }

    void setUserType(int t)
    {
        type = t;
        emit userTypeChanged();
    }
    void setOnline(bool o)
    {
        online = o;
        emit onlineChanged();
    }
    void setLock(bool l)
    {
        lock = l;
        emit danteLockChanged();
    }
};
