// What the device information view needs of the main window: its user type, online state, Dante lock, the
// processor's MAC address and firmware version, the setup backup, and the three change signals. The main
// window's adapter implements it; tests give the view a scripted one.
#pragma once

#include <QObject>
#include <QString>

class InformationViewHost : public QObject
{
    Q_OBJECT

public:
    // The main window's user types.
    enum UserType { Administrator = 0, AdvancedUser = 1, BasicUser = 2 };

    using QObject::QObject;

    virtual int userType() const = 0;
    virtual bool isOnline() const = 0;
    virtual bool danteLockStatus() const = 0;
    virtual QString deviceMACAddress() const = 0;
    virtual QString deviceVersion() const = 0;
    // Saves the current setup to a file the user picks; true only when the file was written.
    virtual bool fileBackup() = 0;

signals:
    void userTypeChanged();
    void onlineChanged();
    void danteLockChanged();
};
